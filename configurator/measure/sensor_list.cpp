/*
 * Turns a finished CMD79 answer into the text the user is shown. Byte 1 is the number of sensors
 * the unit names. Each following three-byte record gives an address, a speed code and a bitmask of
 * power groups.
 */
#include "sensor_list.h"

#include <algorithm>
#include <cstdint>

namespace veldar {
namespace {

constexpr int kRecordBytes = 3;
constexpr int kPowerGroups = 4;

// Codes 0, 1 and 2 are 2400, 4800 and 9600 baud.
QString speedText(std::uint8_t code) {
    switch (code) {
        case 0:
            return QStringLiteral("2400");
        case 1:
            return QStringLiteral("4800");
        case 2:
            return QStringLiteral("9600");
        default:
            // A speed this program does not know is shown by its code.
            return QStringLiteral("код ") + QString::number(code);
    }
}

}  // namespace

SensorList sensorList(const QByteArray& data) {
    SensorList out;
    // An answer without a count byte counts as no sensors.
    out.counted = data.size() > 1 ? static_cast<std::uint8_t>(data[1]) : 0;
    // Only whole records after the two leading bytes are listed: a count of 3 with 9 bytes gives
    // (9 − 2) / 3 = 2.
    out.listed = std::min(out.counted, static_cast<int>((data.size() - 2) / kRecordBytes));
    if (out.listed < 0) out.listed = 0;
    out.text = QStringLiteral("Количество подключенных датчиков %1 шт\n\r").arg(out.counted);
    // With no sensors only the count line is shown, without the column header.
    if (out.counted == 0) return out;
    out.text += QStringLiteral("Адрес\tСкорость\t\tГруппа питания\n\r");
    for (int i = 0; i < out.listed; ++i) {
        // Record i begins at byte 2 + 3·i.
        const QByteArray record = data.mid(2 + kRecordBytes * i, kRecordBytes);
        const auto groups = static_cast<std::uint8_t>(record[2]);
        out.text += QString::number(static_cast<std::uint8_t>(record[0])) + QLatin1Char('\t') +
                    speedText(static_cast<std::uint8_t>(record[1])) + QStringLiteral("\t\t");
        // Bit g names group g + 1, so a mask of 0b0101 prints "1 3 ".
        for (int g = 0; g < kPowerGroups; ++g)
            if (groups >> g & 1) out.text += QString::number(g + 1) + QLatin1Char(' ');
        out.text += QStringLiteral("\n\r");
    }
    return out;
}

}  // namespace veldar
