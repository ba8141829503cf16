#pragma once

#include "configurator/protocol/unit_context.h"

#include <functional>

class QWidget;

namespace platform {
class Clock;
class Dialogs;
class Scheduler;
struct Locale;
}  // namespace platform

namespace veldar {

class Dispatcher;
class EventLog;
class ReceivePath;
class Readwritesettingsfile;
class Sender;
class SignatureAnswers;
class SignatureRegisters;
class WorkingFolders;
struct WaitSurroundings;

// What the workspace pages use of the main window, built once by it and handed to every page.
struct PageSurroundings {
    Sender& sender;
    Dispatcher& dispatcher;
    // For the progress of transfers, which moves as each answer arrives.
    ReceivePath& receivePath;
    Readwritesettingsfile& file;
    SignatureRegisters& registers;
    SignatureAnswers& signatureAnswers;
    EventLog& log;
    platform::Dialogs& dialogs;
    platform::Scheduler& scheduler;
    const platform::Locale& locale;
    const platform::Clock& clock;
    const WorkingFolders& folders;
    // The answer timers of the pages take their log, dialogs and window release from here.
    const WaitSurroundings& waits;
    QWidget* dialogParent;
    // The current unit and channel, from the workspace title.
    std::function<UnitContext()> context;
    // While an operation waits for a unit: workspace and tree disabled, busy cursor.
    std::function<void()> holdWindow;
    std::function<void()> releaseWindow;
    // Offline the pages send nothing when they open.
    std::function<bool()> offline;
};

}  // namespace veldar
