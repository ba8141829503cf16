/*
 * Converts between the 32-byte common settings block and the fields of the page. Words are 16-bit,
 * big-endian, at byte 2×index. The encoder copies the block the fields were shown from and
 * rewrites byte 0 (mode flags), word 1 (four 4-bit screen selectors), one KP word per liquid type
 * from word 2 on, and word 15 (ethane in tenths), so every other byte survives. The decoder reads
 * back the same places.
 */
#include "commonconstbo.h"

#include "platform/text/numbers.h"

#include <cmath>
#include <cstdint>

namespace veldar {
namespace {

constexpr int kKpWord = 2;
constexpr int kEthaneWord = 15;
constexpr std::uint8_t kUnknownFlag = 0x80;
constexpr std::int64_t kLargestWord = 0xFFFF;
constexpr double kEthaneScale = 10;

// Index counts words, so word 1 is bytes 2 and 3, high byte first; for example, bytes 0x01 0x2C
// read as 300.
std::uint16_t word(const QByteArray& bytes, int index) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[2 * index]) << 8 |
                                      static_cast<std::uint8_t>(bytes[2 * index + 1]));
}

// Only the low 16 bits of value are stored; the callers range-check first.
void setWord(QByteArray& bytes, int index, std::int64_t value) {
    bytes[2 * index] = static_cast<char>((value >> 8) & 0xFF);
    bytes[2 * index + 1] = static_cast<char>(value & 0xFF);
}

// List 0 takes the top nibble (shift 12) and list 3 the bottom one (shift 0); selectors 0x3F21
// give lists 0..3 the values 3, 15, 2, 1.
int nibble(std::uint16_t selectors, int list) { return (selectors >> (12 - 4 * list)) & 0xF; }

// The empty bytes mark the refusal; ethane tells whether the fault points at the ethane edit
// rather than at a KP cell.
EncodedCommonSettings refused(CellFault fault, bool ethane) { return {{}, std::move(fault), ethane}; }

}  // namespace

EncodedCommonSettings encodeCommonSettings(const CommonSettingsFields& fields, QChar separator,
                                           const QByteArray& base) {
    // A base shorter than the block is replaced whole by zeros rather than padded; a longer one is
    // cut to 32 bytes.
    QByteArray bytes = base.size() >= kCommonSettingsBytes ? base.left(kCommonSettingsBytes)
                                                           : QByteArray(kCommonSettingsBytes, '\0');
    // Only bit 7 comes from the base; bits 0..6 are rebuilt from the boxes, so a cleared box
    // clears its bit.
    std::uint8_t flags = static_cast<std::uint8_t>(bytes[0]) & kUnknownFlag;
    for (int bit = 0; bit < kModeFlags; ++bit)
        if (fields.flags[static_cast<std::size_t>(bit)]) flags |= static_cast<std::uint8_t>(1u << bit);
    bytes[0] = static_cast<char>(flags);

    const std::uint16_t baseSelectors = word(bytes, 1);
    std::uint16_t selectors = 0;
    for (int list = 0; list < kScreenLists; ++list) {
        const int chosen = fields.screens[static_cast<std::size_t>(list)];
        const int was = nibble(baseSelectors, list);
        // A valid choice wins. With no choice, a base selector of 12..15 is kept and anything
        // lower becomes 15: base 13 stays 13, while base 4 becomes 15.
        const int value = chosen >= 0 && chosen < kScreenParameters ? chosen
                          : was >= kScreenParameters                ? was
                                                                    : kNoScreenParameter;
        selectors = static_cast<std::uint16_t>(selectors | value << (12 - 4 * list));
    }
    setWord(bytes, 1, selectors);

    for (int type = 0; type < kLiquidTypes; ++type) {
        // Cells past the end of the list are taken as empty text.
        const QString text = type < fields.kp.size() ? fields.kp[type] : QString();
        // Row 0, column type+1 is the cell of the KP row; the range goes along for the message.
        CellFault fault{0, type + 1, CellFault::Kind::NotAWholeNumber, text, 0, kLargestWord};
        const auto kp = platform::text::parseWhole(text);
        if (!kp) return refused(fault, false);
        if (*kp < 0 || *kp > kLargestWord) {
            fault.kind = CellFault::Kind::OutOfRange;
            return refused(fault, false);
        }
        setWord(bytes, kKpWord + type, *kp);
    }

    CellFault fault{0, 0, CellFault::Kind::NotANumber, fields.ethane, 0, kLargestWord / kEthaneScale};
    const auto ethane = platform::text::parseDecimal(fields.ethane, separator);
    if (!ethane) return refused(fault, true);
    // Rounds half up to tenths: 12.34 % gives trunc(123.9) = 123 and 12.36 % gives 124.
    const double tenths = std::trunc(*ethane * kEthaneScale + 0.5);
    if (tenths < 0 || tenths > kLargestWord) {
        fault.kind = CellFault::Kind::OutOfRange;
        return refused(fault, true);
    }
    setWord(bytes, kEthaneWord, static_cast<std::int64_t>(tenths));
    return {bytes, std::nullopt, false};
}

std::optional<CommonSettingsFields> decodeCommonSettings(const QByteArray& bytes, QChar separator) {
    // A longer block is read from its start.
    if (bytes.size() < kCommonSettingsBytes) return std::nullopt;
    CommonSettingsFields fields;
    const auto flags = static_cast<std::uint8_t>(bytes[0]);
    for (int bit = 0; bit < kModeFlags; ++bit) fields.flags[static_cast<std::size_t>(bit)] = (flags >> bit) & 1;
    const std::uint16_t selectors = word(bytes, 1);
    for (int list = 0; list < kScreenLists; ++list) {
        const int value = nibble(selectors, list);
        // Selectors 12..15 show as no choice; encoding then keeps 12..14 from the base.
        fields.screens[static_cast<std::size_t>(list)] = value < kScreenParameters ? value : -1;
    }
    for (int type = 0; type < kLiquidTypes; ++type) fields.kp << QString::number(word(bytes, kKpWord + type));
    // The word holds tenths of a per cent, so 123 shows as 12.3 with the page's separator.
    fields.ethane = platform::text::formatGeneral(word(bytes, kEthaneWord) * 0.1, 15, separator);
    return fields;
}

}  // namespace veldar
