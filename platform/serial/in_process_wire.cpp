/*
 * Simulates a serial line inside one process, timed by a scheduler's clock. Bytes the program
 * writes go straight to the device through hostWrote, and they push lineFreeUs_ forward by their
 * time on the line. Bytes the device sends become Pending entries stamped with arrival times. A
 * Port's read and wait calls take the entries whose time has passed, sleeping the scheduler until
 * the next one is due. One timer drives the ready handler whenever bytes have arrived. Only one
 * Port per wire is open at a time, tracked by openPort_. NamedPort maps port names onto registered
 * wires.
 */
#include "in_process_wire.h"

#include "../timing/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Stands for "no deadline". Taking std::min with it leaves the other deadline in force.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
}

class InProcessWire::Port : public SerialPort {
public:
    explicit Port(InProcessWire& wire) : wire_(wire) {}
    ~Port() override { close(); }

    // The name is ignored. A second Port opened on the same wire gets Busy. Pending bytes are
    // cleared, so replies queued before the open are lost.
    PortError open(const QString&, const LineSettings& line, const Timeouts& timeouts) override {
        if (open_) close();
        if (wire_.openPort_) return PortError::Busy;
        wire_.openPort_ = this;
        wire_.hostOpen_ = true;
        wire_.hostBaud_ = line.baud;
        wire_.pending_.clear();
        timeouts_ = timeouts;
        open_ = true;
        return PortError::None;
    }
    bool isOpen() const override { return open_; }
    // Does nothing when already closed. Clearing openPort_ lets another Port open, and stopping
    // the timer keeps a ready call from reaching a closed port.
    void close() override {
        if (!open_) return;
        open_ = false;
        wire_.openPort_ = nullptr;
        wire_.hostOpen_ = false;
        wire_.pending_.clear();
        wire_.readyTimer_->stop();
    }
    PortError setTimeouts(const Timeouts& timeouts) override {
        timeouts_ = timeouts;
        return open_ ? PortError::None : PortError::NotOpen;
    }
    IoResult write(const std::uint8_t* data, std::size_t n) override {
        if (!open_) return {0, PortError::NotOpen};
        wire_.hostWrote(data, n);
        return {n, PortError::None};
    }
    IoResult read(std::uint8_t* data, std::size_t n) override;
    std::size_t bytesWaiting() override { return open_ ? wire_.arrived() : 0; }
    std::size_t waitForBytes(std::size_t count, int timeoutMs) override;
    // Only input matters, because writes reach the device at once. Only bytes that have already
    // arrived are dropped; bytes still on the line stay queued.
    void purge(bool input, bool) override {
        if (!open_ || !input) return;
        const std::size_t n = wire_.arrived();
        wire_.pending_.erase(wire_.pending_.begin(), wire_.pending_.begin() + static_cast<long>(n));
    }
    void setReadyHandler(std::function<void()> handler) override {
        ready_ = std::move(handler);
        if (open_) wire_.scheduleReady();
    }

    // Public so the wire's scheduleReady and fireReady can test it and call it.
    std::function<void()> ready_;

private:
    InProcessWire& wire_;
    Timeouts timeouts_;
    bool open_ = false;
};

// The total limit is multiplier × n + constant. For example, 2 ms per byte, 50 ms constant and n =
// 10 give a deadline 70 ms after the start. A total of 0 or less means no total limit.
IoResult InProcessWire::Port::read(std::uint8_t* data, std::size_t n) {
    if (!open_) return {0, PortError::NotOpen};
    const std::int64_t startUs = wire_.nowUs();
    const std::int64_t totalMs =
        static_cast<std::int64_t>(timeouts_.readTotalMultiplierMs) * static_cast<std::int64_t>(n) +
        timeouts_.readTotalConstantMs;
    const std::int64_t totalDeadline = totalMs > 0 ? startUs + totalMs * 1000 : kNever;
    std::int64_t intervalDeadline = kNever;
    std::size_t got = 0;
    auto sleepUntil = [this](std::int64_t us) {
        const std::int64_t leftUs = us - wire_.nowUs();
        // Rounds up to whole milliseconds, so the clock reaches the arrival time. For example,
        // 1500 µs left becomes a 2 ms sleep.
        if (leftUs > 0) wire_.scheduler_.sleep(static_cast<int>((leftUs + 999) / 1000));
    };
    for (;;) {
        const std::int64_t now = wire_.nowUs();
        while (got < n && !wire_.pending_.empty() && wire_.pending_.front().arrivalUs <= now) {
            if (timeouts_.readIntervalMs > 0)
                intervalDeadline = wire_.pending_.front().arrivalUs + timeouts_.readIntervalMs * 1000;
            data[got++] = wire_.pending_.front().byte;
            wire_.pending_.pop_front();
        }
        if (got == n) break;
        const std::int64_t deadline = std::min(totalDeadline, intervalDeadline);
        const std::int64_t next = wire_.nextArrivalUs();
        // With no deadline at all, any byte still on its way is waited for. Only an empty queue
        // makes the loop give up.
        if (next >= 0 && next <= deadline) {
            sleepUntil(next);
            continue;
        }
        // Nothing more will come in time. (With no time-out at all a real port would wait
        // forever; here nothing can arrive while the caller waits, so it returns.)
        if (deadline != kNever) sleepUntil(deadline);
        // Reading changed what has arrived, so the ready timer is set again.
        wire_.scheduleReady();
        return {got, PortError::TimedOut};
    }
    wire_.scheduleReady();
    return {got, PortError::None};
}

// A negative timeout counts as 0, and count 0 returns at once. When fewer than count bytes are
// queued, the call sleeps the full timeout. The result is arrived(), which may be fewer or more
// than count.
std::size_t InProcessWire::Port::waitForBytes(std::size_t count, int timeoutMs) {
    if (!open_) return 0;
    const std::int64_t deadline = wire_.nowUs() + static_cast<std::int64_t>(std::max(timeoutMs, 0)) * 1000;
    // The queue is in arrival order, so the count-th byte says when enough are there.
    std::int64_t until = deadline;
    if (count == 0) until = wire_.nowUs();
    else if (count <= wire_.pending_.size()) until = std::min(deadline, wire_.pending_[count - 1].arrivalUs);
    const std::int64_t leftUs = until - wire_.nowUs();
    if (leftUs > 0) wire_.scheduler_.sleep(static_cast<int>((leftUs + 999) / 1000));
    wire_.scheduleReady();
    return wire_.arrived();
}

InProcessWire::InProcessWire(Scheduler& scheduler, SimulatedDevice* device)
    : scheduler_(scheduler), readyTimer_(scheduler.makeTimer([this] { fireReady(); })) {
    attach(device);
}

// Closes any open port and attaches the device to null, so neither is left pointing at this wire.
InProcessWire::~InProcessWire() {
    if (openPort_) openPort_->close();
    if (device_) device_->attach(nullptr);
}

void InProcessWire::attach(SimulatedDevice* device) {
    device_ = device;
    if (device_) device_->attach(this);
}

std::unique_ptr<SerialPort> InProcessWire::makePort(const QString&) {
    return std::make_unique<Port>(*this);
}

// The scheduler counts in milliseconds; the wire works in microseconds.
std::int64_t InProcessWire::nowUs() const { return scheduler_.now() * 1000; }

bool InProcessWire::hostHears() const {
    return hostOpen_ && (deviceBaud_ == 0 || deviceBaud_ == hostBaud_);
}

// Ten bits per byte. At 9600 baud that is about 1041.7 µs. The result is 0 with pacing off or no
// rate set, and then every byte of a send arrives at the same instant.
double InProcessWire::byteTimeUs() const {
    if (!pacing_ || hostBaud_ <= 0) return 0.0;
    return 10.0 * 1e6 / hostBaud_;  // start bit, 8 data bits, stop bit
}

// Counts only the leading entries. This relies on the queue being in arrival order.
std::size_t InProcessWire::arrived() const {
    const std::int64_t now = nowUs();
    std::size_t n = 0;
    for (const Pending& p : pending_) {
        if (p.arrivalUs > now) break;
        ++n;
    }
    return n;
}

std::int64_t InProcessWire::nextArrivalUs() const {
    const std::int64_t now = nowUs();
    for (const Pending& p : pending_)
        if (p.arrivalUs > now) return p.arrivalUs;
    return -1;
}

void InProcessWire::hostWrote(const std::uint8_t* data, std::size_t n) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
    // Every write is recorded, even one the device does not hear.
    written_.append(bytes);
    // The device cannot answer before the request has crossed the line.
    const std::int64_t crossed = nowUs() + static_cast<std::int64_t>(std::llround(byteTimeUs() * n));
    lineFreeUs_ = std::max(lineFreeUs_, crossed);
    if (device_ && hostHears()) device_->received(bytes);
}

void InProcessWire::send(const QByteArray& bytes, std::int64_t delayUs) {
    if (!hostHears() || bytes.isEmpty()) return;
    const double byteUs = byteTimeUs();
    // Replies start at the later of now + turnaround + delay and the time the line frees. A
    // negative delay counts as 0. For example, at time 0 with a 5 ms turnaround at 9600 baud, two
    // bytes arrive at 6042 µs and 7083 µs.
    double t = static_cast<double>(
        std::max<std::int64_t>(nowUs() + turnaroundMs_ * 1000LL + std::max<std::int64_t>(delayUs, 0), lineFreeUs_));
    for (char b : bytes) {
        t += byteUs;
        pending_.push_back(Pending{static_cast<std::int64_t>(std::llround(t)), static_cast<std::uint8_t>(b)});
    }
    // The next send queues behind the last byte of this one.
    lineFreeUs_ = static_cast<std::int64_t>(std::llround(t));
    // Keep the queue in arrival order even when a later send asked for a shorter delay.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.arrivalUs < b.arrivalUs; });
    scheduleReady();
}

QByteArray InProcessWire::takeWritten() {
    QByteArray out;
    out.swap(written_);
    return out;
}

// One timer serves every case. It fires in 1 ms when bytes are already waiting, otherwise at the
// next arrival rounded up to at least 1 ms. It is not started at all without an open port, a
// handler or pending bytes.
void InProcessWire::scheduleReady() {
    readyTimer_->stop();
    if (!openPort_ || !openPort_->ready_) return;
    if (arrived() > 0) {
        readyTimer_->start(1);
        return;
    }
    const std::int64_t next = nextArrivalUs();
    if (next < 0) return;
    const std::int64_t ms = std::max<std::int64_t>(1, (next - nowUs() + 999) / 1000);
    readyTimer_->start(static_cast<int>(ms));
}

// The handler runs only if bytes are still there, since a read may have taken them meanwhile.
// Afterwards the timer is set again for whatever is left.
void InProcessWire::fireReady() {
    readyTimer_->stop();
    if (openPort_ && openPort_->ready_ && arrived() > 0) openPort_->ready_();
    scheduleReady();
}

class WirePortFactory::NamedPort : public SerialPort {
public:
    // Holds the factory's map by reference, so the factory must outlive its ports.
    explicit NamedPort(const std::map<QString, InProcessWire*>& wires) : wires_(wires) {}
    PortError open(const QString& name, const LineSettings& line, const Timeouts& timeouts) override {
        close();
        const auto it = wires_.find(name.toUpper());
        if (it == wires_.end()) return PortError::NotFound;
        // Each open makes a fresh wire Port and passes it the stored handler before opening it.
        port_ = it->second->makePort(name);
        if (ready_) port_->setReadyHandler(ready_);
        const PortError e = port_->open(name, line, timeouts);
        // After a failed open, such as Busy, the inner port is dropped so isOpen() is false.
        if (e != PortError::None) port_.reset();
        return e;
    }
    bool isOpen() const override { return port_ && port_->isOpen(); }
    void close() override {
        if (port_) port_->close();
        port_.reset();
    }
    PortError setTimeouts(const Timeouts& t) override {
        return port_ ? port_->setTimeouts(t) : PortError::NotOpen;
    }
    IoResult write(const std::uint8_t* d, std::size_t n) override {
        return port_ ? port_->write(d, n) : IoResult{0, PortError::NotOpen};
    }
    IoResult read(std::uint8_t* d, std::size_t n) override {
        return port_ ? port_->read(d, n) : IoResult{0, PortError::NotOpen};
    }
    std::size_t bytesWaiting() override { return port_ ? port_->bytesWaiting() : 0; }
    std::size_t waitForBytes(std::size_t count, int timeoutMs) override {
        return port_ ? port_->waitForBytes(count, timeoutMs) : 0;
    }
    void purge(bool in, bool out) override {
        if (port_) port_->purge(in, out);
    }
    // Kept so that ports made by later opens get the same handler.
    void setReadyHandler(std::function<void()> handler) override {
        ready_ = std::move(handler);
        if (port_) port_->setReadyHandler(ready_);
    }

private:
    const std::map<QString, InProcessWire*>& wires_;
    std::unique_ptr<SerialPort> port_;
    std::function<void()> ready_;
};

std::unique_ptr<SerialPort> WirePortFactory::create() { return std::make_unique<NamedPort>(wires_); }

}  // namespace platform
