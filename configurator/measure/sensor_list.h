#pragma once

#include <QByteArray>
#include <QString>

namespace veldar {

// A CMD79 answer: byte 0 is the search progress 0..100; at 100 the sensor list follows.
inline constexpr int kSearchDone = 100;

struct SensorList {
    QString text;   // what the user is shown
    int listed = 0;  // records that came whole
    int counted = 0;  // the number of sensors the unit named
};

// The text of a finished search (`data` begins with the progress byte 100): the number of
// sensors, then one line per sensor with its address, speed in baud and power groups.
// A list cut short names only the records that came whole.
SensorList sensorList(const QByteArray& data);

}  // namespace veldar
