#pragma once

#include "platform/timing/timer.h"

#include <functional>

namespace platform {
class Scheduler;
}

namespace veldar {

// A status-bar lamp: lighting it starts its one-shot timer, whose tick darkens it. Lighting
// it again while lit does not prolong it, as with a window timer. The window that shows it
// is told each change; without a window the lamp only keeps its state.
class Indicator {
public:
    using Display = std::function<void(bool lit)>;

    Indicator(Display display, platform::Scheduler& scheduler, int ms);

    void light();
    bool lit() const { return lit_; }

private:
    void timerTick();
    void show(bool lit);

    Display display_;
    platform::Timer timer_;
    bool lit_ = false;
};

}  // namespace veldar
