#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// The unit's calendar clock on the line: second, minute, hour, day, month and year − 2000,
// one binary byte each.
namespace veldar {

inline constexpr int kClockBytes = 6;
inline constexpr int kFirstClockYear = 2000;
inline constexpr int kLastClockYear = kFirstClockYear + 255;

// The fields as the unit sent them, unchecked: a unit may send month 13 or hour 25.
struct UnitClockReading {
    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 0;
    int month = 0;
    int year = kFirstClockYear;  // in full

    // Whether the fields make a real date and time.
    bool possible() const;
    bool operator==(const UnitClockReading&) const = default;
};

// From the first six bytes of a CMD78 answer; nullopt when it is shorter.
std::optional<UnitClockReading> parseClockAnswer(const QByteArray& data);
// DD.MM.YYYY hh:mm:ss, whatever the fields hold.
QString clockText(const UnitClockReading& reading);

// The eight data bytes of CMD77 setting the clock to `at` (the six fields, then two zero
// bytes); nullopt for a year the unit's byte cannot hold.
std::optional<QByteArray> setClockData(const QDateTime& at);

}  // namespace veldar
