/*
 * Drives a serial device through a POSIX terminal descriptor. open turns a port name into a device
 * path through an optional PortMap. It opens the device non-blocking, takes an flock and the
 * terminal's exclusive mode, sets raw 8-bit, no-parity, one-stop-bit mode at one of a fixed table
 * of speeds, and sets DTR and RTS. read and write loop over non-blocking calls and wait in poll
 * until a total time-out (per-byte multiplier plus a constant) or a gap between bytes runs out.
 * While a ready handler is set, a QSocketNotifier calls it from the event loop when the descriptor
 * becomes readable.
 */
#include "posix_serial_port.h"

#include "port_map.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Any rate not listed maps to B0, which baudSupported and openDevice treat as unsupported.
speed_t speedFor(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return B0;
    }
}

// Clamps to the range 0 to INT_MAX so the value fits poll's argument. 0 means the deadline has
// passed.
int msUntil(Clock::time_point t) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

// poll() that restarts after signals; returns revents, 0 on time-out, -1 on error.
int waitFor(int fd, short events, int timeoutMs) {
    // The remaining time is recomputed on every retry, so a signal does not stretch the wait. A
    // negative timeout waits indefinitely.
    const auto end = timeoutMs < 0 ? Clock::time_point::max()
                                   : Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, timeoutMs < 0 ? -1 : msUntil(end));
        if (r > 0) return p.revents;
        if (r == 0) return 0;
        if (errno != EINTR) return -1;
    }
}

}  // namespace

// Without a map, open uses the name itself as the device path.
PosixSerialPort::PosixSerialPort(const PortMap* map) : map_(map) {}

PosixSerialPort::~PosixSerialPort() { close(); }

bool PosixSerialPort::baudSupported(int baud) { return speedFor(baud) != B0; }

PortError PosixSerialPort::open(const QString& name, const LineSettings& line,
                                const Timeouts& timeouts) {
    const QString path = map_ ? map_->devicePath(name) : name;
    if (path.isEmpty()) return PortError::NotFound;
    return openDevice(path, line, timeouts);
}

PortError PosixSerialPort::openDevice(const QString& path, const LineSettings& line,
                                      const Timeouts& timeouts) {
    // The speed is checked before the device is touched, so an unsupported rate never opens it.
    close();
    const speed_t speed = speedFor(line.baud);
    if (speed == B0) return PortError::Settings;
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK makes reads and
    // writes return EAGAIN instead of blocking, and the loops below rely on that.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        switch (errno) {
            // Maps errno to port errors: missing devices become NotFound, and refusals of access
            // or a busy device become Busy.
            case ENOENT: case ENODEV: case ENXIO: case ENOTDIR: return PortError::NotFound;
            case EBUSY: case EACCES: case EPERM: return PortError::Busy;
            default: return PortError::Io;
        }
    }
    auto fail = [fd](PortError e) {
        ::close(fd);
        return e;
    };
    // A lock already held elsewhere on the device makes the open fail with Busy.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail(PortError::Busy);
    // ENOTTY is tolerated, so descriptors that reject exclusive mode can still be used.
    if (::ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY) return fail(PortError::Busy);

    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        ::ioctl(fd, TIOCNXCL);
        return fail(PortError::Settings);
    }
    ::cfmakeraw(&tio);
    // Sets 8 data bits, no parity, one stop bit and no hardware or software flow control. CLOCAL
    // ignores modem status, and CREAD turns the receiver on.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
    // With VMIN and VTIME at 0, read returns at once with whatever is buffered. All time-outs are
    // kept by the loops here.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::ioctl(fd, TIOCNXCL);
        return fail(PortError::Settings);
    }
    // Pseudo-terminals have no modem lines and refuse this; that is not an error.
    int lines = 0;
    // The lines that should be low are cleared first, then the wanted ones are raised. The results
    // are ignored.
    if (!line.dtr) lines |= TIOCM_DTR;
    if (!line.rts) lines |= TIOCM_RTS;
    if (lines) ::ioctl(fd, TIOCMBIC, &lines);
    int raise = 0;
    if (line.dtr) raise |= TIOCM_DTR;
    if (line.rts) raise |= TIOCM_RTS;
    if (raise) ::ioctl(fd, TIOCMBIS, &raise);
    ::tcflush(fd, TCIOFLUSH);

    fd_ = fd;
    baud_ = line.baud;
    timeouts_ = timeouts;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
    // The notifier listens only while a handler is set.
    notifier_->setEnabled(static_cast<bool>(ready_));
    return PortError::None;
}

// Can be called repeatedly.
void PosixSerialPort::close() {
    if (notifier_) {
        // close() may run inside the notifier's own signal.
        notifier_->setEnabled(false);
        if (QCoreApplication::instance())
            notifier_.release()->deleteLater();
        else
            notifier_.reset();
    }
    if (fd_ < 0) return;
    // The exclusive flag outlives this descriptor while anyone else holds the device open.
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Marks the port closed for every other method.
    fd_ = -1;
}

PortError PosixSerialPort::setTimeouts(const Timeouts& timeouts) {
    timeouts_ = timeouts;
    return fd_ >= 0 ? PortError::None : PortError::NotOpen;
}

IoResult PosixSerialPort::write(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0) return {0, PortError::NotOpen};
    // For example, 1 ms per byte, 100 ms constant and n = 50 allow 150 ms. A total of 0 or less
    // waits without limit.
    const long long totalMs = static_cast<long long>(timeouts_.writeTotalMultiplierMs) * n +
                              timeouts_.writeTotalConstantMs;
    const auto deadline = totalMs > 0 ? Clock::now() + std::chrono::milliseconds(totalMs)
                                      : Clock::time_point::max();
    std::size_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_, data + done, n - done);
        if (w > 0) {
            done += static_cast<std::size_t>(w);
            continue;
        }
        // A write that returns 0, or fails with EAGAIN, waits in poll for room. Partial writes
        // simply continue from where they stopped.
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno != EAGAIN) return {done, PortError::Io};
        if (Clock::now() >= deadline) return {done, PortError::TimedOut};
        const int r = waitFor(fd_, POLLOUT, deadline == Clock::time_point::max() ? -1 : msUntil(deadline));
        if (r < 0 || (r & (POLLERR | POLLNVAL))) return {done, PortError::Io};
        // A hang-up while waiting to write ends the call as an I/O error, with the count written
        // so far.
        if (r & POLLHUP) return {done, PortError::Io};
    }
    return {done, PortError::None};
}

IoResult PosixSerialPort::read(std::uint8_t* data, std::size_t n) {
    if (fd_ < 0) return {0, PortError::NotOpen};
    // Returns without touching the device.
    if (n == 0) return {0, PortError::None};
    const long long totalMs = static_cast<long long>(timeouts_.readTotalMultiplierMs) * n +
                              timeouts_.readTotalConstantMs;
    const auto totalDeadline = totalMs > 0 ? Clock::now() + std::chrono::milliseconds(totalMs)
                                           : Clock::time_point::max();
    const bool intervalLimit = timeouts_.readIntervalMs > 0;
    auto intervalDeadline = Clock::time_point::max();
    std::size_t got = 0;
    for (;;) {
        const ssize_t r = ::read(fd_, data + got, n - got);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
            if (got == n) return {got, PortError::None};
            // The interval limit starts only after the first bytes arrive. It restarts from the
            // current time after each chunk, so before any byte arrives only the total limit
            // applies.
            if (intervalLimit)
                intervalDeadline = Clock::now() + std::chrono::milliseconds(timeouts_.readIntervalMs);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) return {got, PortError::Io};
        if (r == 0) {
            // A hung-up line reads as end of file; tell it from "nothing yet" by poll.
            const int ev = waitFor(fd_, POLLIN, 0);
            if (ev & (POLLHUP | POLLERR)) return {got, PortError::Io};
        }
        const auto deadline = std::min(totalDeadline, intervalDeadline);
        // With neither limit set, the wait goes on until data, an error or a hang-up.
        if (deadline != Clock::time_point::max() && Clock::now() >= deadline)
            return {got, PortError::TimedOut};
        const int ev = waitFor(fd_, POLLIN, deadline == Clock::time_point::max() ? -1 : msUntil(deadline));
        if (ev < 0 || (ev & (POLLERR | POLLNVAL))) return {got, PortError::Io};
        // A hang-up with data still readable is let through, so the remaining bytes are read
        // first.
        if ((ev & POLLHUP) && !(ev & POLLIN)) return {got, PortError::Io};
        // poll returns 0 only when the deadline passes.
        if (ev == 0) return {got, PortError::TimedOut};
    }
}

std::size_t PosixSerialPort::bytesWaiting() {
    if (fd_ < 0) return 0;
    int n = 0;
    // A failed query counts as no bytes waiting.
    if (::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

// Returns as soon as count bytes are waiting or the deadline passes, whichever comes first. A
// count of 0 or a timeout of 0 or less returns at once.
std::size_t PosixSerialPort::waitForBytes(std::size_t count, int timeoutMs) {
    if (fd_ < 0) return 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        const std::size_t waiting = bytesWaiting();
        const int leftMs = msUntil(deadline);
        if (waiting >= count || leftMs == 0) return waiting;
        if (waiting == 0) {
            const int ev = waitFor(fd_, POLLIN, leftMs);
            // On an error, or a hang-up with nothing readable, it gives up and reports what is
            // waiting.
            if (ev < 0 || (ev & (POLLERR | POLLNVAL)) || ((ev & POLLHUP) && !(ev & POLLIN))) return bytesWaiting();
            continue;
        }
        // Some bytes are there, so poll() would return at once: sleep for about as long as
        // the missing ones take on the line.
        using std::chrono::microseconds;
        // For example, 3 missing bytes at 9600 baud take 3125 µs. The sleep is at least 100 µs and
        // at most the time left. max(baud_, 1) guards against dividing by zero.
        const microseconds missing(static_cast<long long>(count - waiting) * 10'000'000 / std::max(baud_, 1));
        const auto left = std::chrono::duration_cast<microseconds>(deadline - Clock::now());
        std::this_thread::sleep_for(std::min(std::max(missing, microseconds(100)), left));
    }
}

void PosixSerialPort::purge(bool input, bool output) {
    // With neither direction requested, nothing is flushed.
    if (fd_ < 0 || (!input && !output)) return;
    ::tcflush(fd_, input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH);
}

void PosixSerialPort::setReadyHandler(std::function<void()> handler) {
    ready_ = std::move(handler);
    // Turns the notifier on or off along with the handler, so an empty handler stops wake-ups.
    if (notifier_) notifier_->setEnabled(static_cast<bool>(ready_));
}

void PosixSerialPort::onReadable() {
    // A vanished device or a closed pty stays "readable" forever; stop listening so the
    // window thread does not spin, and let the handler find the failure on its next read.
    const int ev = waitFor(fd_, POLLIN, 0);
    // The poll uses a zero timeout and only checks the state. The notifier is turned off only when
    // no bytes remain, so buffered data is still delivered.
    if ((ev & (POLLHUP | POLLERR | POLLNVAL)) && bytesWaiting() == 0 && notifier_)
        notifier_->setEnabled(false);
    // The handler still runs this once, so its own read can report the failure.
    if (ready_) ready_();
}

}  // namespace platform
