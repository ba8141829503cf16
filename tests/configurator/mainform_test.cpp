// The main window from start to close: what shows, what the settings make of it, the rows
// of the sensor page, the windows made at start and the closing lines.
#include "configurator/support/configurator_under_test.h"
#include "support/widgets.h"

#include "configurator/config/constant_rows.h"
#include "configurator/app/mainform.h"
#include "configurator/app/sensor_page.h"
#include "configurator/app/settings.h"
#include "configurator/app/status_panels.h"
#include "configurator/app/workspace.h"

#include "platform/text/codepage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

using veldartest::ConfiguratorUnderTest;
using veldar::Settings;
using veldar::StatusPanels;

// No user has logged in yet, so only the login box and the status bar show, and only MMSys,
// MMExit, N2 and N5 are reachable from the menus; a current user of -1 and a closed port are what
// this state is expected to give.
TEST(MainForm, StartsWithOnlyTheLoginBoxStatusBarAndTwoMenus) {
    ConfiguratorUnderTest app;
    app.start();
    EXPECT_EQ(app.main().windowTitle(), QStringLiteral("Настройка и отладка системы VELDAR v4.4"));
    EXPECT_EQ(app.main().minimumSize(), QSize(1200, 744));
    EXPECT_EQ(app.main().palette().color(QPalette::Window), QColor(255, 251, 240));
    EXPECT_TRUE(app.shown(QStringLiteral("gbLogIn")));
    EXPECT_TRUE(app.shown(QStringLiteral("StatusBar1")));
    // Streaming the name after each check makes a failure say which panel was wrongly shown.
    for (const char* hidden : {"PanelMain", "PanelLog", "AdvSplitter1", "twProjectTree"})
        EXPECT_FALSE(app.shown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_TRUE(app.menuShown(QStringLiteral("MMSys")));
    EXPECT_TRUE(app.menuShown(QStringLiteral("MMExit")));
    EXPECT_TRUE(app.menuShown(QStringLiteral("N2")));
    EXPECT_TRUE(app.menuShown(QStringLiteral("N5")));
    // These items are the ones a logged-in user gets, so each must still be hidden before login.
    for (const char* hidden : {"N9", "mmPathSettings", "MMOfflineRegime", "MMRSMonitor", "N4", "MMAddUser", "MMEditUser"})
        EXPECT_FALSE(app.menuShown(QString::fromLatin1(hidden))) << hidden;
    EXPECT_EQ(app.main().currentUser(), -1);
    EXPECT_FALSE(app.main().port().isOpen());
}

// Panels are listed in order, each with its fixed width and text; the panels with empty text are
// either lamps or panels the program fills in later, such as the offline text.
TEST(MainForm, TheStatusBarHasTwelvePanelsWithTheirWidthsAndTexts) {
    ConfiguratorUnderTest app;
    app.start();
    const struct {
        int width;
        const char* text;
    } panels[] = {{300, ""}, {65, "Терминал"}, {50, ""}, {60, "Скорость"}, {50, ""}, {20, "RX"},
                  {20, ""},  {20, "TX"},       {20, ""}, {85, "Ошибка CRC"}, {21, ""}, {50, ""}};
    StatusPanels& bar = app.main().statusPanels();
    const QList<QWidget*> widgets = bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < StatusPanels::kPanels; ++i) {
        EXPECT_EQ(bar.text(i), QString::fromUtf8(panels[i].text)) << i;
        // A panel that has a lamp is checked through the lamp, a progress bar; any other panel is
        // the label named StatusPanel<i>, so both kinds are measured the same way.
        QWidget* panel = bar.lamp(i) ? static_cast<QWidget*>(bar.lamp(i))
                                     : bar.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
        ASSERT_TRUE(panel) << i;
        // Every panel is at least as wide as its entry.
        EXPECT_GE(panel->width(), panels[i].width) << i;
        // The last panel, 50 wide, may grow to take up what is left of the bar, so only the panels
        // before it must match their width exactly.
        if (i < StatusPanels::kPanels - 1) {
            EXPECT_EQ(panel->width(), panels[i].width) << i;
        }
    }
    // The three lamps are progress bars running from 0 to 10 that start empty, with no traffic or
    // CRC error yet.
    for (const char* lamp : {"RXBar", "TXBar", "CRCFailedInicator"}) {
        auto* bar10 = app.main().findChild<QProgressBar*>(QString::fromLatin1(lamp));
        ASSERT_TRUE(bar10) << lamp;
        EXPECT_EQ(bar10->minimum(), 0);
        EXPECT_EQ(bar10->maximum(), 10);
        EXPECT_EQ(bar10->value(), 0);
    }
}

TEST(MainForm, OfflineYesIsShownAndAnythingElseIsRewrittenAsNo) {
    const struct {
        const char* stored;  // nullptr: never written
        bool offline;
    } cases[] = {{"Y", true}, {"N", false}, {"y", false}, {"", false}, {"Yes", false}, {nullptr, false}};
    for (const auto& c : cases) {
        ConfiguratorUnderTest app;
        // A null entry leaves the key unwritten, so the start must handle a setting that was never
        // saved.
        if (c.stored) app.setSetting(Settings::kOffline, QString::fromLatin1(c.stored));
        app.start();
        // Names the case in failure messages, with "(none)" for the unwritten key.
        const char* label = c.stored ? c.stored : "(none)";
        EXPECT_EQ(app.menuChecked(QStringLiteral("MMOfflineRegime")), c.offline) << label;
        EXPECT_EQ(app.main().offline(), c.offline) << label;
        // The offline panel carries text only in offline mode and is empty otherwise.
        EXPECT_EQ(app.statusPanel(StatusPanels::kOffline), c.offline ? QStringLiteral("Автономная работа") : QString())
            << label;
        EXPECT_EQ(app.setting(Settings::kOffline), c.offline ? QStringLiteral("Y") : QStringLiteral("N")) << label;
    }
}

TEST(MainForm, OfflineToggledTwiceIsOffAgain) {
    ConfiguratorUnderTest app;
    app.startLoggedIn();
    // Each trigger flips the mode and writes the new value to the settings straight away, so the
    // stored value, the panel text and offline() agree after every step.
    app.trigger(QStringLiteral("MMOfflineRegime"));
    EXPECT_EQ(app.setting(Settings::kOffline), QStringLiteral("Y"));
    EXPECT_EQ(app.statusPanel(StatusPanels::kOffline), QStringLiteral("Автономная работа"));
    EXPECT_TRUE(app.main().offline());
    app.trigger(QStringLiteral("MMOfflineRegime"));
    EXPECT_EQ(app.setting(Settings::kOffline), QStringLiteral("N"));
    EXPECT_EQ(app.statusPanel(StatusPanels::kOffline), QString());
    EXPECT_FALSE(app.main().offline());
}

// The stored value is read as whole seconds and turned into milliseconds, so "5" gives 5000. Text
// that is not a number, zero and negative values all fall back to 60 seconds.
TEST(MainForm, TheGeneralAnswerTimeoutComesFromWaitAnsewer) {
    const struct {
        const char* stored;
        int ms;
    } cases[] = {{"60", 60000}, {"5", 5000}, {nullptr, 60000}, {"abc", 60000}, {"0", 60000}, {"-3", 60000}};
    for (const auto& c : cases) {
        ConfiguratorUnderTest app;
        if (c.stored) app.setSetting(Settings::kWaitAnsewer, QString::fromLatin1(c.stored));
        app.start();
        EXPECT_EQ(app.main().waitAnsewerTimer().interval(), c.ms) << (c.stored ? c.stored : "(none)");
        // Starting the program only sets the interval; the timer must not be running before any
        // request has been sent.
        EXPECT_FALSE(app.main().waitAnsewerTimer().enabled());
    }
}

// The log file is kept between runs. A second instance pointed at the first one's data folder
// reads the earlier lines back in and adds its own start line after them.
TEST(MainForm, StartingLogsAfterThePreviousRunsLines) {
    ConfiguratorUnderTest app;
    app.start();
    app.main().close();
    const QStringList firstRun = app.logLines();
    // The first run leaves exactly two lines: its start line and the closing line written by
    // close().
    ASSERT_EQ(firstRun.size(), 2);

    ConfiguratorUnderTest again;
    // Handing over the first run's data path is what lets the second instance find that log file.
    again.setSetting(Settings::kDataPath, app.main().folders().dataPath());
    again.start();
    const QStringList lines = again.logLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 2), firstRun);
    // A line is the date, three spaces, the time, a colon, the kind in brackets, a TAB and the
    // text.
    EXPECT_EQ(lines[2], QStringLiteral("09.12.2013   14:05:33: [СООБЩЕНИЕ]\tЗапуск программы."));
    // Earlier runs' lines carry no colour of their own.
    EXPECT_FALSE(again.logLineColour(0).isValid());
    // The new start line is a message, and messages are drawn in black.
    EXPECT_EQ(again.logLineColour(2), QColor(Qt::black));
}

// Kind 0 is drawn red and kind 1 black, while any other kind takes the colour of the line before
// it. After the start line at index 0, the lines go: error red, kind 5 still red, message black,
// kind 5 again black.
TEST(MainForm, ErrorLinesAreRedMessagesBlackAndOtherKindsKeepTheColour) {
    ConfiguratorUnderTest app;
    app.start();
    auto& log = app.main().services().log;
    log.log(0, QStringLiteral("error"));
    log.log(5, QStringLiteral("other"));
    log.log(1, QStringLiteral("message"));
    log.log(5, QStringLiteral("other again"));
    EXPECT_EQ(app.logLineColour(1), QColor(Qt::red));
    EXPECT_EQ(app.logLineColour(2), QColor(Qt::red));
    EXPECT_EQ(app.logLineColour(3), QColor(Qt::black));
    EXPECT_EQ(app.logLineColour(4), QColor(Qt::black));
    // A line of kind 5 gets no bracketed tag; the text follows the timestamp directly.
    EXPECT_EQ(app.logLines()[2], QStringLiteral("09.12.2013   14:05:33: other"));
}

TEST(MainForm, AnUnwritableDataFolderIsReportedAndTheProgramGoesOn) {
    ConfiguratorUnderTest app;
    QFile blocker(app.folder() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app.setSetting(Settings::kDataPath, blocker.fileName() + QStringLiteral("/data"));
    // An administrator is added so that the later login can succeed even though the data folder is
    // unusable.
    app.addAdministrator();
    // The folder message is expected twice, and both times the run goes on without stopping.
    app.expectBox(QStringLiteral("Невозможно создать каталог хранения архива"));
    app.start();
    app.expectBox(QStringLiteral("Невозможно создать каталог хранения архива"));
    app.logIn(ConfiguratorUnderTest::kAdminLogin, ConfiguratorUnderTest::kAdminPassword);
    // Reaching the main panel after login shows that the missing folder does not block the
    // program.
    EXPECT_TRUE(app.shown(QStringLiteral("PanelMain")));
    EXPECT_EQ(app.logLinesContaining(QStringLiteral("Авторизован пользователь admin")), 1);
    app.expectBox(QStringLiteral("Порт для связи не был выбран!"));
    // The port warning is expected after login, so the clock is moved on until it comes up.
    app.advance(1001);
}

// Row i of the constant rows lies at y = 13 + 24·i, so row 2 sits at 61 and row 24 at 589. Labels
// are 350 wide at x 8 and edits start at x 363, five pixels to the right. Edits can differ in
// width: row 2 is 300 wide and row 24 is 100.
TEST(MainForm, TheSensorPageHasTwentyFiveConstantRowsAtTheirPlaces) {
    ConfiguratorUnderTest app;
    app.start();
    veldar::ConstantRows* rows = app.page<veldar::SensorPage>().constantRows();
    EXPECT_EQ(rows->objectName(), QStringLiteral("ScrollBox1"));
    EXPECT_EQ(rows->label(0)->text(), QStringLiteral("Адрес датчика"));
    EXPECT_EQ(rows->label(24)->text(), QStringLiteral("Уставка пар, кг/м3"));
    EXPECT_EQ(rows->label(24)->geometry(), QRect(8, 589, 350, 21));
    EXPECT_EQ(rows->edit(24)->geometry(), QRect(363, 589, 100, 21));
    EXPECT_EQ(rows->edit(2)->geometry(), QRect(363, 61, 300, 21));
    EXPECT_EQ(rows->label(2)->text(), QStringLiteral("Режим работы"));
    // Labels are right-aligned, so each caption ends next to its edit.
    EXPECT_EQ(rows->label(0)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_FALSE(rows->edit(0)->hasFrame());
}

TEST(MainForm, TheWheelMovesTheConstantRowsFivePerNotch) {
    veldar::ConstantRows rows;
    rows.resize(500, 300);
    rows.show();
    // Letting pending events run after show() gives the scroll bar its real range before it is
    // checked.
    QApplication::processEvents();
    QScrollBar* bar = rows.verticalScrollBar();
    // The range must be above 10 so that two notches down (10) never reach the end and the
    // arithmetic below stays exact.
    ASSERT_GT(bar->maximum(), 10);
    // Sends one wheel event with the given vertical angle delta to the viewport; 120 is one notch,
    // and a negative delta scrolls down.
    const auto turn = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rows.viewport(), &event);
    };
    // Going step by step, one notch down gives 5, a second gives 10, one up gives 5 again, the
    // next up gives 0, and the last up stays at 0 because the bar cannot go below its minimum.
    turn(-120);
    EXPECT_EQ(bar->value(), 5);
    turn(-120);
    turn(120);
    EXPECT_EQ(bar->value(), 5);
    turn(120);
    turn(120);
    EXPECT_EQ(bar->value(), 0);
}

// The twelve windows listed here, together with the main one, make thirteen. Each is created at
// start as a top-level window with its caption and stays hidden; the progress window has an empty
// caption.
TEST(MainForm, ThirteenWindowsExistWithTheirCaptionsAndOnlyTheMainOneShows) {
    ConfiguratorUnderTest app;
    app.start();
    const struct {
        const char* name;
        const char* caption;
    } windows[] = {
        {"TAboutBox", "О программе"},
        {"TfrmAddTVR", "Новый TVR"},
        {"TChangeAdrBOForm", "Смена адреса БО"},
        {"TfrmEditUser", "Изменения днанных пользователей"},
        {"TfrmUsersCreate", "Новый пользователь"},
        {"TfrmProgressBar", ""},
        {"TDataRSForm", "Данные на линии RS"},
        {"TfrmSearchTVRProgress", "Поиск TVR"},
        {"TfrmSearchTVRSettings", "Поиск подключенных TVR"},
        {"TfrmSetLiquidType", "Состав СУГ"},
        {"TfrmPathSettings", "Пути к файлам"},
        {"TfrmSetSensorRegime", "Режим работы"},
    };
    for (const auto& w : windows) {
        // The harness looks a window up by its name, so a null result means that window was never
        // created.
        QWidget* window = app.window(QString::fromLatin1(w.name));
        ASSERT_TRUE(window) << w.name;
        EXPECT_TRUE(window->isWindow()) << w.name;
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(w.caption)) << w.name;
        EXPECT_FALSE(window->isVisible()) << w.name;
    }
    EXPECT_TRUE(app.main().isVisible());
}

TEST(MainForm, TheAboutBoxOpensFromTheMenuAndClosesWithOk) {
    ConfiguratorUnderTest app;
    app.start();
    app.trigger(QStringLiteral("N5"));
    QWidget* about = app.window(QStringLiteral("TAboutBox"));
    EXPECT_TRUE(about->isVisible());
    QStringList texts;
    // All label texts are gathered first, so each expected line is found wherever it sits in the
    // box.
    for (QLabel* l : about->findChildren<QLabel*>()) texts.append(l->text());
    for (const char* t : {"Конфигуратор системы VELDAR", "Версия 4.4", "Поддерживаемые датчики:", "VLK-2R",
                          "VLK-2D (плотномер)", "VLK-2R с датчиком давления"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    QPushButton* ok = nullptr;
    for (QPushButton* b : about->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("OK")) ok = b;
    ASSERT_TRUE(ok);
    testsupport::click(ok);
    EXPECT_FALSE(about->isVisible());
}

// With no user logged in, the closing line names no one and uses the general message text.
TEST(MainForm, ClosingBeforeLoginWritesTheNobodyLine) {
    ConfiguratorUnderTest app;
    app.start();
    app.main().close();
    // Closing the main window ends the program as far as the harness can see.
    EXPECT_TRUE(app.ended());
    EXPECT_EQ(app.logLines().last(), QStringLiteral("09.12.2013   14:05:33: [СООБЩЕНИЕ]\tЗавершение работты программы."));
}

TEST(MainForm, ClosingAfterLoginNamesTheUser) {
    ConfiguratorUnderTest app;
    app.startLoggedIn();
    app.main().close();
    EXPECT_TRUE(app.ended());
    // Once a user has logged in, the closing line names that user instead.
    EXPECT_TRUE(app.logLines().last().endsWith(QStringLiteral("[СООБЩЕНИЕ]\tПользователь admin завершил работу программы.")));
    // The log file on disk is Windows-1251 text with CRLF line ends, so the expected tail is
    // encoded the same way before it is compared.
    EXPECT_TRUE(app.logFile().endsWith(
        platform::text::toCp1251(QStringLiteral("Пользователь admin завершил работу программы.\r\n"))));
}

// Run in the real event loop: ending it must not close the windows, or the closing line
// would be written after all.
TEST(MainForm, LeavingByExitWritesNoClosingLine) {
    // This test runs the real event loop instead of the harness clock.
    ConfiguratorUnderTest app;
    app.startLoggedIn();
    const int lines = app.logLines().size();
    // A zero-delay single shot fires only once exec() has started the loop, so the exit item is
    // triggered from inside the running loop.
    QTimer::singleShot(0, [&] { app.trigger(QStringLiteral("MMExit")); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(app.ended());
    // The main window stays open after the loop ends, and because close() never runs, no closing
    // line is written.
    EXPECT_TRUE(app.main().isVisible());
    // The line count taken before exit must not change, which proves that no closing line or any
    // other line was written.
    EXPECT_EQ(app.logLines().size(), lines);
    EXPECT_EQ(app.logLinesContaining(QStringLiteral("завершил работу")), 0);
}

// The frame title starts with five spaces whatever node is chosen. Choosing the terminal node
// shows its name there and swaps the sensor settings panel for the RS settings panel.
TEST(MainForm, ChoosingTheTerminalNodeShowsItsPageAndTitle) {
    ConfiguratorUnderTest app;
    app.startLoggedIn();
    EXPECT_EQ(app.text(QStringLiteral("PanelMainFrameTitle")), QStringLiteral("     Основное рабочее пространство"));
    EXPECT_FALSE(app.shown(QStringLiteral("PanelRSSettings")));
    app.chooseNode(QStringLiteral("Терминал"));
    EXPECT_EQ(app.text(QStringLiteral("PanelMainFrameTitle")), QStringLiteral("     Терминал"));
    EXPECT_TRUE(app.shown(QStringLiteral("PanelRSSettings")));
    EXPECT_FALSE(app.shown(QStringLiteral("PanelSensorSettings")));
}
