/*
 * Drives Timer objects on a VirtualScheduler, whose clock moves only through advance, sleep and
 * advanceUntil, and checks when and in what order their handlers run. Recorder supplies handlers
 * that log a name with the virtual time of each firing, and the tests read that log afterwards.
 * SchedulerClock is checked to turn the same virtual milliseconds into calendar date and time.
 */
#include "platform/timing/clock.h"
#include "platform/timing/timer.h"
#include "platform/timing/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Timer;
using platform::VirtualScheduler;

namespace {

// Holds the scheduler by reference; each handler made by note captures this Recorder's address, so
// the Recorder must stay where it is while its timers can still fire.
struct Recorder {
    VirtualScheduler& s;
    std::vector<std::pair<std::string, std::int64_t>> fired;
    // Takes the name by value so each handler keeps its own copy; the time logged is s.now() when
    // the scheduler runs the handler, which is later than the due time when the clock jumped past
    // it.
    auto note(std::string name) {
        return [this, name] { fired.emplace_back(name, s.now()); };
    }
};

}  // namespace

TEST(Timer, FiresEveryIntervalWhileEnabled) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer t(s, 100, r.note("t"));
    t.start();
    // Fires at 100, 200 and 300; advance still leaves the clock at the requested 350, not at the
    // last firing.
    s.advance(350);
    ASSERT_EQ(r.fired.size(), 3u);
    EXPECT_EQ(r.fired[0].second, 100);
    EXPECT_EQ(r.fired[2].second, 300);
    EXPECT_EQ(s.now(), 350);
}

TEST(Timer, StartingARunningTimerDoesNotRestartIt) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer t(s, 100, r.note("t"));
    t.start();
    s.advance(60);
    // The second start at 60 leaves the due time at 100 instead of moving it to 160.
    t.start();
    s.advance(40);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].second, 100);
}

TEST(Timer, ChangingTheIntervalOfARunningTimerRestartsIt) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer t(s, 100, r.note("t"));
    t.start();
    s.advance(60);
    // Even the same interval restarts the count: the timer is now due at 160, so nothing fires at
    // 100 or at 120.
    t.setInterval(100);
    s.advance(60);
    EXPECT_TRUE(r.fired.empty());
    s.advance(40);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].second, 160);
}

TEST(Timer, HandlerStoppingItsTimerMakesAOneShot) {
    VirtualScheduler s;
    int ticks = 0;
    Timer t(s, 500);
    // The handler is set after construction and reaches the timer by reference; stopping inside
    // its own handler keeps it from being rearmed, so no timer stays armed.
    t.setHandler([&] {
        t.stop();
        ++ticks;
    });
    t.start();
    s.advance(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.enabled());
    EXPECT_EQ(s.armedTimers(), 0u);
}

TEST(Timer, ZeroIntervalNeverFires) {
    VirtualScheduler s;
    int ticks = 0;
    // An interval of zero leaves the timer enabled but never due.
    Timer t(s, 0, [&] { ++ticks; });
    t.start();
    s.advance(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(t.enabled());
}

TEST(Timer, TimersDueTogetherFireInTheOrderTheyWereArmed) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer b(s, 100, r.note("b"));
    Timer a(s, 100, r.note("a"));
    Timer early(s, 50, r.note("early"));
    b.start();
    a.start();
    early.start();
    // At 100, b and a fire in arming order, and early, rearmed at 50 after both of them, fires
    // last.
    s.advance(100);
    ASSERT_EQ(r.fired.size(), 4u);
    EXPECT_EQ(r.fired[0].first, "early");
    EXPECT_EQ(r.fired[1].first, "b");
    EXPECT_EQ(r.fired[2].first, "a");
    EXPECT_EQ(r.fired[3].first, "early");
}

TEST(Timer, SleepMovesTheClockWithoutFiringThenOverdueTimersFire) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer t(s, 100, r.note("t"));
    t.start();
    s.sleep(450);
    EXPECT_TRUE(r.fired.empty());
    EXPECT_EQ(s.now(), 450);
    // advance(0) runs whatever is overdue without moving the clock.
    s.advance(0);
    // A window timer that fell due several times while blocked fires once, late.
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].second, 450);
    // The next firing counts from the late one at 450, so it is due at 550, which advance(100)
    // reaches.
    s.advance(100);
    EXPECT_EQ(r.fired.size(), 2u);
}

TEST(Timer, HandlerThatSleepsDelaysTheOthers) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer slow(s, 100);
    slow.setHandler([&] {
        slow.stop();
        // Sleeping inside the handler moves the clock from 100 to 600 before other, due at 200,
        // can run, so it fires at 600 and the clock is already past the 300 target.
        s.sleep(500);
    });
    Timer other(s, 200, r.note("other"));
    slow.start();
    other.start();
    s.advance(300);
    ASSERT_FALSE(r.fired.empty());
    EXPECT_EQ(r.fired[0].second, 600);
}

TEST(Timer, StartedFromAnotherHandlerCountsFromThen) {
    VirtualScheduler s;
    Recorder r{s, {}};
    Timer second(s, 500, r.note("second"));
    Timer first(s, 500);
    first.setHandler([&] {
        first.stop();
        // Started at 500 inside first's handler, second is due at 1000, not at 500.
        second.start();
    });
    first.start();
    s.advance(999);
    EXPECT_TRUE(r.fired.empty());
    s.advance(1);
    ASSERT_EQ(r.fired.size(), 1u);
    EXPECT_EQ(r.fired[0].second, 1000);
}

TEST(Timer, AdvanceUntilStopsWhenTheConditionHolds) {
    VirtualScheduler s;
    int ticks = 0;
    Timer t(s, 10, [&] { ++ticks; });
    t.start();
    // Ticks come at 10, 20 and 30; the predicate holds after the third, so advanceUntil stops
    // there and returns true.
    EXPECT_TRUE(s.advanceUntil([&] { return ticks == 3; }, 1000));
    EXPECT_EQ(s.now(), 30);
    // The limit counts from the current time: a predicate that never holds runs the clock from 30
    // to 130 and yields false.
    EXPECT_FALSE(s.advanceUntil([] { return false; }, 100));
    EXPECT_EQ(s.now(), 130);
}

TEST(SchedulerClock, FollowsVirtualTime) {
    VirtualScheduler s;
    platform::SchedulerClock clock(s, QDateTime(QDate(2013, 12, 9), QTime(14, 5, 33)));
    s.advance(1500);
    // 1500 virtual milliseconds add one and a half seconds to the starting time.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2013, 12, 9), QTime(14, 5, 34, 500)));
    clock.set(QDateTime(QDate(2013, 12, 9), QTime(23, 59, 59)));
    s.advance(1000);
    // After set the clock counts from the new time, and one second past 23:59:59 rolls into the
    // next day.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2013, 12, 10), QTime(0, 0, 0)));
}
