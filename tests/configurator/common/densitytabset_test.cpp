// The table block of the density and gas pressure tables both ways.
#include "configurator/config/densitytabset.h"

#include "configurator/image/default_settings.h"
#include "configurator/image/density_defaults.h"
#include "configurator/image/image_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// Decimal mark for the texts that encoding reads and decoding writes.
const QChar kComma(',');

// Cuts one table block, kDensityBlockSize bytes, out of the built-in image at the given offset.
QByteArray imageBlock(int offset) { return builtInDefaultSettings().mid(offset, image::kDensityBlockSize); }

// A table of `rows` rows whose cells are all `value`, at 0 °C.
DensityTexts filled(int rows, const QString& value) {
    DensityTexts texts;
    for (int r = 0; r < rows; ++r) {
        QStringList cells{QStringLiteral("0")};
        for (int c = 1; c < kDensityColumns; ++c) cells << value;
        texts << cells;
    }
    return texts;
}

// The block holds 14 columns of 64 bytes. Each column starts with a count byte, and then each row
// takes 3 bytes from offset 1. For example, column 1 row 0 sits at bytes 65..67.
QByteArray entry(const QByteArray& block, int column, int row) { return block.mid(64 * column + 1 + 3 * row, 3); }

}  // namespace

// Column 0 stores temperatures as one byte each, so row 0's -50 is 0xCE and bytes 22..63 stay
// 0xFF. The value 590,9 is kept in thousandths: 590900 = 0x090434. The 768 bytes after the 14
// columns (896 bytes) are all 0xFF.
TEST(Densitytabset, ATwentyOneRowLiquidTableEncodesAsTheUnitKeepsIt) {
    const DensityTexts rows = densityTexts(TableKind::LiquidDensity, builtInDensityDefaults().liquidExtended, kComma);
    ASSERT_EQ(rows.size(), 21);
    EXPECT_EQ(rows[0][1], QStringLiteral("590,9"));
    const EncodedDensityTable e = encodeDensityTable(TableKind::LiquidDensity, rows, kComma);
    ASSERT_FALSE(e.fault);
    const QByteArray& b = e.block;
    ASSERT_EQ(b.size(), 1664);
    for (int column = 0; column < 14; ++column) EXPECT_EQ(b[64 * column], char(21)) << column;
    EXPECT_EQ(static_cast<std::uint8_t>(b[1]), 0xCE);
    EXPECT_EQ(b.mid(65, 3), QByteArray::fromHex("090434"));
    EXPECT_EQ(b.mid(22, 42), QByteArray(42, char(0xFF)));
    EXPECT_EQ(b.mid(896), QByteArray(768, char(0xFF)));
    EXPECT_EQ(b, imageBlock(image::kLiquidDensityOffset));
    EXPECT_EQ(decodeDensityTable(TableKind::LiquidDensity, b, kComma), rows);
}

// Liquid density and gas pressure are stored in thousandths, and vapour density in
// hundred-thousandths, as 3-byte big-endian values. For example, 596,9 becomes 596900 (0x091BA4)
// and 0,15 becomes 15000 (0x3A98). 0xFFFFFF is the top of each range, and 0,000014 is 1.4 units,
// stored as 1 and shown as 0,00001.
TEST(Densitytabset, EachKindHasItsScale) {
    const struct {
        TableKind kind;
        const char* text;
        const char* bytes;
        const char* shown;
    } cases[] = {
        {TableKind::VapourDensity, "0,15", "003a98", "0,15"},
        {TableKind::LiquidDensity, "596,9", "091BA4", "596,9"},
        {TableKind::GasPressure, "7,928", "001EF8", "7,928"},
        {TableKind::LiquidDensity, "16777,215", "FFFFFF", "16777,215"},
        {TableKind::VapourDensity, "167,77215", "FFFFFF", "167,77215"},
        {TableKind::VapourDensity, "0,000014", "000001", "0,00001"},
        {TableKind::LiquidDensity, "0", "000000", "0"},
    };
    for (const auto& c : cases) {
        const EncodedDensityTable e = encodeDensityTable(c.kind, filled(1, QString::fromUtf8(c.text)), kComma);
        ASSERT_FALSE(e.fault) << c.text;
        EXPECT_EQ(entry(e.block, 1, 0), QByteArray::fromHex(c.bytes)) << c.text;
        EXPECT_EQ(entry(e.block, 13, 0), QByteArray::fromHex(c.bytes)) << c.text;
        EXPECT_EQ(decodeDensityTable(c.kind, e.block, kComma)[0][1], QString::fromUtf8(c.shown)) << c.text;
    }
}

// Only column 0's count is read. Values above 21 are capped at 21, and 0x80 and above give no
// rows. An all-0xFF block therefore decodes to an empty table.
TEST(Densitytabset, TheCountByteOfColumnZeroSaysHowManyRowsAreRead) {
    const QByteArray full = imageBlock(image::kVapourDensityOffset);
    const struct {
        std::uint8_t count;
        int rows;
    } cases[] = {{0, 0}, {5, 5}, {21, 21}, {22, 21}, {127, 21}, {0x80, 0}, {0xFF, 0}};
    for (const auto& c : cases) {
        QByteArray b = full;
        b[0] = static_cast<char>(c.count);
        EXPECT_EQ(decodeDensityTable(TableKind::VapourDensity, b, kComma).size(), c.rows) << int(c.count);
    }
    // The other columns' counts are not read.
    QByteArray b = full;
    // Zeroing column 1's count still leaves row 20 of column 1 readable.
    b[64] = 0;
    EXPECT_EQ(decodeDensityTable(TableKind::VapourDensity, b, kComma)[20][1], QStringLiteral("34,77"));
    EXPECT_TRUE(decodeDensityTable(TableKind::GasPressure, QByteArray(1664, char(0xFF)), kComma).isEmpty());
}

// -128, 127 and -5 are written as 0x80, 0x7F and 0xFB after the count 03. Column 0 is 0xFF from
// byte 4 on, and column 1 from byte 74, after its count and three 3-byte values.
TEST(Densitytabset, TemperaturesAreSignedBytes) {
    DensityTexts rows = filled(3, QStringLiteral("1"));
    rows[0][0] = QStringLiteral("-128");
    rows[1][0] = QStringLiteral("127");
    rows[2][0] = QStringLiteral("-5");
    const EncodedDensityTable e = encodeDensityTable(TableKind::LiquidDensity, rows, kComma);
    ASSERT_FALSE(e.fault);
    EXPECT_EQ(e.block.mid(0, 4), QByteArray::fromHex("03807FFB"));
    EXPECT_EQ(e.block.mid(4, 60), QByteArray(60, char(0xFF)));
    EXPECT_EQ(e.block.mid(64 + 10, 54), QByteArray(54, char(0xFF)));
    const DensityTexts back = decodeDensityTable(TableKind::LiquidDensity, e.block, kComma);
    EXPECT_EQ(back[0][0], QStringLiteral("-128"));
    EXPECT_EQ(back[1][0], QStringLiteral("127"));
    EXPECT_EQ(back[2][0], QStringLiteral("-5"));
}

// The fault gives the row and column of the offending cell, and the block comes back empty.
// Temperatures must be whole numbers from -128 to 127, a point is refused as a decimal mark, and
// negative values are out of range.
TEST(Densitytabset, ACellThatIsNotANumberOrDoesNotFitIsRefusedWhereItIs) {
    const struct {
        TableKind kind;
        int row;
        int column;
        const char* text;
        CellFault::Kind fault;
    } cases[] = {
        {TableKind::LiquidDensity, 2, 0, "2,5", CellFault::Kind::NotAWholeNumber},
        {TableKind::LiquidDensity, 0, 0, "-129", CellFault::Kind::OutOfRange},
        {TableKind::LiquidDensity, 1, 0, "128", CellFault::Kind::OutOfRange},
        {TableKind::LiquidDensity, 1, 5, "abc", CellFault::Kind::NotANumber},
        {TableKind::LiquidDensity, 1, 5, "596.9", CellFault::Kind::NotANumber},
        {TableKind::LiquidDensity, 0, 13, "", CellFault::Kind::NotANumber},
        {TableKind::LiquidDensity, 2, 1, "16777,216", CellFault::Kind::OutOfRange},
        {TableKind::VapourDensity, 2, 1, "167,77216", CellFault::Kind::OutOfRange},
        {TableKind::GasPressure, 0, 7, "-0,001", CellFault::Kind::OutOfRange},
    };
    for (const auto& c : cases) {
        DensityTexts rows = filled(3, QStringLiteral("1"));
        rows[c.row][c.column] = QString::fromUtf8(c.text);
        const EncodedDensityTable e = encodeDensityTable(c.kind, rows, kComma);
        ASSERT_TRUE(e.fault) << c.text;
        EXPECT_TRUE(e.block.isEmpty());
        EXPECT_EQ(e.fault->row, c.row) << c.text;
        EXPECT_EQ(e.fault->column, c.column) << c.text;
        EXPECT_EQ(e.fault->kind, c.fault) << c.text;
    }
    // An out-of-range fault also carries the largest value its kind can hold; for vapour that is
    // 167.77215.
    const auto fault = encodeDensityTable(TableKind::VapourDensity, filled(1, QStringLiteral("200")), kComma).fault;
    ASSERT_TRUE(fault);
    EXPECT_DOUBLE_EQ(fault->highest, 167.77215);
}

// Checks a few built-in cells and that the extended vapour table, written as text, matches what
// decoding the image's vapour block gives.
TEST(Densitytabset, TheDefaultTablesShowTheirTellingRows) {
    const DensityDefaults& d = builtInDensityDefaults();
    const auto cell = [](TableKind kind, const DensityTable& t, int row, int column) {
        return densityTexts(kind, t, kComma)[row][column];
    };
    EXPECT_EQ(cell(TableKind::LiquidDensity, d.liquidShort, 0, 1), QStringLiteral("596,9"));
    EXPECT_EQ(cell(TableKind::LiquidDensity, d.liquidShort, 20, 6), QStringLiteral("506,1"));
    EXPECT_EQ(cell(TableKind::VapourDensity, d.vapourShort, 0, 6), QStringLiteral("0,88"));
    EXPECT_EQ(cell(TableKind::VapourDensity, d.vapourExtended, 20, 13), QStringLiteral("7,91"));
    EXPECT_EQ(cell(TableKind::LiquidDensity, d.liquidExtended, 10, 0), QStringLiteral("0"));
    EXPECT_EQ(densityTexts(TableKind::VapourDensity, d.vapourExtended, kComma),
              decodeDensityTable(TableKind::VapourDensity, imageBlock(image::kVapourDensityOffset), kComma));
}
