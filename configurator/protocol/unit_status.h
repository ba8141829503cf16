#pragma once

#include "answer_wait.h"
#include "window_hooks.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {
class Scheduler;
class Timer;
}  // namespace platform

namespace veldar {

struct Answer;
class Dispatcher;
class EventLog;
class Presence;
class Sender;
struct VersionDisplay;

// What a unit tells about itself when its page opens: its version record (CMD81), then
// which channels it polls (CMD50); the window waits for both. The version answer also
// decides whether the page "Общие настройки" offers the vapour pressure table.
class UnitStatus {
public:
    // The firmware version whose units keep a vapour pressure table.
    static constexpr int kGasPressureVersion = 60;

    // Where the answers show; the pages attach themselves.
    struct Display {
        std::function<void(const VersionDisplay&)> showVersion;
        // The unit did not answer for its version.
        std::function<void()> showVersionUnknown;
        std::function<void(std::uint8_t mask)> showPolling;
    };

    UnitStatus(Sender& sender, Dispatcher& dispatcher, Presence& presence, WindowHold window,
               std::function<std::optional<int>()> currentUnit, EventLog& log, platform::Scheduler& scheduler,
               const WaitSurroundings& surroundings, platform::Timer& focusTree);

    void setDisplay(Display display) { display_ = std::move(display); }
    // Shows or hides the tab "Давление пара".
    void setGasPressureTab(std::function<void(bool shown)> show) { showGasPressureTab_ = std::move(show); }

    // The unit page opens online: CMD81, watched by `TimerWaitAnsewerCMD81`.
    void askVersion(int address);
    // `btnGetProgVerTVR`: CMD81 with no timer of its own; the window stays free until the
    // answer's CMD50 goes out.
    void requestVersion(int address);
    // "Общие настройки" opens: CMD81 decides the vapour pressure tab.
    void askGasPressureTab(int address);

    bool gasPressureDecisionPending() const { return gasPressurePending_; }

private:
    void versionAnswer(const Answer& a);
    void statusAnswer(const Answer& a);
    void statusUnanswered();

    Sender& sender_;
    Presence& presence_;
    WindowHold window_;
    std::function<std::optional<int>()> currentUnit_;
    EventLog& log_;
    platform::Timer& focusTree_;
    Display display_;
    std::function<void(bool)> showGasPressureTab_;
    AnswerWait TimerWaitAnsewerCMD81;
    bool gasPressurePending_ = false;
    bool statusPending_ = false;
};

}  // namespace veldar
