/*
 * Drives the loader's states. start begins the periodic offer; hostByte moves Offering to Off on
 * kExit or to Engaged on kAccept, and once engaged it forwards every byte to an isp-sim
 * boot-loader programmer whose answers leave through link_ and send_. The programmer's chip holds
 * the flash, so every rebuild of the programmer copies or presets that flash.
 */
#include "loader.h"

namespace tvrsim {
namespace {

std::unique_ptr<ispsim::Programmer> bootLoaderOf(const QString& partId) {
    // kPart must be a part findPart knows, since its result is dereferenced without a check.
    const ispsim::PartInfo& part = *ispsim::findPart(partId);
    auto loader = std::make_unique<ispsim::Programmer>(part, ispsim::ProgrammerConfig::bootLoaderOf(part));
    loader->setKeepLog(false);
    return loader;
}

}  // namespace

Loader::Loader(platform::Scheduler& scheduler, std::function<void(const QByteArray&)> send)
    : send_(std::move(send)),
      offerTimer_(scheduler, kOfferIntervalMs, [this] { send_(QByteArray(1, kOffer)); }),
      link_(*this),
      bootLoader_(bootLoaderOf(kPart)) {}

void Loader::start() {
    state_ = State::Offering;
    offerTimer_.start();
}

void Loader::leave() {
    offerTimer_.stop();
    state_ = State::Off;
}

void Loader::hostByte(char c) {
    switch (state_) {
        case State::Off: return;
        case State::Offering:
            if (c == kExit) leave();
            if (c == kAccept) {
                offerTimer_.stop();
                engage();
            }
            return;
        case State::Engaged: bootLoader_->received(QByteArray(1, c)); return;
    }
}

void Loader::engage() {
    // A new programmer starts its protocol from the first command; copying the old chip's flash
    // keeps what was programmed before.
    auto fresh = bootLoaderOf(kPart);
    fresh->chip().presetFlash(0, bootLoader_->chip().flash());
    bootLoader_ = std::move(fresh);
    bootLoader_->attach(&link_);
    bootLoader_->setLogObserver([this](const ispsim::LoggedCommand& c) {
        if (log_) log_(c.line());
    });
    bootLoader_->setExitHandler([this] { state_ = State::Off; });
    state_ = State::Engaged;
}

void Loader::setFlash(const QByteArray& image) {
    bootLoader_ = bootLoaderOf(kPart);
    bootLoader_->chip().presetFlash(0, image);
    // An engaged session is restarted on the new programmer, so it does not keep its link and
    // handlers on the replaced one.
    if (state_ == State::Engaged) engage();
}

}  // namespace tvrsim
