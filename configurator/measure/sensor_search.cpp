/*
 * Sends CMD79 to a unit and handles the answers, which come one after another, each carrying a
 * progress byte. Each answer moves the progress display. The answer at exactly 100 is turned into
 * the sensor list, shown in a message box, and then the progress is hidden.
 */
#include "sensor_search.h"

#include "sensor_list.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/ui/dialogs.h"

namespace veldar {
namespace {

constexpr std::uint8_t kCMD79 = 79;

}  // namespace

SensorSearch::SensorSearch(const PageSurroundings& surroundings, Progress progress)
    : s_(surroundings), progress_(std::move(progress)) {
    // The dispatcher refuses a second owner of a code, so only one SensorSearch receives CMD79
    // answers.
    s_.dispatcher.route(kCMD79, [this](const Answer& a) { answered(a); });
}

void SensorSearch::request(int address) { s_.sender.sendRequest(static_cast<std::uint8_t>(address), kCMD79); }

void SensorSearch::answered(const Answer& answer) {
    const QByteArray data = answer.data();
    // An empty answer carries no progress and is ignored.
    if (data.isEmpty()) return;
    const int percent = static_cast<std::uint8_t>(data[0]);
    // The shown value is capped at 100, but only an exact 100 ends the search.
    progress_.show(std::min(percent, kSearchDone));
    if (percent != kSearchDone) return;
    const SensorList list = sensorList(data);
    // A list cut short is still shown, and the shortfall is logged with both counts.
    if (list.listed < list.counted)
        s_.log.log(kLogError, QStringLiteral("Список датчиков от TVR(%1) неполон: получено %2 из %3")
                                  .arg(answer.address)
                                  .arg(list.listed)
                                  .arg(list.counted));
    s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR"), list.text, platform::Icon::Information);
    progress_.hide();
}

}  // namespace veldar
