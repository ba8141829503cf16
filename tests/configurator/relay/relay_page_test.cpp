// The page "Выходы РЕЛЕ" against tvr-sim: the grid and its drop-downs, "Записать",
// "Прочитать ", "Чтение сигнатур", and answers the program cannot take.
#include "configurator/support/block_page_suite.h"
#include "configurator/support/grid_helpers.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"
#include "configurator/config/relay_page.h"
#include "configurator/config/relaysettingsfunc.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// Path of tree items that `PageApp::open` follows to reach the page. The shared suite case below
// reuses it as its node.
const QStringList kRelayNode = {QStringLiteral("Выходы РЕЛЕ")};
// The scripted dialogs match these box texts exactly, so a changed letter or space in the page's
// messages makes the tests below fail.
const QString kWriteQuestion = QStringLiteral("Записать настройки РЕЛЕ в TVR?");
const QString kReadQuestion = QStringLiteral("Прочитать настройки РЕЛЕ из TVR?");
const QString kWritten = QStringLiteral("Настройки выходов РЕЛЕ записаны в TVR");
const QString kReceived = QStringLiteral("Настройки выходов РЕЛЕ прочитаны из TVR");
const QString kKeepQuestion = QStringLiteral("Сохранить настройки в файле?");
const QString kMatch = QStringLiteral("Сигнатура совпадает");
const QString kMismatch = QStringLiteral("Сигнатура не совпадает");
// Texts of the level column. A byte with bit 7 set shows "Лог 1" and every other byte shows "Лог
// 0".
const QString kLow = QStringLiteral("Лог 0");
const QString kHigh = QStringLiteral("Лог 1");
// Entry 36 of the assignment list. Chosen with the low level it encodes as 0x70.
const QString kAnyMaximum5s = QStringLiteral("Максимум по любому каналу (длительность срабатывания 5сек)");

// Column indices of the grid. Column 0 holds the relay number "#1".."#8" and is not editable.
constexpr int kAssignment = 1;
constexpr int kLevel = 2;

// Every kind of byte: channel entries, an any-channel code with low bits, a code without
// entry, the factory byte.
const QByteArray kMixedBlock = QByteArray::fromHex("01112131B8451A80");

// Text of assignment list entry `e`; `e` has to be a valid index into the 37 texts.
QString entry(int e) { return relayListTexts().at(e); }

// Unit 101 on the line, its relay page open.
struct RelayOnLine {
    // With a block given, the block is written over the built-in default image at the relay
    // offset. That image is stored as unit 101's settings file before the program starts, so the
    // page opens on those bytes. An empty block leaves the file to `PageApp`.
    explicit RelayOnLine(const QByteArray& fileRelay = {}) {
        if (!fileRelay.isEmpty()) {
            QByteArray image = builtInDefaultSettings();
            image.replace(image::kRelayOffset, fileRelay.size(), fileRelay);
            app.putSettingsFile(kUnit, image);
        }
        // The program is started on line before the node is opened, so the page talks to the
        // simulated unit. Opening alone sends no read, as the first test checks.
        app.startOnLine();
        app.open(kRelayNode);
    }
    // The grid is looked up by object name on every call, so the helpers act on the grid the page
    // shows at that moment.
    QTableWidget* grid() { return testsupport::find<QTableWidget>(&app.main(), QStringLiteral("RelaySettingsGrid")); }
    QString cell(int row, int column) { return gridtest::cellText(grid(), row, column); }
    void choose(int row, int column, const QString& text) { gridtest::chooseInCell(grid(), row, column, text); }
    // The cell's drop-down, opened.
    QComboBox* openDropDown(int row, int column) {
        // Making the cell current and calling `edit()` creates the cell's combo box.
        // `processEvents` lets it be shown before the search below.
        grid()->setCurrentCell(row, column);
        grid()->edit(grid()->model()->index(row, column));
        testsupport::processEvents();
        QComboBox* box = nullptr;
        // The last visible combo box under the viewport is taken. `nullptr` comes back when the
        // cell opened no visible editor.
        for (QComboBox* b : grid()->viewport()->findChildren<QComboBox*>())
            if (b->isVisible()) box = b;
        return box;
    }
    // An editor left open on a choice, as when the user clicks a button with the drop-down open.
    void leaveEditorOn(int row, int column, const QString& text) {
        QComboBox* box = openDropDown(row, column);
        ASSERT_TRUE(box);
        // `findText` gives -1 for a text missing from the list, and index -1 clears the box
        // instead of failing here.
        box->setCurrentIndex(box->findText(text));
        // This fails if the editor is no longer the cell's index widget, meaning the choice was
        // committed already. The calling test would then prove nothing about open editors.
        ASSERT_EQ(grid()->indexWidget(grid()->model()->index(row, column)), box) << "the edit ended already";
    }
    // The unit's relay memory, `kRelayOutputs` bytes from the relay offset. The file helper takes
    // the whole `kBlockSize` block, which tests compare with the eight bytes followed by 120 bytes
    // of 0xFF.
    QByteArray unitRelay() { return app.unitBlock(image::kRelayOffset, kRelayOutputs); }
    QByteArray fileRelay() { return app.fileBlock(image::kRelayOffset, image::kBlockSize); }
    void write() {
        // Answers and expected boxes are queued before the press, because the question and the
        // result box come up while the press is being handled.
        app.answerBox(kWriteQuestion, platform::Answer::Yes);
        app.expectBox(kWritten);
        app.press(QStringLiteral("btnWriteRelaySettings"));
    }
    // `keep` answers "Сохранить настройки в файле?". Yes stores the unit's block in the file; No
    // leaves the file alone and the grid shows the file again.
    void read(platform::Answer keep) {
        app.answerBox(kReadQuestion, platform::Answer::Yes);
        app.expectBox(kReceived);
        app.answerBox(kKeepQuestion, keep);
        app.press(QStringLiteral("btnReadRelaySettings"));
    }
    // Queues the expected result box ("Сигнатура совпадает" or "Сигнатура не совпадает") and then
    // presses the signature button.
    void signature(const QString& expected) {
        app.expectBox(expected);
        app.press(QStringLiteral("btnReadSignaturesRelaySettings"));
    }

    PageApp app;
};

}  // namespace

TEST(RelayPage, ShowsTheFilesBlockInItsGridOfThreeColumns) {
    // `kMixedBlock` holds 01 11 21 31 B8 45 1A 80, which decode to entries 1, 2, 3, 4, 32 and 33,
    // then "Код 0x1A", then the unused entry. Only B8 and 80 have bit 7 set, hence "Лог 1" at rows
    // 4 and 7.
    RelayOnLine p(kMixedBlock);
    EXPECT_EQ(p.app.shownPage(), QStringLiteral("PanelRelaySettings"));
    QTableWidget* grid = p.grid();
    ASSERT_EQ(grid->rowCount(), 8);
    ASSERT_EQ(grid->columnCount(), 3);
    const char* headers[] = {"РЕЛЕ", "Назанчение", "Активное состояние"};
    // Pixel widths and the 22-pixel header and row heights are fixed by the page, so any layout
    // change shows up here.
    const int widths[] = {64, 427, 133};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), QString::fromUtf8(headers[c]));
        EXPECT_EQ(grid->columnWidth(c), widths[c]);
    }
    EXPECT_EQ(grid->horizontalHeader()->height(), 22);
    const char* assignments[] = {
        "Канал 1 \"Предельное давление\"", "Канал 1 \"Авар. максимум\"", "Канал 1 \"Максимум\"",
        "Канал 1 \"Минимум\"", "Канал 8 \"Минимум\"", "Минимум по любому каналу", "Код 0x1A", "Не используется.",
    };
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(p.cell(r, 0), QStringLiteral("#%1").arg(r + 1));
        EXPECT_EQ(p.cell(r, kAssignment), QString::fromUtf8(assignments[r])) << r;
        EXPECT_EQ(p.cell(r, kLevel), r == 4 || r == 7 ? kHigh : kLow) << r;
        EXPECT_EQ(grid->rowHeight(r), 22);
    }
    EXPECT_EQ(p.app.text(QStringLiteral("btnWriteRelaySettings")), QStringLiteral("Записать"));
    EXPECT_EQ(p.app.text(QStringLiteral("btnReadRelaySettings")), QStringLiteral("Прочитать "));
    EXPECT_EQ(p.app.text(QStringLiteral("btnReadSignaturesRelaySettings")), QStringLiteral("Чтение сигнатур"));
    // Opening sends nothing.
    EXPECT_EQ(p.app.sent(kUnit, 69), 0);
}

// On a fresh page every row is 0x80, so the drop-downs opened in row 2 show entry 0 and "Лог 1" as
// their current choices.
TEST(RelayPage, TheAssignmentDropDownHoldsThe37TextsTheStateOneBothLevelsAndTheRelayNameNone) {
    RelayOnLine p;
    QTableWidget* grid = p.grid();
    const struct {
        int column;
        QStringList entries;
    } cases[] = {{kAssignment, relayListTexts()}, {kLevel, {kLow, kHigh}}};
    for (const auto& c : cases) {
        QComboBox* box = p.openDropDown(2, c.column);
        ASSERT_TRUE(box) << c.column;
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(box->currentText(), c.column == kAssignment ? entry(0) : kHigh);
        // Moving the current cell to column 0 closes the open editor before the next case opens
        // another one.
        grid->setCurrentCell(0, 0);
        testsupport::processEvents();
    }
    // Column 0's item lacks `ItemIsEditable`, so no editor opens there.
    EXPECT_FALSE(grid->item(0, 0)->flags() & Qt::ItemIsEditable);
}

TEST(RelayPage, EntriesChosenInTheDropDownsAreWrittenAsTheUnitsEightBytes) {
    RelayOnLine p;
    // Each choice changes one cell over the page's 0x80 bytes. Row 0 becomes entry 11 low (0x23).
    // Row 3 keeps bit 7 with entry 32 (0xB8). Row 7 becomes entry 36 low (0x70). Untouched rows
    // stay 0x80.
    p.choose(0, kAssignment, QStringLiteral("Канал 3 \"Максимум\""));
    p.choose(0, kLevel, kLow);
    p.choose(3, kAssignment, entry(32));
    p.choose(7, kAssignment, kAnyMaximum5s);
    p.choose(7, kLevel, kLow);
    EXPECT_EQ(p.cell(7, kAssignment), kAnyMaximum5s);
    p.write();
    const QByteArray expected = QByteArray::fromHex("238080B880808070");
    EXPECT_EQ(p.unitRelay(), expected);
    // The file gets the same eight bytes, with the rest of its 128-byte block filled with 0xFF.
    // Command 68 carries exactly those eight bytes, once.
    EXPECT_EQ(p.fileRelay(), expected + QByteArray(120, char(0xFF)));
    EXPECT_EQ(p.app.sent(kUnit, 68, expected), 1);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПрошла запись настроек выходов РЕЛЕ для TVR (101)")), 1);
    EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Information);
}

// A button pressed while a drop-down is still open takes the choice shown in it.
TEST(RelayPage, AnEditInProgressIsEndedBeforeWriteSignatureAndRead) {
    {
        // Row 5 left open on entry 33, with the default high level, gives 0xC0 (0x40 plus bit 7).
        // That value appears only if the write takes the open choice first.
        RelayOnLine p;
        p.leaveEditorOn(5, kAssignment, entry(33));
        p.write();
        EXPECT_EQ(p.unitRelay().at(5), char(0xC0));
    }
    {
        RelayOnLine p;
        // The unit holds 0x80 everywhere except 0x02 in row 2, which is entry 5 ("Канал 2
        // \"Предельное давление\"") at the low level. The page matches the unit only if both
        // choices left in editors are taken.
        QByteArray unit = QByteArray(8, char(0x80));
        unit[2] = char(0x02);
        p.app.setUnitBlock(image::kRelayOffset, unit);
        p.leaveEditorOn(2, kLevel, kLow);
        p.leaveEditorOn(2, kAssignment, QStringLiteral("Канал 2 \"Предельное давление\""));
        p.signature(kMatch);
    }
    {
        // What comes from the unit is shown, not the choice left in the drop-down.
        RelayOnLine p;
        p.app.setUnitBlock(image::kRelayOffset, kMixedBlock);
        p.leaveEditorOn(0, kAssignment, kAnyMaximum5s);
        p.read(platform::Answer::Yes);
        // Row 0 shows entry 1 from the unit's 0x01, not the entry 36 left in the editor, and Yes
        // puts `kMixedBlock` into the file.
        EXPECT_EQ(p.cell(0, kAssignment), entry(1));
        EXPECT_EQ(p.fileRelay().left(8), kMixedBlock);
    }
}

TEST(RelayPage, AReadShowsTheUnitsBlockAndYesKeepsItWhileNoShowsTheFileAgain) {
    // Each answer runs on a fresh page and a fresh unit.
    for (const auto keep : {platform::Answer::Yes, platform::Answer::No}) {
        RelayOnLine p;
        const QByteArray before = p.app.settingsFileContent(kUnit);
        p.app.setUnitBlock(image::kRelayOffset, kMixedBlock);
        QStringList shownAtKeepQuestion;
        // The hook records the grid as it stands when the keep question appears, which shows that
        // the unit's bytes are on screen before the answer is given.
        p.app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown& box) {
            if (box.text == kKeepQuestion)
                for (int r = 0; r < 8; ++r) shownAtKeepQuestion << p.cell(r, kAssignment) + QLatin1Char('/') + p.cell(r, kLevel);
        });
        p.read(keep);
        // Row 6 holds 0x1A, a code without an entry, at the low level. Row 4 holds 0xB8, channel 8
        // minimum, at the high level.
        EXPECT_EQ(shownAtKeepQuestion.value(6), QStringLiteral("Код 0x1A/Лог 0"));
        EXPECT_EQ(shownAtKeepQuestion.value(4), entry(32) + QStringLiteral("/Лог 1"));
        EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПолучены настроеки выходов РЕЛЕ для TVR (101)")), 1);
        if (keep == platform::Answer::Yes) {
            EXPECT_EQ(p.fileRelay(), kMixedBlock + QByteArray(120, char(0xFF)));
            EXPECT_EQ(p.cell(6, kAssignment), QStringLiteral("Код 0x1A"));
        } else {
            // With No the file is byte for byte as before, and the grid shows it again: all rows
            // are 0x80, so every row shows entry 0.
            EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
            for (int r = 0; r < 8; ++r) EXPECT_EQ(p.cell(r, kAssignment), entry(0)) << r;
        }
    }
}

// The page signs its current rows and compares the result with the unit's signature. The first
// press compares the default page with an unchanged unit; the second compares it after
// `kMixedBlock` was loaded into the unit only.
TEST(RelayPage, TheSignatureIsThePagesAsItStandsAgainstTheUnits) {
    RelayOnLine p;
    p.signature(kMatch);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tСовпадение сигнатур настроек РЕЛЕ TVR (101)")), 1);
    p.app.setUnitBlock(image::kRelayOffset, kMixedBlock);
    p.signature(kMismatch);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tНе совпадение сигнатур настроек РЕЛЕ TVR (101)")), 1);
    EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
    // One command 70 is sent per press.
    EXPECT_EQ(p.app.sent(kUnit, 70), 2);
}

// Bytes the page has no entry for, or shows without their low bits, reach the unit again
// as they came, beside a row the user changed.
TEST(RelayPage, CodesWithoutAnEntrySurviveAReadAndAWriteUnchanged) {
    RelayOnLine p;
    // Row by row: 0x1A and 0x9F (bit 7 over 0x1F) have no entry; 0x30 shows as unused; 0x45 shows
    // entry 33 without its low 5. Rows 4 to 7 hold 0x80, 0x10, 0xA0 and 0xFF.
    const QByteArray odd = QByteArray::fromHex("1A9F30458010A0FF");
    p.app.setUnitBlock(image::kRelayOffset, odd);
    p.read(platform::Answer::Yes);
    EXPECT_EQ(p.cell(0, kAssignment), QStringLiteral("Код 0x1A"));
    EXPECT_EQ(p.cell(1, kAssignment), QStringLiteral("Код 0x1F"));
    EXPECT_EQ(p.cell(2, kAssignment), entry(0));
    EXPECT_EQ(p.cell(3, kAssignment), entry(33));
    // Only the levels of rows 4 and 1 change, clearing bit 7: 0x80 becomes 0x00 and 0x9F becomes
    // 0x1F. Every other byte goes back exactly as it was read.
    p.choose(4, kLevel, kLow);
    p.choose(1, kLevel, kLow);
    p.write();
    EXPECT_EQ(p.unitRelay(), QByteArray::fromHex("1A1F30450010A0FF"));
    // The rows encoded over the unit's bytes equal the unit's bytes, so the signatures agree.
    p.signature(kMatch);
}

TEST(RelayPage, AReadAnswerShorterThanEightBytesIsReportedAndChangesNothing) {
    RelayOnLine p(kMixedBlock);
    const QByteArray before = p.app.settingsFileContent(kUnit);
    p.app.expectBox(
        QStringLiteral("Ответ TVR на сообщение CMD69 не содержит настроек всех восьми выходов РЕЛЕ. Настройки не изменены."));
    // Seven bytes, one short of the eight relay outputs, are injected as a CMD69 answer.
    p.app.inject(kUnit, 69, QByteArray::fromHex("80808080808080"));
    EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tОтвет TVR (101) на сообщение CMD69 короче 8 байт")), 1);
    EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
    // The grid keeps the file's `kMixedBlock` rows.
    EXPECT_EQ(p.cell(0, kAssignment), entry(1));
    EXPECT_EQ(p.cell(6, kAssignment), QStringLiteral("Код 0x1A"));
}

namespace {

// Parameters for the shared `BlockPage` suite. The fields name the buttons, the write command, the
// file block and the dialog texts that the generic tests drive.
pagetest::BlockPageCase relayOutputs() {
    pagetest::BlockPageCase c;
    c.name = "RelayOutputs";
    c.node = kRelayNode;
    c.writeButton = QStringLiteral("btnWriteRelaySettings");
    c.readButton = QStringLiteral("btnReadRelaySettings");
    c.signatureButton = QStringLiteral("btnReadSignaturesRelaySettings");
    c.writeCommand = 68;
    c.fileOffset = image::kRelayOffset;
    c.fileSize = image::kBlockSize;
    // The bytes that go on line are the first `kRelayOutputs` bytes of the file's block.
    c.onLine = [](const QByteArray& fileBlock) { return fileBlock.left(kRelayOutputs); };
    c.writeQuestion = kWriteQuestion;
    c.readQuestion = kReadQuestion;
    c.writtenMessage = kWritten;
    c.receivedMessage = kReceived;
    c.keepQuestion = kKeepQuestion;
    // A block unlike the default one, which the generic tests load into the unit.
    c.otherBlock = kMixedBlock;
    // Flips row 0's level, so each call changes the page whatever it showed before.
    c.editField = [](PageApp& app) {
        auto* grid = testsupport::find<QTableWidget>(&app.main(), QStringLiteral("RelaySettingsGrid"));
        const QString level = gridtest::cellText(grid, 0, kLevel);
        gridtest::chooseInCell(grid, 0, kLevel, level == kHigh ? kLow : kHigh);
    };
    return c;
}

}  // namespace

namespace pagetest {
// Runs every `BlockPage` test once with this case, named by `blockPageName`.
INSTANTIATE_TEST_SUITE_P(RelayOutputs, BlockPage, ::testing::Values(relayOutputs()), blockPageName);
}
