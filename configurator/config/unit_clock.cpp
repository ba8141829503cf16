/*
 * Turns the unit's clock bytes into unchecked fields and shows them as text. It also packs a date
 * and time into the data that sets the unit's clock.
 */
#include "unit_clock.h"

#include <cstdint>

namespace veldar {
namespace {

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

bool UnitClockReading::possible() const {
    return QDate(year, month, day).isValid() && QTime(hour, minute, second).isValid();
}

std::optional<UnitClockReading> parseClockAnswer(const QByteArray& data) {
    if (data.size() < kClockBytes) return std::nullopt;
    // The cast through uint8_t makes bytes above 127 read as 128..255 rather than negative.
    const auto byte = [&data](int i) { return static_cast<int>(static_cast<std::uint8_t>(data.at(i))); };
    // Byte 5 counts years from 2000, so 12 gives 2012.
    return UnitClockReading{byte(0), byte(1), byte(2), byte(3), byte(4), kFirstClockYear + byte(5)};
}

QString clockText(const UnitClockReading& r) {
    return twoDigits(r.day) + QLatin1Char('.') + twoDigits(r.month) + QLatin1Char('.') + QString::number(r.year) +
           QLatin1Char(' ') + twoDigits(r.hour) + QLatin1Char(':') + twoDigits(r.minute) + QLatin1Char(':') +
           twoDigits(r.second);
}

std::optional<QByteArray> setClockData(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    // Only years 2000..2255 pass, because the year byte holds an offset of 0..255.
    if (!d.isValid() || !t.isValid() || d.year() < kFirstClockYear || d.year() > kLastClockYear) return std::nullopt;
    QByteArray data;
    // The order matches the answer, seconds first, and two zero bytes pad the data to eight.
    for (int v : {t.second(), t.minute(), t.hour(), d.day(), d.month(), d.year() - kFirstClockYear, 0, 0})
        data.append(static_cast<char>(v));
    return data;
}

}  // namespace veldar
