#pragma once

#include "live_data.h"

#include "configurator/config/page_surroundings.h"
#include "configurator/protocol/answer_wait.h"

#include "platform/timing/timer.h"

#include <functional>

namespace veldar {

struct Answer;

// The polling of one channel's current data (CMD52): one request outstanding, the next one
// `TimerQueryMeasuringData` after each handled answer while polling is on, an unanswered
// request resent once by `TimerWaitAnsewerCMD52`, and polling stopped after the second miss
// in a row. The unit and channel are the workspace title's at each step.
class ChannelQuery {
public:
    static constexpr int kQueryMs = 1000;

    struct View {
        std::function<bool()> polling;      // `chkChannelQueryEnabled` is checked
        std::function<void()> stopPolling;  // clears it
        std::function<void()> showNotPolled;
        std::function<void(const LiveAnswer& answer, const UnitContext& context)> show;
    };

    ChannelQuery(const PageSurroundings& surroundings, View view);

    // Polling was switched on: a new request with its resend.
    void start();

private:
    void request();
    // False when the title names no channel.
    bool send();
    void answered(const Answer& answer);
    void TimerQueryMeasuringDataTimer();

    PageSurroundings s_;
    View view_;
    platform::Timer TimerQueryMeasuringData;
    AnswerWait TimerWaitAnsewerCMD52;
};

}  // namespace veldar
