// The text of a finished sensor search.
#include "configurator/measure/sensor_list.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

// Each case pairs the raw answer with the exact text sensorList must build and the number of
// sensors it printed; listed can be below the count in the heading, as in the last case with three
// announced and one whole record printed.
TEST(SensorList, NamesEachSensorWithItsSpeedAndPowerGroups) {
    struct Case {
        const char* what;
        QByteArray data;
        QString text;
        int listed;
    };
    // The column headings appear only when at least one sensor is listed, so the "none" case has
    // just its count line; every line ends with "\n\r" in that order.
    const QString titles = QStringLiteral("Адрес\tСкорость\t\tГруппа питания\n\r");
    const std::vector<Case> cases = {
        {"none", QByteArray::fromHex("6400"), QStringLiteral("Количество подключенных датчиков 0 шт\n\r"), 0},
        {"two", QByteArray::fromHex("6402" "010201" "11000F"),
         QStringLiteral("Количество подключенных датчиков 2 шт\n\r") + titles +
             QStringLiteral("1\t9600\t\t1 \n\r17\t2400\t\t1 2 3 4 \n\r"),
         2},
        {"4800 baud, no group, unknown speed", QByteArray::fromHex("6402" "FF0100" "030506"),
         QStringLiteral("Количество подключенных датчиков 2 шт\n\r") + titles +
             QStringLiteral("255\t4800\t\t\n\r3\tкод 5\t\t2 3 \n\r"),
         2},
        {"a list cut short names the whole records", QByteArray::fromHex("6403" "0102010203"),
         QStringLiteral("Количество подключенных датчиков 3 шт\n\r") + titles + QStringLiteral("1\t9600\t\t1 \n\r"), 1},
    };
    for (const Case& c : cases) {
        // The cases share one loop, so the trace tags any failure with its case name.
        SCOPED_TRACE(c.what);
        const SensorList list = sensorList(c.data);
        EXPECT_EQ(list.text, c.text);
        EXPECT_EQ(list.listed, c.listed);
    }
}
