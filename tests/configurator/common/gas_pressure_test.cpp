// The vapour pressure computation, cell by cell and for a whole table.
#include "configurator/config/gas_pressure.h"

#include "configurator/image/density_defaults.h"

#include "platform/text/numbers.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// The decimal separator for every format and parse in these tests, so expected results are written
// with a comma, as in "7,928".
const QChar kComma(',');

// Turns the long double result into a double and formats it with precision argument 6 and the
// comma separator. Expected texts are compared against this string, not against numbers.
QString shown(long double p) { return platform::text::formatGeneral(static_cast<double>(p), 6, kComma); }

// Thirteen KP values, one per data column 1..13 of the vapour table. The table test reads column
// c's value from index c - 1.
const QStringList kDefaultKp = {"450", "455", "500", "500", "500", "550", "500",
                                "470", "430", "480", "490", "500", "500"};

}  // namespace

// Each case is one direct call with temperature, density, KP, ethane percent and row index. The
// result is compared as text through shown(), so the comma, the three kept decimals and the sign
// all count. The row index is passed on its own beside the temperature. The last case uses row 20,
// the last of the 21 rows that the table test builds.
TEST(GasPressure, EachCellFollowsTheFormulaAndItsRounding) {
    const struct {
        const char* label;
        long double temperature, density, kp, ethane;
        int row;
        const char* expected;
    } cases[] = {
        // 6.784356… + 1.139082 = 7.923438…, raised by 0.005 before the cut.
        {"propane at +20", 20, 16.62L, 450, 5, 14, "7,928"},
        {"E = 2 leaves the first term", 20, 16.62L, 450, 2, 14, "6,789"},
        {"E = 0 lowers it", 20, 16.62L, 450, 0, 14, "6,029"},
        {"exactly 0 is not raised", -50, 0, 450, 2, 0, "0"},
        // -0.112857… + 0.005 = -0.107857…: cut toward zero, not down.
        {"negative values are cut toward zero", -273, 1, 1, 0, 0, "-0,107"},
        // 0.005 + the single-precision 0.005 stays just below 0.01.
        {"the raise is single precision", -272, 1615, 1, 2, 3, "0,009"},
        // 34.77 × 450 / 1000 = 15.6465, raised to 15.6515 and cut.
        {"the last row", 50, 34.77L, 450, 2, 20, "15,651"},
    };
    // The label is streamed into the failure message so a failing row of the case table can be
    // told apart.
    for (const auto& c : cases)
        EXPECT_EQ(shown(gasPressure(c.temperature, c.density, c.kp, c.ethane, c.row)), QString::fromUtf8(c.expected))
            << c.label;
}

// An empty text and a lone comma both read as 0. A separator at either end is ignored, so "5," and
// ",5" both give 5. Letters give no value, and so does a dot, because the separator here is the
// comma.
TEST(GasPressure, TheEthaneEditIsReadWithoutASeparatorAtEitherEnd) {
    const struct {
        const char* text;
        std::optional<long double> percent;
    } cases[] = {{"", 0.0L}, {",", 0.0L}, {"5", 5.0L}, {"5,", 5.0L}, {",5", 5.0L}, {"2,5", 2.5L},
                 {"abc", std::nullopt}, {"2.5", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ethanePercent(QString::fromUtf8(c.text), kComma), c.percent) << c.text;
}

// The extended vapour defaults must give 21 rows of 14 columns. Column 0 (the temperature text) is
// copied unchanged. Every other cell must equal a direct gasPressure call with temperature -50 + 5
// × row (row 0 gives -50, row 20 gives +50), that column's KP and ethane 5.
TEST(GasPressure, TheTableHasARowPerVapourRowWithItsTemperature) {
    const DensityTexts vapour =
        densityTexts(TableKind::VapourDensity, builtInDensityDefaults().vapourExtended, kComma);
    const GasPressureTable table = computeGasPressure(vapour, kDefaultKp, 5, kComma);
    ASSERT_FALSE(table.fault);
    ASSERT_EQ(table.rows.size(), 21);
    for (int row = 0; row < 21; ++row) {
        ASSERT_EQ(table.rows[row].size(), 14);
        EXPECT_EQ(table.rows[row][0], vapour[row][0]);
        for (int column = 1; column < 14; ++column) {
            // Dereferenced without a check, so every default density text is expected to parse.
            const long double density = *platform::text::parseDecimalExtended(vapour[row][column], kComma);
            EXPECT_EQ(table.rows[row][column],
                      shown(gasPressure(-50 + 5 * row, density, kDefaultKp[column - 1].toInt(), 5, row)));
        }
    }
    // An empty vapour table yields no rows.
    EXPECT_TRUE(computeGasPressure({}, kDefaultKp, 5, kComma).rows.isEmpty());
}

// Only the first three rows of the short defaults are kept, so row indices 0..2 are valid. Each
// case corrupts a single cell in a fresh copy. The computation must then fail with no rows, report
// whether the bad cell was in the KP row, and name its row, column and kind.
TEST(GasPressure, ACellThatIsNotANumberStopsTheComputationAtThatCell) {
    const DensityTexts vapour =
        densityTexts(TableKind::VapourDensity, builtInDensityDefaults().vapourShort, kComma).mid(0, 3);
    const struct {
        const char* label;
        int row;
        int column;
        bool kpRow;
        const char* text;
        CellFault::Kind kind;
    } cases[] = {
        {"KP not whole", 0, 4, true, "4,5", CellFault::Kind::NotAWholeNumber},
        {"density", 2, 9, false, "x", CellFault::Kind::NotANumber},
        {"temperature", 1, 0, false, "0,5", CellFault::Kind::NotAWholeNumber},
    };
    for (const auto& c : cases) {
        DensityTexts rows = vapour;
        QStringList kp = kDefaultKp;
        // The KP list has no caption column, so table column c is kp[c - 1]; column 4 of the first
        // case edits kp[3].
        if (c.kpRow)
            kp[c.column - 1] = QString::fromUtf8(c.text);
        else
            rows[c.row][c.column] = QString::fromUtf8(c.text);
        const GasPressureTable table = computeGasPressure(rows, kp, 5, kComma);
        ASSERT_TRUE(table.fault) << c.label;
        EXPECT_TRUE(table.rows.isEmpty()) << c.label;
        EXPECT_EQ(table.inKpRow, c.kpRow) << c.label;
        EXPECT_EQ(table.fault->row, c.row) << c.label;
        EXPECT_EQ(table.fault->column, c.column) << c.label;
        EXPECT_EQ(table.fault->kind, c.kind) << c.label;
    }
}
