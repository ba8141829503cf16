/*
 * Asks a unit for its version record with CMD81 and, after that answer, asks Presence about the
 * unit. Every CMD81 answer reaches versionAnswer, which serves one of two askers. While a vapour
 * pressure tab decision is pending, the answer only decides that tab. Otherwise it stops the CMD81
 * wait, shows the version, asks Presence and marks the status as awaited. The status answer, or
 * its absence, releases the window hold; only an answer also starts the tree focus timer.
 */
#include "unit_status.h"

#include "answer_waits.h"
#include "dispatcher.h"
#include "presence.h"
#include "version_record.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/link/sender.h"

#include "platform/timing/timer.h"

namespace veldar {
namespace {

constexpr std::uint8_t kCMD81 = 81;

}  // namespace

UnitStatus::UnitStatus(Sender& sender, Dispatcher& dispatcher, Presence& presence, WindowHold window,
                       std::function<std::optional<int>()> currentUnit, EventLog& log,
                       platform::Scheduler& scheduler, const WaitSurroundings& surroundings,
                       platform::Timer& focusTree)
    : sender_(sender),
      presence_(presence),
      window_(std::move(window)),
      currentUnit_(std::move(currentUnit)),
      log_(log),
      focusTree_(focusTree),
      TimerWaitAnsewerCMD81(waits::kCMD81, scheduler, surroundings,
                            {[this] {
                                 // Sends CMD81 to whichever unit the title names when the callback
                                 // runs, and nothing when none is named.
                                 if (const auto address = currentUnit_())
                                     sender_.sendRequest(static_cast<std::uint8_t>(*address), kCMD81);
                             },
                             [this] {
                                 // Clears a pending tab decision before showing the version as
                                 // unknown.
                                 gasPressurePending_ = false;
                                 if (display_.showVersionUnknown) display_.showVersionUnknown();
                             },
                             {}}) {
    dispatcher.route(kCMD81, [this](const Answer& a) { versionAnswer(a); });
    presence.setUnitStatus({[this] { return statusPending_; }, [this](const Answer& a) { statusAnswer(a); }},
                           [this] { statusUnanswered(); });
}

void UnitStatus::askVersion(int address) {
    // A unit page asks for the version record itself: a tab decision still waiting for a
    // unit that never answered must not take this answer.
    gasPressurePending_ = false;
    sender_.sendRequest(static_cast<std::uint8_t>(address), kCMD81);
    TimerWaitAnsewerCMD81.start();
    window_.hold();
}

void UnitStatus::requestVersion(int address) {
    gasPressurePending_ = false;
    sender_.sendRequest(static_cast<std::uint8_t>(address), kCMD81);
}

void UnitStatus::askGasPressureTab(int address) {
    sender_.sendRequest(static_cast<std::uint8_t>(address), kCMD81);
    // The flag, not the request, routes the next CMD81 answer to the tab decision.
    gasPressurePending_ = true;
}

void UnitStatus::versionAnswer(const Answer& a) {
    const QByteArray data = a.data();
    if (gasPressurePending_) {
        gasPressurePending_ = false;
        // The tab shows only when the firmware version equals kGasPressureVersion.
        if (showGasPressureTab_) showGasPressureTab_(firmwareVersion(data) == kGasPressureVersion);
        return;
    }
    TimerWaitAnsewerCMD81.answered();
    if (const auto shown = versionDisplay(a.address, data); shown && display_.showVersion) display_.showVersion(*shown);
    presence_.ask(a.address);
    // Presence reads this flag through the callback given in the constructor.
    statusPending_ = true;
}

void UnitStatus::statusAnswer(const Answer& a) {
    statusPending_ = false;
    const QByteArray data = a.data();
    // An empty status answer shows nothing but still releases the window.
    if (!data.isEmpty() && display_.showPolling) display_.showPolling(static_cast<std::uint8_t>(data[0]));
    window_.release();
    focusTree_.start();
}

void UnitStatus::statusUnanswered() {
    statusPending_ = false;
    window_.release();
    log_.log(kLogError, QStringLiteral("Нет ответа от TVR на сообщение CMD50."));
}

}  // namespace veldar
