/*
 * Turns a CMD52 answer frame into what the sensor page shows. The frame is checked for unit
 * address, channel and a length that fits its status. It is then split into 27 text cells, whose
 * numbers are big-endian integers, scaled and formatted with the chosen decimal separator. The
 * time cell is the unit's own when the frame carries three time bytes, otherwise the PC time
 * passed in. The same 27 columns title the grids and the archive, and each display mode picks a
 * subset of them.
 */
#include "live_data.h"

#include "platform/text/numbers.h"

#include <cstdint>

namespace veldar {
namespace {

// Frame lengths: address, command, data, check byte.
constexpr int kShortFrame = 6;
// Each timed length is the plain one plus three time bytes: 6+3 and 63+3.
constexpr int kShortTimedFrame = 9;
constexpr int kFullFrame = 63;
constexpr int kFullTimedFrame = 66;
// Data starts after address and command and stops before the check byte, so a 63-byte frame has 60
// data bytes and a 66-byte one has 63.
constexpr int kDataOffset = 2;
constexpr int kFullTimeAt = 60;
constexpr int kShortTimeAt = 3;

unsigned byteAt(const QByteArray& data, int at) { return static_cast<std::uint8_t>(data[at]); }
// Big-endian: the bytes 0x01 0x2C read as 300.
unsigned u16(const QByteArray& data, int at) { return byteAt(data, at) << 8 | byteAt(data, at + 1); }
unsigned u24(const QByteArray& data, int at) { return byteAt(data, at) << 16 | u16(data, at + 1); }
// Two's complement: 0xFF 0x9C reads as -100, which scales to -10 at 0.1.
int s16(const QByteArray& data, int at) { return static_cast<std::int16_t>(u16(data, at)); }

QString twoDigits(unsigned v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString timeText(unsigned hours, unsigned minutes, unsigned seconds) {
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
}

// Seconds, minutes, hours at `at`.
QString unitTime(const QByteArray& data, int at) {
    // Bytes 5, 30 and 14 at at, at+1 and at+2 give "14:30:05".
    return timeText(byteAt(data, at + 2), byteAt(data, at + 1), byteAt(data, at));
}

QString pcTimeText(const QTime& t) {
    return timeText(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                    static_cast<unsigned>(t.second()));
}

QString sensorWithError(unsigned address, int status) {
    return QString::number(address) + QStringLiteral(" (Ош. ") + QString::number(status) + QLatin1Char(')');
}

QStringList fullCells(const QByteArray& d, int status, const QString& time, QChar sep) {
    const auto scaled = [sep](double raw, double scale, int digits) {
        return platform::text::formatGeneral(raw * scale, digits, sep);
    };
    QStringList c;
    c.reserve(kMeasurementColumns);
    // A status-3 measurement keeps its values but marks the sensor address, for example "7 (Ош.
    // 3)".
    c << time << (status == 3 ? sensorWithError(byteAt(d, 0), status) : QString::number(byteAt(d, 0)));
    // Each raw value is multiplied by its scale and formatted by formatGeneral with the given
    // digit count; a raw 300 at 0.1 becomes 30.
    c << scaled(u16(d, 6), 0.1, 5) << scaled(u16(d, 8), 0.01, 6) << scaled(u16(d, 10), 0.01, 6)
      << scaled(u16(d, 12), 0.1, 5) << scaled(u24(d, 14), 0.001, 5) << scaled(u24(d, 17), 0.001, 7)
      << scaled(u16(d, 20), 0.001, 7) << scaled(u16(d, 22), 0.1, 5) << scaled(u16(d, 24), 0.1, 5)
      << scaled(u16(d, 26), 0.001, 6) << scaled(u16(d, 28), 0.001, 6);
    // Seven signed columns are read from data bytes 30..43.
    for (int t = 0; t < 7; ++t) c << scaled(s16(d, 30 + 2 * t), 0.1, 5);
    c << QString::number(u16(d, 44)) << QString::number(u24(d, 46)) << QString::number(byteAt(d, 49));
    c << scaled(u16(d, 50), 0.01, 5) << scaled(u16(d, 52), 0.1, 5) << scaled(u16(d, 54), 0.01, 5);
    c << QString::number(u16(d, 58));
    return c;
}

}  // namespace

const QStringList& measurementHeaders() {
    static const QStringList headers = {
        QStringLiteral("Время"),          QStringLiteral("Адрес датчика"),  QStringLiteral("Уровень S1"),
        QStringLiteral("Абс. давление, атм"), QStringLiteral("Давление, атм"), QStringLiteral("V жидк. %"),
        QStringLiteral("V жидк. м3"),     QStringLiteral("m жидк."),        QStringLiteral("m пара"),
        QStringLiteral("Плотность жидк"), QStringLiteral("Плотность пара"), QStringLiteral("E жидк"),
        QStringLiteral("E пара"),         QStringLiteral("T1"),             QStringLiteral("T2"),
        QStringLiteral("T3"),             QStringLiteral("T4"),             QStringLiteral("T5"),
        QStringLiteral("T6"),             QStringLiteral("T7"),             QStringLiteral("Период"),
        QStringLiteral("АЦП 1"),          QStringLiteral("Состав среды"),   QStringLiteral("СS1"),
        QStringLiteral("СS2"),            QStringLiteral("СS3"),            QStringLiteral("АЦП 2")};
    return headers;
}

LiveAnswer decodeLiveData(const QByteArray& frame, int address, int channelIndex, const QTime& pcTime,
                          QChar decimalSeparator) {
    if (frame.size() < kShortFrame || static_cast<int>(byteAt(frame, 0)) != address) return {};
    // The data leaves out address, command and check byte. With the 6-byte minimum it has at least
    // three bytes, so data[2] can be read.
    const QByteArray data = frame.mid(kDataOffset, frame.size() - kDataOffset - 1);
    if (static_cast<int>(byteAt(data, 2)) != channelIndex) return {};
    // Only the low four bits are the status; the high bits are ignored.
    const int status = static_cast<int>(byteAt(data, 1) & 0x0F);
    const unsigned sensor = byteAt(data, 0);

    if (status == 0 || status == 3) {
        // A full status needs the 60 value bytes, so a short frame with status 0 or 3 is ignored.
        if (frame.size() != kFullFrame && frame.size() != kFullTimedFrame) return {};
        const QString time = frame.size() == kFullTimedFrame ? unitTime(data, kFullTimeAt) : pcTimeText(pcTime);
        return {LiveKind::Values, fullCells(data, status, time, decimalSeparator)};
    }
    if (frame.size() != kShortFrame && frame.size() != kShortTimedFrame) return {};
    const QString time = frame.size() == kShortTimedFrame ? unitTime(data, kShortTimeAt) : pcTimeText(pcTime);
    const QString dash = QStringLiteral("-");
    switch (status) {
        case 1:
            // Waiting has no cells, so the page only changes its state label.
            return {LiveKind::Waiting, {}};
        case 2: {
            QStringList cells(kMeasurementColumns, dash);
            cells[0] = time;
            cells[1] = sensorWithError(sensor, status);
            return {LiveKind::NoSignal, cells};
        }
        case 4: {
            QStringList cells(kMeasurementColumns, dash);
            // Unlike NoSignal, the time cell stays "-".
            cells[1] = sensorWithError(sensor, status);
            return {LiveKind::NotPolled, cells};
        }
        default:
            // Statuses 5 to 15 give no cells.
            return {LiveKind::Silent, {}};
    }
}

std::bitset<kMeasurementColumns> shownColumns(DisplayMode mode) {
    std::bitset<kMeasurementColumns> shown;
    const auto show = [&shown](int from, int to) {
        for (int c = from; c <= to; ++c) shown.set(static_cast<std::size_t>(c));
    };
    // The time and sensor columns are shown in every mode.
    show(0, 1);
    switch (mode) {
        case DisplayMode::CD:
            for (int c : {2, 5, 7, 8, 20, 23, 24, 25}) show(c, c);
            break;
        case DisplayMode::Temperature:
            show(13, 19);
            break;
        case DisplayMode::All:
            // All shows every one of the 27 columns.
            show(2, 26);
            break;
        case DisplayMode::VolumeWeightDensity:
            show(6, 12);
            break;
        case DisplayMode::Pressure:
            // Pressure shows only columns 4 and 21 beside time and sensor.
            show(4, 4);
            show(21, 21);
            break;
    }
    return shown;
}

}  // namespace veldar
