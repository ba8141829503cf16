#pragma once

#include "simulators/isp/programmer.h"

#include "platform/serial/device_link.h"
#include "platform/timing/timer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace tvrsim {

// A unit's program loader: once started it offers itself with "Y" about every 500 ms until
// the host answers 0x40; from then on it is the boot loader of the unit's controller and
// speaks the programmer protocol (isp-sim's boot-loader personality) with the unit's flash,
// until "E" returns the unit to work. "E" before the hand-shake, or a reset, leaves at once.
// The flash outlives the loader: what was programmed is the firmware the unit runs next.
class Loader {
public:
    enum class State { Off, Offering, Engaged };

    static constexpr int kOfferIntervalMs = 500;
    static constexpr char kOffer = 'Y';
    static constexpr char kAccept = 0x40;
    static constexpr char kExit = 'E';
    // The unit's controller, by avrdude's part id.
    static inline const QString kPart = QStringLiteral("m128");

    Loader(platform::Scheduler& scheduler, std::function<void(const QByteArray&)> send);
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void start();
    void hostByte(char c);
    void leave();
    State state() const { return state_; }

    const QByteArray& flash() const { return bootLoader_->chip().flash(); }
    // Erases the flash and writes the image from address 0.
    void setFlash(const QByteArray& image);
    // Every programmer command with its answer, as a log line.
    void setLog(std::function<void(const QString&)> log) { log_ = std::move(log); }

private:
    // The boot loader's side of the line: its answers go out as the loader's bytes.
    class Link : public platform::HostLink {
    public:
        explicit Link(Loader& loader) : loader_(loader) {}
        void send(const QByteArray& bytes, std::int64_t) override { loader_.send_(bytes); }
        int hostBaud() const override { return 0; }

    private:
        Loader& loader_;
    };

    // A fresh boot loader, from its first command on, over the same flash.
    void engage();

    std::function<void(const QByteArray&)> send_;
    std::function<void(const QString&)> log_;
    platform::Timer offerTimer_;
    Link link_;
    std::unique_ptr<ispsim::Programmer> bootLoader_;
    State state_ = State::Off;
};

}  // namespace tvrsim
