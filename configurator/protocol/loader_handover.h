#pragma once

#include "configurator/link/comport.h"

#include "platform/process/start_program.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform {
class Dialogs;
class Scheduler;
}  // namespace platform

namespace veldar {

class Dispatcher;
class ReceivePath;
class Sender;

// Switching a unit into its program loader and handing the port over to the programmer:
// CMD71, the loader's prompt "Y" answered with 0x40, the question whether to start the
// programmer, and "E" to send the unit back to work. The loader state is what the unit
// page's two loader buttons show; it stays as it is while other nodes are chosen.
class LoaderHandover : public LoaderGate {
public:
    static constexpr std::uint8_t kCMD71 = 71;
    static constexpr char kPrompt = 'Y';
    static constexpr char kAccept = 0x40;
    // Between closing the port and starting the programmer.
    static constexpr int kReleaseMs = 500;
    static inline const QString kProgrammer = QStringLiteral("Burnet");

    struct Parts {
        ComPort& port;
        Sender& sender;
        Dispatcher& dispatcher;
        ReceivePath& receivePath;
        platform::Dialogs& dialogs;
        platform::Scheduler& scheduler;
        QWidget* dialogParent;
        // Starts a program by name as a process of its own.
        std::function<platform::StartResult(const QString& name)> startProgram;
        // Ends this program at once (exit code 0, no closing line).
        std::function<void()> quit;
    };

    explicit LoaderHandover(Parts parts);
    ~LoaderHandover() override;
    LoaderHandover(const LoaderHandover&) = delete;
    LoaderHandover& operator=(const LoaderHandover&) = delete;

    // Shows the state: true = `btnExitFromBootLoader`, false = `btnToLoaderReg`.
    void setShowState(std::function<void(bool inLoader)> show);

    // `btnToLoaderRegClick`.
    void toLoader(int address);
    // `btnExitFromBootLoaderClick`.
    void leave();

    // LoaderGate
    bool inLoader() const override { return inLoader_; }
    void leftLoader() override;

private:
    void setInLoader(bool in);
    void received(std::uint8_t byte);
    void startProgrammer();

    Parts parts_;
    std::function<void(bool)> show_;
    bool inLoader_ = false;
    // The question is open: the poller reads on meanwhile.
    bool asking_ = false;
};

}  // namespace veldar
