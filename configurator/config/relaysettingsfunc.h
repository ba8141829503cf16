#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

// `Relaysettingsfunc`: the eight relay outputs, between the bytes the unit and the settings
// image hold and the rows of the relay grid. A byte is the active state in bit 7 and the
// assignment code in bits 6..0.
namespace veldar {

inline constexpr int kRelayOutputs = 8;
inline constexpr int kRelayListEntries = 37;
// The entries of the events "по любому каналу", after the unused entry and the 32 channel ones.
inline constexpr int kAnyChannelEntry = 33;

inline const QString kRelayUnused = QStringLiteral("Не используется.");
inline const QString kLevelLow = QStringLiteral("Лог 0");
inline const QString kLevelHigh = QStringLiteral("Лог 1");

// The drop-down list of the assignment column, in list order, built once.
const QStringList& relayListTexts();
// The assignment code (bits 6..0) of a list entry 0..36.
std::uint8_t relayListCode(int entry);

struct RelayAssignment {
    // nullopt for a code the list has no entry for (a channel nibble 9..15, codes 0x10, 0x20).
    std::optional<int> listEntry;
    bool activeHigh = false;
};
RelayAssignment decodeRelayByte(std::uint8_t b);
std::uint8_t encodeRelayByte(int listEntry, bool activeHigh);

// One grid row: the assignment column and the active state column.
struct RelayRow {
    QString assignment;
    QString level;
    bool operator==(const RelayRow&) const = default;
};
using RelayRows = std::array<RelayRow, kRelayOutputs>;

// A code without list entry is shown as what it is, "Код 0x1A".
RelayRow decodeRelayRow(std::uint8_t b);
// The byte a row stands for. Bits the row does not show come from `base`, the byte it was
// shown from: a row still showing base's assignment keeps base's code (the low bits of
// 0x40..0x7F, 0x30, a code without entry), and texts outside the lists keep base's bits.
std::uint8_t encodeRelayRow(const RelayRow& row, std::uint8_t base);

// From the first eight bytes of a block; nullopt when it is shorter.
std::optional<RelayRows> decodeRelayRows(const QByteArray& block);
// The eight bytes of the rows laid over the first eight bytes of `base` (0x80 each where
// `base` is shorter), the rest of `base` unchanged.
QByteArray encodeRelayRows(const RelayRows& rows, const QByteArray& base);

}  // namespace veldar
