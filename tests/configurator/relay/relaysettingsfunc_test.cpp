// The relay outputs between the unit's eight bytes and the rows of the relay grid.
#include "configurator/config/relaysettingsfunc.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// Text of list entry `e`, for `e` within 0..36.
QString entry(int e) { return relayListTexts().at(e); }

}  // namespace

TEST(RelayList, HoldsTheUnusedEntryFourEntriesPerChannelAndTheFourAnyChannelEntries) {
    const QStringList& list = relayListTexts();
    ASSERT_EQ(list.size(), kRelayListEntries);
    EXPECT_EQ(list.at(0), QStringLiteral("Не используется."));
    EXPECT_EQ(list.at(1), QStringLiteral("Канал 1 \"Предельное давление\""));
    EXPECT_EQ(list.at(2), QStringLiteral("Канал 1 \"Авар. максимум\""));
    EXPECT_EQ(list.at(3), QStringLiteral("Канал 1 \"Максимум\""));
    EXPECT_EQ(list.at(4), QStringLiteral("Канал 1 \"Минимум\""));
    EXPECT_EQ(list.at(5), QStringLiteral("Канал 2 \"Предельное давление\""));
    EXPECT_EQ(list.at(32), QStringLiteral("Канал 8 \"Минимум\""));
    EXPECT_EQ(list.at(33), QStringLiteral("Минимум по любому каналу"));
    EXPECT_EQ(list.at(34), QStringLiteral("Максимум по любому каналу"));
    EXPECT_EQ(list.at(35), QStringLiteral("Минимум по любому каналу (длительность срабатывания 5сек)"));
    EXPECT_EQ(list.at(36), QStringLiteral("Максимум по любому каналу (длительность срабатывания 5сек)"));
    EXPECT_EQ(&relayListTexts(), &list) << "built once";
}

// Bit 7 gives the active state. With bits 4..6 at most 3, the low nibble is the channel and bits
// 4..6 the event: 0x23 is channel 3, event 2, so entry 4*2+2+1 = 11. Bits 4..6 of 4..7 give
// entries 33..36 whatever the low nibble holds.
TEST(RelayBytes, DecodeToTheirListEntryAndActiveState) {
    const struct {
        std::uint8_t byte;
        std::optional<int> entry;
        bool activeHigh;
        const char* assignment;
    } cases[] = {
        {0x01, 1, false, "Канал 1 \"Предельное давление\""},
        {0x11, 2, false, "Канал 1 \"Авар. максимум\""},
        {0x21, 3, false, "Канал 1 \"Максимум\""},
        {0x31, 4, false, "Канал 1 \"Минимум\""},
        {0xB8, 32, true, "Канал 8 \"Минимум\""},
        {0x23, 11, false, "Канал 3 \"Максимум\""},
        // The events over any channel ignore the low four bits.
        {0x40, 33, false, "Минимум по любому каналу"},
        {0x45, 33, false, "Минимум по любому каналу"},
        {0x4F, 33, false, "Минимум по любому каналу"},
        {0x5A, 34, false, "Максимум по любому каналу"},
        {0x60, 35, false, "Минимум по любому каналу (длительность срабатывания 5сек)"},
        {0x70, 36, false, "Максимум по любому каналу (длительность срабатывания 5сек)"},
        {0xFF, 36, true, "Максимум по любому каналу (длительность срабатывания 5сек)"},
        {0x00, 0, false, "Не используется."},
        {0x80, 0, true, "Не используется."},
        {0x30, 0, false, "Не используется."},
        // Codes without an entry are shown as what they are.
        {0x1A, std::nullopt, false, "Код 0x1A"},
        {0x09, std::nullopt, false, "Код 0x09"},
        {0x10, std::nullopt, false, "Код 0x10"},
        {0xA0, std::nullopt, true, "Код 0x20"},
        {0x3F, std::nullopt, false, "Код 0x3F"},
    };
    // Each byte is checked both as the raw assignment and as the texts the grid shows. A byte
    // without an entry shows "Код 0x" plus its low seven bits, so 0xA0 gives "Код 0x20" with "Лог
    // 1".
    for (const auto& c : cases) {
        const RelayAssignment a = decodeRelayByte(c.byte);
        EXPECT_EQ(a.listEntry, c.entry) << int(c.byte);
        EXPECT_EQ(a.activeHigh, c.activeHigh) << int(c.byte);
        const RelayRow row = decodeRelayRow(c.byte);
        EXPECT_EQ(row.assignment, QString::fromUtf8(c.assignment)) << int(c.byte);
        EXPECT_EQ(row.level, c.activeHigh ? QStringLiteral("Лог 1") : QStringLiteral("Лог 0")) << int(c.byte);
    }
}

// For 37 entries and two levels, each encoded byte decodes back to the same entry and level.
TEST(RelayBytes, EveryListEntryEncodesToACodeThatDecodesToIt) {
    for (int e = 0; e < kRelayListEntries; ++e)
        for (bool high : {false, true}) {
            const std::uint8_t b = encodeRelayByte(e, high);
            EXPECT_EQ(decodeRelayByte(b).listEntry, e) << e;
            EXPECT_EQ(decodeRelayByte(b).activeHigh, high) << e;
        }
    // Three codes are pinned: unused high is 0x80, entry 36 low is 0x70, and entry 32 high is
    // 0xB8.
    EXPECT_EQ(encodeRelayByte(0, true), 0x80);
    EXPECT_EQ(encodeRelayByte(36, false), 0x70);
    EXPECT_EQ(encodeRelayByte(32, true), 0xB8);
}

// Reading a unit and writing it back changes no byte, whatever the page can show of it.
TEST(RelayBytes, EveryByteShownInARowIsWrittenBackUnchanged) {
    // Decoding and then encoding over the same byte as base must give back each of the 256 bytes.
    // This includes 0x30, shown as unused, and 0x4F, whose low nibble no row shows.
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(encodeRelayRow(decodeRelayRow(byte), byte), byte) << b;
    }
}

// The cases show the rule. A row whose assignment text matches the base's keeps the base's low
// bits, and only the level bit follows the row. Otherwise the chosen entry's own code is written.
// Texts found in neither list leave the base untouched.
TEST(RelayRows, TakeTheChosenEntryAndStateAndKeepWhatTheRowDoesNotShow) {
    const QString low = QStringLiteral("Лог 0");
    const QString high = QStringLiteral("Лог 1");
    const struct {
        const char* why;
        RelayRow row;
        std::uint8_t base;
        std::uint8_t expected;
    } cases[] = {
        {"any channel, 5 s, low", {entry(36), low}, 0x80, 0x70},
        {"unused, high", {entry(0), high}, 0x01, 0x80},
        {"channel 8 minimum, high", {entry(32), high}, 0x01, 0xB8},
        {"the state alone changed on an any-channel byte", {entry(33), high}, 0x45, 0xC5},
        {"another any-channel entry chosen", {entry(34), low}, 0x45, 0x50},
        {"the state alone changed on a code without entry", {QStringLiteral("Код 0x1A"), high}, 0x1A, 0x9A},
        {"an entry chosen over a code without entry", {entry(11), low}, 0x9A, 0x23},
        {"0x30 still shown as unused", {entry(0), low}, 0x30, 0x30},
        {"texts outside both lists", {QString(), QString()}, 0x9A, 0x9A},
    };
    // The `why` text names the failing case.
    for (const auto& c : cases) EXPECT_EQ(encodeRelayRow(c.row, c.base), c.expected) << c.why;
}

// Eight relay bytes followed by 120 bytes of 0xFF, the shape of the file's block.
TEST(RelayRows, ABlockIsItsFirstEightBytesAndTheRestOfTheBaseStays) {
    const QByteArray block = QByteArray::fromHex("01112131B8451A80") + QByteArray(120, char(0xFF));
    const auto rows = decodeRelayRows(block);
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[4].assignment, entry(32));
    EXPECT_EQ((*rows)[6].assignment, QStringLiteral("Код 0x1A"));
    // Encoding the unchanged rows over the block gives back the full block, the 120 trailing bytes
    // included.
    EXPECT_EQ(encodeRelayRows(*rows, block), block);

    RelayRows changed = *rows;
    // Only row 0 changes, to entry 36 at the low level, so only byte 0 turns from 0x01 to 0x70.
    changed[0] = {entry(36), QStringLiteral("Лог 0")};
    QByteArray expected = block;
    expected[0] = char(0x70);
    EXPECT_EQ(encodeRelayRows(changed, block), expected);

    // Seven bytes are too few for eight rows, so decoding gives no rows.
    EXPECT_FALSE(decodeRelayRows(block.left(7)));
    // Without a base the rows stand alone over the factory byte.
    EXPECT_EQ(encodeRelayRows(*decodeRelayRows(QByteArray(8, char(0x80))), {}), QByteArray(8, char(0x80)));
}
