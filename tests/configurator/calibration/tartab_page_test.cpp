// The page "Градуировочная таблица" against tvr-sim: both tables of a channel opened from the
// file, written and read in eleven paced pages, signed, exchanged with text files, and the
// input and the answers it refuses.
#include "configurator/support/grid_helpers.h"
#include "configurator/support/page_app.h"
#include "configurator/support/text_files.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/tartab_page.h"
#include "configurator/charts/calibration_curve.h"
#include "configurator/config/calibration_tab.h"
#include "configurator/config/extendedtartableset.h"
#include "configurator/config/numeric_grid.h"
#include "configurator/config/paged_transfer.h"
#include "configurator/config/tartableset.h"
#include "configurator/image/image_layout.h"
#include "configurator/link/frame.h"

#include "platform/timing/timer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QScatterSeries>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// The channel under test, used for the tree path and for the offsets of both of its table blocks
// in the image.
constexpr int kChannel = 3;
// The tree path that opens channel 3's calibration page; the stray-answer and channel-switch tests
// build a similar path for channel 2.
const QStringList kTarTabNode{QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 3"),
                              QStringLiteral("Градуировочная таблица")};
// Texts of message boxes the page shows: sent, keep-in-file question, signatures alike, signatures
// differ, and the refusal while an exchange runs.
const QString kSent = QStringLiteral("Таблица отправлена в TVR");
const QString kKeep = QStringLiteral("Сохранить таблицу в файле настроек?");
const QString kMatch = QStringLiteral("Сигнатура совпадает");
const QString kMismatch = QStringLiteral("Сигнатура не совпадает");
const QString kBusy = QStringLiteral("Обмен таблицей с TVR еще не закончен. Дождитесь его окончания.");

// What the test needs of each tab.
struct TabCase {
    // Picks which of the page's two CalibrationTab objects the fixture's tab() returns.
    CalibrationTab::Kind kind;
    // Index in the QTabWidget "PageControlTarTab": 0 for the main table, 1 for the extended one.
    int tab;
    int number;  // the table number of channel 3
    int offset;  // of channel 3's block
    // The fields from here to toText hold object names of the tab's buttons, which app.click and
    // pressOn look up by name.
    const char* write;
    const char* read;
    const char* signature;
    const char* toText;
    const char* fromText;
    // The log line and message box a completed read of this tab produces.
    QString receivedLog;
    QString receivedMessage;
    // The file name the save dialog proposes, checked against the dialog request's start field.
    QString fileStem;
};
// Main table of channel 3: table number 3 on the wire.
const TabCase kMain{CalibrationTab::Kind::Main,
                    0,
                    3,
                    image::calibrationOffset(kChannel),
                    "WriteTablToBo",
                    "ReadTblFromBO",
                    "SignTarTab",
                    "btnWriteTarTabFromTXTFile",
                    "btnReadTarTabFromTXTFile",
                    QStringLiteral("[СООБЩЕНИЕ]\tПолучена градуировочная таблица для канала 3 TVR (101)"),
                    QStringLiteral("Тарировочная таблица принята из TVR"),
                    QStringLiteral("tar_tab_tvr_101_channel_3.txt")};
// Extended table of channel 3: table number 13 on the wire. The stray-answer test sends an answer
// for this number during a read of table 3.
const TabCase kExtended{CalibrationTab::Kind::Extended,
                        1,
                        13,
                        image::extendedOffset(kChannel),
                        "btnWriteExtendedTarTableToBO",
                        "btnReadExtendedTarTableFromBO",
                        "btnCheckSignaturesExtebdedTarTable",
                        "btnSaveExtendedTarTableToFile",
                        "btnReadExtendedTarTableFromFile",
                        QStringLiteral("[СООБЩЕНИЕ]\tПолучена дополнительная градуировочная таблица для канала 3 TVR (101)"),
                        QStringLiteral("Дополнительная градуировочная таблица принята из TVR"),
                        QStringLiteral("ext_tar_tab_tvr_101_channel_3.txt")};

// A table unlike the defaults: 200 rows, the rest repeating the last.
CalibrationRows otherRows() {
    // Levels step by 5 and values by 300, starting at 17. Row 199 is level 995 and value 59717, so
    // every value fits 16 bits. Because it rises strictly, no row is marked as falling.
    CalibrationRows rows;
    for (int r = 0; r < 200; ++r)
        rows.push_back({static_cast<std::uint16_t>(5 * r), static_cast<std::uint16_t>(300 * r + 17)});
    // filledUp pads the 200 rows to the full table length by repeating the last one.
    return filledUp(rows);
}

// Unit 101 on the line and channel 3's page "Градуировочная таблица" open.
struct TarTabPageTest {
    // Each test gets a fresh app on line. Boxes from start-up are cleared so later checks see only
    // the page's own.
    TarTabPageTest() {
        app.startOnLine();
        app.dialogs().clear();
        app.open(kTarTabNode);
    }
    TarTabPage& page() { return app.page<TarTabPage>(); }
    CalibrationTab& tab(const TabCase& c) {
        // Main goes to page().mainTable(), anything else to extendedTable(). A TabCase therefore
        // chooses both the grid and the curve.
        return c.kind == CalibrationTab::Kind::Main ? page().mainTable() : page().extendedTable();
    }
    NumericGrid& grid(const TabCase& c) { return tab(c).grid(); }
    // Only the main table has the volume scale box. When checked, its volumes are in tens of
    // litres.
    QCheckBox& volMore() { return *page().mainTable().volumeScale(); }
    QString volumeTitle() { return grid(kMain).horizontalHeaderItem(kValueColumn)->text(); }
    // findChild returns null if no such widget exists, and it is dereferenced here, so the page
    // must keep these object names.
    QProgressBar& progress() { return *page().findChild<QProgressBar*>(QStringLiteral("TarTabProgress")); }
    QString action() { return page().findChild<QLabel*>(QStringLiteral("ActionName"))->text(); }
    void showTab(const TabCase& c) {
        // Buttons of the hidden tab are not clicked reliably, so every action first brings its tab
        // forward.
        page().findChild<QTabWidget*>(QStringLiteral("PageControlTarTab"))->setCurrentIndex(c.tab);
        testsupport::processEvents();
    }
    // Clicks a button of a tab and lets the line run until `box` has been shown.
    void pressOn(const TabCase& c, const char* button, const QString& box = {}) {
        showTab(c);
        // The box count is taken before the click so that an earlier box with the same text cannot
        // satisfy the wait.
        const auto before = app.dialogs().shown().size();
        app.click(QString::fromLatin1(button));
        // With no box to wait for, the line runs for one exchange period. This is used where the
        // page refuses, asks first, or the run is checked by hand.
        if (box.isEmpty()) {
            app.advance(pagetest::kExchangeMs);
            return;
        }
        EXPECT_TRUE(app.runUntil([&] { return app.boxShownSince(before, box); })) << box.toStdString();
    }
    // 1408 bytes is one table: 11 pages of 128, as the stopped-write check in the lossy test
    // slices it. fileBlock reads the settings file and unitBlock reads the simulated unit.
    QByteArray file(const TabCase& c) { return app.fileBlock(c.offset, 1408); }
    QByteArray unit(const TabCase& c) { return app.unitBlock(c.offset, 1408); }
    // parseCalibrationTexts yields a variant. std::get throws if it holds anything but rows, so a
    // grid with unparsable text fails the test here.
    CalibrationRows shown(const TabCase& c) { return std::get<CalibrationRows>(parseCalibrationTexts(grid(c).dataTexts())); }
    // The block the page shows, as a write sends it.
    QByteArray shownBlock(const TabCase& c) {
        // A main block carries the scale flag taken from the check box. The extended block is the
        // rows alone.
        return c.kind == CalibrationTab::Kind::Main ? encodeTarTable(shown(c), volMore().isChecked())
                                                    : encodeCalibrationRows(shown(c));
    }
    const CalibrationCurve& curve(const TabCase& c) { return tab(c).curve(); }
    // A row counts as marked only when both its level and value cells have a non-default
    // background.
    bool marked(const TabCase& c, int row) {
        return grid(c).item(row, kLevelColumn)->background() != QBrush() &&
               grid(c).item(row, kValueColumn)->background() != QBrush();
    }
    // Counts pages 1 to 11 of which the unit received exactly one copy. A page sent twice or never
    // adds nothing, so 11 proves each page went out once.
    int pagesSent(int command, const TabCase& c, const QByteArray& block = {}) {
        int pages = 0;
        for (int page = 1; page <= 11; ++page) {
            // For writes (59) the expected data is bytes 2 to 131 of the page frame: 130 bytes,
            // table number, page and 128 data bytes. For other commands it is two bytes, number
            // then page. For example, number 13 and page 11 give 13*256+11 = 3339, hex "d0b",
            // padded to "0d0b", so bytes 0D 0B.
            const QByteArray data = command == 59 ? writePageFrame(kUnit, 59, c.number, page, block).mid(2, 130)
                                                  : QByteArray::fromHex(QByteArray::number(c.number * 256 + page, 16)
                                                                            .rightJustified(4, '0'));
            pages += app.sent(kUnit, command, data) == 1 ? 1 : 0;
        }
        return pages;
    }

    // Declared last and default-built before the constructor body, which drives it.
    PageApp app;
};

}  // namespace

// Checks the defaults in the settings file and the state before any exchange.
TEST(TarTabPage, OpeningShowsBothTablesOfTheChannelFromTheFile) {
    TarTabPageTest p;
    EXPECT_EQ(p.app.shownPage(), QStringLiteral("PanelTarTab"));
    EXPECT_TRUE(p.app.dialogs().shown().empty()) << p.app.dialogs().texts().join(" | ").toStdString();
    auto* tabs = p.page().findChild<QTabWidget*>(QStringLiteral("PageControlTarTab"));
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Основная"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Дополнительная"));

    NumericGrid& main = p.grid(kMain);
    // 352 rows, yet rows 120 and 352 are equal. The default table rises to row 120 and repeats its
    // last row after that.
    ASSERT_EQ(main.dataRowCount(), 352);
    EXPECT_FALSE(p.volMore().isChecked());
    EXPECT_EQ(p.volMore().text(), QStringLiteral("Объем резервуара превышает 50 000 литров"));
    EXPECT_EQ(main.horizontalHeaderItem(1)->text(), QStringLiteral("Уровень, мм"));
    EXPECT_EQ(p.volumeTitle(), QStringLiteral("Объем, л"));
    EXPECT_EQ(main.rowTexts(0), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(main.rowTexts(1), (QStringList{"2", "10", "11"}));
    EXPECT_EQ(main.rowTexts(119), (QStringList{"120", "1185", "9196"}));
    EXPECT_EQ(main.rowTexts(351), (QStringList{"352", "1185", "9196"}));
    EXPECT_EQ(main.rowHeight(5), 17);

    NumericGrid& extended = p.grid(kExtended);
    EXPECT_EQ(extended.horizontalHeaderItem(2)->text(), QStringLiteral("Корр. уровень, л"));
    EXPECT_EQ(extended.rowTexts(0), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(extended.rowTexts(351), (QStringList{"352", "3510", "3510"}));

    // Progress bar and action label stay hidden until a transfer starts.
    EXPECT_FALSE(p.app.shown(QStringLiteral("ActionName")));
    EXPECT_FALSE(p.app.shown(QStringLiteral("TarTabProgress")));
    const std::map<QString, QString> buttons = {
        {"btnReadTarTabFromTXTFile", "Загрузить из TXT файла"}, {"btnWriteTarTabFromTXTFile", "Сохранить в TXT файл"},
        {"WriteTablToBo", "Запись таблицы"}, {"ReadTblFromBO", "Чтение таблицы"}, {"SignTarTab", "Сигнатура"},
        {"btnReadExtendedTarTableFromFile", "Загрузить из TXT файла"},
        {"btnSaveExtendedTarTableToFile", "Сохранить в TXT файл"},
        {"btnWriteExtendedTarTableToBO", "Запись таблицы"}, {"btnReadExtendedTarTableFromBO", "Чтение таблицы"},
        {"btnCheckSignaturesExtebdedTarTable", "Сигнатура"}};
    for (const auto& [name, text] : buttons) EXPECT_EQ(p.app.text(name), text) << name.toStdString();
}

TEST(TarTabPage, AFileInTensOfLitresChecksTheBoxAndRetitlesTheVolumes) {
    PageApp app;
    // The main block in the file is replaced before start-up so the page reads it on opening. The
    // scale is taken from the block, not from a stored widget state.
    QByteArray content = app.settingsFileContent(kUnit);
    content.replace(image::calibrationOffset(kChannel), 1408, encodeTarTable(otherRows(), true));
    app.putSettingsFile(kUnit, content);
    app.startOnLine();
    app.open(kTarTabNode);
    TarTabPage& page = app.page<TarTabPage>();
    EXPECT_TRUE(page.mainTable().volumeScale()->isChecked());
    EXPECT_EQ(page.mainTable().grid().horizontalHeaderItem(2)->text(), QStringLiteral("Объем, 10л"));
    // Value 17 is shown as stored. In tens mode the grid keeps the unit's number and only the
    // title changes.
    EXPECT_EQ(page.mainTable().grid().rowTexts(0), (QStringList{"1", "0", "17"}));
    // Unchecking retitles the column only; the stored values stay as they are.
    testsupport::click(page.mainTable().volumeScale());
    EXPECT_EQ(page.mainTable().grid().horizontalHeaderItem(2)->text(), QStringLiteral("Объем, л"));
}

TEST(TarTabPage, EachTableIsWrittenInElevenPagesAndThenSignsAlikeUntilAnEdit) {
    // Each TabCase gets a fresh fixture, so nothing left by the main table's run affects the
    // extended one.
    for (const TabCase& c : {kMain, kExtended}) {
        SCOPED_TRACE(c.write);
        TarTabPageTest p;
        p.showTab(c);
        gridtest::editCell(&p.grid(c), 0, 2, QStringLiteral("5"));  // row 1's volume, which no signature covers
        // A second edit deep in the table, so the block differs from the defaults beyond the first
        // page.
        gridtest::editCell(&p.grid(c), 200, 1, QStringLiteral("4321"));
        // Taken before the click. The file and the unit must end holding exactly what was shown.
        const QByteArray block = p.shownBlock(c);
        p.app.expectBox(kSent);
        p.pressOn(c, c.write, kSent);
        EXPECT_EQ(p.file(c), block);
        EXPECT_EQ(p.unit(c), block);
        EXPECT_EQ(p.pagesSent(59, c, block), 11);
        EXPECT_EQ(p.app.logLinesContaining(
                      QStringLiteral("[СООБЩЕНИЕ]\tПрошла запись градуировочной таблица для канала 3 TVR (101)")),
                  1);
        EXPECT_FALSE(p.app.shown(QStringLiteral("TarTabProgress")));
        EXPECT_FALSE(p.app.shown(QStringLiteral("ActionName")));

        p.app.expectBox(kMatch);
        p.pressOn(c, c.signature, kMatch);
        // The signature request is command 61 with the table number as its only byte.
        EXPECT_EQ(p.app.sent(kUnit, 61, QByteArray(1, static_cast<char>(c.number))), 1);
        EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tСовпадение сигнатур градуировочной таблицы канала 3 TVR (101)")), 1);
        // Any value change after the write makes the unit's signature differ from the one computed
        // over the grid.
        gridtest::editCell(&p.grid(c), 7, 2, QStringLiteral("1"));
        p.app.expectBox(kMismatch);
        p.pressOn(c, c.signature, kMismatch);
        EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tНе совпадение сигнатур градуировочной таблицы канала 3 TVR (101)")), 1);
    }
}

TEST(TarTabPage, TheScaleCodeGoesToTheUnitWithTheTable) {
    TarTabPageTest p;
    testsupport::click(&p.volMore());
    EXPECT_EQ(p.volumeTitle(), QStringLiteral("Объем, 10л"));
    p.app.expectBox(kSent);
    p.pressOn(kMain, kMain.write, kSent);
    // With tens of litres chosen, the unit's block must start with these four fixed bytes. The
    // file must hold the same block.
    EXPECT_EQ(p.unit(kMain).left(4), QByteArray::fromHex("00640000"));
    EXPECT_EQ(p.file(kMain), p.unit(kMain));
}

TEST(TarTabPage, EachTableIsReadInElevenPagesAndKeptExactlyOrDiscarded) {
    for (const TabCase& c : {kMain, kExtended}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(c.read) + (keep ? " kept" : " discarded"));
            TarTabPageTest p;
            // The whole file is kept so a discarded read can be shown to change nothing anywhere
            // in it.
            const QByteArray before = p.app.settingsFileContent(kUnit);
            const CalibrationRows shownBefore = p.shown(c);
            // The unit holds a table unlike the shown one. For the main tab it is in tens of
            // litres, so a kept read must switch the box on.
            const QByteArray other = c.kind == CalibrationTab::Kind::Main ? encodeTarTable(otherRows(), true)
                                                                          : encodeCalibrationRows(otherRows());
            p.app.setUnitBlock(c.offset, other);
            p.app.expectBox(c.receivedMessage);
            // The keep question comes after the received message. Yes saves the table to the file
            // and shows it; No leaves the file and grid as before.
            p.app.answerBox(kKeep, keep ? platform::Answer::Yes : platform::Answer::No);
            p.pressOn(c, c.read, kKeep);
            EXPECT_EQ(p.pagesSent(60, c), 11);
            EXPECT_EQ(p.app.logLinesContaining(c.receivedLog), 1);
            EXPECT_FALSE(p.app.shown(QStringLiteral("TarTabProgress")));
            // Only the main table has a scale, and it changes only when the read table is kept.
            const bool tens = c.kind == CalibrationTab::Kind::Main && keep;
            if (keep) {
                EXPECT_EQ(p.file(c), other);
                EXPECT_EQ(p.shownBlock(c), other);
            } else {
                EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
                EXPECT_EQ(p.shown(c), shownBefore);
            }
            EXPECT_EQ(p.volMore().isChecked(), tens);
            EXPECT_EQ(p.volumeTitle(), volumeHeader(tens)) << "the title follows the scale after a read too";
        }
    }
}

TEST(TarTabPage, PagesGoOutFiftyMillisecondsAfterEachAnswerWithTheProgressShowingThem) {
    TarTabPageTest p;
    // Unused here; the written block is the shown defaults.
    QByteArray other = encodeTarTable(otherRows(), false);
    p.showTab(kMain);
    p.app.click(QStringLiteral("WriteTablToBo"));
    EXPECT_TRUE(p.app.shown(QStringLiteral("TarTabProgress")));
    EXPECT_EQ(p.action(), QStringLiteral("Запись"));
    EXPECT_EQ(p.progress().maximum(), 11);
    // Right after the click the pacing timer is not running; the first page goes without it.
    EXPECT_FALSE(p.page().TimerSendNextCMD59().enabled());

    // The text each written page frame starts with on the wire. Counting it counts pages sent.
    const QByteArray pageStart = ":653B03";
    // emplace keeps the first time each key is seen, so each map records the moment a value was
    // first reached.
    std::map<int, std::int64_t> answered;  // progress value → when it was reached
    std::map<int, std::int64_t> written;   // pages on the wire → when
    p.app.expectBox(kSent);
    // Advances the simulated time, processing events and sampling progress and wire at each step,
    // until the bar hides.
    const bool done = p.app.scheduler().advanceUntil(
        [&] {
            testsupport::processEvents();
            const auto now = p.app.scheduler().now();
            if (p.progress().isVisible()) answered.emplace(p.progress().value(), now);
            written.emplace(static_cast<int>(p.app.wire().written().count(pageStart)), now);
            return !p.progress().isVisible();
        },
        30000, 1);
    ASSERT_TRUE(done);
    EXPECT_EQ(p.app.wire().written().count(pageStart), 11);
    for (int page = 2; page <= 11; ++page) {
        ASSERT_TRUE(answered.count(page - 1) && written.count(page)) << page;
        // Page n must leave exactly 50 ms after progress reached n-1, that is after page n-1 was
        // answered. If that answer came at 1234 ms, page n is on the wire at 1284.
        EXPECT_EQ(written[page] - answered[page - 1], 50) << "page " << page;
    }
    EXPECT_FALSE(p.app.shown(QStringLiteral("ActionName")));
}

TEST(TarTabPage, ALostAnswerLeavesTheProgressShownRefusesANewTransferUntilTheTimeOutAndTheNextStartsCleanly) {
    TarTabPageTest p;
    // The answer to the first page is lost, so the write stalls with page 1 sent and progress at
    // 0.
    p.app.units({}).faults().dropNextAnswers(1);
    p.pressOn(kMain, kMain.write);
    EXPECT_EQ(p.app.sent(kUnit, 59, writePageFrame(kUnit, 59, 3, 1, p.shownBlock(kMain)).mid(2, 130)), 1);
    EXPECT_TRUE(p.app.shown(QStringLiteral("TarTabProgress")));
    EXPECT_EQ(p.progress().value(), 0);

    const QByteArray written = p.app.wire().written();
    const QByteArray file = p.app.settingsFileContent(kUnit);
    // An edit on the other tab, so a write there would have something new to save and send.
    p.showTab(kExtended);
    gridtest::editCell(&p.grid(kExtended), 3, 2, QStringLiteral("77"));
    p.app.expectBox(kBusy);
    // Both a write on the other tab and a read on this one are refused with the busy box while the
    // first write waits.
    p.pressOn(kExtended, kExtended.write);
    p.app.expectBox(kBusy);
    p.pressOn(kMain, kMain.read);
    EXPECT_EQ(p.app.wire().written(), written) << "nothing sent while the write waits";
    // The refused write did not save the file either; the busy check comes before saving.
    EXPECT_EQ(p.app.settingsFileContent(kUnit), file) << "nor saved";

    // Far past the answer time-out, which is logged once. The stalled write keeps its bar and
    // label, so the page must not need them cleared to start anew.
    p.app.advance(60000);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("Истек интервал ожидания ответа от TVR")), 1);
    EXPECT_TRUE(p.app.shown(QStringLiteral("TarTabProgress"))) << "the stalled write stays shown";
    EXPECT_EQ(p.action(), QStringLiteral("Запись"));

    p.app.expectBox(kExtended.receivedMessage);
    p.app.answerBox(kKeep, platform::Answer::No);
    p.showTab(kExtended);
    // The read after the time-out is accepted. It resets the label and progress to 0, then sends
    // all 11 pages once.
    p.app.click(QString::fromLatin1(kExtended.read));
    EXPECT_EQ(p.action(), QStringLiteral("Чтение"));
    EXPECT_EQ(p.progress().value(), 0);
    EXPECT_TRUE(p.app.runUntil([&] { return !p.app.shown(QStringLiteral("TarTabProgress")); }));
    EXPECT_EQ(p.pagesSent(60, kExtended), 11);
    EXPECT_EQ(p.app.logLinesContaining(kExtended.receivedLog), 1);
}

TEST(TarTabPage, AnswersForAnotherTableOrPageDoNotEnterTheTableBeingRead) {
    TarTabPageTest p;
    // The unit's main table differs from the grid, so the final equality shows which data entered
    // it.
    const QByteArray other = encodeTarTable(otherRows(), false);
    p.app.setUnitBlock(kMain.offset, other);
    p.app.answerBox(kMain.receivedMessage, platform::Answer::Ok);
    p.app.answerBox(kKeep, platform::Answer::Yes);
    p.showTab(kMain);
    p.app.click(QStringLiteral("ReadTblFromBO"));
    // Pushes an answer of command 60 onto the wire with the given table number and page and 128
    // bytes of 0x77. Such data would show in the table if taken.
    const auto stray = [&](int number, int page) {
        QByteArray data;
        data.append(static_cast<char>(number));
        data.append(static_cast<char>(page));
        data += QByteArray(128, char(0x77));
        p.app.wire().send(wireText(requestFrame(kUnit, 60, data)));
    };
    stray(13, 2);  // the extended table of the same channel
    stray(3, 5);   // the right table, out of order
    // The read still completes with exactly the unit's table, so neither stray answer was stored.
    EXPECT_TRUE(p.app.runUntil([&] { return !p.app.shown(QStringLiteral("TarTabProgress")); }));
    EXPECT_EQ(p.file(kMain), other);
    EXPECT_EQ(p.shownBlock(kMain), other);
}

TEST(TarTabPage, EachTableIsSavedAsTextUnderItsNameAndComesBackFromIt) {
    for (const TabCase& c : {kMain, kExtended}) {
        SCOPED_TRACE(c.toText);
        TarTabPageTest p;
        // Chosen without an extension; the page adds ".txt", and the save box names that path.
        const QString chosen = p.app.folder() + QStringLiteral("/таблица");
        const QString written = chosen + QStringLiteral(".txt");
        p.app.dialogs().chooseFile(chosen);
        p.app.expectBox(QStringLiteral("Таблица сохранена в файл ") + written);
        p.pressOn(c, c.toText);
        const auto& request = p.app.dialogs().fileRequests().back();
        EXPECT_EQ(request.filter, QStringLiteral("Градуировочная таблица в текстовом формате (*.txt)"));
        EXPECT_EQ(request.start, c.fileStem);
        const QStringList lines = texttest::readLines(written);
        if (c.kind == CalibrationTab::Kind::Main) {
            // The main file has a heading line with the last row's level and volume in cubic
            // metres (1185 and 9196 l become "9,196"), then 120 rows up to where the table stops
            // rising, then "-": 122 lines.
            ASSERT_EQ(lines.size(), 122);
            EXPECT_EQ(lines[0], QStringLiteral("1185\t9,196"));
        } else {
            // The extended file has no heading: 352 rows and "-". Values are whole, so "10\t10" is
            // row 2 as shown.
            ASSERT_EQ(lines.size(), 353);
            EXPECT_EQ(lines[1], QStringLiteral("10\t10"));
        }
        EXPECT_EQ(lines.back(), QStringLiteral("-"));

        const CalibrationRows saved = p.shown(c);
        // The grid is overwritten so that loading back the file must restore the saved rows.
        p.grid(c).setDataTexts(calibrationTexts(otherRows()));
        const QByteArray file = p.app.settingsFileContent(kUnit);
        p.app.dialogs().chooseFile(written);
        p.app.expectBox(QStringLiteral("Таблица загружена из файла ") + written);
        p.pressOn(c, c.fromText);
        EXPECT_EQ(p.app.dialogs().fileRequests().back().filter, QStringLiteral("Таблица в текстовом формате (*.txt)"));
        EXPECT_EQ(p.shown(c), saved);
        // Loading from text changes only the grid, never the settings file.
        EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
    }
}

TEST(TarTabPage, ATextFileInCubicMetresAboveTheLitreRangeSwitchesToTensOfLitres) {
    TarTabPageTest p;
    const QString path = p.app.folder() + QStringLiteral("/big.txt");
    // Heading 70,2 m³ is 70200 l, above 65535, so the page switches to tens. Row "500\t3,25" then
    // shows as 3250 l / 10 = 325, and the last row repeats to row 352.
    texttest::writeLines(path, {"800\t70,2", "0\t0", "500\t3,25", "-"});
    p.app.dialogs().chooseFile(path);
    p.app.expectBox(QStringLiteral("Таблица загружена из файла ") + path);
    p.pressOn(kMain, kMain.fromText);
    EXPECT_TRUE(p.volMore().isChecked());
    EXPECT_EQ(p.volumeTitle(), QStringLiteral("Объем, 10л"));
    EXPECT_EQ(p.grid(kMain).rowTexts(1), (QStringList{"2", "500", "325"}));
    EXPECT_EQ(p.grid(kMain).rowTexts(351), (QStringList{"352", "500", "325"}));
}

TEST(TarTabPage, ATextFileThatIsNotATableIsRefusedNamingTheLineAndTheTableStays) {
    // Each case is a bad file, the tab it is loaded into and the end of the error text naming the
    // place.
    const struct {
        const TabCase* tab;
        QStringList lines;
        const char* where;
    } cases[] = {
        {&kMain, {"100\t1", "0\t0", "10;5", "-"}, ", строка 3: "},
        {&kExtended, {"0\t0", "10\t2,5", "-"}, ", строка 2: "},
        {&kMain, {"100\t1", "-"}, ", в файле нет ни одной строки таблицы."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        TarTabPageTest p;
        const QString path = p.app.folder() + QStringLiteral("/bad.txt");
        texttest::writeLines(path, c.lines);
        const CalibrationRows before = p.shown(*c.tab);
        p.app.dialogs().chooseFile(path);
        p.app.expectBox(QStringLiteral("Таблица не загружена из файла ") + path + QString::fromUtf8(c.where));
        p.pressOn(*c.tab, c.tab->fromText);
        EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
        EXPECT_EQ(p.shown(*c.tab), before);
    }
    TarTabPageTest p;
    // A heading plus 353 rows, one more than the unit's table holds. The load is refused, and the
    // grid and the scale box stay at the defaults.
    QStringList lines{"3530\t3530"};
    for (int row = 0; row < 353; ++row) lines << QStringLiteral("%1\t%1").arg(row * 10);
    lines << "-";
    const QString path = p.app.folder() + QStringLiteral("/long.txt");
    texttest::writeLines(path, lines);
    p.app.dialogs().chooseFile(path);
    p.app.expectBox(QStringLiteral("в файле 353 строк таблицы, а в таблице TVR только 352"));
    p.pressOn(kMain, kMain.fromText);
    EXPECT_EQ(p.grid(kMain).rowTexts(351), (QStringList{"352", "1185", "9196"}));
    EXPECT_FALSE(p.volMore().isChecked());
}

TEST(TarTabPage, ACellThatIsNotAWholeNumberOrDoesNotFitStopsTheExchangeNamingTheCell) {
    const struct {
        const TabCase* tab;
        const char* button;
        int row;
        int column;
        const char* text;
        const char* box;
    } cases[] = {
        {&kMain, "WriteTablToBo", 4, 1, "1,5",
         "Значение \"1,5\" в таблице \"Градуировочная таблица\" (строка 5, столбец \"Уровень, мм\") не является целым числом."},
        {&kMain, "SignTarTab", 9, 2, "65536",
         "Значение \"65536\" в таблице \"Градуировочная таблица\" (строка 10, столбец \"Объем, л\") не помещается в TVR: "
         "допустимы значения от 0 до 65535."},
        {&kMain, "btnWriteTarTabFromTXTFile", 0, 2, "",
         "Значение \"\" в таблице \"Градуировочная таблица\" (строка 1, столбец \"Объем, л\") не является целым числом."},
        {&kExtended, "btnWriteExtendedTarTableToBO", 351, 2, "99999",
         "Значение \"99999\" в таблице \"Дополнительная градуировочная таблица\" (строка 352, столбец \"Корр. уровень, л\") "
         "не помещается в TVR: допустимы значения от 0 до 65535."},
        {&kExtended, "btnCheckSignaturesExtebdedTarTable", 2, 1, "1-2",
         "Значение \"1-2\" в таблице \"Дополнительная градуировочная таблица\" (строка 3, столбец \"Уровень, мм\") "
         "не является целым числом."},
    };
    // Each case pastes one bad cell and presses an action that needs the table. This covers write,
    // signature and save to text. Refusal comes first: nothing is saved, sent or asked for.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TarTabPageTest p;
        const QByteArray file = p.app.settingsFileContent(kUnit);
        const QByteArray written = p.app.wire().written();
        p.showTab(*c.tab);
        // Pasted: typing takes only digits.
        p.grid(*c.tab).setCellText(c.row, c.column, QString::fromUtf8(c.text));
        p.app.expectBox(QString::fromUtf8(c.box));
        p.pressOn(*c.tab, c.button);
        EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
        EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
        EXPECT_EQ(p.app.wire().written(), written);
        EXPECT_TRUE(p.app.dialogs().fileRequests().empty()) << "no save dialog";
    }
}

TEST(TarTabPage, AWriteWhoseSaveFailsIsCancelled) {
    TarTabPageTest p;
    // The wire is taken before the click so the test can show the cancelled write sent nothing.
    const QByteArray written = p.app.wire().written();
    // The settings folder cannot be made: a file stands where it should be.
    QFile::remove(p.app.settingsFile(kUnit));
    // The folder and file are removed, and an empty file is created under the folder's name, so
    // the page's save before sending must fail.
    QDir(p.app.settingsFolder()).removeRecursively();
    QFile blocker(p.app.settingsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    p.app.expectBox(QStringLiteral("Невозможно создать каталог хранения настроек"));
    // Two boxes follow: the folder error, then the cancel. A write whose save fails sends nothing
    // and never shows the progress.
    p.app.expectBox(QStringLiteral("Данные в файле не сохранены. Запись таблицы отменена."));
    p.pressOn(kMain, kMain.write);
    EXPECT_EQ(p.app.logLinesContaining(
                  QStringLiteral("[ОШИБКА]\tДанные в файле не сохранены. Запись градуировочной таблицы отменена.")),
              1);
    EXPECT_EQ(p.app.wire().written(), written);
    EXPECT_FALSE(p.app.shown(QStringLiteral("TarTabProgress")));
}

TEST(TarTabPage, ATableThatArrivesAfterTheUserMovedToAnotherChannelIsKeptWithoutTakingItsPlace) {
    TarTabPageTest p;
    const QByteArray other = encodeTarTable(otherRows(), true);
    p.app.setUnitBlock(kMain.offset, other);
    p.showTab(kMain);
    // Command 60 pages start for channel 3; the user then opens channel 2's page while they run.
    p.app.click(QString::fromLatin1(kMain.read));
    p.app.open({QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 2"), QStringLiteral("Градуировочная таблица")});
    ASSERT_TRUE(p.app.shown(QStringLiteral("TarTabProgress"))) << "the read still runs";
    // Channel 2's rows as shown. The arriving channel 3 table must not replace them.
    const CalibrationRows channel2 = p.shown(kMain);
    p.app.expectBox(kMain.receivedMessage);
    p.app.answerBox(kKeep, platform::Answer::Yes);
    EXPECT_TRUE(p.app.runUntil([&] { return !p.app.shown(QStringLiteral("TarTabProgress")); }));
    EXPECT_EQ(p.app.logLinesContaining(kMain.receivedLog), 1);
    EXPECT_EQ(p.file(kMain), other) << "channel 3's table is kept for channel 3";
    EXPECT_EQ(p.shown(kMain), channel2);
    EXPECT_FALSE(p.volMore().isChecked());
    // Channel 2's block in the file is also encoded from its shown rows without tens, so the kept
    // table went to channel 3 alone.
    EXPECT_EQ(p.app.fileBlock(image::calibrationOffset(2), 1408), encodeTarTable(channel2, false));
}

TEST(TarTabPage, EachTableIsDrawnAsItsCurveOfLevelAndValueRedrawnAsACellChanges) {
    // A tab and the point its row 120 draws: main (1185, 9196), extended (1190, 1190).
    struct Drawn {
        const TabCase& c;
        QPointF row120;
    };
    for (const Drawn& d : {Drawn{kMain, {1185, 9196}}, Drawn{kExtended, {1190, 1190}}}) {
        SCOPED_TRACE(d.c.write);
        TarTabPageTest p;
        p.showTab(d.c);
        const QList<QPointF> points = p.curve(d.c).curve().points();
        // One point per row, x the level and y the value, and no falling points on the default
        // tables.
        ASSERT_EQ(points.size(), 352);
        EXPECT_EQ(points.at(119), d.row120);
        EXPECT_TRUE(p.curve(d.c).falling().points().isEmpty());
        gridtest::editCell(&p.grid(d.c), 119, kValueColumn, QStringLiteral("30000"));
        EXPECT_EQ(p.curve(d.c).curve().points().at(119), QPointF(d.row120.x(), 30000));
        // A cell that holds no number leaves the curve as it was drawn last.
        gridtest::editCell(&p.grid(d.c), 3, kLevelColumn, QString());
        EXPECT_EQ(p.curve(d.c).curve().points().at(119), QPointF(d.row120.x(), 30000));
    }
}

TEST(TarTabPage, ARowWhoseValueFallsAsTheLevelRisesIsMarkedAndTheWriteAsksFirst) {
    for (const TabCase& c : {kMain, kExtended}) {
        SCOPED_TRACE(c.write);
        TarTabPageTest p;
        p.showTab(c);
        const QByteArray fileBefore = p.file(c);
        const QByteArray written = p.app.wire().written();
        // Row 6 (levels 50 after 40) drops below row 5's value.
        const QString kept = p.grid(c).cellText(5, kValueColumn);
        // Row index 5 (row 6, level 50) gets value 1, below row 5's. Only that row is marked, and
        // the falling series holds the one point (50, 1).
        gridtest::editCell(&p.grid(c), 5, kValueColumn, QStringLiteral("1"));
        EXPECT_TRUE(p.marked(c, 5));
        EXPECT_FALSE(p.marked(c, 4));
        EXPECT_FALSE(p.marked(c, 6));
        ASSERT_EQ(p.curve(c).falling().points().size(), 1);
        EXPECT_EQ(p.curve(c).falling().points().at(0), QPointF(50, 1));

        // The question names the value column of the tab and the row by its 1-based number.
        const QString question = (c.kind == CalibrationTab::Kind::Main ? QStringLiteral("Объем") : QStringLiteral("Корр. уровень")) +
                                 QStringLiteral(" уменьшается при росте уровня в строке 6. Все равно продолжить?");
        p.app.answerBox(question, platform::Answer::No);
        // No: the write stops before saving or sending.
        p.pressOn(c, c.write);
        EXPECT_EQ(p.app.lastBox().text, question);
        EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Question);
        EXPECT_EQ(p.app.wire().written(), written);
        EXPECT_EQ(p.file(c), fileBefore);

        // Yes: the same falling table is saved and sent as it is.
        p.app.answerBox(question, platform::Answer::Yes);
        p.app.expectBox(kSent);
        p.pressOn(c, c.write, kSent);
        EXPECT_EQ(p.unit(c), p.shownBlock(c));

        // Mending the row takes its mark away.
        gridtest::editCell(&p.grid(c), 5, kValueColumn, kept);
        EXPECT_FALSE(p.marked(c, 5));
        EXPECT_TRUE(p.curve(c).falling().points().isEmpty());
    }
}

// On a line that loses and damages answers each table transfer either ends as on a clean line
// or stops where an answer went missing, with the time-out logged and its progress still up.
// The file holds what the page saved before sending, or after a read either the whole table
// read or nothing new at all; a stopped write leaves the unit's first pages new and the rest
// old, which a write on a clean line puts right.
TEST(TarTabPage, OnALossyLineATableTransferEndsRightOrStopsWithTheTimeOutLogged) {
    // The log text of a time-out, counted to tell a stopped transfer from a running one.
    const QString kNoAnswer = QStringLiteral("Истек интервал ожидания ответа от TVR");
    for (const TabCase& c : {kMain, kExtended}) {
        SCOPED_TRACE(c.write);
        TarTabPageTest p;
        // Not strict: on a lossy line which boxes appear cannot be set in advance.
        p.app.dialogs().setStrict(false);
        // Whenever a read ends in the received message, the keep question that follows is answered
        // Yes, so a completed read must save.
        p.app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown& box) {
            if (box.text == c.receivedMessage) p.app.answerBox(kKeep, platform::Answer::Yes);
        });
        int completed = 0;
        int stopped = 0;
        // Waits up to 120 s after a click for either the success box after that moment or one more
        // time-out log line. It returns whether the transfer succeeded and counts each outcome. A
        // stopped one must leave its progress shown.
        auto ended = [&](const QString& success) {
            const int timeOuts = p.app.logLinesContaining(kNoAnswer);
            const auto before = p.app.dialogs().shown().size();
            auto succeeded = [&] { return p.app.boxShownSince(before, success); };
            EXPECT_TRUE(p.app.runUntil([&] { return succeeded() || p.app.logLinesContaining(kNoAnswer) > timeOuts; },
                                       120000));
            if (succeeded()) {
                ++completed;
                return true;
            }
            ++stopped;
            EXPECT_TRUE(p.app.shown(QStringLiteral("TarTabProgress")));
            return false;
        };
        // Eight seeds, each a different pattern of lost and damaged answers, run one after another
        // in the same page.
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(seed);
            p.app.lossyLine(seed);
            p.showTab(c);
            // One more than it was, so that the table still rises and the write asks nothing more.
            const int row = 20 + static_cast<int>(seed);
            gridtest::editCell(&p.grid(c), row, 2, QString::number(p.grid(c).cellText(row, 2).toInt() + 1));
            const QByteArray block = p.shownBlock(c);
            const QByteArray unitBefore = p.unit(c);
            p.app.click(QString::fromLatin1(c.write));
            const bool sent = ended(kSent);
            // The file holds the new block even when the write stopped, since the page saves
            // before sending.
            EXPECT_EQ(p.file(c), block);
            const QByteArray unitNow = p.unit(c);
            if (sent) {
                EXPECT_EQ(unitNow, block);
            } else {
                int newPages = 0;
                while (newPages < 11 && unitNow.mid(128 * newPages, 128) == block.mid(128 * newPages, 128)) ++newPages;
                EXPECT_EQ(unitNow.mid(128 * newPages), unitBefore.mid(128 * newPages));
            }

            CalibrationRows rows = otherRows();
            // A table of its own for each seed, still rising, so that the next write asks nothing.
            rows[seed].value = static_cast<std::uint16_t>(rows[seed].value + seed);
            const QByteArray other =
                c.kind == CalibrationTab::Kind::Main ? encodeTarTable(rows, seed % 2 == 0) : encodeCalibrationRows(rows);
            p.app.setUnitBlock(c.offset, other);
            const QByteArray fileBefore = p.app.settingsFileContent(kUnit);
            p.showTab(c);
            p.app.click(QString::fromLatin1(c.read));
            if (ended(c.receivedMessage)) {
                // After the box the keep question and its save run on. One exchange period lets
                // the file settle before it is compared.
                p.app.advance(pagetest::kExchangeMs);
                QByteArray expected = fileBefore;
                expected.replace(c.offset, 1408, other);
                EXPECT_EQ(p.app.settingsFileContent(kUnit), expected);
            } else {
                EXPECT_EQ(p.app.settingsFileContent(kUnit), fileBefore);
            }
        }
        // Both outcomes must occur over the eight seeds, else the line did not exercise what the
        // test claims.
        EXPECT_GT(stopped, 0) << "the line lost no answer: the faults are not in force";
        EXPECT_GT(completed, 0) << "no transfer got through the line";
        // Back on a clean line, one write must make the unit, the file and the signature agree
        // with the grid whatever the lossy runs left.
        p.app.cleanLine();
        p.app.dialogs().setOnShown({});
        p.app.dialogs().setStrict(true);
        const QByteArray block = p.shownBlock(c);
        p.app.expectBox(kSent);
        p.pressOn(c, c.write, kSent);
        EXPECT_EQ(p.unit(c), block);
        EXPECT_EQ(p.file(c), block);
        p.app.expectBox(kMatch);
        p.pressOn(c, c.signature, kMatch);
    }
}
