// The page "Общие настройки" against tvr-sim: opening it, the density and pressure tables
// written, read and signed page by page, defaults, text files and the input it refuses; the
// common settings block on the shared block page suite.
#include "configurator/support/block_page_suite.h"
#include "configurator/support/grid_helpers.h"
#include "configurator/support/page_app.h"
#include "configurator/support/text_files.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/common_settings_page.h"
#include "configurator/charts/density_curves.h"
#include "configurator/config/common_settings_group.h"
#include "configurator/config/density_tables.h"
#include "configurator/config/density_text.h"
#include "configurator/config/gas_pressure.h"
#include "configurator/config/numeric_grid.h"
#include "configurator/image/density_defaults.h"
#include "configurator/image/image_layout.h"

#include "platform/text/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// The name of the page's node in the tree; CommonPage opens the page with it and the shared suite
// case reuses it.
const QString kCommonNode = QStringLiteral("Общие настройки");
const QChar kComma(',');
// Box texts the tests wait for or answer: the box after a table write, the box after a read, the
// question whether to keep a read table, and the two signature results.
const QString kSent = QStringLiteral("Таблица отправлена в TVR");
const QString kReceived = QStringLiteral("Таблица плотности принята из TVR");
const QString kKeep = QStringLiteral("Сохранить таблицу в файле настроек?");
const QString kMatch = QStringLiteral("Сигнатура совпадает");
const QString kMismatch = QStringLiteral("Сигнатура не совпадает");
// The size of one table's block in the settings file and in the unit's image. An encoded table
// must be exactly this long, and the write and read page checks slice it in 128-byte pages.
constexpr int kBlock = image::kDensityBlockSize;

// For one table kind, the object names of its grid and of the buttons on its tab. The tests use
// these names to click the buttons.
struct KindCase {
    TableKind kind;
    const char* grid;
    const char* write;
    const char* read;
    const char* signature;
    const char* toFile;
};
const KindCase kLiquid{TableKind::LiquidDensity, "tblLiquidDensity", "btnWriteLiquidDensityTableToBO",
                       "btnReadLiquidDensityTableFromBO", "btnSignaturesLiquidDensityTable",
                       "btnWriteLiquidDensityTableToFile"};
const KindCase kVapour{TableKind::VapourDensity, "tblGasDensity", "btnWriteGasDensityTableToBO",
                       "btnReadGasDensityTableFromBO", "btnSignaturesGasDensityTable", "btnWriteGasDensityTableToFile"};
const KindCase kPressure{TableKind::GasPressure, "tblGasPressure", "btnWritePressureGasTable",
                         "btnReadPressureGasTable", "btnSignaturesPressureGasTable", "btnWriteGasPressureTableToFile"};

// A table of `rows` rows unlike the defaults, as the unit keeps it.
QByteArray otherTable(TableKind kind, int rows) {
    DensityTexts texts;
    for (int r = 0; r < rows; ++r) {
        QStringList cells{QString::number(-45 + 5 * r)};
        for (int c = 1; c < kDensityColumns; ++c) cells << QStringLiteral("%1,%2").arg(10 + r).arg(c);
        texts << cells;
    }
    return encodeDensityTable(kind, texts, kComma).block;
}

// Unit 101 on the line and its page "Общие настройки" open.
struct CommonPage {
    // The dialogs are cleared before the page opens, so any box shown while coming on line is not
    // counted. Only boxes that the page itself shows stay recorded.
    CommonPage() {
        app.startOnLine();
        app.dialogs().clear();
        app.open({kCommonNode});
    }
    CommonSettingsPage& page() { return app.page<CommonSettingsPage>(); }
    DensityTables& tables() { return page().densityTables(); }
    NumericGrid& grid(TableKind kind) { return tables().grid(kind); }
    NumericGrid& grid(const KindCase& c) { return grid(c.kind); }
    QLineEdit& ethane() { return tables().ethaneEdit(); }
    void showTab(TableKind kind) {
        // The tab index is the kind's enum value. Events are processed so the tab switch takes
        // effect before a button on it is clicked.
        tables().tabs().setCurrentIndex(static_cast<int>(kind));
        testsupport::processEvents();
    }
    // Clicks a button of a table's tab and lets the line run until `box` has been shown.
    void pressOn(TableKind kind, const char* button, const QString& box = {}) {
        showTab(kind);
        // Counting the boxes shown before the click lets boxShownSince see only boxes raised by
        // this click. When no box is named, one exchange period is allowed to pass instead.
        const auto before = app.dialogs().shown().size();
        app.click(QString::fromLatin1(button));
        if (box.isEmpty()) {
            app.advance(pagetest::kExchangeMs);
            return;
        }
        EXPECT_TRUE(app.runUntil([&] { return app.boxShownSince(before, box); })) << box.toStdString();
    }
    QByteArray file(TableKind kind) { return app.fileBlock(densityOffset(kind), kBlock); }
    QByteArray unit(TableKind kind) { return app.unitBlock(densityOffset(kind), kBlock); }
    // What the grid would encode to right now. The tests compare this with the file and the unit
    // after a write.
    QByteArray encoded(TableKind kind) { return encodeDensityTable(kind, grid(kind).dataTexts(), kComma).block; }
    // A page message carries the kind byte and the page number, and for a write also the block's
    // 128 bytes for that page. For example, page 3 carries bytes 256..383. The result is how many
    // such messages went to the unit with this command.
    int sentPage(int command, TableKind kind, int page, const QByteArray& block = {}) {
        QByteArray data;
        data.append(static_cast<char>(kind));
        data.append(static_cast<char>(page));
        if (!block.isEmpty()) data += block.mid(128 * (page - 1), 128);
        return app.sent(kUnit, command, data);
    }
    // The pressure the page should show for a vapour cell (data row 0-based, column 1..13).
    QString expectedPressure(int row, int column) {
        // Recomputes a pressure the way the page should. It takes the row's temperature as a whole
        // number, the density cell as a decimal, the KP value from grid row 0 of the same column,
        // the ethane percent, and the data row. The parses are dereferenced unchecked, so the
        // cells and the edit must hold numbers.
        NumericGrid& vapour = grid(TableKind::VapourDensity);
        const QStringList cells = vapour.rowTexts(vapour.firstDataRow() + row);
        const auto percent = ethanePercent(ethane().text(), kComma);
        const long double p = gasPressure(*platform::text::parseWhole(cells[0]),
                                          *platform::text::parseDecimalExtended(cells[column], kComma),
                                          vapour.cellText(0, column).toInt(), *percent, row);
        return platform::text::formatGeneral(static_cast<double>(p), 6, kComma);
    }
    // Takes a grid row of the pressure table, which has no KP row, so the row matches the data row
    // passed to expectedPressure.
    QString pressure(int row, int column) { return grid(TableKind::GasPressure).cellText(row, column); }

    PageApp app;
};

}  // namespace

TEST(CommonSettingsPage, OpeningShowsTheFilesTablesAndSettingsAndThePressuresComputedFromThem) {
    CommonPage p;
    EXPECT_EQ(p.app.shownPage(), QStringLiteral("PanelTVRCommonSettings"));
    // Opening the page must raise no box at all; on failure the texts of any boxes shown are
    // printed.
    EXPECT_TRUE(p.app.dialogs().shown().empty()) << p.app.dialogs().texts().join(" | ").toStdString();
    const DensityDefaults& d = builtInDensityDefaults();
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).dataTexts(), densityTexts(TableKind::LiquidDensity, d.liquidExtended, kComma));
    EXPECT_EQ(p.grid(TableKind::VapourDensity).dataTexts(), densityTexts(TableKind::VapourDensity, d.vapourExtended, kComma));
    EXPECT_EQ(gridtest::cellText(&p.grid(TableKind::LiquidDensity), 0, 1), QStringLiteral("590,9"));
    EXPECT_EQ(p.grid(TableKind::VapourDensity).rowTexts(0),
              (QStringList{"KP", "450", "455", "500", "500", "500", "550", "500", "470", "430", "480", "490", "500", "500"}));
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).horizontalHeaderItem(0)->text(), QStringLiteral("Температура"));
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).horizontalHeaderItem(13)->text(), QStringLiteral("ШФЛУ"));

    for (const auto& box : kModeFlagBoxes) EXPECT_EQ(p.app.text(QString::fromLatin1(box.name)), QStringLiteral("unchecked"));
    EXPECT_EQ(p.app.text(QStringLiteral("cbOWENScreen1Value1")), QStringLiteral("Суммарная масса, т"));
    EXPECT_EQ(p.app.text(QStringLiteral("cbOWENScreen1Value2")), QStringLiteral("Объем жидкости, %"));
    EXPECT_EQ(p.app.text(QStringLiteral("cbOWENScreen2Value1")), QStringLiteral("Плотность жидкости, кг/м3"));
    EXPECT_EQ(p.app.text(QStringLiteral("cbOWENScreen2Value2")), QStringLiteral("Объем жидкости, м3"));
    // This equals the largest ethane content the page accepts, as the refused 6553,6 case below
    // states.
    EXPECT_EQ(p.ethane().text(), QStringLiteral("6553,5"));

    NumericGrid& pressure = p.grid(TableKind::GasPressure);
    ASSERT_EQ(pressure.dataRowCount(), 21);
    EXPECT_TRUE(pressure.isReadOnly());
    EXPECT_EQ(p.pressure(14, 0), QStringLiteral("20"));
    // Checks the first, a middle and the last row against the first, a middle and the last column,
    // rather than every cell.
    for (int row : {0, 14, 20})
        for (int column : {1, 6, 13}) EXPECT_EQ(p.pressure(row, column), p.expectedPressure(row, column)) << row << "," << column;
    EXPECT_TRUE(p.page().gasPressureShown()) << "tvr-sim runs version 60";
    // The transfer bar stays hidden when no table transfer is running.
    EXPECT_FALSE(p.app.shown(QStringLiteral("ProgreesBarWriteDensityTable")));
}

TEST(CommonSettingsPage, TheEthaneEditAndTheVapourGridRecomputeThePressures) {
    CommonPage p;
    p.showTab(TableKind::GasPressure);
    p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("5"));
    EXPECT_EQ(p.ethane().text(), QStringLiteral("5"));
    EXPECT_EQ(p.pressure(14, 1), p.expectedPressure(14, 1));
    const QString withEthane = p.pressure(14, 1);
    p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("2"));
    // A different ethane content must change the shown pressure, so the recomputation is not a
    // no-op.
    EXPECT_NE(p.pressure(14, 1), withEthane);
    EXPECT_EQ(p.pressure(14, 1), p.expectedPressure(14, 1));
    p.app.type(QStringLiteral("txtEtanVolume"), QString());
    // An emptied edit still recomputes and must match a computation with no ethane.
    EXPECT_EQ(p.pressure(0, 1), p.expectedPressure(0, 1)) << "an empty edit is no ethane";

    p.showTab(TableKind::VapourDensity);
    // The KP row is grid row 0, so grid row 15 is data row 14, whose pressure is checked below.
    gridtest::editCell(&p.grid(TableKind::VapourDensity), 15, 1, QStringLiteral("16,62"));
    p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("5"));
    gridtest::editCell(&p.grid(TableKind::VapourDensity), 0, 1, QStringLiteral("450"));
    // A fixed expected text pins the formula on its own, because expectedPressure shares
    // gasPressure with the page.
    EXPECT_EQ(p.pressure(14, 1), QStringLiteral("7,928"));
}

TEST(CommonSettingsPage, TheEthaneEditTakesDigitsAndOneSeparatorAndDropsALeadingOne) {
    CommonPage p;
    p.showTab(TableKind::GasPressure);
    QLineEdit& edit = p.ethane();
    edit.setFocus();
    edit.clear();
    // From "1a,5,-7 " the letter, the minus, the second comma and the space are dropped, leaving
    // "1,57".
    QTest::keyClicks(&edit, QStringLiteral("1a,5,-7 "));
    EXPECT_EQ(edit.text(), QStringLiteral("1,57"));
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral(",5"));
    EXPECT_EQ(edit.text(), QStringLiteral("5")) << "a leading separator is removed";
    EXPECT_EQ(p.pressure(0, 1), p.expectedPressure(0, 1));
}

TEST(CommonSettingsPage, EachTableIsWrittenInTwelvePagesAndThenSignsAlikeUntilAnEdit) {
    for (const KindCase& c : {kLiquid, kVapour, kPressure}) {
        SCOPED_TRACE(c.grid);
        CommonPage p;
        p.showTab(c.kind);
        // The pressure grid is read-only, so it is changed through the ethane content that it is
        // computed from; the other two kinds get a cell edit.
        if (c.kind == TableKind::GasPressure)
            p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("5"));
        else
            gridtest::editCell(&p.grid(c), p.grid(c).firstDataRow() + 3, 5, QStringLiteral("12,5"));
        const QByteArray block = p.encoded(c.kind);
        ASSERT_EQ(block.size(), kBlock);
        p.app.expectBox(kSent);
        p.pressOn(c.kind, c.write, kSent);
        EXPECT_EQ(p.file(c.kind), block);
        EXPECT_EQ(p.unit(c.kind), block);
        // A write sends pages 1..12 once each and never page 13 (command 56). The read test below
        // relies on this by changing a byte in page 13.
        for (int page = 1; page <= 12; ++page) EXPECT_EQ(p.sentPage(56, c.kind, page, block), 1) << page;
        EXPECT_EQ(p.sentPage(56, c.kind, 13, block), 0);
        EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПрошла запись таблицы плотности жидкости TVR (101)")), 1);
        EXPECT_FALSE(p.app.shown(QStringLiteral("ProgreesBarWriteDensityTable")));

        p.app.expectBox(kMatch);
        p.pressOn(c.kind, c.signature, kMatch);
        // A signature request carries only the kind byte (command 58). After the next edit the
        // same request must report a mismatch.
        EXPECT_EQ(p.app.sent(kUnit, 58, QByteArray(1, static_cast<char>(c.kind))), 1);
        EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("Совпадение сигнатур таблицы плотности TVR (101)")), 1);
        if (c.kind == TableKind::GasPressure)
            p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("6"));
        else
            gridtest::editCell(&p.grid(c), p.grid(c).firstDataRow(), 1, QStringLiteral("1"));
        p.app.expectBox(kMismatch);
        p.pressOn(c.kind, c.signature, kMismatch);
    }
}

TEST(CommonSettingsPage, EachTableIsReadInThirteenPagesAndKeptExactlyOrDiscarded) {
    for (const KindCase& c : {kLiquid, kVapour, kPressure}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(c.grid) + (keep ? " kept" : " discarded"));
            CommonPage p;
            const QByteArray before = p.app.settingsFileContent(kUnit);
            const DensityTexts shownBefore = p.grid(c).dataTexts();
            QByteArray other = otherTable(c.kind, 10);
            // Byte 1600 lies in page 13 (bytes 1536..1663). With Yes, the file must equal this
            // block, so the read must cover page 13 as well.
            other[1600] = char(0x5A);  // a byte of page 13, which no write sends
            p.app.setUnitBlock(densityOffset(c.kind), other);
            p.app.expectBox(kReceived);
            p.app.answerBox(kKeep, keep ? platform::Answer::Yes : platform::Answer::No);
            p.pressOn(c.kind, c.read, kKeep);
            // A read asks for all 13 pages (command 57), and its requests carry no table bytes.
            for (int page = 1; page <= 13; ++page) EXPECT_EQ(p.sentPage(57, c.kind, page), 1) << page;
            EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПолучена таблица плотности жидкости TVR (101)")), 1);
            EXPECT_FALSE(p.app.shown(QStringLiteral("ProgreesBarWriteDensityTable")));
            // With Yes, the file, the grid and its 10 data rows follow the unit's table. With No,
            // neither the settings file nor the grid may change.
            if (keep) {
                EXPECT_EQ(p.file(c.kind), other);
                EXPECT_EQ(p.grid(c).dataTexts(), decodeDensityTable(c.kind, other, kComma));
                EXPECT_EQ(p.grid(c).dataRowCount(), 10);
            } else {
                EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
                EXPECT_EQ(p.grid(c).dataTexts(), shownBefore);
            }
            // A read vapour table keeps the KP row on top. The pressure grid takes the same row
            // count and is recomputed from the new rows.
            if (c.kind == TableKind::VapourDensity) {
                EXPECT_EQ(p.grid(c).cellText(0, 0), QStringLiteral("KP")) << "the table goes below the KP row";
                EXPECT_EQ(p.grid(TableKind::GasPressure).dataRowCount(), p.grid(c).dataRowCount());
                EXPECT_EQ(p.pressure(2, 3), p.expectedPressure(2, 3));
            }
        }
    }
}

TEST(CommonSettingsPage, AReadPressureTableStaysOnlyUntilTheNextRecomputation) {
    CommonPage p;
    const QByteArray other = otherTable(TableKind::GasPressure, 21);
    p.app.setUnitBlock(image::kGasPressureOffset, other);
    p.app.expectBox(kReceived);
    p.app.answerBox(kKeep, platform::Answer::Yes);
    p.pressOn(TableKind::GasPressure, kPressure.read, kKeep);
    EXPECT_EQ(p.grid(TableKind::GasPressure).dataTexts(), decodeDensityTable(TableKind::GasPressure, other, kComma));
    // Any recomputation replaces the pressures read from the unit with ones computed from the
    // vapour grid. The read table still stays in the file.
    p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("5"));
    EXPECT_EQ(p.pressure(3, 4), p.expectedPressure(3, 4));
    EXPECT_EQ(p.file(TableKind::GasPressure), other) << "the kept table stays in the file";
}

TEST(CommonSettingsPage, TheDefaultTablesFillTheGridWhenTheUserSaysSo) {
    const DensityDefaults& d = builtInDensityDefaults();
    const struct {
        TableKind kind;
        const char* button;
        const char* question;
        const DensityTable& table;
    } cases[] = {
        {TableKind::LiquidDensity, "btnLoadDefaultShortLiquidTable",
         "Загрузить сокращенную таблицу плотностей жидкости по умолчанию?", d.liquidShort},
        {TableKind::LiquidDensity, "btnLoadDefaultExtLiquidTable",
         "Загрузить расширенную таблицу плотностей жидкости по умолчанию?", d.liquidExtended},
        {TableKind::VapourDensity, "btnLoadDefaultShortGasTable",
         "Загрузить сокращенную таблицу плотностей пара по умолчанию?", d.vapourShort},
        {TableKind::VapourDensity, "btnLoadDefaultExtGasTable",
         "Загрузить расширенную таблицу плотностей пара по умолчанию?", d.vapourExtended},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        CommonPage p;
        // A grid left with fewer rows by a text file still gets the whole default table.
        p.grid(c.kind).setDataTexts(decodeDensityTable(c.kind, otherTable(c.kind, 4), kComma));
        const DensityTexts before = p.grid(c.kind).dataTexts();
        // A No leaves the grid as it was; only a Yes loads the default.
        p.app.answerBox(QString::fromUtf8(c.question), platform::Answer::No);
        p.pressOn(c.kind, c.button);
        EXPECT_EQ(p.grid(c.kind).dataTexts(), before);
        p.app.answerBox(QString::fromUtf8(c.question), platform::Answer::Yes);
        p.pressOn(c.kind, c.button);
        EXPECT_EQ(p.grid(c.kind).dataTexts(), densityTexts(c.kind, c.table, kComma));
        // Loading a vapour table also resizes the pressure grid to match, and its last cell, row
        // 20 column 13, must be recomputed.
        EXPECT_EQ(p.grid(TableKind::GasPressure).dataRowCount(), p.grid(TableKind::VapourDensity).dataRowCount());
        EXPECT_EQ(p.pressure(20, 13), p.expectedPressure(20, 13));
    }
    CommonPage p;
    // The question is answered by a fragment of its text. The expected cells then come from the
    // short liquid default.
    p.app.answerBox(QStringLiteral("сокращенную таблицу плотностей жидкости"), platform::Answer::Yes);
    p.pressOn(TableKind::LiquidDensity, "btnLoadDefaultShortLiquidTable");
    EXPECT_EQ(gridtest::cellText(&p.grid(TableKind::LiquidDensity), 0, 1), QStringLiteral("596,9"));
    EXPECT_EQ(gridtest::cellText(&p.grid(TableKind::LiquidDensity), 20, 6), QStringLiteral("506,1"));
}

TEST(CommonSettingsPage, ATableSavedAsTextComesBackFromIt) {
    for (const KindCase& c : {kLiquid, kVapour}) {
        SCOPED_TRACE(c.grid);
        CommonPage p;
        const QString chosen = p.app.folder() + QStringLiteral("/таблица");
        // The dialog returns a name without an extension, and the page writes to it with ".txt"
        // appended.
        const QString written = chosen + QStringLiteral(".txt");
        const DensityTexts saved = p.grid(c).dataTexts();
        p.app.dialogs().chooseFile(chosen);
        p.app.expectBox(QStringLiteral("Таблица сохранена в файл ") + written);
        p.pressOn(c.kind, c.toFile);
        const auto& request = p.app.dialogs().fileRequests().back();
        EXPECT_EQ(request.kind, QStringLiteral("save"));
        EXPECT_EQ(request.filter, QStringLiteral("Градуировочная таблица в текстовом формате (*.txt)"));
        EXPECT_EQ(request.start, (c.kind == TableKind::LiquidDensity ? QStringLiteral("LiquidDensityTable_TVR101.txt")
                                                                       : QStringLiteral("GasDensityTable_TVR101.txt")));
        const QStringList lines = texttest::readLines(written);
        EXPECT_EQ(lines, densityTextLines(saved));
        ASSERT_EQ(lines.size(), 21);
        // The file has one line per data row, 21 in all, and 13 tabs per line, which makes 14
        // cells.
        EXPECT_EQ(lines[0].count(QLatin1Char('\t')), 13);

        // Saving again asks before the file is replaced; No leaves it.
        p.grid(c).setDataTexts(decodeDensityTable(c.kind, otherTable(c.kind, 3), kComma));
        p.app.dialogs().chooseFile(written);
        // Saving over the existing file asks first; a No must leave the file's lines as they were.
        p.app.answerBox(QStringLiteral("Файл уже существует. Перезаписать его?"), platform::Answer::No);
        p.pressOn(c.kind, c.toFile);
        EXPECT_EQ(texttest::readLines(written), lines);

        p.app.dialogs().chooseFile(written);
        p.app.expectBox(QStringLiteral("Таблица загружена из файла ") + written);
        p.pressOn(c.kind, c.kind == TableKind::LiquidDensity ? "btnReadLiquidDensityTableFromFile"
                                                             : "btnReadGasDensityTableFromFile");
        EXPECT_EQ(p.app.dialogs().fileRequests().back().filter, QStringLiteral("Таблица в текстовом формате (*.txt)"));
        // Loading the file back restores the rows saved before the grid was cut to 3. The
        // pressures follow a loaded vapour table.
        EXPECT_EQ(p.grid(c).dataTexts(), saved);
        EXPECT_EQ(p.pressure(20, 13), p.expectedPressure(20, 13));
    }
}

TEST(CommonSettingsPage, ThePressureTableIsSavedAsTextUnderItsOwnName) {
    CommonPage p;
    const QString chosen = p.app.folder() + QStringLiteral("/pressure.txt");
    p.app.dialogs().chooseFile(chosen);
    p.app.expectBox(QStringLiteral("Таблица сохранена в файл ") + chosen);
    p.pressOn(TableKind::GasPressure, kPressure.toFile);
    // The pressure table is offered under its own default name, which also carries the unit's
    // number.
    EXPECT_EQ(p.app.dialogs().fileRequests().back().start, QStringLiteral("GasPressureTable_TVR101.txt"));
    EXPECT_EQ(texttest::readLines(chosen), densityTextLines(p.grid(TableKind::GasPressure).dataTexts()));
}

TEST(CommonSettingsPage, ATextFileWithALineThatIsNotARowLeavesTheGridAsItWas) {
    CommonPage p;
    const QString path = p.app.folder() + QStringLiteral("/bad.txt");
    QStringList lines = densityTextLines(p.grid(TableKind::LiquidDensity).dataTexts()).mid(0, 5);
    lines[2] = QStringLiteral("-40\t1,5\t2");
    texttest::writeLines(path, lines);
    const DensityTexts before = p.grid(TableKind::LiquidDensity).dataTexts();
    p.app.dialogs().chooseFile(path);
    p.app.expectBox(QStringLiteral("Таблица не загружена из файла ") + path + QStringLiteral(", строка 3: "));
    p.pressOn(TableKind::LiquidDensity, "btnReadLiquidDensityTableFromFile");
    EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).dataTexts(), before);

    // An empty file and a file that cannot be read are refused too, each with its own box, and the
    // grid is left unchanged.
    texttest::writeLines(path, {});
    p.app.dialogs().chooseFile(path);
    p.app.expectBox(QStringLiteral("Таблица не загружена из файла ") + path);
    p.pressOn(TableKind::LiquidDensity, "btnReadLiquidDensityTableFromFile");
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).dataTexts(), before);

    p.app.dialogs().chooseFile(p.app.folder() + QStringLiteral("/missing.txt"));
    p.app.expectBox(QStringLiteral("Не удается прочитать файл ") + p.app.folder() + QStringLiteral("/missing.txt"));
    p.pressOn(TableKind::LiquidDensity, "btnReadLiquidDensityTableFromFile");
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).dataTexts(), before);
}

TEST(CommonSettingsPage, ACellThatIsNotANumberOrDoesNotFitStopsTheWriteNamingTheCell) {
    const struct {
        TableKind kind;
        const char* button;
        // Row numbering differs by table. Liquid grid row 2 is reported as row 3, while vapour
        // grid rows 1 and 3 are reported as rows 1 and 3, because the vapour grid's row 0 is the
        // KP row.
        int row;  // grid row
        int column;
        const char* text;
        const char* box;
    } cases[] = {
        {TableKind::LiquidDensity, "btnWriteLiquidDensityTableToBO", 2, 3, "abc",
         "Значение \"abc\" в таблице \"Плотность жидкости\" (строка 3, столбец \"Смесь 80\") не является числом."},
        {TableKind::LiquidDensity, "btnWriteLiquidDensityTableToBO", 0, 1, "16777,216",
         "Значение \"16777,216\" в таблице \"Плотность жидкости\" (строка 1, столбец \"Пропан\") не помещается в TVR: "
         "допустимы значения от 0 до 16777,215."},
        {TableKind::VapourDensity, "btnWriteGasDensityTableToBO", 1, 0, "200",
         "Значение \"200\" в таблице \"Плотность пара\" (строка 1, столбец \"Температура\") не помещается в TVR: "
         "допустимы значения от -128 до 127."},
        {TableKind::VapourDensity, "btnSignaturesGasDensityTable", 3, 13, "168",
         "Значение \"168\" в таблице \"Плотность пара\" (строка 3, столбец \"ШФЛУ\") не помещается в TVR: "
         "допустимы значения от 0 до 167,77215."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommonPage p;
        const QByteArray file = p.app.settingsFileContent(kUnit);
        const QByteArray written = p.app.wire().written();
        p.grid(c.kind).setCellText(c.row, c.column, QString::fromUtf8(c.text));
        p.app.expectBox(QString::fromUtf8(c.box));
        // The check runs before anything is sent, for the signature button as well as the writes.
        // The settings file and the bytes written to the line must stay exactly as before.
        p.pressOn(c.kind, c.button);
        EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
        EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
        EXPECT_EQ(p.app.wire().written(), written);
    }
}

TEST(CommonSettingsPage, AVapourOrKpCellThatIsNotANumberStopsTheComputationNamingIt) {
    CommonPage p;
    const DensityTexts pressures = p.grid(TableKind::GasPressure).dataTexts();
    p.showTab(TableKind::VapourDensity);
    p.app.expectBox(QStringLiteral(
        "Значение \"1-2\" в таблице \"Плотность пара\" (строка 2, столбец \"Бутан\") не является числом."));
    // A bad vapour cell raises its box as soon as it is edited, and the pressures keep their old
    // values.
    gridtest::editCell(&p.grid(TableKind::VapourDensity), 2, 11, QStringLiteral("1-2"));
    EXPECT_EQ(p.grid(TableKind::GasPressure).dataTexts(), pressures);
    p.grid(TableKind::VapourDensity).setCellText(2, 11, QStringLiteral("1"));
    p.app.expectBox(QStringLiteral(
        "Значение \"4,5\" в таблице \"Плотность пара\" (строка KP, столбец \"Пропан\") не является целым числом."));
    // The KP row must hold whole numbers, so "4,5" is refused even though it parses as a number.
    gridtest::editCell(&p.grid(TableKind::VapourDensity), 0, 1, QStringLiteral("4,5"));

    // The same KP stops the common settings' write before the question.
    const QByteArray file = p.app.settingsFileContent(kUnit);
    p.app.expectBox(QStringLiteral("(строка KP, столбец \"Пропан\") не является целым числом."));
    p.app.press(QStringLiteral("WriteConstBO"));
    EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
    // The common settings write stops at the same bad KP cell. The settings file is unchanged and
    // no common block goes out with command 65.
    EXPECT_EQ(p.app.sent(kUnit, 65, p.app.unitBlock(image::kCommonOffset, 32)), 0);
}

TEST(CommonSettingsPage, AnEthaneContentThatDoesNotFitStopsTheCommonSettingsWrite) {
    CommonPage p;
    const QByteArray file = p.app.settingsFileContent(kUnit);
    p.showTab(TableKind::GasPressure);
    // 6553,6 is one step above the limit that the box names. Pressing the signature button then
    // sends no command 67 and saves nothing.
    p.app.type(QStringLiteral("txtEtanVolume"), QStringLiteral("6553,6"));
    p.app.expectBox(QStringLiteral(
        "Значение \"6553,6\" в поле \"Содержание этана, %\" не помещается в TVR: допустимы значения от 0 до 6553,5."));
    p.app.press(QStringLiteral("SignBO"));
    EXPECT_EQ(p.app.sent(kUnit, 67), 0);
    EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
}

TEST(CommonSettingsPage, ATooShortAnswerIsReportedAndChangesNothing) {
    CommonPage p;
    const QByteArray file = p.app.settingsFileContent(kUnit);
    const DensityTexts liquid = p.grid(TableKind::LiquidDensity).dataTexts();
    // The next answer is dropped and a reply one page short is injected in its place: two bytes
    // and 100 zeros. It is logged as incomplete, page 2 is never asked for, the bar goes away, and
    // the grid keeps its rows.
    p.app.units({}).faults().dropNextAnswers(1);
    p.showTab(TableKind::LiquidDensity);
    p.app.click(QStringLiteral("btnReadLiquidDensityTableFromBO"));
    p.app.advance(pagetest::kExchangeMs);
    p.app.expectBox(QStringLiteral("Получена неполная страница таблицы. Чтение таблицы прервано, таблица не изменена."));
    p.app.inject(kUnit, 57, QByteArray::fromHex("0001") + QByteArray(100, '\0'));
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tНеполный ответ TVR (101) на сообщение CMD57")), 1);
    EXPECT_EQ(p.sentPage(57, TableKind::LiquidDensity, 2), 0);
    EXPECT_FALSE(p.app.shown(QStringLiteral("ProgreesBarWriteDensityTable")));
    EXPECT_EQ(p.grid(TableKind::LiquidDensity).dataTexts(), liquid);

    const bool calendar = p.page().commonSettings().flagBox(2)->isChecked();
    p.app.units({}).faults().dropNextAnswers(1);
    p.app.answerBox(QStringLiteral("Прочитать основные константы из TVR?"), platform::Answer::Yes);
    p.app.press(QStringLiteral("ReadConstBO"));
    p.app.expectBox(QStringLiteral("Получен неполный блок общих настроек. Общие настройки не изменены."));
    QByteArray shortBlock = p.app.unitBlock(image::kCommonOffset, 31);
    // The first byte is set to 0x7F, whose bit 2 is set, so the short block would change flag box
    // 2 if it were applied. The check shows that it is not, and the file also stays unchanged.
    shortBlock[0] = char(0x7F);
    p.app.inject(kUnit, 66, shortBlock);
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tНеполный ответ TVR (101) на сообщение CMD66")), 1);
    EXPECT_EQ(p.page().commonSettings().flagBox(2)->isChecked(), calendar);
    EXPECT_EQ(p.app.settingsFileContent(kUnit), file);
}

namespace {

// A common settings block unlike the default one: other flags, screens, KP and 5 % ethane.
QByteArray otherCommonBlock() {
    // 32 bytes in all. The shared suite and the read test below use it as the unit's block.
    return QByteArray::fromHex("2500B03A01C401C701F401F401F40226"
                               "01F401D601AE01E001EA01F401F50032");
}

// Describes the common settings block to the shared block page suite: its buttons, command, place
// in the file, questions and messages.
pagetest::BlockPageCase commonSettings() {
    pagetest::BlockPageCase c;
    c.name = "CommonSettings";
    c.node = {kCommonNode};
    c.writeButton = QStringLiteral("WriteConstBO");
    c.readButton = QStringLiteral("ReadConstBO");
    c.signatureButton = QStringLiteral("SignBO");
    c.writeCommand = 65;
    c.fileOffset = image::kCommonOffset;
    c.fileSize = image::kBlockSize;
    // Only the first kCommonSettingsBytes of the file block are compared with what the line
    // carries.
    c.onLine = [](const QByteArray& fileBlock) { return fileBlock.left(kCommonSettingsBytes); };
    c.writeQuestion = QStringLiteral("Записать настройки в TVR?");
    c.readQuestion = QStringLiteral("Прочитать основные константы из TVR?");
    c.writtenMessage = QStringLiteral("Общие настройки записаны в TVR");
    c.receivedMessage = QStringLiteral("Общие настройки прочитаны из TVR");
    c.keepQuestion = QStringLiteral("Сохранить настройки в файле?");
    c.otherBlock = otherCommonBlock();
    // Toggling flag box 4 is the edit that makes the page differ from the block.
    c.editField = [](PageApp& app) { testsupport::click(app.page<CommonSettingsPage>().commonSettings().flagBox(4)); };
    return c;
}

}  // namespace

TEST(CommonSettingsPage, AReadBlockShowsEveryFieldAndTheLogSaysSo) {
    CommonPage p;
    p.app.setUnitBlock(image::kCommonOffset, otherCommonBlock());
    p.app.answerBox(QStringLiteral("Прочитать основные константы из TVR?"), platform::Answer::Yes);
    p.app.expectBox(QStringLiteral("Общие настройки прочитаны из TVR"));
    p.app.answerBox(QStringLiteral("Сохранить настройки в файле?"), platform::Answer::Yes);
    p.app.press(QStringLiteral("ReadConstBO"));
    CommonSettingsGroup& group = p.page().commonSettings();
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПолучены общие настройки TVR (101)")), 1);
    // Box i must be checked exactly when bit i of 0x25 is set, that is bits 0, 2 and 5.
    for (int bit = 0; bit < kModeFlags; ++bit) EXPECT_EQ(group.flagBox(bit)->isChecked(), ((0x25 >> bit) & 1) == 1) << bit;
    EXPECT_EQ(p.app.text(QStringLiteral("cbOWENScreen1Value1")), QStringLiteral("Давление пара, атм"));
    EXPECT_EQ(group.screenList(1)->currentIndex(), 0);
    EXPECT_EQ(group.screenList(3)->currentIndex(), 10);
    EXPECT_EQ(p.grid(TableKind::VapourDensity).cellText(0, 6), QStringLiteral("550"));
    EXPECT_EQ(p.ethane().text(), QStringLiteral("5"));
    // Reading the block changes KP and ethane, so the pressures must be recomputed from them.
    EXPECT_EQ(p.pressure(14, 1), p.expectedPressure(14, 1)) << "the pressures follow KP and ethane";
}

TEST(CommonSettingsPage, WritingTheCommonSettingsSendsTheirBlockAndSaysSo) {
    CommonPage p;
    testsupport::click(p.page().commonSettings().flagBox(2));
    testsupport::click(p.page().commonSettings().flagBox(6));
    p.app.answerBox(QStringLiteral("Записать настройки в TVR?"), platform::Answer::Yes);
    p.app.expectBox(QStringLiteral("Общие настройки записаны в TVR"));
    p.app.press(QStringLiteral("WriteConstBO"));
    // From all flags unchecked, checking boxes 2 and 6 gives the first byte 0x44 (bits 2 and 6),
    // and the second byte stays 0x00.
    EXPECT_EQ(p.app.unitBlock(image::kCommonOffset, 2), QByteArray::fromHex("4400"));
    EXPECT_EQ(p.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПрошла запись общих настроек TVR (101)")), 1);
}

namespace pagetest {
// Placed in the pagetest namespace so that BlockPage and blockPageName are found unqualified. Each
// table is drawn as 13 curves, with x the temperature from -50 to 50 and one point for each of the
// 21 rows.
TEST(CommonSettingsPage, EachDensityTableIsDrawnAsThirteenCurvesOverTemperatureThatFollowTheGrid) {
    const struct {
        TableKind kind;
        const char* shortDefault;
        QString question;
        QPointF propaneCold, propaneWarm, shflWarm, propaneColdShort;
        // The pressures cannot be computed from an empty vapour cell, and the page says so.
        QString emptyCellBox;
    } cases[] = {
        {TableKind::LiquidDensity, "btnLoadDefaultShortLiquidTable",
         QStringLiteral("Загрузить сокращенную таблицу плотностей жидкости по умолчанию?"), {-50, 590.9}, {50, 451.3},
         {50, 590.6}, {-50, 596.9}, {}},
        {TableKind::VapourDensity, "btnLoadDefaultShortGasTable",
         QStringLiteral("Загрузить сокращенную таблицу плотностей пара по умолчанию?"), {-50, 1.39}, {50, 34.77},
         {50, 7.91}, {-50, 1.45},
         QStringLiteral("Значение \"\" в таблице \"Плотность пара\" (строка 2, столбец \"Пропан\") не является числом.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortDefault);
        CommonPage p;
        p.showTab(c.kind);
        const DensityCurves& curves = p.tables().curves(c.kind);
        EXPECT_EQ(curves.curve(0).name(), QStringLiteral("Пропан"));
        EXPECT_EQ(curves.curve(12).name(), QStringLiteral("ШФЛУ"));
        const QList<QPointF> propane = curves.curve(0).points();
        ASSERT_EQ(propane.size(), 21);
        EXPECT_EQ(propane.front(), c.propaneCold);
        EXPECT_EQ(propane.back(), c.propaneWarm);
        EXPECT_EQ(curves.curve(12).points().back(), c.shflWarm);

        NumericGrid& grid = p.grid(c.kind);
        gridtest::editCell(&grid, grid.firstDataRow(), 1, QStringLiteral("2,5"));
        // Editing a cell moves its point at once: the first propane point becomes (-50, 2.5).
        EXPECT_EQ(curves.curve(0).points().front(), QPointF(-50, 2.5));
        // A cell that holds no number leaves its point out until it does.
        if (!c.emptyCellBox.isEmpty()) p.app.expectBox(c.emptyCellBox);
        // Emptying one cell drops only that point from its own curve (20 left); the next curve
        // keeps all 21. For vapour, the page also raises a box, because the pressures need that
        // cell.
        gridtest::editCell(&grid, grid.firstDataRow() + 1, 1, QString());
        EXPECT_EQ(curves.curve(0).points().size(), 20);
        EXPECT_EQ(curves.curve(1).points().size(), 21);

        p.app.answerBox(c.question, platform::Answer::Yes);
        p.app.click(QString::fromLatin1(c.shortDefault));
        // Loading the short default fills the emptied cell again, so the curve is back to 21
        // points.
        EXPECT_EQ(curves.curve(0).points().size(), 21);
        EXPECT_EQ(curves.curve(0).points().front(), c.propaneColdShort);
    }
}

// Runs the shared block page tests once for the common settings case.
INSTANTIATE_TEST_SUITE_P(CommonSettings, BlockPage, ::testing::Values(commonSettings()), blockPageName);
}

// On a line that loses and damages answers a table transfer either ends as on a clean line or
// stops where its answer went missing, with the time-out logged and its bar still up; the
// file holds what the page saved before sending, or what it held before a read. The unit's
// table after a stopped write has its first pages new and the rest old, which its signature
// tells; a write on a clean line then puts all of it right.
TEST(CommonSettingsPage, OnALossyLineATableTransferEndsRightOrStopsWithTheTimeOutLogged) {
    const QString kNoAnswer = QStringLiteral("Истек интервал ожидания ответа от TVR");
    for (const KindCase& c : {kLiquid, kVapour}) {
        SCOPED_TRACE(c.grid);
        CommonPage p;
        // Boxes are not held to a script, and every read box is answered with Yes to the keep
        // question. This way any seed can stop or finish without a scripted answer missing.
        p.app.dialogs().setStrict(false);
        p.app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown& box) {
            if (box.text == kReceived) p.app.answerBox(kKeep, platform::Answer::Yes);
        });
        int stopped = 0;
        // Waits until either the success box appears or one more time-out is logged. A stop is
        // counted, and the transfer bar must still be up.
        auto ended = [&](const QString& success) {
            const int timeOuts = p.app.logLinesContaining(kNoAnswer);
            const auto before = p.app.dialogs().shown().size();
            auto succeeded = [&] { return p.app.boxShownSince(before, success); };
            EXPECT_TRUE(p.app.runUntil([&] { return succeeded() || p.app.logLinesContaining(kNoAnswer) > timeOuts; },
                                       120000));
            if (succeeded()) return true;
            ++stopped;
            EXPECT_TRUE(p.app.shown(QStringLiteral("ProgreesBarWriteDensityTable")));
            return false;
        };
        // Twelve seeds give twelve different patterns of lost and damaged answers; each round
        // changes a cell first, so every write differs from the last.
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(seed);
            p.app.lossyLine(seed);
            p.showTab(c.kind);
            gridtest::editCell(&p.grid(c), p.grid(c).firstDataRow() + 2, 4, QStringLiteral("%1,5").arg(seed));
            const QByteArray block = p.encoded(c.kind);
            const QByteArray unitBefore = p.unit(c.kind);
            p.app.click(QString::fromLatin1(c.write));
            const bool sent = ended(kSent);
            // The page saves the table to the file before sending it, so the file holds the new
            // block whether or not the write ended.
            EXPECT_EQ(p.file(c.kind), block);
            const QByteArray unitNow = p.unit(c.kind);
            if (sent) {
                EXPECT_EQ(unitNow, block);
            } else {
                int newPages = 0;
                while (newPages < 13 && unitNow.mid(128 * newPages, 128) == block.mid(128 * newPages, 128)) ++newPages;
                EXPECT_EQ(unitNow.mid(128 * newPages), unitBefore.mid(128 * newPages));
            }

            // The row count varies from 5 to 14 with the seed; for example, seed 1 gives 6 and
            // seed 10 gives 5.
            const QByteArray other = otherTable(c.kind, 5 + static_cast<int>(seed) % 10);
            p.app.setUnitBlock(densityOffset(c.kind), other);
            const QByteArray fileBefore = p.app.settingsFileContent(kUnit);
            p.app.click(QString::fromLatin1(c.read));
            if (ended(kReceived)) {
                // One exchange period lets the scripted Yes to the keep question be saved before
                // the file is checked.
                p.app.advance(pagetest::kExchangeMs);
                EXPECT_EQ(p.file(c.kind), other);
            } else {
                EXPECT_EQ(p.app.settingsFileContent(kUnit), fileBefore);
            }
            EXPECT_EQ(p.app.dialogs().unansweredScript(), 0u);
        }
        // If no round stopped, the faults never took effect and the test would prove nothing.
        EXPECT_GT(stopped, 0) << "the line lost no answer: the faults are not in force";
        p.app.cleanLine();
        p.app.dialogs().setOnShown({});
        p.app.dialogs().setStrict(true);
        // Back on a clean line, a full write must replace the unit's whole table, which the
        // signature then confirms.
        const QByteArray block = p.encoded(c.kind);
        p.app.expectBox(kSent);
        p.pressOn(c.kind, c.write, kSent);
        EXPECT_EQ(p.unit(c.kind), block);
        p.app.expectBox(kMatch);
        p.pressOn(c.kind, c.signature, kMatch);
    }
}
