/*
 * Converts between relay bytes and the grid's texts. Bit 7 of a byte holds the active level, and
 * bits 0..6 hold a code that maps to a position in the assignment list. Codes with no position
 * decode to a hex text. Encoding starts from the old byte, so unchanged or unknown settings keep
 * their bits.
 */
#include "relaysettingsfunc.h"

namespace veldar {
namespace {

constexpr std::uint8_t kActiveHigh = 0x80;
constexpr std::uint8_t kCodeBits = 0x7F;
constexpr std::uint8_t kAnyChannelBit = 0x40;
constexpr int kEventsPerChannel = 4;
constexpr int kChannels = 8;
// The default byte: unused, "Лог 1".
constexpr std::uint8_t kDefaultByte = 0x80;

const QString kChannelEvents[kEventsPerChannel] = {
    QStringLiteral("Предельное давление"),
    QStringLiteral("Авар. максимум"),
    QStringLiteral("Максимум"),
    QStringLiteral("Минимум"),
};

// Position 0 is the unused text. Positions 1..32 hold four events for each of channels 1..8,
// followed by the four any-channel texts.
QStringList buildListTexts() {
    QStringList texts{kRelayUnused};
    for (int channel = 1; channel <= kChannels; ++channel)
        for (const QString& event : kChannelEvents)
            texts << QStringLiteral("Канал ") + QString::number(channel) + QStringLiteral(" \"") + event +
                         QLatin1Char('"');
    texts << QStringLiteral("Минимум по любому каналу") << QStringLiteral("Максимум по любому каналу")
          << QStringLiteral("Минимум по любому каналу (длительность срабатывания 5сек)")
          << QStringLiteral("Максимум по любому каналу (длительность срабатывания 5сек)");
    return texts;
}

std::optional<int> listEntryOfCode(std::uint8_t code) {
    if (code == 0) return 0;
    // Bits 4..5 pick one of four any-channel entries. For example, 0x50 gives kAnyChannelEntry +
    // 1.
    if (code & kAnyChannelBit) return kAnyChannelEntry + ((code >> 4) & 3);
    const int channel = code & 0x0F;
    const int event = (code >> 4) & 7;
    // This inverts relayListCode. For example, code 0x12 is channel 2, event 1, so entry = 4·2 + 1
    // − 3 = 6.
    const int entry = kEventsPerChannel * channel + event - 3;
    // Channel 0 with the last event falls on entry 0; other channel-0 codes and channels
    // beyond 8 have no entry.
    if (channel > kChannels || entry < 0) return std::nullopt;
    return entry;
}

QString codeText(std::uint8_t code) {
    return QStringLiteral("Код 0x") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

const QStringList& relayListTexts() {
    static const QStringList texts = buildListTexts();
    return texts;
}

std::uint8_t relayListCode(int entry) {
    if (entry <= 0 || entry >= kRelayListEntries) return 0;
    if (entry >= kAnyChannelEntry) return static_cast<std::uint8_t>(kAnyChannelBit | (entry - kAnyChannelEntry) << 4);
    // For entry 6: channel = 5/4 + 1 = 2, event = 5 % 4 = 1, so the code is 0x12.
    const int channel = (entry - 1) / kEventsPerChannel + 1;
    const int event = (entry - 1) % kEventsPerChannel;
    return static_cast<std::uint8_t>(event << 4 | channel);
}

RelayAssignment decodeRelayByte(std::uint8_t b) {
    return {listEntryOfCode(b & kCodeBits), (b & kActiveHigh) != 0};
}

std::uint8_t encodeRelayByte(int listEntry, bool activeHigh) {
    return static_cast<std::uint8_t>(relayListCode(listEntry) | (activeHigh ? kActiveHigh : 0));
}

RelayRow decodeRelayRow(std::uint8_t b) {
    const RelayAssignment a = decodeRelayByte(b);
    // A code with no list entry shows as its hex. For example, channel 9 (code 0x09) shows as "Код
    // 0x09".
    return {a.listEntry ? relayListTexts().at(*a.listEntry) : codeText(b & kCodeBits),
            a.activeHigh ? kLevelHigh : kLevelLow};
}

std::uint8_t encodeRelayRow(const RelayRow& row, std::uint8_t base) {
    std::uint8_t code = base & kCodeBits;
    const int entry = static_cast<int>(relayListTexts().indexOf(row.assignment));
    // The base code stays when the text is not in the list (such as a "Код 0x.." text) or matches
    // what base already shows. Only a changed list choice replaces it.
    if (entry >= 0 && row.assignment != decodeRelayRow(base).assignment) code = relayListCode(entry);
    // Any other level text keeps base's bit 7. For example, base 0x92 with the low text gives
    // 0x12.
    std::uint8_t level = base & kActiveHigh;
    if (row.level == kLevelHigh) level = kActiveHigh;
    if (row.level == kLevelLow) level = 0;
    return static_cast<std::uint8_t>(level | code);
}

std::optional<RelayRows> decodeRelayRows(const QByteArray& block) {
    if (block.size() < kRelayOutputs) return std::nullopt;
    RelayRows rows;
    for (int r = 0; r < kRelayOutputs; ++r) rows[r] = decodeRelayRow(static_cast<std::uint8_t>(block.at(r)));
    return rows;
}

QByteArray encodeRelayRows(const RelayRows& rows, const QByteArray& base) {
    QByteArray out = base;
    // A short base is padded with default bytes up to the output count. Bytes past that count pass
    // through unchanged.
    if (out.size() < kRelayOutputs) out.append(kRelayOutputs - out.size(), static_cast<char>(kDefaultByte));
    for (int r = 0; r < kRelayOutputs; ++r)
        out[r] = static_cast<char>(encodeRelayRow(rows[r], static_cast<std::uint8_t>(out.at(r))));
    return out;
}

}  // namespace veldar
