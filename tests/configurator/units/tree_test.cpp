// The project tree: the rebuild after login, nodes, titles, pages, the pop-up menu, and adding
// and removing units by hand.
#include "configurator/support/units_app.h"

#include "configurator/app/caption_page.h"
#include "configurator/app/log_line.h"
#include "configurator/app/mainform.h"
#include "configurator/app/calendar_page.h"
#include "configurator/app/navigation.h"
#include "configurator/app/sensor_page.h"
#include "configurator/app/workspace.h"
#include "configurator/image/default_settings.h"

#include "support/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <gtest/gtest.h>

using unitstest::UnitsApp;

namespace {

const QString kMeasuring = QStringLiteral("Измерительные каналы");

// Depth-first, pre-order captions of every descendant of `node`, without `node` itself. For a unit
// node this gives the 28-entry list checked below.
QStringList flatCaptions(QTreeWidgetItem* node) {
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0) << flatCaptions(node->child(i));
    return out;
}

// Right-clicks a node as the user does and tells which pop-up items are offered.
QStringList popupOffers(UnitsApp& app, QTreeWidgetItem* node) {
    QTreeWidget* tree = app.main().workspace().tree();
    // Scrolling first makes `visualItemRect` give the item's real place, so the menu request
    // points at it.
    tree->scrollToItem(node);
    emit tree->customContextMenuRequested(tree->visualItemRect(node).center());
    // Lets the context-menu handler run and show the menu before it is inspected.
    testsupport::processEvents();
    auto* menu = app.main().findChild<QMenu*>(QStringLiteral("popupMenuProjectTree"));
    QStringList offers;
    // A menu that stays hidden means nothing is offered for that node.
    if (!menu->isVisible()) return offers;
    for (QAction* a : menu->actions())
        if (a->isVisible()) offers << a->objectName();
    // Hiding the menu lets the next call start with it closed.
    menu->hide();
    return offers;
}

// The colour a label draws its text in, read from its palette.
QColor textColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

}  // namespace

TEST(ProjectTree, TheRebuildAfterLoginListsTheUnitsWithFilesInAddressOrder) {
    UnitsApp app;
    // Files are put out of address order, so the sorted captions below show that the rebuild
    // sorts.
    for (const int address : {130, 101, 200}) app.putSettingsFile(address);
    app.startLoggedIn();
    EXPECT_EQ(app.unitCaptions(), QStringList({QStringLiteral("TVR (101)"), QStringLiteral("TVR (130)"),
                                               QStringLiteral("TVR (200)")}));
    QTreeWidget* tree = app.main().workspace().tree();
    // Two top-level items. The terminal item comes first, and no item is chosen after the rebuild.
    EXPECT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Терминал"));
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QStringList expected = {QStringLiteral("Общие настройки"), kMeasuring};
    for (int k = 1; k <= 8; ++k)
        expected << QStringLiteral("Канал %1").arg(k) << QStringLiteral("Датчик VLK") << QStringLiteral("Градуировочная таблица");
    expected << QStringLiteral("Выходы РЕЛЕ") << QStringLiteral("Календарь");
    EXPECT_EQ(flatCaptions(app.node({QStringLiteral("TVR (130)")})), expected);
    EXPECT_EQ(expected.size(), 28);
    EXPECT_EQ(app.node({QStringLiteral("TVR (130)"), kMeasuring, QStringLiteral("Канал 2")})->childCount(), 2);
}

TEST(ProjectTree, NoUnitsBeforeTheRebuild) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.addAdministrator();
    // Starting without `startLoggedIn` skips the rebuild, so the file for 101 gives no node.
    app.start();
    EXPECT_TRUE(app.unitCaptions().isEmpty());
    EXPECT_EQ(app.text(QStringLiteral("PanelMainFrameTitle")), QStringLiteral("     Основное рабочее пространство"));
}

TEST(ProjectTree, EachNodeShowsItsPageAndTitle) {
    UnitsApp app;
    app.putSettingsFile(101);
    // Offline, pages can be opened without any exchange on the line.
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.startLoggedIn();
    const QString unit = QStringLiteral("TVR (101)");
    const struct {
        QStringList path;
        const char* page;
        const char* title;
    } cases[] = {
        {{}, "PanelVELDAR", "     VELDAR"},
        {{unit}, "PanelTVR", "     VELDAR->TVR (101)"},
        {{unit, QStringLiteral("Общие настройки")}, "PanelTVRCommonSettings", "     VELDAR->TVR (101)->Общие настройки"},
        {{unit, kMeasuring}, "PanelMeasuringChannels", "     VELDAR->TVR (101)->Измерительные каналы"},
        {{unit, kMeasuring, QStringLiteral("Канал 3")}, "PanelChannel", "     VELDAR->TVR (101)->Измерительные каналы->Канал 3"},
        {{unit, kMeasuring, QStringLiteral("Канал 3"), QStringLiteral("Датчик VLK")}, "PanelSensorSettings",
         "     VELDAR->TVR (101)->Измерительные каналы->Канал 3->Датчик VLK"},
        {{unit, kMeasuring, QStringLiteral("Канал 8"), QStringLiteral("Градуировочная таблица")}, "PanelTarTab",
         "     VELDAR->TVR (101)->Измерительные каналы->Канал 8->Градуировочная таблица"},
        {{unit, QStringLiteral("Выходы РЕЛЕ")}, "PanelRelaySettings", "     VELDAR->TVR (101)->Выходы РЕЛЕ"},
        {{unit, QStringLiteral("Календарь")}, "PanelCalendar", "     VELDAR->TVR (101)->Календарь"},
    };
    // Each case checks the page widget's name and the title, and that the frame's title label
    // repeats `app.title()`.
    for (const auto& c : cases) {
        // The page of the common settings asks the unit for its version, offline too.
        if (c.path.size() == 2 && c.path[1] == QStringLiteral("Общие настройки"))
            app.expectBox(QStringLiteral("Отправка данных не возможна. Не выбран COM порт!"));
        app.choose(c.path);
        EXPECT_EQ(app.shownPage().toStdString(), c.page) << c.title;
        EXPECT_EQ(app.title().toStdString(), c.title);
        EXPECT_EQ(app.text(QStringLiteral("PanelMainFrameTitle")), app.title());
    }
    // The terminal item is chosen directly on the tree, because `app.node` paths start below it.
    app.main().workspace().tree()->setCurrentItem(app.main().workspace().tree()->topLevelItem(0));
    EXPECT_EQ(app.title(), QStringLiteral("     Терминал"));
    EXPECT_EQ(app.shownPage(), QStringLiteral("PanelRSSettings"));
}

TEST(ProjectTree, ChannelPagesNameTheirChannelAndTheTitleGivesUnitAndChannel) {
    UnitsApp app;
    app.putSettingsFile(101);
    // Two units show that the current unit follows the node chosen, not the first unit.
    app.putSettingsFile(230);
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.startLoggedIn();
    veldar::Workspace& w = app.main().workspace();
    app.choose({QStringLiteral("TVR (101)"), kMeasuring, QStringLiteral("Канал 3")});
    EXPECT_EQ(app.text(QStringLiteral("PanelChannelCaption")), QStringLiteral("Канал 3"));
    EXPECT_EQ(w.currentUnit(), 101);
    EXPECT_EQ(w.currentChannel(), 3);
    // On a table node the channel is taken from its "Канал 7" ancestor.
    app.choose({QStringLiteral("TVR (230)"), kMeasuring, QStringLiteral("Канал 7"), QStringLiteral("Градуировочная таблица")});
    EXPECT_EQ(w.currentUnit(), 230);
    EXPECT_EQ(w.currentChannel(), 7);
    app.choose({QStringLiteral("TVR (230)"), QStringLiteral("Календарь")});
    EXPECT_EQ(w.currentUnit(), 230);
    // Nodes outside the measuring channels have a unit but no channel; the root has neither.
    EXPECT_EQ(w.currentChannel(), std::nullopt);
    app.choose({});
    EXPECT_EQ(w.currentUnit(), std::nullopt);
    EXPECT_EQ(app.text(QStringLiteral("PanelMeasuringChannelsCaption")),
              QStringLiteral("Выберите изметрительный канал для настройки"));
}

TEST(ProjectTree, OfflineTheUnitPageShowsQuestionMarksAndSendsNothing) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.setSetting(QStringLiteral("CurrComm"), QStringLiteral("COM1"));
    // Touching the wire before start lets the port named in `CurrComm` open. The box is registered
    // for what start shows about it.
    app.wire();
    app.expectBox(QStringLiteral("COM1"));
    app.startLoggedIn();
    // The port is open, yet offline mode must keep the page from sending anything.
    ASSERT_TRUE(app.main().port().isOpen());
    app.choose({QStringLiteral("TVR (101)")});
    app.advance(5000);
    EXPECT_EQ(app.shownPage(), QStringLiteral("PanelTVR"));
    for (const char* label : {"lblTVRAddress", "lblDatePOTVR", "lblVerPOTVR", "lblIDPOTVR", "lblFilePOTVR", "lblIdetification"})
        EXPECT_EQ(app.text(QString::fromLatin1(label)), QStringLiteral("???")) << label;
    for (int k = 1; k <= 8; ++k) {
        QWidget* status = app.window(QStringLiteral("lblStatusChannel%1").arg(k));
        EXPECT_EQ(app.text(status->objectName()), QStringLiteral("Канал %1 - НЕТ ДАННЫХ").arg(k));
        // The no-data status stays in black for each of the 8 channels.
        EXPECT_EQ(textColour(status), QColor(Qt::black));
    }
    EXPECT_TRUE(app.device().heard().isEmpty());
    EXPECT_TRUE(app.windowReleased());
}

TEST(ProjectTree, TheClockRunsOnlyOnTheCalendarPageAndEveryPageStopsChannelPolling) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.startLoggedIn();
    auto* polling = testsupport::find<QCheckBox>(&app.main(), QStringLiteral("chkChannelQueryEnabled"));
    auto& calendarPage = app.page<veldar::CalendarPage>();
    const QString unit = QStringLiteral("TVR (101)");
    // Calendar entries are interleaved with other pages, so the clock must start and stop again on
    // each switch.
    const QList<QStringList> paths = {
        {unit, QStringLiteral("Календарь")},
        {unit, kMeasuring, QStringLiteral("Канал 1"), QStringLiteral("Датчик VLK")},
        {unit, QStringLiteral("Календарь")},
        {unit},
        {unit, QStringLiteral("Выходы РЕЛЕ")},
        {unit, QStringLiteral("Календарь")},
        {},
    };
    // The box can be checked only while its page is shown; checking it asks for the channel's
    // data, which cannot go out without a port.
    for (const QStringList& path : paths) {
        app.choose(path);
        const bool calendar = path.size() == 2 && path[1] == QStringLiteral("Календарь");
        // The clock's timer runs only while the calendar page is shown.
        EXPECT_EQ(calendarPage.dateTimeTimer().enabled(), calendar) << path.join(QLatin1Char('/')).toStdString();
        // The box is checked on the sensor page and must read unchecked on the next page chosen,
        // so every page change clears it.
        EXPECT_FALSE(polling->isChecked()) << path.join(QLatin1Char('/')).toStdString();
        if (app.shownPage() == QStringLiteral("PanelSensorSettings")) {
            app.expectBox(QStringLiteral("Отправка данных не возможна. Не выбран COM порт!"));
            polling->setChecked(true);
        }
    }
    // The clock ticks once a second.
    EXPECT_EQ(calendarPage.dateTimeTimer().interval(), 1000);
}

TEST(ProjectTree, ThePopupOffersAddingOnVeldarRemovingOnAUnitAndNothingElsewhere) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.startLoggedIn();
    // Expanding everything gives each node a place on screen for `popupOffers` to click on.
    app.main().workspace().tree()->expandAll();
    EXPECT_EQ(popupOffers(app, app.node({})), QStringList{QStringLiteral("pumAddTVR")});
    EXPECT_EQ(popupOffers(app, app.node({QStringLiteral("TVR (101)")})), QStringList{QStringLiteral("pumDeleteTVR")});
    // The right click also chooses the node under the mouse, as the changed title shows.
    EXPECT_EQ(app.title(), QStringLiteral("     VELDAR->TVR (101)")) << "the node under the mouse is chosen";
    EXPECT_TRUE(popupOffers(app, app.node({QStringLiteral("TVR (101)"), QStringLiteral("Календарь")})).isEmpty());
    EXPECT_EQ(app.title(), QStringLiteral("     VELDAR->TVR (101)->Календарь"));
    // The terminal item offers nothing.
    EXPECT_TRUE(popupOffers(app, app.main().workspace().tree()->topLevelItem(0)).isEmpty());
}

TEST(AddUnit, AddingByHandMakesTheDefaultFileAndAppendsTheNode) {
    UnitsApp app;
    // An existing unit at 200 shows where the new node goes.
    app.putSettingsFile(200);
    app.startLoggedIn();
    app.choose({});
    app.click(QStringLiteral("btnAddTVR"));
    QWidget* dialog = app.window(QStringLiteral("TfrmAddTVR"));
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Новый TVR"));
    app.type(QStringLiteral("txtTVRADR"), QStringLiteral("150"), dialog);
    app.click(QStringLiteral("btnAdd"), dialog);
    EXPECT_FALSE(dialog->isVisible());
    // The added node goes after 200 instead of in address order, unlike the rebuild.
    EXPECT_EQ(app.unitCaptions(), QStringList({QStringLiteral("TVR (200)"), QStringLiteral("TVR (150)")}));
    EXPECT_EQ(flatCaptions(app.node({QStringLiteral("TVR (150)")})).size(), 28);
    // A new unit gets a file holding the built-in default image.
    EXPECT_EQ(app.settingsFileContent(150), veldar::builtInDefaultSettings());
}

TEST(AddUnit, AnExistingOrImpossibleAddressIsRefusedAndTheDialogStays) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.startLoggedIn();
    app.choose({});
    app.click(QStringLiteral("btnAddTVR"));
    QWidget* dialog = app.window(QStringLiteral("TfrmAddTVR"));
    const struct {
        const char* typed;
        const char* box;
        platform::Icon icon;
    } cases[] = {
        {"101", "TVR с таким адресом уже существует!", platform::Icon::Error},
        {"", "Введите адрес TVR", platform::Icon::Information},
        {"0", "Введите адрес TVR", platform::Icon::Information},
        {"000", "Введите адрес TVR", platform::Icon::Information},
        {"256", "Адрес TVR должен быть числом от 1 до 255", platform::Icon::Information},
        {"999", "Адрес TVR должен быть числом от 1 до 255", platform::Icon::Information},
    };
    for (const auto& c : cases) {
        app.expectBox(QString::fromUtf8(c.box));
        app.type(QStringLiteral("txtTVRADR"), QString::fromUtf8(c.typed), dialog);
        app.click(QStringLiteral("btnAdd"), dialog);
        EXPECT_EQ(app.lastBox().text.toStdString(), c.box) << c.typed;
        EXPECT_EQ(app.lastBox().icon, c.icon) << c.typed;
        EXPECT_TRUE(dialog->isVisible()) << c.typed;
    }
    // Of all the refusals, only the duplicate address is written to the log as an error.
    EXPECT_EQ(app.logLinesContaining(QStringLiteral(
                  "[ОШИБКА]\tНевозможно создать TVR с адресом 101. TVR с таким адресом уже существует!")),
              1);
    EXPECT_EQ(app.unitCaptions(), QStringList{QStringLiteral("TVR (101)")});
    EXPECT_FALSE(app.hasSettingsFile(256));

    // Leading zeros are accepted: "007" becomes unit 7, with caption and file under 7.
    app.type(QStringLiteral("txtTVRADR"), QStringLiteral("007"), dialog);
    app.click(QStringLiteral("btnAdd"), dialog);
    EXPECT_EQ(app.unitCaptions(), QStringList({QStringLiteral("TVR (101)"), QStringLiteral("TVR (7)")}));
    EXPECT_TRUE(app.hasSettingsFile(7));
}

TEST(AddUnit, AFileThatCannotBeCreatedAddsNoNode) {
    UnitsApp app;
    app.startLoggedIn();
    // A directory at the file's path makes creating the settings file fail.
    ASSERT_TRUE(QDir().mkpath(app.settingsFile(150)));  // a folder where the file belongs
    app.main().workspace().tree()->expandAll();
    ASSERT_EQ(popupOffers(app, app.node({})).size(), 1);
    // The pop-up's add item opens the same dialog as the button.
    app.main().workspace().addUnitItem()->trigger();
    QWidget* dialog = app.window(QStringLiteral("TfrmAddTVR"));
    ASSERT_TRUE(dialog->isVisible());
    // Two boxes in this order: first the file failure, then the failed command.
    app.expectBox(QStringLiteral("Невозможно создать файл хранения настроек"));
    app.expectBox(QStringLiteral("Ошибка при создании файла с настройками!"));
    app.type(QStringLiteral("txtTVRADR"), QStringLiteral("150"), dialog);
    app.click(QStringLiteral("btnAdd"), dialog);
    EXPECT_TRUE(app.unitCaptions().isEmpty());
    EXPECT_EQ(app.logLinesContaining(
                  QStringLiteral("Команда 'Добавить TVR' не выполнена. Ошибка при создании файла с настройками!")),
              1);
}

TEST(AddUnit, AUnitWhoseFileIsThereKeepsItsFile) {
    UnitsApp app;
    app.startLoggedIn();
    QByteArray own = veldar::builtInDefaultSettings();
    // One changed byte makes the file differ from the defaults, so overwriting it would show.
    own[0] = 0x12;
    app.putSettingsFile(150, own);
    app.choose({});
    app.click(QStringLiteral("btnAddTVR"));
    QWidget* dialog = app.window(QStringLiteral("TfrmAddTVR"));
    app.type(QStringLiteral("txtTVRADR"), QStringLiteral("150"), dialog);
    app.click(QStringLiteral("btnAdd"), dialog);
    EXPECT_EQ(app.unitCaptions(), QStringList{QStringLiteral("TVR (150)")});
    // Adding a unit whose file already exists keeps that file as it is.
    EXPECT_EQ(app.settingsFileContent(150), own);
}

TEST(RemoveUnit, ConfirmedRemovalMovesTheFileToTheBackupsAndChoosesVeldar) {
    UnitsApp app;
    app.putSettingsFile(101);
    app.putSettingsFile(130);
    app.setSetting(QStringLiteral("Offline"), QStringLiteral("Y"));
    app.startLoggedIn();
    app.main().workspace().tree()->expandAll();
    QTreeWidgetItem* unit = app.node({QStringLiteral("TVR (101)")});
    // Opening the pop-up on 101 also chooses it, so the delete item applies to 101.
    ASSERT_EQ(popupOffers(app, unit), QStringList{QStringLiteral("pumDeleteTVR")});

    app.answerBox(QStringLiteral("Вы действительно хотите удалить TVR из системы?"), platform::Answer::No);
    app.main().workspace().deleteUnitItem()->trigger();
    // No leaves both nodes and 101's file in place.
    EXPECT_EQ(app.unitCaptions().size(), 2);
    EXPECT_TRUE(app.hasSettingsFile(101));

    app.answerBox(QStringLiteral("Вы действительно хотите удалить TVR из системы?"), platform::Answer::Yes);
    app.main().workspace().deleteUnitItem()->trigger();
    EXPECT_EQ(app.lastBox().icon, platform::Icon::Information);
    EXPECT_EQ(app.unitCaptions(), QStringList{QStringLiteral("TVR (130)")});
    EXPECT_FALSE(app.hasSettingsFile(101));
    // The backup name carries the unit's address and a time stamp from the test's clock.
    EXPECT_EQ(app.backups(), QStringList{QStringLiteral("TVR101_SETTINGS_BACKUP(09_12_2013__14_05_34).BIN")});
    // After removal the root node is chosen and its page shown.
    EXPECT_EQ(app.title(), QStringLiteral("     VELDAR"));
    EXPECT_EQ(app.shownPage(), QStringLiteral("PanelVELDAR"));
}
