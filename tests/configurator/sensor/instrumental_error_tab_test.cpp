// The tab "Таблица компенсации инструментальных погрешностей" of the sensor page against
// tvr-sim: opening it, the row count and the grid as a user works them, "Запись", "Чтение",
// "Проверка сигнатур", the unit's refusal, answers the program cannot take and text files;
// the table on the shared block page suite.
#include "configurator/support/block_page_suite.h"
#include "configurator/support/grid_helpers.h"
#include "configurator/support/page_app.h"
#include "configurator/support/text_files.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/sensor_page.h"
#include "configurator/config/instrumental_error_tab.h"
#include "configurator/config/instrumentalerrorfunch.h"
#include "configurator/config/numeric_grid.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// The tree path that app.open clicks through to reach channel 3's sensor node.
const QStringList kSensor3 = {QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 3"),
                              QStringLiteral("Датчик VLK")};
const QString kTabCaption = QStringLiteral("Таблица компенсации инструментальных погрешностей");
// This box appears each time a sensor page opens on line, so every open, and the constructor of
// TableTab, expects it first.
const QString kPolled = QStringLiteral(
    "TVR ответил на сообщение CMD51. Для получения данных по каналу установите опцию \"Опрос канала\".");
const QString kWriteQuestion = QStringLiteral("Записать таблицу инструментальных погрешностей в TVR?");
const QString kWritten = QStringLiteral("Таблица инструмнтальных погрешностей записана в TVR");
const QString kReceived = QStringLiteral("Таблица инструмнтальных погрешностей принята из TVR");
const QString kKeepQuestion = QStringLiteral("Сохранить таблицу в файле настроек?");
const QString kRefused = QStringLiteral("Ошибка записи таблицы инструмнтальных погрешностей в TVR");
// This box is shown for a CMD63 answer that is rejected. The answer then leaves the grid and the
// file as they were.
const QString kNotTaken = QStringLiteral(
    "Ответ TVR на сообщение CMD63 не содержит таблицы инструментальных погрешностей: в ней больше 42 строк или ответ "
    "короче таблицы. Таблица не изменена.");
const QString kMatch = QStringLiteral("Сигнатура совпадает");
const QString kMismatch = QStringLiteral("Сигнатура не совпадает");
// kBlock3 is where channel 3's table sits in the settings image. file() and unit() read kBlockSize
// bytes from there.
const int kBlock3 = image::instrumentalOffset(3);
// The channel index byte that comes before every payload: channel 3 is 2, and the last read case
// uses 8 for channel 9.
const QByteArray kChannel3(1, char(2));

// A table of `rows` rows unlike the default one, as the unit keeps it (0xFF after the rows).
QByteArray otherTable(int rows) {
    QByteArray block(image::kBlockSize, char(0xFF));
    block[0] = static_cast<char>(rows);
    for (int i = 0; i < rows; ++i) {
        const int error = 100 + 20 * i;
        block[1 + 3 * i] = static_cast<char>(-60 + 5 * i);
        block[2 + 3 * i] = static_cast<char>(error >> 8);
        block[3 + 3 * i] = static_cast<char>(error & 0xFF);
    }
    return block;
}

InstrumentalErrorTab& tabOf(PageApp& app) { return app.page<SensorPage>().instrumentalTab(); }

// Brings the tab to the front by clicking its caption, as the user does.
void showTab(PageApp& app) {
    InstrumentalErrorTab& tab = tabOf(app);
    QWidget* w = &tab;
    while (w && !qobject_cast<QTabWidget*>(w)) w = w->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(w);
    ASSERT_TRUE(tabs);
    const int index = tabs->indexOf(&tab);
    EXPECT_EQ(tabs->tabText(index), kTabCaption);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    testsupport::processEvents();
    ASSERT_EQ(tabs->currentWidget(), &tab);
}

// Unit 101 on the line with the sensor page of channel 3 open at the table's tab.
struct TableTab {
    // The file is stored before startOnLine so that the app starts with it. The polled box is
    // expected before open because opening the page raises it.
    explicit TableTab(const QByteArray& fileContent = {}) {
        if (!fileContent.isEmpty()) app.putSettingsFile(kUnit, fileContent);
        app.startOnLine();
        app.expectBox(kPolled);
        app.open(kSensor3);
        showTab(app);
    }
    NumericGrid& grid() { return tabOf(app).grid(); }
    QSpinBox& spin() { return tabOf(app).rowCount(); }
    // The rows as shown, number column included.
    QList<QStringList> shown() { return grid().dataTexts(); }
    void press(const char* button) { app.press(QString::fromLatin1(button)); }
    // The answer and the expected box are set up before the press because both boxes appear during
    // it. The confirmation gets Yes, and the success box must follow.
    void write() {
        app.answerBox(kWriteQuestion, platform::Answer::Yes);
        app.expectBox(kWritten);
        press("btnInstrumentalErrorTableWriteToBO");
    }
    void signature(const QString& box) {
        app.expectBox(box);
        press("btnInstrumentalErrorTableCheckSign");
    }
    QByteArray file() { return app.fileBlock(kBlock3, image::kBlockSize); }
    QByteArray unit(int bytes) { return app.unitBlock(kBlock3, bytes); }

    PageApp app;
};

// Adds the 1-based number column that the grid shows in front of each row, so texts built without
// numbers can be compared with shown().
QList<QStringList> numbered(const InstrumentalTexts& rows) {
    QList<QStringList> out;
    for (int i = 0; i < rows.size(); ++i) out << QStringList{QString::number(i + 1)} + rows[i];
    return out;
}

}  // namespace

// Channel 4 holds otherTable(3). Channels 5 and 6 get row counts of 0xFF and 43, both above the
// 42-row limit, and each opens as an empty grid with the spin at 1. Channel 3 keeps the default
// 31-row table.
TEST(InstrumentalErrorTab, OpeningAChannelShowsItsTableFromTheFile) {
    QByteArray content = veldar::builtInDefaultSettings();
    content.replace(image::instrumentalOffset(4), image::kBlockSize, otherTable(3));
    content[image::instrumentalOffset(5)] = char(0xFF);
    content[image::instrumentalOffset(6)] = char(43);
    TableTab t(content);
    // lastBox is still the polled message, so loading the table raised no box of its own.
    EXPECT_EQ(t.app.lastBox().text, kPolled) << "opening the page says nothing of its table";
    EXPECT_EQ(t.spin().value(), 31);
    ASSERT_EQ(t.grid().dataRowCount(), 31);
    EXPECT_EQ(t.shown()[0], (QStringList{"1", "-50", "1,5"}));
    EXPECT_EQ(t.shown()[30], (QStringList{"31", "100", "2,47"}));
    EXPECT_EQ(t.grid().horizontalHeaderItem(1)->text(), QStringLiteral("Температура, град. С"));
    EXPECT_EQ(t.grid().horizontalHeaderItem(2)->text(), QStringLiteral("Погрешность, пФ"));
    QStringList labels;
    for (const QLabel* label : tabOf(t.app).findChildren<QLabel*>()) labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Количество строк в таблице")));
    for (const auto& [name, text] : std::vector<std::pair<const char*, const char*>>{
             {"btnInstrumentalErrorTableLoadFromTXT", "Загрузить из TXT файла"},
             {"btnInstrumentalErrorTableSaveToTXT", "Сохранить в TXT файл"},
             {"btnInstrumentalErrorTableCheckSign", "Проверка сигнатур"},
             {"btnInstrumentalErrorTableReadFromBO", "Чтение"},
             {"btnInstrumentalErrorTableWriteToBO", "Запись"}})
        EXPECT_EQ(t.app.text(QString::fromLatin1(name)), QString::fromUtf8(text)) << name;

    // Each channel is opened in turn on the same app. The grid must follow the newly opened node
    // rather than keep the previous table.
    const struct {
        const char* channel;
        QList<QStringList> rows;
        int spin;
    } cases[] = {
        {"Канал 4", {{"1", "-60", "1"}, {"2", "-55", "1,2"}, {"3", "-50", "1,4"}}, 3},
        {"Канал 5", {}, 1},
        {"Канал 6", {}, 1},
    };
    for (const auto& c : cases) {
        t.app.expectBox(kPolled);
        t.app.open(
            {QStringLiteral("Измерительные каналы"), QString::fromUtf8(c.channel), QStringLiteral("Датчик VLK")});
        EXPECT_EQ(t.shown(), c.rows) << c.channel;
        EXPECT_EQ(t.spin().value(), c.spin) << c.channel;
    }
}

// Editing row 0's error to "1,25" stores 125 = 0x007D after the temperature -50 = 0xCE. CMD62
// carries 1 + 31 × 3 = 94 table bytes, and CMD64 carries only the channel index.
TEST(InstrumentalErrorTab, AWrittenTableIsTheFilesAndTheUnitsAndItsSignatureMatchesUntilAnEdit) {
    TableTab t;
    gridtest::editCell(&t.grid(), 0, 2, QStringLiteral("1,25"));
    t.write();
    const QByteArray file = t.file();
    EXPECT_EQ(file.mid(1, 3), QByteArray::fromHex("CE007D"));
    // 31 rows: the channel index and 94 bytes go out, and 94 bytes are signed.
    EXPECT_EQ(t.app.sent(kUnit, 62, kChannel3 + file.left(94)), 1);
    EXPECT_EQ(t.unit(image::kBlockSize), file);
    EXPECT_EQ(t.app.logLinesContaining(
                  QStringLiteral("[СООБЩЕНИЕ]\tТаблица инструмнтальных погрешностей записана в TVR "
                                 "для канала 3 TVR (101)")),
              1);
    EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Information);

    t.signature(kMatch);
    EXPECT_EQ(t.app.sent(kUnit, 64, kChannel3), 1);
    EXPECT_EQ(t.app.logLinesContaining(
                  QStringLiteral("[СООБЩЕНИЕ]\tСовпадение сигнатур таблицы инструментальных погрешностей "
                                 "канала 3 TVR (101)")),
              1);
    // The edit changes only the grid. The signature still compares against what the unit holds, so
    // it now mismatches, and the file stays as written.
    gridtest::editCell(&t.grid(), 30, 1, QStringLiteral("99"));
    t.signature(kMismatch);
    EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(t.app.logLinesContaining(QStringLiteral(
                  "[ОШИБКА]\tНе совпадение сигнатур таблицы таблицы инструментальных погрешностей канала 3 TVR (101)")),
              1);
    EXPECT_EQ(t.file(), file) << "a signature changes no file";
}

// The test runs twice on a fresh TableTab, once answering the keep question Yes and once No.
TEST(InstrumentalErrorTab, AReadTableKeptFillsTheFilesBlockAfterItsRowsAndNotKeptShowsTheFileAgain) {
    for (const platform::Answer keep : {platform::Answer::Yes, platform::Answer::No}) {
        SCOPED_TRACE(keep == platform::Answer::Yes ? "kept" : "not kept");
        TableTab t;
        const QByteArray before = t.app.settingsFileContent(kUnit);
        // The last error has more digits than the grid shows.
        QByteArray table = otherTable(3);
        // Bytes 8 and 9 are row 2's error (1 + 3 × 2 + 1 = 8). 0x04D2 = 1234, which the grid shows
        // as "12,3".
        table.replace(8, 2, QByteArray::fromHex("04D2"));
        t.app.setUnitBlock(kBlock3, table);
        t.app.expectBox(kReceived);
        t.app.answerBox(kKeepQuestion, keep);
        t.press("btnInstrumentalErrorTableReadFromBO");
        EXPECT_EQ(t.app.sent(kUnit, 63, kChannel3), 1);
        EXPECT_EQ(t.app.logLinesContaining(
                      QStringLiteral("[СООБЩЕНИЕ]\tПолучена таблица инструмнтальных погрешностей "
                                     "для канала 3 TVR (101)")),
                  1);
        if (keep == platform::Answer::Yes) {
            EXPECT_EQ(t.shown(), (QList<QStringList>{{"1", "-60", "1"}, {"2", "-55", "1,2"}, {"3", "-50", "12,3"}}));
            EXPECT_EQ(t.spin().value(), 3);
            // Kept as the unit sent it, not as the grid shows it.
            EXPECT_EQ(t.file(), table);
        } else {
            // Not keeping the table leaves the file as it was, and the grid goes back to the
            // file's 31 rows.
            EXPECT_EQ(t.app.settingsFileContent(kUnit), before);
            EXPECT_EQ(t.grid().dataRowCount(), 31);
            EXPECT_EQ(t.spin().value(), 31);
        }
    }
}

// The simulated unit rejects the table, so only the error box appears. No success box is shown and
// the unit's block stays as before.
TEST(InstrumentalErrorTab, TheUnitRefusingTheTableIsLoggedAndToldAndTheWriteIsNotReportedDone) {
    TableTab t;
    t.app.unit(kUnit).setRefusesInstrumental(true);
    const QByteArray unitBefore = t.unit(image::kBlockSize);
    t.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    t.app.expectBox(kRefused);
    t.press("btnInstrumentalErrorTableWriteToBO");
    EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(t.app.logLinesContaining(
                  QStringLiteral("[ОШИБКА]\tОшибка записи таблицы инструмнтальных погрешностей в TVR "
                                 "для канала 3 TVR (101)")),
              1);
    EXPECT_FALSE(t.app.dialogs().wasShown(kWritten));
    EXPECT_EQ(t.unit(image::kBlockSize), unitBefore);
}

// Each bad cell is tried with both buttons. After the error box, the current cell must be the bad
// one. The old text is then put back so that the next case starts from a valid grid. "655,36"
// would be 65536, which does not fit 16 bits, and "1.5" uses the wrong separator.
TEST(InstrumentalErrorTab, ACellTheUnitCannotHoldStopsWriteAndSignatureBeforeAnythingIsSavedOrSent) {
    const QString temperature =
        QStringLiteral("В качестве значений температуры принимаются только целые значения от -127 до +128");
    const QString error = QStringLiteral("Поле \"Погрешность\" значение должно иметь цифровой формат");
    const struct {
        int row;
        int column;
        const char* text;
        const QString& box;
    } cases[] = {
        {0, 1, "2,5", temperature}, {4, 1, "128", temperature}, {30, 1, "-", temperature},
        {2, 2, "-", error},         {3, 2, "655,36", error},    {5, 2, "1.5", error},
    };
    TableTab t;
    const QByteArray file = t.app.settingsFileContent(kUnit);
    const QByteArray written = t.app.wire().written();
    for (const auto& c : cases) {
        for (const char* button : {"btnInstrumentalErrorTableWriteToBO", "btnInstrumentalErrorTableCheckSign"}) {
            SCOPED_TRACE(std::string(c.text) + " " + button);
            const QString was = t.grid().cellText(c.row, c.column);
            gridtest::editCell(&t.grid(), c.row, c.column, QString::fromUtf8(c.text));
            t.app.expectBox(c.box);
            t.press(button);
            EXPECT_EQ(t.app.lastBox().caption, QStringLiteral("VELDAR::Ошибка"));
            EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error);
            EXPECT_EQ(t.grid().currentRow(), c.row);
            EXPECT_EQ(t.grid().currentColumn(), c.column);
            gridtest::editCell(&t.grid(), c.row, c.column, was);
        }
    }
    // Neither the settings file nor the bytes written to the line changed across all the rejected
    // attempts.
    EXPECT_EQ(t.app.settingsFileContent(kUnit), file);
    EXPECT_EQ(t.app.wire().written(), written);
}

// Arrows add rows with empty texts and drop rows from the end, keeping the texts of the rows that
// remain. Typed digits, Backspace and Delete leave the value alone, while the Up key acts like an
// arrow. The count stays within 1 to 42.
TEST(InstrumentalErrorTab, TheSpinArrowsSetTheRowCountAndTypedKeysChangeNothing) {
    TableTab t;
    gridtest::clickSpinArrow(&t.spin(), 2);
    ASSERT_EQ(t.grid().dataRowCount(), 33);
    EXPECT_EQ(t.shown()[31], (QStringList{"32", "", ""}));
    EXPECT_EQ(t.shown()[32], (QStringList{"33", "", ""}));
    gridtest::clickSpinArrow(&t.spin(), -4);
    EXPECT_EQ(t.grid().dataRowCount(), 29);
    EXPECT_EQ(t.shown()[28], (QStringList{"29", "90", "2,35"}));

    t.spin().setFocus();
    QTest::keyClicks(&t.spin(), "5");
    QTest::keyClick(&t.spin(), Qt::Key_Backspace);
    QTest::keyClick(&t.spin(), Qt::Key_Delete);
    testsupport::processEvents();
    EXPECT_EQ(t.spin().value(), 29);
    EXPECT_EQ(t.spin().text(), QStringLiteral("29"));
    EXPECT_EQ(t.grid().dataRowCount(), 29);
    QTest::keyClick(&t.spin(), Qt::Key_Up);
    EXPECT_EQ(t.grid().dataRowCount(), 30);

    gridtest::clickSpinArrow(&t.spin(), 20);
    EXPECT_EQ(t.spin().value(), 42);
    EXPECT_EQ(t.grid().dataRowCount(), 42);
    gridtest::clickSpinArrow(&t.spin(), -50);
    EXPECT_EQ(t.spin().value(), 1);
    EXPECT_EQ(t.grid().dataRowCount(), 1);
}

// Dragging row 0 to row 2 moves rows 1 and 2 up, and the number column is recomputed. The write
// sends the count 0x1F = 31, then the rows in the shown order, for example D3 0087 = -45, 135.
TEST(InstrumentalErrorTab, ADraggedRowMovesWithItsTextsAndTheRowsAreNumberedAgain) {
    TableTab t;
    const QList<QStringList> before = t.shown();
    gridtest::dragRow(&t.grid(), 0, 2);
    EXPECT_EQ(t.shown()[0], (QStringList{"1"} + before[1].mid(1)));
    EXPECT_EQ(t.shown()[1], (QStringList{"2"} + before[2].mid(1)));
    EXPECT_EQ(t.shown()[2], (QStringList{"3"} + before[0].mid(1)));
    EXPECT_EQ(t.shown().mid(3), before.mid(3));
    EXPECT_EQ(t.grid().currentRow(), 2) << "the row dragged stays chosen";
    // The unit gets the rows in the order shown.
    t.write();
    EXPECT_EQ(t.unit(10), QByteArray::fromHex("1F" "D30087" "D80078" "CE0096"));
}

// Typed text keeps only digits, '-', '.' and ','. Letters, spaces and '+' are dropped, and nothing
// else is checked at this point.
TEST(InstrumentalErrorTab, ACellTakesOnlyDigitsMinusPointAndTheDecimalSeparator) {
    TableTab t;
    gridtest::editCell(&t.grid(), 0, 2, QStringLiteral("a1b,5 e.x"));
    EXPECT_EQ(t.grid().cellText(0, 2), QStringLiteral("1,5."));
    gridtest::editCell(&t.grid(), 0, 1, QStringLiteral("-4+0"));
    EXPECT_EQ(t.grid().cellText(0, 1), QStringLiteral("-40"));
}

// The save dialog proposes a name built from the unit and the channel, and ".txt" is added to the
// chosen name. Each line holds the temperature and error separated by a tab. Refusing the
// overwrite keeps the old file. Loading restores all 31 rows even though the spin was down to 3,
// and it leaves the settings image alone.
TEST(InstrumentalErrorTab, TheTableIsSavedAsTextUnderItsProposedNameAndComesBack) {
    TableTab t;
    const QString chosen = t.app.folder() + QStringLiteral("/таблица");
    const QString written = chosen + QStringLiteral(".txt");
    const QList<QStringList> saved = t.shown();
    t.app.dialogs().chooseFile(chosen);
    t.app.expectBox(QStringLiteral("Таблица сохранена в файл ") + written);
    t.press("btnInstrumentalErrorTableSaveToTXT");
    const auto& request = t.app.dialogs().fileRequests().back();
    EXPECT_EQ(request.kind, QStringLiteral("save"));
    EXPECT_EQ(request.filter, QStringLiteral("Градуировочная таблица в текстовом формате (*.txt)"));
    EXPECT_EQ(request.start, QStringLiteral("instrumental_error_table_tvr_101_channel_3.txt"));
    const QStringList lines = texttest::readLines(written);
    ASSERT_EQ(lines.size(), 31);
    EXPECT_EQ(lines[0], QStringLiteral("-50\t1,5"));
    EXPECT_EQ(lines[30], QStringLiteral("100\t2,47"));

    gridtest::clickSpinArrow(&t.spin(), -28);
    t.app.dialogs().chooseFile(written);
    t.app.answerBox(QStringLiteral("Файл уже существует. Перезаписать его?"), platform::Answer::No);
    t.press("btnInstrumentalErrorTableSaveToTXT");
    EXPECT_EQ(texttest::readLines(written), lines);

    const QByteArray file = t.app.settingsFileContent(kUnit);
    t.app.dialogs().chooseFile(written);
    t.app.expectBox(QStringLiteral("Таблица загружена из файла ") + written);
    t.press("btnInstrumentalErrorTableLoadFromTXT");
    EXPECT_EQ(t.app.dialogs().fileRequests().back().filter, QStringLiteral("Таблица в текстовом формате (*.txt)"));
    EXPECT_EQ(t.shown(), saved);
    EXPECT_EQ(t.spin().value(), 31);
    EXPECT_EQ(t.app.settingsFileContent(kUnit), file) << "a text file changes no settings image";
}

// From 50 lines only the first 42 are taken, so the last row holds the line with temperature 41. A
// point in a file is read as a separator. "12,34" shows as "12,3" and is written as 0x04CE = 1230,
// so what the grid shows is what the unit gets.
TEST(InstrumentalErrorTab, ATextFileGivesAtMostFortyTwoRowsShownAsTheUnitWillKeepThem) {
    TableTab t;
    const QString path = t.app.folder() + QStringLiteral("/t.txt");
    QStringList fifty;
    for (int i = 0; i < 50; ++i) fifty << QStringLiteral("%1\t0,5").arg(i);
    texttest::writeLines(path, fifty);
    t.app.dialogs().chooseFile(path);
    t.app.expectBox(QStringLiteral("Таблица загружена из файла ") + path);
    t.press("btnInstrumentalErrorTableLoadFromTXT");
    EXPECT_EQ(t.grid().dataRowCount(), 42);
    EXPECT_EQ(t.spin().value(), 42);
    EXPECT_EQ(t.shown()[41], (QStringList{"42", "41", "0,5"}));

    texttest::writeLines(path, {QStringLiteral("25\t1,5"), QStringLiteral("26\t1.5"), QStringLiteral("0\t12,34")});
    t.app.dialogs().chooseFile(path);
    t.app.expectBox(QStringLiteral("Таблица загружена из файла ") + path);
    t.press("btnInstrumentalErrorTableLoadFromTXT");
    EXPECT_EQ(t.shown(), numbered({{"25", "1,5"}, {"26", "1,5"}, {"0", "12,3"}}));
    EXPECT_EQ(t.spin().value(), 3);
    t.write();
    EXPECT_EQ(t.unit(10), QByteArray::fromHex("03" "190096" "1A0096" "0004CE"));
}

TEST(InstrumentalErrorTab, ATextFileThatCannotBeTakenLeavesTheGridAsItWas) {
    TableTab t;
    const QList<QStringList> before = t.shown();
    const QString bad = t.app.folder() + QStringLiteral("/bad.txt");
    texttest::writeLines(bad, {QStringLiteral("25\t1,5"), QStringLiteral("26 1,5"), QStringLiteral("27\t1,5")});
    const QString missing = t.app.folder() + QStringLiteral("/missing.txt");
    const QString unwritable = t.app.folder() + QStringLiteral("/no such folder/t.txt");
    const struct {
        const char* button;
        QString path;
        QString box;
    } cases[] = {
        {"btnInstrumentalErrorTableLoadFromTXT", bad,
         QStringLiteral("Таблица не загружена из файла ") + bad + QStringLiteral(", строка 2: ")},
        {"btnInstrumentalErrorTableLoadFromTXT", missing, QStringLiteral("Не удается прочитать файл ") + missing},
        {"btnInstrumentalErrorTableSaveToTXT", unwritable, QStringLiteral("Не удается записать файл ") + unwritable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        const auto boxes = t.app.dialogs().shown().size();
        t.app.dialogs().chooseFile(c.path);
        t.app.expectBox(c.box);
        t.press(c.button);
        EXPECT_EQ(t.app.dialogs().shown().size(), boxes + 1) << "no success message";
        EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error);
        EXPECT_EQ(t.shown(), before);
        EXPECT_EQ(t.spin().value(), 31);
    }
}

// 43 rows or a count of 0xFF exceeds the 42-row limit. "a row short" needs 1 + 3 × 3 = 10 bytes
// but has 7. An answer for channel 9 while channel 3 is open gets the same box. Each of the four
// is logged once, and nothing is logged as received.
TEST(InstrumentalErrorTab, AReadAnswerWithMoreThanFortyTwoRowsOrShorterThanItsRowsIsReportedAndTakesNothing) {
    TableTab t;
    const QByteArray file = t.app.settingsFileContent(kUnit);
    const QList<QStringList> before = t.shown();
    const struct {
        const char* label;
        QByteArray data;
    } cases[] = {
        {"43 rows", kChannel3 + QByteArray(1, char(43)) + QByteArray(129, '\0')},
        {"a count of 0xFF", kChannel3 + QByteArray(1, char(0xFF)) + QByteArray(126, '\0')},
        {"a row short", kChannel3 + otherTable(3).left(7)},
        {"channel 9", QByteArray(1, char(8)) + otherTable(3).left(10)},
    };
    for (const auto& c : cases) {
        t.app.expectBox(kNotTaken);
        t.app.inject(kUnit, 63, c.data);
        EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error) << c.label;
        EXPECT_EQ(t.shown(), before) << c.label;
    }
    EXPECT_EQ(t.app.settingsFileContent(kUnit), file);
    EXPECT_EQ(t.app.logLinesContaining(QStringLiteral(
                  "[ОШИБКА]\tОтвет TVR (101) на сообщение CMD63 не содержит таблицы инструментальных погрешностей")),
              4);
    EXPECT_EQ(t.app.logLinesContaining(QStringLiteral("Получена таблица инструмнтальных погрешностей")), 0);
}

namespace {

// This describes the tab to the shared block page suite: the buttons, the CMD62 write, the file
// range and the messages. fillsAfterLine matches the read test above, where the kept file block
// also holds the unit's bytes after the rows.
pagetest::BlockPageCase instrumentalErrorTable() {
    pagetest::BlockPageCase c;
    c.name = "InstrumentalErrorTable";
    c.node = kSensor3;
    c.openBoxes = {kPolled};
    c.showBlock = showTab;
    c.writeButton = QStringLiteral("btnInstrumentalErrorTableWriteToBO");
    c.readButton = QStringLiteral("btnInstrumentalErrorTableReadFromBO");
    c.signatureButton = QStringLiteral("btnInstrumentalErrorTableCheckSign");
    c.writeCommand = 62;
    c.fileOffset = kBlock3;
    c.fileSize = image::kBlockSize;
    c.onLine = instrumentalLineBlock;
    c.fillsAfterLine = true;
    c.writeQuestion = kWriteQuestion;
    c.writtenMessage = kWritten;
    c.receivedMessage = kReceived;
    c.keepQuestion = kKeepQuestion;
    // More rows than the default table.
    c.otherBlock = otherTable(35);
    // The cell is toggled between -49 and -48, so every call really changes the table whatever its
    // text was before.
    c.editField = [](PageApp& app) {
        NumericGrid& grid = tabOf(app).grid();
        const bool was49 = grid.cellText(0, 1) == QStringLiteral("-49");
        const QString next = was49 ? QStringLiteral("-48") : QStringLiteral("-49");
        gridtest::editCell(&grid, 0, 1, next);
    };
    c.refuse = [](tvrsim::Unit& unit) { unit.setRefusesInstrumental(true); };
    c.refusalMessage = kRefused;
    return c;
}

}  // namespace

namespace pagetest {
// This instantiates the shared BlockPage tests with the single case above, named by blockPageName.
INSTANTIATE_TEST_SUITE_P(InstrumentalErrorTable, BlockPage, ::testing::Values(instrumentalErrorTable()),
                         blockPageName);
}
