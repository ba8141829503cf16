// A CMD79 answer's data as the sensor search shows it when it reports 100 %. Only records
// that came whole are listed, never more than the unit counted, one line each after the
// count and the titles.
#include "fuzz_target.h"

#include "configurator/measure/sensor_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray answer(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const veldar::SensorList list = veldar::sensorList(answer);
    FUZZ_CHECK(list.listed >= 0 && list.listed <= list.counted);
    FUZZ_CHECK(2 + 3 * list.listed <= std::max<qsizetype>(answer.size(), 2));
    const auto lines = list.text.count(QStringLiteral("\n\r"));
    FUZZ_CHECK(lines == (list.counted == 0 ? 1 : 2 + list.listed));
    return 0;
}
