#include "pty_host.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

int baudOf(speed_t s) {
    switch (s) {
        case B1200: return 1200;
        case B2400: return 2400;
        case B4800: return 4800;
        case B9600: return 9600;
        case B19200: return 19200;
        case B38400: return 38400;
        case B57600: return 57600;
        case B115200: return 115200;
        case B230400: return 230400;
        default: return 0;
    }
}

constexpr std::int64_t kFullRetryUs = 50'000;
constexpr std::int64_t kNothing = -1;
// Bytes written per wake-up while pacing: the program cannot finish a read before the last
// byte, so the ones before it need not go out one at a time.
constexpr qsizetype kBytesPerWake = 8;

QString errnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

std::int64_t nowUs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_nsec / 1000;
}

std::int64_t earliest(std::int64_t a, std::int64_t b) {
    if (a == kNothing) return b;
    if (b == kNothing) return a;
    return std::min(a, b);
}

}  // namespace

PtyHost::PtyHost(SimulatedDevice* device, bool pacing, bool paceReceived)
    : device_(device), pacing_(pacing), paceReceived_(paceReceived) {}

PtyHost::~PtyHost() {
    if (device_) device_->attach(nullptr);
    notifier_.reset();
    timerNotifier_.reset();
    if (!linkPath_.isEmpty()) {
        const QString target = QFile::symLinkTarget(linkPath_);
        if (target == slavePath_) QFile::remove(linkPath_);
    }
    if (timer_ >= 0) ::close(timer_);
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyHost::open(const QString& linkPath, QString* error) {
    auto fail = [&](const QString& what) {
        if (error) *error = what + QStringLiteral(": ") + errnoText();
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return fail(QStringLiteral("posix_openpt"));
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail(QStringLiteral("unlockpt"));
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0) return fail(QStringLiteral("ptsname"));
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) return fail(QStringLiteral("open slave"));
    // Raw from the first byte: a fresh pty cooks CR/LF and echoes what it receives.
    termios tio{};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::cfsetispeed(&tio, B9600);
        ::cfsetospeed(&tio, B9600);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    timer_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer_ < 0) return fail(QStringLiteral("timerfd_create"));
    if (!linkPath.isEmpty()) {
        if (QFile::symLinkTarget(linkPath).isEmpty() && QFile::exists(linkPath)) {
            if (error) *error = linkPath + QStringLiteral(" exists and is not a link");
            return false;
        }
        QFile::remove(linkPath);
        if (::symlink(name, QFile::encodeName(linkPath).constData()) != 0)
            return fail(QStringLiteral("symlink ") + linkPath);
        linkPath_ = linkPath;
    }
    notifier_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
    timerNotifier_ = std::make_unique<QSocketNotifier>(timer_, QSocketNotifier::Read);
    QObject::connect(timerNotifier_.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t expirations = 0;
        while (::read(timer_, &expirations, sizeof expirations) > 0) {
        }
        pump();
    });
    if (device_) device_->attach(this);
    return true;
}

int PtyHost::hostBaud() const {
    termios tio{};
    // On Linux the master reports the settings the program applied to the slave side.
    if (master_ < 0 || ::tcgetattr(master_, &tio) != 0) return 0;
    return baudOf(::cfgetospeed(&tio));
}

double PtyHost::byteUs() const {
    const int baud = hostBaud();
    return (pacing_ && baud > 0) ? 10.0 * 1e6 / baud : 0.0;  // start bit, 8 data bits, stop bit
}

void PtyHost::onReadable() {
    char buf[4096];
    const double perByte = paceReceived_ ? byteUs() : 0.0;
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            bytesReceived_ += n;
            // The bytes reach the device when the last of them has crossed the line.
            const std::int64_t start = std::max(nowUs(), inboundFreeUs_);
            inboundFreeUs_ = start + std::llround(perByte * static_cast<double>(n));
            inbound_.push_back(Chunk{inboundFreeUs_, QByteArray(buf, static_cast<qsizetype>(n))});
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    pump();
}

void PtyHost::send(const QByteArray& bytes, std::int64_t delayUs) {
    if (bytes.isEmpty()) return;
    outbound_.push_back(Chunk{nowUs() + std::max<std::int64_t>(delayUs, 0), bytes});
    transmit();
}

void PtyHost::pump() {
    const std::int64_t now = nowUs();
    // Not from send(): the device is never handed bytes while it is still taking others.
    while (!inbound_.empty() && inbound_.front().notBeforeUs <= now) {
        const QByteArray bytes = inbound_.front().bytes;
        inbound_.pop_front();
        if (device_) device_->received(bytes);
    }
    transmit();
}

void PtyHost::transmit() {
    const std::int64_t nextIn = inbound_.empty() ? kNothing : inbound_.front().notBeforeUs;
    arm(earliest(nextIn, transmitDue(nowUs(), byteUs())));
}

std::int64_t PtyHost::transmitDue(std::int64_t now, double perByte) {
    while (!outbound_.empty()) {
        Chunk& c = outbound_.front();
        if (c.startUs < 0) c.startUs = std::max(c.notBeforeUs, lineFreeUs_);
        const qsizetype size = c.bytes.size();
        // Byte k is there when its last bit is: start + (k + 1) byte times.
        auto doneUs = [&](qsizetype count) { return c.startUs + std::llround(perByte * static_cast<double>(count)); };
        qsizetype due = 0;
        if (now >= c.startUs)
            due = perByte > 0 ? std::min<qsizetype>(size, static_cast<qsizetype>((now - c.startUs) / perByte)) : size;
        if (due > c.sent) {
            const ssize_t w = ::write(master_, c.bytes.constData() + c.sent, static_cast<size_t>(due - c.sent));
            if (w < 0) {
                if (errno == EINTR) continue;
                // Nobody is reading the other side and its buffer is full; check back now and
                // then rather than spinning.
                if (errno == EAGAIN) return now + kFullRetryUs;
                outbound_.clear();
                return kNothing;
            }
            bytesSent_ += w;
            c.sent += w;
        }
        if (c.sent < size) return doneUs(std::min(size, c.sent + kBytesPerWake));
        lineFreeUs_ = doneUs(size);
        outbound_.pop_front();
    }
    return kNothing;
}

void PtyHost::arm(std::int64_t atUs) {
    itimerspec when{};
    if (atUs != kNothing) {
        // 0 would disarm: a moment already past is due at once.
        const std::int64_t at = std::max<std::int64_t>(atUs, 1);
        when.it_value.tv_sec = static_cast<time_t>(at / 1'000'000);
        when.it_value.tv_nsec = static_cast<long>(at % 1'000'000) * 1000;
    }
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &when, nullptr);
}

}  // namespace platform
