#include "indicator.h"

namespace veldar {

Indicator::Indicator(Display display, platform::Scheduler& scheduler, int ms)
    : display_(std::move(display)), timer_(scheduler, ms, [this] { timerTick(); }) {}

void Indicator::light() {
    show(true);
    timer_.start();
}

void Indicator::timerTick() {
    timer_.stop();
    show(false);
}

void Indicator::show(bool lit) {
    lit_ = lit;
    if (display_) display_(lit);
}

}  // namespace veldar
