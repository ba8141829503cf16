/*
 * Tells wall-clock time by adding the scheduler's milliseconds since construction or the last set
 * call to the stored start moment.
 */
#include "clock.h"

#include "scheduler.h"

namespace platform {

SchedulerClock::SchedulerClock(const Scheduler& scheduler, QDateTime start)
    : scheduler_(scheduler), start_(std::move(start)), startMs_(scheduler.now()) {}

QDateTime SchedulerClock::now() const { return start_.addMSecs(scheduler_.now() - startMs_); }

void SchedulerClock::set(const QDateTime& at) {
    start_ = at;
    startMs_ = scheduler_.now();
}

}  // namespace platform
