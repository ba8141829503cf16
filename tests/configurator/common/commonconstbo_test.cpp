// The common settings block both ways: flags, screen selectors, KP and ethane content.
#include "configurator/config/commonconstbo.h"

#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// The decimal mark passed to every decode and encode call; it appears in the ethane texts, such as
// "6553,5", and in ethane decoding.
const QChar kComma(',');

// Cuts the common block out of the built-in image, kCommonSettingsBytes long from
// image::kCommonOffset; the tests use it as the starting fields and as the base to encode over.
QByteArray defaultBlock() { return builtInDefaultSettings().mid(image::kCommonOffset, kCommonSettingsBytes); }

// Dereferences the optional without a check, so it relies on the default block always being long
// enough to decode.
CommonSettingsFields defaultFields() { return *decodeCommonSettings(defaultBlock(), kComma); }

// Reads big-endian 16-bit word number `index`, which is bytes 2*index and 2*index+1. For example,
// bytes 0x44,0x00 give 0x4400, and index 15 reads bytes 30 and 31.
std::uint16_t word(const QByteArray& bytes, int index) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * index]) << 8 |
                                      static_cast<std::uint8_t>(bytes[2 * index + 1]));
}

}  // namespace

// Encoding the decoded default fields over the default block gives that block back byte for byte,
// so decode and encode agree on every field of it.
TEST(Commonconstbo, TheDefaultBlockShowsNoFlagsItsScreensKpAndTheEmptyEthaneWord) {
    const CommonSettingsFields f = defaultFields();
    for (const bool flag : f.flags) EXPECT_FALSE(flag);
    // Maps a screen selector to its parameter name; at() throws if a selector falls outside the
    // name list.
    const auto name = [&f](int list) { return kScreenParameterNames.at(static_cast<std::size_t>(f.screens[list])); };
    EXPECT_EQ(name(0), QStringLiteral("Суммарная масса, т"));
    EXPECT_EQ(name(1), QStringLiteral("Объем жидкости, %"));
    EXPECT_EQ(name(2), QStringLiteral("Плотность жидкости, кг/м3"));
    EXPECT_EQ(name(3), QStringLiteral("Объем жидкости, м3"));
    EXPECT_EQ(f.kp, (QStringList{"450", "455", "500", "500", "500", "550", "500", "470", "430", "480", "490", "500",
                                 "500"}));
    EXPECT_EQ(f.ethane, QStringLiteral("6553,5"));
    EXPECT_EQ(encodeCommonSettings(f, kComma, defaultBlock()).bytes, defaultBlock());
}

// Flag i is bit i of byte 0, which is 0x100 << i in word 0. Flags 2 and 6 give 0x0400 | 0x4000 =
// 0x4400.
TEST(Commonconstbo, EachCheckedBoxSetsItsBitOfTheFirstByte) {
    CommonSettingsFields f = defaultFields();
    f.flags[2] = true;  // ChkUseCalendar
    f.flags[6] = true;  // ChkPowerOffBeforeMeasure
    EXPECT_EQ(word(encodeCommonSettings(f, kComma).bytes, 0), 0x4400);
    // Each flag is set alone, and decoding its bytes must give back exactly the same flag array.
    for (int bit = 0; bit < kModeFlags; ++bit) {
        CommonSettingsFields one = defaultFields();
        one.flags[static_cast<std::size_t>(bit)] = true;
        const QByteArray bytes = encodeCommonSettings(one, kComma).bytes;
        EXPECT_EQ(word(bytes, 0), 0x100 << bit) << kModeFlagBoxes[static_cast<std::size_t>(bit)].name;
        EXPECT_EQ(decodeCommonSettings(bytes, kComma)->flags, one.flags);
    }
}

// Ethane is kept in word 15 in tenths, rounded half up. "2,34" is 23.4 and is stored as 23; "2,35"
// is 23.5 and is stored as 24. The largest, "6553,5", is 65535, and a comma with no digits on one
// side is accepted.
TEST(Commonconstbo, EthaneIsTenthsOfAPerCentRoundedHalfUp) {
    const struct {
        const char* text;
        std::uint16_t stored;
    } cases[] = {{"5", 50}, {"2,34", 23}, {"2,35", 24}, {"0", 0}, {"6553,5", 65535}, {"5,", 50}, {",5", 5}};
    for (const auto& c : cases) {
        CommonSettingsFields f = defaultFields();
        f.ethane = QString::fromUtf8(c.text);
        const EncodedCommonSettings e = encodeCommonSettings(f, kComma);
        ASSERT_FALSE(e.fault) << c.text;
        EXPECT_EQ(word(e.bytes, 15), c.stored) << c.text;
    }
    // Thirty zero bytes followed by 0x0017 make a 32-byte block whose ethane word is 23, which
    // shows as "2,3".
    EXPECT_EQ(decodeCommonSettings(QByteArray(30, '\0') + QByteArray::fromHex("0017"), kComma)->ethane,
              QStringLiteral("2,3"));
}

// Word 1 (bytes 2 and 3) holds the four selectors as nibbles, list 0 in the high nibble. Defaults
// 5,1,6 with list 3 unset give 0x516F, and {11,0,3,4} gives 0xB034.
TEST(Commonconstbo, AListWithoutAChoiceIsFifteenAndFifteenShowsNoChoice) {
    CommonSettingsFields f = defaultFields();
    f.screens[3] = -1;
    const QByteArray bytes = encodeCommonSettings(f, kComma).bytes;
    EXPECT_EQ(word(bytes, 1), 0x516F);
    EXPECT_EQ(decodeCommonSettings(bytes, kComma)->screens, (std::array<int, 4>{5, 1, 6, -1}));
    f.screens = {11, 0, 3, 4};
    EXPECT_EQ(word(encodeCommonSettings(f, kComma).bytes, 1), 0xB034);
}

// When a base is given, any bit or nibble the fields do not carry is taken from it. Selector 13
// decodes as -1, and re-encoding keeps 13 rather than writing 15.
TEST(Commonconstbo, WhatTheFieldsCannotShowStaysAsTheBaseHasIt) {
    QByteArray base = defaultBlock();
    base[0] = char(0x80);
    base[1] = char(0x12);
    base[2] = char(0xD1);  // selectors 13, 1, 6, 2
    CommonSettingsFields f = *decodeCommonSettings(base, kComma);
    EXPECT_EQ(f.screens[0], -1);
    // Unchanged fields over the base reproduce it exactly, including byte 1 and bit 7 of byte 0.
    EXPECT_EQ(encodeCommonSettings(f, kComma, base).bytes, base);
    f.flags[0] = true;
    f.screens[0] = 4;
    const QByteArray changed = encodeCommonSettings(f, kComma, base).bytes;
    // Only bit 0 of byte 0 (0x80→0x81) and the high nibble of byte 2 (0xD1→0x41) change; byte 1
    // stays 0x12.
    EXPECT_EQ(changed.left(3), QByteArray::fromHex("811241"));
}

// KP cells must be whole numbers from 0 to 65535, and ethane must be a number with at most one
// decimal whose tenths fit 16 bits. A point is not a decimal mark here, so "5.5" is NotANumber.
TEST(Commonconstbo, AKpOrEthaneThatIsNotANumberOrDoesNotFitIsRefusedNamingTheField) {
    const struct {
        // The fault column uses the same numbering: 1..13 for kp[column-1], 0 for ethane, which
        // also sets e.ethane.
        int kpColumn;  // 1..13; 0: the ethane text
        const char* text;
        CellFault::Kind kind;
    } cases[] = {
        {1, "abc", CellFault::Kind::NotAWholeNumber}, {13, "4,5", CellFault::Kind::NotAWholeNumber},
        {2, "", CellFault::Kind::NotAWholeNumber},    {3, "65536", CellFault::Kind::OutOfRange},
        {4, "-1", CellFault::Kind::OutOfRange},       {0, "x", CellFault::Kind::NotANumber},
        {0, "", CellFault::Kind::NotANumber},         {0, "6553,6", CellFault::Kind::OutOfRange},
        {0, "5.5", CellFault::Kind::NotANumber},
    };
    for (const auto& c : cases) {
        CommonSettingsFields f = defaultFields();
        const QString text = QString::fromUtf8(c.text);
        if (c.kpColumn > 0)
            f.kp[c.kpColumn - 1] = text;
        else
            f.ethane = text;
        const EncodedCommonSettings e = encodeCommonSettings(f, kComma);
        ASSERT_TRUE(e.fault) << c.text;
        // A refused encoding returns no bytes at all, not a partly filled block.
        EXPECT_TRUE(e.bytes.isEmpty());
        EXPECT_EQ(e.ethane, c.kpColumn == 0) << c.text;
        EXPECT_EQ(e.fault->column, c.kpColumn) << c.text;
        EXPECT_EQ(e.fault->kind, c.kind) << c.text;
        EXPECT_EQ(e.fault->text, text);
    }
    // 65535 is the top of the KP range; kp[0] lands in word 2, which is bytes 4 and 5.
    CommonSettingsFields f = defaultFields();
    f.kp[0] = QStringLiteral("65535");
    EXPECT_EQ(word(encodeCommonSettings(f, kComma).bytes, 2), 65535);
}

// Fewer than 32 bytes decode to an empty optional, even one byte short.
TEST(Commonconstbo, ABlockShorterThan32BytesShowsNothing) {
    EXPECT_FALSE(decodeCommonSettings(defaultBlock().left(31), kComma));
}
