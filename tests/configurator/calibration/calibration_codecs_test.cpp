// The calibration table and the extended calibration table between the unit's 1408 bytes,
// the grid's texts, the eleven write pages and their text files.
#include "configurator/config/calibration_rows.h"
#include "configurator/config/extendedtartableset.h"
#include "configurator/config/paged_transfer.h"
#include "configurator/config/tartableset.h"

#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace veldar;

namespace {

// The decimal separator used for volumes in exported text.
const QChar kComma(',');

// Channel 1's calibration table and extended table from the built-in settings. Each table is 352
// rows of two 16-bit words, which is 1408 bytes.
QByteArray defaultMain() { return builtInDefaultSettings().mid(image::calibrationOffset(1), 1408); }
QByteArray defaultExtended() { return builtInDefaultSettings().mid(image::extendedOffset(1), 1408); }

// Rows 1..count from `make`, the last repeated to 352.
CalibrationRows table(int count, const std::function<CalibrationRow(int row)>& make) {
    CalibrationRows rows;
    for (int row = 1; row <= count; ++row) rows.push_back(make(row));
    // filledUp repeats the last row up to row 352. For example, count 3 gives rows 1 to 3 followed
    // by 349 copies of row 3.
    return filledUp(rows);
}

// Reads a big-endian 16-bit word: the byte at `at` is the high byte.
std::uint16_t wordAt(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) << 8 | static_cast<std::uint8_t>(b[at + 1]));
}

}  // namespace

TEST(Tartableset, TheDefaultTableShowsLitresAndItsRowsAndGoesBackUnchanged) {
    // Row 1's level slot holds the scale word 1000, which means litres, so decoding reports the
    // level as 0. Rows 120 to 352 all repeat the same pair, and re-encoding with the litre scale
    // rebuilds the block byte for byte.
    const DecodedTarTable t = decodeTarTable(defaultMain());
    EXPECT_EQ(t.scaleWord, 1000);
    EXPECT_EQ(volumeScaleOf(t.scaleWord), false);
    ASSERT_EQ(t.rows.size(), 352u);
    EXPECT_EQ(t.rows[0], (CalibrationRow{0, 0})) << "row 1 shows level 0";
    EXPECT_EQ(t.rows[1], (CalibrationRow{10, 11}));
    for (std::size_t row = 119; row < 352; ++row) EXPECT_EQ(t.rows[row], (CalibrationRow{1185, 9196})) << row + 1;
    EXPECT_EQ(encodeTarTable(t.rows, false), defaultMain());
}

TEST(Tartableset, TheScaleWordSetsTheCheckBoxAndTheVolumeTitle) {
    // Only 100 and 1000 name a scale. Any other word gives no scale. The word 100 means volumes
    // are counted in tens of litres, which gives the header "10л".
    const struct {
        std::uint16_t word;
        std::optional<bool> volMore65535;
    } cases[] = {{100, true}, {1000, false}, {0, std::nullopt}, {0xFFFF, std::nullopt}, {10, std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(volumeScaleOf(c.word), c.volMore65535) << c.word;
    EXPECT_EQ(volumeHeader(true), QStringLiteral("Объем, 10л"));
    EXPECT_EQ(volumeHeader(false), QStringLiteral("Объем, л"));
    EXPECT_EQ(scaleCode(true), 100);
    EXPECT_EQ(scaleCode(false), 1000);
}

TEST(Tartableset, TheBlockCarriesTheScaleCodeInRowOneAndTheUnitSignsRowOnesVolumeAsZero) {
    // Row 1's level of 7 is not stored: its slot in the block carries the scale code instead.
    const CalibrationRows rows = table(3, [](int r) { return CalibrationRow{static_cast<std::uint16_t>(7 * r),
                                                                            static_cast<std::uint16_t>(40000 + r)}; });
    for (const bool tens : {false, true}) {
        const QByteArray block = encodeTarTable(rows, tens);
        ASSERT_EQ(block.size(), 1408);
        // The first word is the scale code and the second is row 1's volume. Row 2 follows at byte
        // 4, and the last four bytes hold row 3, because it is repeated to row 352.
        EXPECT_EQ(block.left(4), QByteArray::fromHex(tens ? "00649C41" : "03E89C41"));
        EXPECT_EQ(block.mid(4, 4), QByteArray::fromHex("000E9C42"));
        EXPECT_EQ(block.mid(1404), QByteArray::fromHex("00159C43")) << "row 3 repeated to the end";
        // tarTableSigned zeroes row 1's volume word and leaves every other byte as it is, so the
        // unit's signature covers the scale code but not that volume.
        const QByteArray signedBytes = tarTableSigned(block);
        EXPECT_EQ(signedBytes.left(4), QByteArray::fromHex(tens ? "00640000" : "03E80000"));
        EXPECT_EQ(signedBytes.mid(4), block.mid(4));
        const DecodedTarTable back = decodeTarTable(block);
        EXPECT_EQ(volumeScaleOf(back.scaleWord), tens);
        // Decoding gives row 1 level 0 and keeps its volume of 40001. Every other row comes back
        // exactly.
        EXPECT_EQ(back.rows[0], (CalibrationRow{0, 40001}));
        EXPECT_EQ(std::vector(back.rows.begin() + 1, back.rows.end()), std::vector(rows.begin() + 1, rows.end()));
    }
}

TEST(Tartableset, AWriteIsElevenFramesOf133BytesEachCarryingThirtyTwoRows) {
    const QByteArray block = defaultMain();
    QByteArray carried;
    for (int page = 1; page <= 11; ++page) {
        // Each page is 4 header bytes (address, command, the third argument and the page number),
        // 128 table bytes and one check byte. 11 × 128 = 1408, so the pages carry the whole block.
        const QByteArray frame = writePageFrame(101, 59, 3, page, block);
        ASSERT_EQ(frame.size(), 133) << page;
        EXPECT_EQ(frame.left(4), QByteArray::fromHex("653B03") + QByteArray(1, static_cast<char>(page)));
        const int sum = std::accumulate(frame.begin(), frame.end(), 0,
                                        [](int s, char c) { return s + static_cast<std::uint8_t>(c); });
        EXPECT_EQ(sum % 256, 0) << "the check byte closes the frame";
        carried += frame.mid(4, 128);
    }
    EXPECT_EQ(carried, block);
    // A page carries the block as it is given. Re-encoding with the tens scale puts 100 in front,
    // while the default block keeps 1000 and its row-1 volume of 0.
    EXPECT_EQ(writePageFrame(101, 59, 1, 1, encodeTarTable(decodeTarTable(block).rows, true)).mid(4, 4),
              QByteArray::fromHex("00640000"));
    EXPECT_EQ(writePageFrame(101, 59, 1, 1, block).mid(4, 4), QByteArray::fromHex("03E80000"));
}

TEST(Tartableset, TheDefaultTableIsExportedAsASummaryLineItsHundredAndTwentyRowsAndADash) {
    // The first line sums up the table with its last row. Rows then follow up to the first row of
    // the repeated tail, which is row 120 here, and a dash ends the file: 1 + 120 + 1 = 122 lines.
    // Litre volumes are shown in cubic metres with three decimals, so 9196 becomes 9,196.
    const QStringList lines = tarTextLines(decodeTarTable(defaultMain()).rows, false, kComma);
    ASSERT_EQ(lines.size(), 122);
    EXPECT_EQ(lines[0], QStringLiteral("1185\t9,196"));
    EXPECT_EQ(lines[1], QStringLiteral("0\t0"));
    EXPECT_EQ(lines[2], QStringLiteral("10\t0,011"));
    EXPECT_EQ(lines[120], QStringLiteral("1185\t9,196"));
    EXPECT_EQ(lines[121], QStringLiteral("-"));
    EXPECT_EQ(tarTextLines(decodeTarTable(defaultMain()).rows, false, QLatin1Char('.'))[0], QStringLiteral("1185\t9.196"));
}

TEST(Tartableset, VolumesAreWrittenInCubicMetresWithEightDigitsAndReadBackTheSame) {
    for (const bool tens : {false, true}) {
        const CalibrationRows rows = table(100, [](int r) {
            return CalibrationRow{static_cast<std::uint16_t>(r == 1 ? 0 : 5 * r), static_cast<std::uint16_t>(650 * r + 7)};
        });
        // The last row's volume is 650 × 100 + 7 = 65007. In litres that is 65,007 m³, and in tens
        // of litres it is 650,07 m³. Row 2's 1307 becomes 1,307 or 13,07 in the same way.
        const QStringList lines = tarTextLines(rows, tens, kComma);
        ASSERT_EQ(lines.size(), 102);
        EXPECT_EQ(lines[0], tens ? QStringLiteral("500\t650,07") : QStringLiteral("500\t65,007"));
        EXPECT_EQ(lines[2], tens ? QStringLiteral("10\t13,07") : QStringLiteral("10\t1,307"));
        const auto back = parseTarText(lines);
        ASSERT_TRUE(std::holds_alternative<TarTextTable>(back));
        // The scale is read back from the volumes: 65,007 m³ still fits a litre table, while
        // 650,07 m³ does not.
        EXPECT_EQ(std::get<TarTextTable>(back).volMore65535, tens) << "65,007 m3 is below the limit, 650,07 above";
        EXPECT_EQ(std::get<TarTextTable>(back).rows, rows);
    }
}

// The summary line decides the scale: 70,2 and 65,536 m³ exceed 65,535, so the rows are read in
// tens of litres, and 3,25 becomes 325. 65,535 itself keeps litres. The value is cut, not rounded
// to nearest, so 0,0119 m³ gives 11 litres. A file with only a summary line and a dash has no rows
// and is refused.
TEST(Tartableset, ImportReadsCommasRoundsBeforeTheCutAndFillsTheTableFromTheLastRow) {
    const struct {
        QStringList lines;
        bool volMore65535;
        CalibrationRows first;  // rows 1.. as read; the rest repeat the last
    } cases[] = {
        {{"1000\t70,2", "0\t0", "500\t3,25", "-"}, true, {{0, 0}, {500, 325}}},
        {{"1000\t65.535", "0\t0,5", "500\t3.25", "-"}, false, {{0, 500}, {500, 3250}}},
        {{"1000\t65,536", "0\t0,5", "-"}, true, {{0, 50}}},
        // 8.2 × 1000 is 8199.99… in binary; the rounding before the cut gives 8200.
        {{"1000\t8,2", "20\t8,2", "-"}, false, {{20, 8200}}},
        {{"1000\t1", "20\t0,0119", "-"}, false, {{20, 11}}},
        {{" 30 \t 2,5 ", "-"}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        const auto parsed = parseTarText(c.lines);
        if (c.first.empty()) {
            EXPECT_TRUE(std::holds_alternative<LineFault>(parsed)) << "a file without rows";
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<TarTextTable>(parsed)) << std::get<LineFault>(parsed).reason.toStdString();
        const TarTextTable& t = std::get<TarTextTable>(parsed);
        EXPECT_EQ(t.volMore65535, c.volMore65535);
        EXPECT_EQ(t.rows, filledUp(c.first));
    }
}

// All 65536 volumes are tried on both scales. A second row of 65535 litres keeps the litre scale,
// while 6554 tens (65,54 m³) forces the tens scale. Only the first three losses are reported, to
// keep the output short.
TEST(Tartableset, EveryVolumeOfEitherScaleComesBackFromItsTextLine) {
    for (const bool tens : {false, true}) {
        int lost = 0;
        // The last row says the scale: a full litre table, or a tens table above 65,535 m3.
        const std::uint16_t last = tens ? 6554 : 65535;
        for (int volume = 0; volume <= 65535; ++volume) {
            const CalibrationRows rows = filledUp({{0, static_cast<std::uint16_t>(volume)}, {10, last}});
            const auto back = parseTarText(tarTextLines(rows, tens, kComma));
            if (!std::holds_alternative<TarTextTable>(back) || std::get<TarTextTable>(back).rows != rows) {
                if (++lost <= 3) ADD_FAILURE() << "volume " << volume << (tens ? " tens of litres" : " litres");
            }
        }
        EXPECT_EQ(lost, 0);
    }
}

TEST(Tartableset, ALineThatIsNotALevelAndAVolumeIsRefusedWithItsNumber) {
    const struct {
        QStringList lines;
        int line;
    } cases[] = {
        {{}, 0},
        {{"1000 5", "0\t0", "-"}, 1},
        {{"1000\t5", "0\t0", "10 1", "-"}, 3},
        {{"1000\t5", "0\t0", "1,5\t1", "-"}, 3},
        {{"1000\t5", "abc\t1", "-"}, 2},
        {{"1000\t5", "0\t0\t1", "-"}, 2},
        {{"1000\t5", "65536\t1", "-"}, 2},
        {{"1000\t5", "10\t65,536", "-"}, 2},
        {{"1000\t5", "10\t-0,002", "-"}, 2},
        {{"1000\t5", "10\t1e30", "-"}, 2},
        {{"1000\t5", "-"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.join(" | ").toStdString());
        const auto parsed = parseTarText(c.lines);
        ASSERT_TRUE(std::holds_alternative<LineFault>(parsed));
        EXPECT_EQ(std::get<LineFault>(parsed).line, c.line);
        EXPECT_FALSE(std::get<LineFault>(parsed).reason.isEmpty());
    }
}

TEST(Tartableset, AFileWithMoreRowsThanTheTableHoldsIsRefusedWhole) {
    // 352 rows between the summary and the dash fit. Inserting one more row just before the dash
    // makes 353, and then the whole file is refused with a message naming both counts.
    QStringList lines{QStringLiteral("3520\t1")};
    for (int row = 0; row < 352; ++row) lines << QStringLiteral("%1\t1").arg(row * 10);
    lines << QStringLiteral("-");
    ASSERT_TRUE(std::holds_alternative<TarTextTable>(parseTarText(lines))) << "352 rows fit";
    lines.insert(353, QStringLiteral("3520\t1"));
    const auto parsed = parseTarText(lines);
    ASSERT_TRUE(std::holds_alternative<LineFault>(parsed));
    EXPECT_EQ(std::get<LineFault>(parsed).reason, QStringLiteral("в файле 353 строк таблицы, а в таблице TVR только 352"));
}

TEST(CalibrationRows, ACellThatIsNotAWholeNumberFromZeroTo65535IsRefusedWithItsPlace) {
    const struct {
        QString level;
        QString value;
        int column;
        CellFault::Kind kind;
    } cases[] = {
        {"abc", "1", 1, CellFault::Kind::NotAWholeNumber},
        {"", "1", 1, CellFault::Kind::NotAWholeNumber},
        {"1", "2,5", 2, CellFault::Kind::NotAWholeNumber},
        {"65536", "1", 1, CellFault::Kind::OutOfRange},
        {"1", "-1", 2, CellFault::Kind::OutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.level + " / " + c.value).toStdString());
        // The first text of each row is its number. A fault's row counts from zero and its column
        // from the level, which is column 1, so the third row's bad cell is reported at row 2.
        const QList<QStringList> texts{{"1", "0", "0"}, {"2", "10", "10"}, {"3", c.level, c.value}};
        const auto parsed = parseCalibrationTexts(texts);
        ASSERT_TRUE(std::holds_alternative<CellFault>(parsed));
        const CellFault& f = std::get<CellFault>(parsed);
        EXPECT_EQ(f.row, 2);
        EXPECT_EQ(f.column, c.column);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.highest, 65535);
    }
    // Spaces around a number are accepted, so " 7" reads as 7.
    const auto good = parseCalibrationTexts({{"1", "0", "65535"}, {"2", " 7", "0"}});
    ASSERT_TRUE(std::holds_alternative<CalibrationRows>(good));
    EXPECT_EQ(std::get<CalibrationRows>(good), (CalibrationRows{{0, 65535}, {7, 0}}));
}

// The default extended table is the identity: row r has both level and volume 10r. Its export has
// no summary line, so all 352 rows plus the dash make 353 lines.
TEST(Extendedtartableset, TheIdentityTableIsExportedWholeAndReadBack) {
    const CalibrationRows rows = decodeCalibrationRows(defaultExtended());
    ASSERT_EQ(rows.size(), 352u);
    for (std::size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(rows[r], (CalibrationRow{static_cast<std::uint16_t>(10 * r), static_cast<std::uint16_t>(10 * r)}));
    EXPECT_EQ(encodeCalibrationRows(rows), defaultExtended());
    const QStringList lines = extendedTarTextLines(rows);
    ASSERT_EQ(lines.size(), 353);
    EXPECT_EQ(lines[0], QStringLiteral("0\t0"));
    EXPECT_EQ(lines[351], QStringLiteral("3510\t3510"));
    EXPECT_EQ(lines[352], QStringLiteral("-"));
    const auto back = parseExtendedTarText(lines);
    ASSERT_TRUE(std::holds_alternative<CalibrationRows>(back));
    EXPECT_EQ(std::get<CalibrationRows>(back), rows);
}

// The export stops where the repetition starts, so 100 rows plus the dash make 101 lines. The
// block's last row holds row 100's level of 300.
TEST(Extendedtartableset, AHundredRowTableWritesAHundredLinesAndComesBackWhole) {
    const CalibrationRows rows = table(100, [](int r) {
        return CalibrationRow{static_cast<std::uint16_t>(3 * r), static_cast<std::uint16_t>(65535 - r)};
    });
    const QStringList lines = extendedTarTextLines(rows);
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("3\t65534"));
    EXPECT_EQ(lines[99], QStringLiteral("300\t65435"));
    const auto back = parseExtendedTarText(lines);
    ASSERT_TRUE(std::holds_alternative<CalibrationRows>(back));
    EXPECT_EQ(std::get<CalibrationRows>(back), rows);
    const QByteArray block = encodeCalibrationRows(rows);
    EXPECT_EQ(block.left(4), QByteArray::fromHex("0003FFFE")) << "row 1 is an ordinary row";
    EXPECT_EQ(wordAt(block, 1404), 300);
}

TEST(Extendedtartableset, ChannelsNameTheirTablesElevenToEighteen) {
    // Channel n uses table 10 + n. Its offset is the table number × 1408 + 384, so channel 3
    // starts at 13 × 1408 + 384.
    EXPECT_EQ(extendedTableNumber(1), 11);
    EXPECT_EQ(extendedTableNumber(3), 13);
    EXPECT_EQ(extendedTableNumber(8), 18);
    EXPECT_EQ(image::extendedOffset(3), 13 * 1408 + 384);
}

TEST(Extendedtartableset, ALineThatIsNotTwoWholeNumbersIsRefusedWithItsNumber) {
    const struct {
        QStringList lines;
        int line;
    } cases[] = {
        {{"0\t0", "10\t2,5", "-"}, 2},
        {{"0\t0", "10 20", "-"}, 2},
        {{"0\t70000", "-"}, 1},
        {{"-"}, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parseExtendedTarText(c.lines);
        ASSERT_TRUE(std::holds_alternative<LineFault>(parsed)) << c.lines.join(" | ").toStdString();
        EXPECT_EQ(std::get<LineFault>(parsed).line, c.line);
    }
    QStringList full;
    // 353 rows do not fit. Removing one leaves 352, which parses.
    for (int row = 0; row < 353; ++row) full << QStringLiteral("%1\t%1").arg(row);
    full << QStringLiteral("-");
    EXPECT_TRUE(std::holds_alternative<LineFault>(parseExtendedTarText(full))) << "353 rows do not fit";
    full.removeAt(0);
    EXPECT_TRUE(std::holds_alternative<CalibrationRows>(parseExtendedTarText(full)));
}
