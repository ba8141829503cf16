#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringList>
#include <QTime>

#include <bitset>

namespace veldar {

// The columns of the live grid, of the archive grid and of an archive record.
inline constexpr int kMeasurementColumns = 27;
const QStringList& measurementHeaders();

// What a CMD52 answer means to the sensor page.
enum class LiveKind {
    Ignored,    // another unit or channel, or a length its status does not have
    Values,     // status 0 or 3: a measurement to show and archive
    Waiting,    // status 1: the channel waits for its sensor
    NoSignal,   // status 2
    NotPolled,  // status 4: the unit does not poll the channel
    Silent,     // status 5..15: answered, nothing to show
};

struct LiveAnswer {
    LiveKind kind = LiveKind::Ignored;
    // The 27 cells of the live row for Values, NoSignal and NotPolled.
    QStringList cells;
};

// A CMD52 answer frame (address, command, data, check byte) for the unit at `address` and
// channel `channelIndex`. An answer without its own time is shown with `pcTime`, the moment
// of decoding.
LiveAnswer decodeLiveData(const QByteArray& frame, int address, int channelIndex, const QTime& pcTime,
                          QChar decimalSeparator);

// The five display modes, in the order of their radio buttons.
enum class DisplayMode { CD, Temperature, All, VolumeWeightDensity, Pressure };
// The columns a mode shows; time and sensor address always.
std::bitset<kMeasurementColumns> shownColumns(DisplayMode mode);

}  // namespace veldar
