#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace tvrsim {

// What a unit tells about its firmware (the answer to CMD81), and the firmware image that
// carries it in the unit's flash.
struct Firmware {
    static constexpr int kIdentifierBytes = 19;
    // The version record lies at this byte address of the flash; the longest record fits
    // in the space before the code.
    static constexpr int kRecordAt = 0x0100;
    static constexpr int kRecordSpace = 0x0120;
    static constexpr int kRecordHead = 28;  // up to the length of the identification text

    std::array<std::uint8_t, 3> date{21, 10, 13};  // day, month, year of the build
    std::uint8_t version = 60;
    QByteArray identifier = "TVR-K08-V60-LPG-R01";  // at most 19 characters
    QString identification = QStringLiteral("Блок TVR-8, восемь измерительных каналов");

    // Date, version, identifier padded with zero bytes to 19, four reserved bytes, then the
    // length and the characters (Windows-1251) of the identification text.
    QByteArray record() const;
    // The flash from address 0: a jump over the record, the record at kRecordAt, the code.
    QByteArray image() const;
    // The record as it lies in a flash image (an erased flash gives one of 0xFF bytes).
    static QByteArray recordIn(const QByteArray& flash);
};

}  // namespace tvrsim
