/*
 * Checks each received hex frame, turns a sound one into an Answer and passes it to the one
 * handler registered for its command code. route keeps at most one handler per code. A damaged
 * frame only lights the CRC indicator. A sound frame from a listened address stops the answer
 * timer and is logged, unless its command is kUnloggedCommand.
 */
#include "dispatcher.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/link/frame_check.h"
#include "configurator/link/indicator.h"

#include "platform/timing/timer.h"

#include <QtGlobal>

namespace veldar {

Dispatcher::Dispatcher(EventLog& log, platform::Timer& waitAnsewerTimer, Indicator& crcFailed, TitleSource title)
    : log_(log), waitAnsewerTimer_(waitAnsewerTimer), crcFailed_(crcFailed), title_(std::move(title)) {}

bool Dispatcher::route(std::uint8_t command, Handler handler) {
    // emplace leaves an existing entry in place, so the first owner stays; the assertion stops
    // debug builds only.
    const bool taken = owners_.emplace(command, std::move(handler)).second;
    if (!taken) {
        qCritical("Dispatcher: CMD%d has an owner already; the second owner is refused", command);
        Q_ASSERT_X(false, "Dispatcher::route", "a second owner of a command code");
    }
    return taken;
}

void Dispatcher::dispatch(const QByteArray& hexText) {
    // A damaged answer counts as none: the request it answered is reported by its time-out.
    CheckedFrame checked = checkFrame(hexText);
    if (checked.fault != FrameFault::None) {
        crcFailed_.light();
        return;
    }
    Answer answer;
    // Byte 0 of the checked frame is the address and byte 1 the command.
    answer.address = static_cast<std::uint8_t>(checked.bytes.at(0));
    answer.command = static_cast<std::uint8_t>(checked.bytes.at(1));
    // Frames from addresses below kFirstListenedAddress are dropped before the timer is stopped,
    // so they never count as an answer.
    if (answer.address < kFirstListenedAddress) return;
    answer.frame = std::move(checked.bytes);
    waitAnsewerTimer_.stop();
    // The unit context is taken from the title at the moment the answer arrives.
    answer.context = unitContextOf(title_());
    if (answer.command != kUnloggedCommand)
        log_.log(kLogMessage, QStringLiteral("Получен ответ от TVR(%1) на сообщение CMD%2")
                                  .arg(answer.address)
                                  .arg(answer.command));
    const auto owner = owners_.find(answer.command);
    // A command without an owner has still stopped the timer and been logged.
    if (owner == owners_.end()) return;
    // The handler may register again while it runs.
    const Handler handler = owner->second;
    handler(answer);
}

}  // namespace veldar
