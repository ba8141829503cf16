/*
 * Drives live polling of one channel. A request goes out with the answer wait started. A usable
 * answer stops the wait, is shown, and, while the checkbox stays on, arms the one-second query
 * timer, whose tick sends the next request. Requests take unit and channel from the page context,
 * while an answer is checked against the context it carries.
 */
#include "channel_query.h"

#include "configurator/link/sender.h"
#include "configurator/protocol/answer_waits.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/text/locale.h"
#include "platform/timing/clock.h"

namespace veldar {
namespace {

constexpr std::uint8_t kCMD52 = 52;

}  // namespace

ChannelQuery::ChannelQuery(const PageSurroundings& surroundings, View view)
    : s_(surroundings),
      view_(std::move(view)),
      TimerQueryMeasuringData(surroundings.scheduler, kQueryMs, [this] { TimerQueryMeasuringDataTimer(); }),
      TimerWaitAnsewerCMD52(waits::kCMD52, surroundings.scheduler, surroundings.waits,
                            AnswerWait::Owner{[this] { send(); },
                                              [this] {
                                                  // The wait has given up, so polling is switched off
                                                  // and the state label reset.
                                                  view_.stopPolling();
                                                  view_.showNotPolled();
                                              },
                                              [this] { return view_.polling(); }}) {
    s_.dispatcher.route(kCMD52, [this](const Answer& a) { answered(a); });
}

void ChannelQuery::start() {
    // Any wait still running from an earlier request is closed first, so the new request starts
    // its own count.
    TimerWaitAnsewerCMD52.answered();
    request();
}

void ChannelQuery::request() {
    // With no channel in the title nothing is sent and no wait starts.
    if (send()) TimerWaitAnsewerCMD52.start();
}

bool ChannelQuery::send() {
    const UnitContext context = s_.context();
    if (!context.address || !context.channelIndex) return false;
    s_.sender.sendRequest(static_cast<std::uint8_t>(*context.address), kCMD52,
                          static_cast<std::uint8_t>(*context.channelIndex));
    return true;
}

// Only an answer this page can use counts: one for another unit or channel, or one it cannot
// read, leaves the answer timer running.
void ChannelQuery::answered(const Answer& answer) {
    const UnitContext& context = answer.context;
    if (!context.address || !context.channelIndex) return;
    const LiveAnswer live = decodeLiveData(answer.frame, *context.address, *context.channelIndex,
                                           s_.clock.now().time(), s_.locale.decimalSeparator);
    // A frame for another unit or channel does not count as the answer, so the wait keeps running.
    if (live.kind == LiveKind::Ignored) return;
    TimerWaitAnsewerCMD52.answered();
    view_.show(live, context);
    if (view_.polling()) TimerQueryMeasuringData.start();
}

void ChannelQuery::TimerQueryMeasuringDataTimer() {
    // Stopped at once, so each handled answer schedules exactly one next request.
    TimerQueryMeasuringData.stop();
    if (!view_.polling()) {
        view_.showNotPolled();
        return;
    }
    TimerWaitAnsewerCMD52.answered();
    request();
}

}  // namespace veldar
