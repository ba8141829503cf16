// The channel constants block between bytes and the 25 rows of the sensor page.
#include "configurator/config/constchannelfunc.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// The block a new settings image holds for every channel.
const QByteArray kDefaultBlock = QByteArray::fromHex(
    "001B58D1010186A00DAC00320DAC0DAC0DAC086B086B086B0B8606A4"
    "03840000000000000ADC157D272703B686C500C807080002001E0001"
    "0A010000001202E4002D003C00001D240000009F0064096009C400C8");

// The decimal separator handed to every decode and encode call below; the default rows' texts,
// such as "215,5", are written with it.
const QChar kComma(QLatin1Char(','));

// The decode result is unwrapped without a check, so this relies on kDefaultBlock being long
// enough to decode; the test near the end shows that 84 bytes do and 83 do not.
ConstantRowTexts defaultRows() { return *decodeChannelConstants(kDefaultBlock, kComma); }

// The byte at offset is the high byte and the next one the low byte, so 0xFF then 0xFB gives
// 0xFFFB. Each char goes through uint8_t first so that a negative char cannot sign-extend into the
// high bits.
std::uint16_t valueAt(const QByteArray& block, int offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(block[offset]) << 8 |
                                      static_cast<std::uint8_t>(block[offset + 1]));
}

// Rows are scanned in ascending order, so the result is sorted and can be compared directly with
// the sorted lists in the layout tests.
std::vector<int> hiddenRows(const RowPlaces& places) {
    std::vector<int> rows;
    for (int row = 0; row < kConstantRows; ++row)
        if (!places[static_cast<std::size_t>(row)].shown) rows.push_back(row);
    return rows;
}

}  // namespace

// Row texts are checked one by one so that a failure names its row. The last check decodes again
// with '.' to show that the separator changes only the decimal mark, for example in row 8.
TEST(ChannelConstants, TheDefaultBlockShowsItsValuesWithTheLocaleSeparator) {
    const char* const expected[kConstantRows] = {
        "0",      "7000", "Одноэлектродный датчик VLK-2R с датчиком давления", "Пропан", "100000", "3500",
        "50",     "3500", "215,5", "2950", "0",     "2,78", "5,501", "3,4501", "0,001", "2,561", "0",
        "0,045",  "0,06", "0,746", "15,9", "100",   "2400", "2500",  "200",
    };
    const ConstantRowTexts rows = defaultRows();
    for (int row = 0; row < kConstantRows; ++row)
        EXPECT_EQ(rows[static_cast<std::size_t>(row)], QString::fromUtf8(expected[row])) << "row " << row;
    EXPECT_EQ(decodeChannelConstants(kDefaultBlock, QLatin1Char('.'))->at(8), QStringLiteral("215.5"));
}

// Encoding over a base block copies every byte that no row writes, so the default rows give back
// the block's first kChannelConstantsBytes bytes. Without a base block those values have no
// source, and they come out zero.
TEST(ChannelConstants, ReEncodingAPageOverItsBlockGivesTheBlockAndWithoutOneZeroesTheValuesWithoutARow) {
    EXPECT_EQ(encodeChannelConstants(defaultRows(), kComma, kDefaultBlock).bytes, kDefaultBlock.left(kChannelConstantsBytes));

    const EncodedConstants alone = encodeChannelConstants(defaultRows(), kComma);
    ASSERT_TRUE(alone.ok());
    ASSERT_EQ(alone.bytes.size(), kChannelConstantsBytes);
    const auto before = parseChannelConstants(kDefaultBlock)->values;
    const auto after = parseChannelConstants(alone.bytes)->values;
    // These are value indexes from parseChannelConstants, not row numbers. No page row writes any
    // of them.
    const std::vector<int> withoutRow{7, 8, 10, 11, 13, 14, 16, 17, 20, 21, 23, 24, 25, 26, 30, 31, 34, 36};
    for (int v = 0; v < kChannelConstantsValues; ++v) {
        const bool zeroed = std::find(withoutRow.begin(), withoutRow.end(), v) != withoutRow.end();
        EXPECT_EQ(after[static_cast<std::size_t>(v)], zeroed ? 0 : before[static_cast<std::size_t>(v)]) << "value " << v;
    }
}

// Value 2 holds the regime code in its high byte and the liquid code in its low byte. An
// undetermined text keeps the base's byte only where that byte is itself a code with no text. For
// example, 0x5542 with VLK-2R chosen becomes 0x9142, while 0xD101 with both texts undetermined
// becomes 0.
TEST(ChannelConstants, ACodeThePageCanOnlyCallUnknownStaysAsTheBlockHadIt) {
    const struct {
        const char* label;
        std::uint16_t base;  // value 2 of the block the rows were shown from
        const char* regime;
        const char* liquid;
        std::uint16_t encoded;
    } cases[] = {
        {"unknown regime and liquid", 0x5542, "Режим работы неопределен", "Не определен", 0x5542},
        {"unknown regime, known liquid", 0x5503, "Режим работы неопределен", "Смесь 80", 0x5503},
        {"a regime chosen over an unknown one", 0x5542, "Одноэлектродный датчик VLK-2R", "Не определен", 0x9142},
        {"the density meter takes no liquid", 0x5542, "Плотномер", "Не определен", 0x0900},
        {"unknown text over a known code", 0xD101, "Режим работы неопределен", "Не определен", 0x0000},
    };
    for (const auto& c : cases) {
        QByteArray base = kDefaultBlock;
        // Bytes 3 and 4 are value 2 with the high byte first. They are patched in a copy, so every
        // other field stays as in the default block.
        base[3] = static_cast<char>(c.base >> 8);
        base[4] = static_cast<char>(c.base & 0xFF);
        ConstantRowTexts rows = defaultRows();
        rows[kRegimeRow] = QString::fromUtf8(c.regime);
        rows[kLiquidRow] = QString::fromUtf8(c.liquid);
        const QByteArray bytes = encodeChannelConstants(rows, kComma, base).bytes;
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[3]) << 8 | static_cast<std::uint8_t>(bytes[4]), c.encoded) << c.label;
    }
}

// Each case replaces one row and reads the 16 bits that end the field. The text is scaled, cut
// toward zero and wrapped to the field's width. For example, "-0,746" × 10000 = -7460, which is
// 0xE2DC in two's complement, and "300" keeps only its low byte 0x2C. " 200 " shows that
// surrounding spaces are allowed.
TEST(ChannelConstants, RowsGoIntoTheirFieldsKeepingTheLowBits) {
    const struct {
        int row;
        const char* text;
        int offset;      // of the field's last two bytes
        std::uint16_t stored;
    } cases[] = {
        {0, "300", 0, 0x2C1B},       // address 44; the next byte is the answer time's high byte
        {0, "101,9", 0, 0x651B},     // cut toward zero
        {16, "-5", 58, 0xFFFB},      // dU, signed
        {18, "-0,06", 66, 0xFFC4},   // TS × 1000, signed
        {17, "65,531", 64, 0xFFFB},  // TC × 1000
        {8, "215,5", 18, 2155},      // CK1 × 10
        {8, "215,59", 18, 2155},
        {14, "0,001", 54, 1},        // dP × 1000
        {19, "-0,746", 70, 0xE2DC},  // K × 10000
        {20, "70000", 74, 0xAE60},   // 700000 keeps its low 16 bits
        {4, "16777217", 6, 0x0001},  // V0's three bytes wrap
        {4, "123456", 6, 0xE240},
        {24, " 200 ", 82, 200},
    };
    for (const auto& c : cases) {
        ConstantRowTexts rows = defaultRows();
        rows[static_cast<std::size_t>(c.row)] = QString::fromUtf8(c.text);
        const EncodedConstants encoded = encodeChannelConstants(rows, kComma);
        ASSERT_TRUE(encoded.ok()) << c.text;
        EXPECT_EQ(valueAt(encoded.bytes, c.offset), c.stored) << "row " << c.row << " " << c.text;
    }
    // The three bytes 5 to 7 are V0's whole field. 16777217 is 2^24 + 1, so only 00 00 01 remains.
    ConstantRowTexts wrapped = defaultRows();
    wrapped[4] = QStringLiteral("16777217");
    EXPECT_EQ(encodeChannelConstants(wrapped, kComma).bytes.mid(5, 3), QByteArray::fromHex("000001"));
}

// The same bytes FF FB read as -5 in dU, a signed field, and as 65,531 in TC, an unsigned one.
// Re-encoding the decoded texts must give the patched bytes back for both kinds of field.
TEST(ChannelConstants, SignedAndUnsignedFieldsReadBackDifferently) {
    QByteArray block = kDefaultBlock;
    block[58] = char(0xFF);  // dU
    block[59] = char(0xFB);
    block[64] = char(0xFF);  // TC
    block[65] = char(0xFB);
    block[66] = char(0xFF);  // TS
    block[67] = char(0xC4);
    block[0] = char(0xFF);   // address
    const ConstantRowTexts rows = *decodeChannelConstants(block, kComma);
    EXPECT_EQ(rows[16], QStringLiteral("-5"));
    EXPECT_EQ(rows[17], QStringLiteral("65,531"));
    EXPECT_EQ(rows[18], QStringLiteral("-0,06"));
    EXPECT_EQ(rows[0], QStringLiteral("255"));
    const QByteArray encoded = encodeChannelConstants(rows, kComma).bytes;
    EXPECT_EQ(encoded.mid(58, 2), block.mid(58, 2));
    EXPECT_EQ(encoded.mid(64, 4), block.mid(64, 4));
}

// Texts are matched exactly. A lowercase first letter, or "Пропан " with a trailing space, matches
// no entry and encodes as 0 when there is no base block. The density meter always takes liquid
// byte 0x00, whatever liquid is chosen.
TEST(ChannelConstants, RegimeAndLiquidMakeTheTwoBytesOfValueTwo) {
    const struct {
        const char* regime;
        const char* liquid;
        std::uint16_t stored;
    } cases[] = {
        {"Плотномер", "Бутан", 0x0900},
        {"Плотномер", "Не определен", 0x0900},
        {"Одноэлектродный датчик VLK-2R", "ШФЛУ", 0x910D},
        {"Одноэлектродный датчик VLK-2R с датчиком давления", "Смесь 90", 0xD102},
        {"Режим работы неопределен", "Смесь 10", 0x000A},
        {"одноэлектродный датчик VLK-2R", "Пропан ", 0x0000},
    };
    for (const auto& c : cases) {
        ConstantRowTexts rows = defaultRows();
        rows[kRegimeRow] = QString::fromUtf8(c.regime);
        rows[kLiquidRow] = QString::fromUtf8(c.liquid);
        EXPECT_EQ(valueAt(encodeChannelConstants(rows, kComma).bytes, 3), c.stored) << c.regime << " " << c.liquid;
    }
}

// Only the codes listed here have texts. The regime codes 0x90 and 0xFF, and the liquid codes 14
// and 0xFF, read as undetermined. Liquid 0 also reads "Не определен".
TEST(ChannelConstants, CodesWithoutATextReadAsUndetermined) {
    const struct {
        std::uint8_t regime;
        std::uint8_t liquid;
        const char* regimeShown;
        const char* liquidShown;
    } cases[] = {
        {0x91, 11, "Одноэлектродный датчик VLK-2R", "Бутан"},
        {0x09, 12, "Плотномер", "ББФ"},
        {0x00, 0, "Режим работы неопределен", "Не определен"},
        {0x90, 14, "Режим работы неопределен", "Не определен"},
        {0xFF, 0xFF, "Режим работы неопределен", "Не определен"},
    };
    for (const auto& c : cases) {
        QByteArray block = kDefaultBlock;
        block[3] = static_cast<char>(c.regime);
        block[4] = static_cast<char>(c.liquid);
        const ConstantRowTexts rows = *decodeChannelConstants(block, kComma);
        EXPECT_EQ(rows[kRegimeRow], QString::fromUtf8(c.regimeShown)) << int(c.regime);
        EXPECT_EQ(rows[kLiquidRow], QString::fromUtf8(c.liquidShown)) << int(c.liquid);
    }
}

// The encoder stops at the lowest-numbered bad row, reports it in badRow and returns no bytes.
// "215.5" fails because the separator is a comma, and "- 5" fails because of the space inside the
// number.
TEST(ChannelConstants, TheFirstRowThatIsNotANumberStopsTheEncoding) {
    const struct {
        int row;
        const char* text;
    } cases[] = {{0, ""}, {1, "7000x"}, {8, "215.5"}, {13, "3,45,01"}, {24, "abc"}, {16, "- 5"}};
    for (const auto& c : cases) {
        ConstantRowTexts rows = defaultRows();
        rows[static_cast<std::size_t>(c.row)] = QString::fromUtf8(c.text);
        const EncodedConstants encoded = encodeChannelConstants(rows, kComma);
        EXPECT_EQ(encoded.badRow, c.row) << c.text;
        EXPECT_TRUE(encoded.bytes.isEmpty());
    }
    ConstantRowTexts rows = defaultRows();
    rows[20] = QStringLiteral("x");
    rows[5] = QStringLiteral("y");
    // Row 5 is reported even though row 20 is also bad, so the rows are checked in index order.
    EXPECT_EQ(encodeChannelConstants(rows, kComma).badRow, 5);
    // The regime and liquid rows are texts, never numbers.
    rows = defaultRows();
    rows[kRegimeRow] = QStringLiteral("x");
    EXPECT_TRUE(encodeChannelConstants(rows, kComma).ok());
}

TEST(ChannelConstants, AFileBlockDecodesFromItsFirstEightyFourBytesAndAShortOneNotAtAll) {
    // Bytes past the first 84 are ignored, so 44 trailing 0xFF bytes decode to the same rows as
    // the bare block.
    EXPECT_EQ(decodeChannelConstants(kDefaultBlock + QByteArray(44, char(0xFF)), kComma), defaultRows());
    EXPECT_FALSE(decodeChannelConstants(kDefaultBlock.left(83), kComma));
    EXPECT_FALSE(parseChannelConstants(QByteArray()));
}

// Shown rows are stacked at 13 + 24 × place, where place counts shown rows only. Hidden rows keep
// the top they had in the places passed in.
TEST(ConstantRowLayout, EachRegimeHidesItsRowsAndStacksTheOthersFromTheTop) {
    const struct {
        const char* regime;
        std::vector<int> hidden;
    } cases[] = {
        {"Одноэлектродный датчик VLK-2R", {11, 13, 14, 15, 16, 20, 24}},
        {"Одноэлектродный датчик VLK-2R с датчиком давления", {11, 13, 24}},
        {"Плотномер", {3, 4, 5, 6, 9, 12, 14, 15, 16, 18, 19, 20, 21, 22, 23}},
    };
    for (const auto& c : cases) {
        const RowPlaces places = rowPlacesForRegime(QString::fromUtf8(c.regime), allRowsShown());
        EXPECT_EQ(hiddenRows(places), c.hidden) << c.regime;
        int place = 0;
        for (const RowPlace& p : places) {
            if (!p.shown) continue;
            EXPECT_EQ(p.top, 13 + 24 * place++) << c.regime;
        }
        // place ends at the number of shown rows, which must be the 25 rows minus the hidden ones.
        EXPECT_EQ(place, kConstantRows - static_cast<int>(c.hidden.size()));
    }
    const RowPlaces density = rowPlacesForRegime(QStringLiteral("Плотномер"), allRowsShown());
    // For the density meter rows 3 to 6 are hidden, so row 7 is the fourth shown row, at 13 + 72 =
    // 85.
    EXPECT_EQ(density[7].top, 13 + 24 * 3);
    EXPECT_EQ(density[24].top, 13 + 24 * 9);
    EXPECT_EQ(density[21].top, 13 + 24 * 21);  // hidden rows stay where they were
}

// Rows 0 to 20 are shown at their own index positions. Rows 21 to 24 are copied from the places
// passed in. Over the density layout this leaves 21 to 23 hidden and keeps row 24 at its density
// top.
TEST(ConstantRowLayout, AnUnknownRegimeShowsRowsUpToTwentyAndLeavesTheRestAsTheyWere) {
    const RowPlaces density = rowPlacesForRegime(QStringLiteral("Плотномер"), allRowsShown());
    const RowPlaces unknown = rowPlacesForRegime(kUnknownRegimeText, density);
    for (int row = 0; row <= 20; ++row) {
        EXPECT_TRUE(unknown[static_cast<std::size_t>(row)].shown) << row;
        EXPECT_EQ(unknown[static_cast<std::size_t>(row)].top, 13 + 24 * row) << row;
    }
    for (int row = 21; row < kConstantRows; ++row) {
        EXPECT_EQ(unknown[static_cast<std::size_t>(row)].shown, density[static_cast<std::size_t>(row)].shown) << row;
        EXPECT_EQ(unknown[static_cast<std::size_t>(row)].top, density[static_cast<std::size_t>(row)].top) << row;
    }
    EXPECT_EQ(hiddenRows(unknown), (std::vector<int>{21, 22, 23}));
    // An empty regime text over all-shown places hides nothing, which fits the same rule.
    EXPECT_EQ(hiddenRows(rowPlacesForRegime(QString(), allRowsShown())), std::vector<int>{});
}
