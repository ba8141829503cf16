/*
 * Switches a unit into its program loader and hands the serial port over to the programmer. The
 * constructor makes this object the owner of the CMD71 answer, which marks the unit as in its
 * loader. It also hooks every received byte and installs itself as the port's loader gate; the
 * destructor removes both. While the unit is in its loader, a prompt byte is answered with the
 * accept byte and the operator is asked whether to start the programmer. On yes the port is closed
 * and the programmer started, and this program quits once it runs. The show callback follows every
 * change of the loader state.
 */
#include "loader_handover.h"

#include "dispatcher.h"

#include "configurator/link/receive_path.h"
#include "configurator/link/sender.h"

#include "platform/timing/scheduler.h"
#include "platform/ui/dialogs.h"

namespace veldar {

LoaderHandover::LoaderHandover(Parts parts) : parts_(std::move(parts)) {
    // The arrival of the CMD71 answer is what marks the loader state; its data is not read.
    parts_.dispatcher.route(kCMD71, [this](const Answer&) { setInLoader(true); });
    parts_.receivePath.setByteHook([this](std::uint8_t byte) { received(byte); });
    parts_.port.setLoaderGate(this);
}

LoaderHandover::~LoaderHandover() {
    parts_.receivePath.setByteHook({});
    parts_.port.setLoaderGate(nullptr);
}

void LoaderHandover::setShowState(std::function<void(bool)> show) {
    show_ = std::move(show);
    if (show_) show_(inLoader_);
}

void LoaderHandover::toLoader(int address) { parts_.sender.sendRequest(static_cast<std::uint8_t>(address), kCMD71); }

void LoaderHandover::leave() {
    parts_.port.writeByte(ComPort::kLeaveLoader);
    setInLoader(false);
}

void LoaderHandover::leftLoader() { setInLoader(false); }

void LoaderHandover::setInLoader(bool in) {
    inLoader_ = in;
    if (show_) show_(in);
}

void LoaderHandover::received(std::uint8_t byte) {
    // Prompts that arrive while the question is open are ignored, so one question is asked at a
    // time even though the poller keeps reading.
    if (byte != static_cast<std::uint8_t>(kPrompt) || !inLoader_ || asking_) return;
    parts_.port.device().purge(true, true);
    parts_.port.writeByte(kAccept);
    asking_ = true;
    const auto answer = parts_.dialogs.message(parts_.dialogParent, QStringLiteral("VELDAR"),
                                               QStringLiteral("Запустить загрузчик?"), platform::Icon::Question,
                                               platform::Buttons::YesNo);
    asking_ = false;
    if (answer == platform::Answer::Yes) startProgrammer();
}

// The programmer opens the port itself, so it must be free first.
void LoaderHandover::startProgrammer() {
    if (parts_.port.isOpen()) parts_.port.close();
    parts_.scheduler.sleep(kReleaseMs);
    parts_.dialogs.message(parts_.dialogParent, QStringLiteral("Информация"), QStringLiteral("Запуск Burnet"),
                           platform::Icon::None);
    const platform::StartResult started = parts_.startProgram(kProgrammer);
    // This program ends only when the programmer really started; otherwise the port stays closed
    // and the error name is shown.
    if (started.started) {
        parts_.quit();
        return;
    }
    parts_.dialogs.message(parts_.dialogParent, QStringLiteral("Ошибка загрузчика"), started.errorName,
                           platform::Icon::None);
}

}  // namespace veldar
