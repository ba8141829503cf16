/*
 * Tests the termios serial port against pseudo-terminals. PtyPair opens a pty master for the test
 * to play the device and hands the slave path to PosixSerialPort. This lets line settings, byte
 * transfer, timeouts, waiting-byte counts, exclusive opening and error codes be checked without
 * hardware. The PtyHost tests go the other way: a SimulatedDevice sits behind a pty that the host
 * creates, the port talks to it, and bytes can optionally be paced at the rate the program set.
 * Lower time bounds sit a little under the expected delay and upper bounds are generous, so
 * scheduling jitter does not fail a test.
 */
#include "platform/serial/device_link.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/serial/pty_host.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace platform;

namespace {

// A bare pty pair: the test plays the device on the master side.
class PtyPair : public ::testing::Test {
protected:
    void SetUp() override {
        // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        // grantpt and unlockpt must both succeed before the slave side can be opened.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        slavePath = QString::fromLocal8Bit(::ptsname(master));
        // Keep the slave open here too, as the simulators do, so the line never hangs up.
        holder = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(holder, 0);
    }
    void TearDown() override {
        ::close(holder);
        ::close(master);
    }
    void deviceSends(const QByteArray& b) { ASSERT_EQ(::write(master, b.constData(), b.size()), b.size()); }
    QByteArray deviceReads() {
        QByteArray out;
        char buf[256];
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        ssize_t n;
        while ((n = ::read(master, buf, sizeof buf)) > 0) out.append(buf, n);
        return out;
    }

    // The configurator's settings: 1 ms total read time-out, 10 ms interval.
    static Timeouts configurator() { return Timeouts{10, 0, 1, 0, 1500}; }
    // The programmer's: 100 ms between bytes, 4000 ms + 50 ms per byte in all.
    static Timeouts programmer() { return Timeouts{100, 50, 4000, 500, 1500}; }

    // -1 marks a descriptor that is not open.
    int master = -1;
    int holder = -1;
    QString slavePath;
};

}  // namespace

TEST_F(PtyPair, OpenAppliesRawLineSettingsAndTheBaudRate) {
    PosixSerialPort port;
    // LineSettings gives only the baud rate here; the test below checks the rest of the raw
    // settings.
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{57600}, configurator()), PortError::None);
    termios tio{};
    // The attributes are read through the master, which reports the slave's line settings.
    ASSERT_EQ(::tcgetattr(master, &tio), 0);
    EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B57600));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(tio.c_cflag & PARENB);
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    // Raw mode means no line editing or echo, no CR-to-NL or XON/XOFF input handling, and no
    // output processing, so control bytes pass through untouched.
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO));
    EXPECT_FALSE(tio.c_iflag & (ICRNL | IXON));
    EXPECT_FALSE(tio.c_oflag & OPOST);
}

TEST_F(PtyPair, BytesCrossUnchangedBothWays) {
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{9600}, programmer()), PortError::None);
    // The 13 bytes include CR, LF, NUL, XON, XOFF and 0xFF, any of which a cooked line would
    // change or swallow.
    const QByteArray frame(":65514A\r\n\x00\x11\x13\xff", 13);
    ASSERT_EQ(port.write(reinterpret_cast<const uint8_t*>(frame.constData()), frame.size()).count, 13u);
    EXPECT_EQ(deviceReads(), frame);
    deviceSends(frame);
    uint8_t buf[13];
    const auto r = port.read(buf, sizeof buf);
    EXPECT_EQ(r.error, PortError::None);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buf), static_cast<qsizetype>(r.count)), frame);
}

TEST_F(PtyPair, OneByteReadWithNothingWaitingReturnsAfterTheTotalTimeout) {
    PosixSerialPort port;
    Timeouts t = configurator();
    // The total read time-out is raised to 30 ms so that the wait can be measured.
    t.readTotalConstantMs = 30;
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{9600}, t), PortError::None);
    uint8_t b;
    QElapsedTimer clock;
    clock.start();
    const auto r = port.read(&b, 1);
    EXPECT_EQ(r.count, 0u);
    EXPECT_EQ(r.error, PortError::TimedOut);
    // The 25 ms lower bound leaves room for timer granularity below the 30 ms time-out.
    EXPECT_GE(clock.elapsed(), 25);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(PtyPair, MultiByteReadEndsAtTheIntervalAfterTheLastByte) {
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{9600}, programmer()), PortError::None);
    deviceSends("KES");
    uint8_t buf[7];
    QElapsedTimer clock;
    clock.start();
    const auto r = port.read(buf, 7);
    // Three bytes then silence: the 100 ms interval ends the read long before 4350 ms.
    EXPECT_EQ(r.count, 3u);
    EXPECT_EQ(r.error, PortError::TimedOut);
    // The read must last at least about one 100 ms interval after the last byte.
    EXPECT_GE(clock.elapsed(), 90);
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST_F(PtyPair, WaitingForBytesEndsWhenTheyAreThereOrAtTheTimeoutAndReadsNone) {
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{115200}, programmer()), PortError::None);
    QElapsedTimer clock;
    clock.start();
    // Nothing is sent, so the call waits the full 30 ms and returns 0.
    EXPECT_EQ(port.waitForBytes(1, 30), 0u);
    EXPECT_GE(clock.elapsed(), 25);
    deviceSends("KES");
    clock.restart();
    EXPECT_EQ(port.waitForBytes(3, 2000), 3u);
    EXPECT_LT(clock.elapsed(), 1000);
    // Three of seven: the rest never comes.
    clock.restart();
    // The call returns the 3 bytes waiting when the 40 ms run out and leaves them unread, as
    // bytesWaiting shows.
    EXPECT_EQ(port.waitForBytes(7, 40), 3u);
    EXPECT_GE(clock.elapsed(), 35);
    EXPECT_EQ(port.bytesWaiting(), 3u);
}

TEST_F(PtyPair, CountsWaitingBytesAndPurgesThem) {
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{19200}, programmer()), PortError::None);
    EXPECT_EQ(port.bytesWaiting(), 0u);
    deviceSends("ABCDEFG");
    // Polls for up to about 100 ms until the seven bytes reach the slave's input queue.
    for (int i = 0; i < 100 && port.bytesWaiting() < 7; ++i) ::usleep(1000);
    EXPECT_EQ(port.bytesWaiting(), 7u);
    // With true and false, purge clears the seven waiting input bytes.
    port.purge(true, false);
    EXPECT_EQ(port.bytesWaiting(), 0u);
}

TEST_F(PtyPair, ASecondOpenerIsRefusedUntilTheFirstCloses) {
    PosixSerialPort first, second;
    ASSERT_EQ(first.openDevice(slavePath, LineSettings{9600}, configurator()), PortError::None);
    // The same path cannot be opened twice while the first port holds it, so openDevice takes an
    // exclusive hold.
    EXPECT_EQ(second.openDevice(slavePath, LineSettings{9600}, configurator()), PortError::Busy);
    first.close();
    EXPECT_EQ(second.openDevice(slavePath, LineSettings{9600}, configurator()), PortError::None);
}

TEST_F(PtyPair, MissingDevicesAndUnsupportedRatesAreNamed) {
    PosixSerialPort port;
    EXPECT_EQ(port.openDevice(QStringLiteral("/dev/nonexistent-tty"), LineSettings{9600}, configurator()),
              PortError::NotFound);
    // 12345 is not a standard rate, so openDevice reports Settings.
    EXPECT_EQ(port.openDevice(slavePath, LineSettings{12345}, configurator()), PortError::Settings);
    uint8_t b = 0;
    // Both opens failed, so the port is still closed and write reports NotOpen.
    EXPECT_EQ(port.write(&b, 1).error, PortError::NotOpen);
}

TEST_F(PtyPair, ReadinessWakesTheWindowThreadAndAVanishedLineIsAnError) {
    PosixSerialPort port;
    int wakes = 0;
    // The handler drains what is waiting so readiness does not keep firing for the same bytes.
    port.setReadyHandler([&] {
        ++wakes;
        uint8_t buf[16];
        port.read(buf, sizeof buf);
    });
    ASSERT_EQ(port.openDevice(slavePath, LineSettings{9600}, configurator()), PortError::None);
    deviceSends("x");
    // Readiness is delivered through the event loop, so events are processed until a wake arrives
    // or about 200 ms pass.
    for (int i = 0; i < 200 && wakes == 0; ++i) {
        QCoreApplication::processEvents();
        ::usleep(1000);
    }
    EXPECT_GE(wakes, 1);
    // The device side goes away entirely: reads fail instead of spinning.
    ::close(holder);
    // /dev/null is opened in place of each closed end so that TearDown's closes still have a
    // descriptor to close.
    holder = ::open("/dev/null", O_RDONLY);
    ::close(master);
    master = ::open("/dev/null", O_RDONLY);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const int before = wakes;
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    // At most one more wake may follow the hang-up, so the port must stop notifying instead of
    // firing on every pass of the loop.
    EXPECT_LE(wakes - before, 1);
    uint8_t b;
    // Once the device side has vanished, a read reports Io.
    EXPECT_EQ(port.read(&b, 1).error, PortError::Io);
}

namespace {

// Answers every byte it hears with the byte + 1, and says "hi" on demand.
class EchoDevice : public SimulatedDevice {
public:
    // The host passes its link here, and send on that link goes back to the port.
    void attach(HostLink* link) override { link_ = link; }
    void received(const QByteArray& bytes) override {
        heard += bytes;
        QByteArray out;
        // Adding one to each byte makes the answer distinguishable from a plain echo.
        for (char c : bytes) out.append(static_cast<char>(c + 1));
        if (link_) link_->send(out);
    }
    HostLink* link_ = nullptr;
    QByteArray heard;
};

// Collects up to count bytes, processing events so the host can deliver them, until maxMs have
// passed.
QByteArray readFor(PosixSerialPort& port, int count, int maxMs) {
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < count && clock.elapsed() < maxMs) {
        QCoreApplication::processEvents();
        const std::size_t n = port.bytesWaiting();
        if (n) {
            QByteArray buf(static_cast<qsizetype>(n), '\0');
            const auto r = port.read(reinterpret_cast<uint8_t*>(buf.data()), n);
            // Only r.count bytes were filled, so the rest of buf is dropped.
            got.append(buf.left(static_cast<qsizetype>(r.count)));
        }
        ::usleep(200);
    }
    return got;
}

}  // namespace

TEST(PtyHost, ADeviceBehindAPtyAnswersThroughTheTermiosPort) {
    EchoDevice device;
    // With pacing off, the host delivers bytes without waiting for their line time.
    PtyHost host(&device, /*pacing=*/false);
    QString error;
    // An empty path creates no link, only the pty.
    ASSERT_TRUE(host.open(QString(), &error)) << error.toStdString();
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(host.slavePath(), LineSettings{38400}, Timeouts{10, 0, 1, 0, 1500}),
              PortError::None);
    // The host reports the baud the port set on the slave side.
    EXPECT_EQ(host.hostBaud(), 38400);
    const uint8_t req[] = {'A', '\r', '\n', 0x00};
    port.write(req, sizeof req);
    // Each byte comes back plus one: A becomes B, CR becomes 0x0e, LF becomes 0x0b and NUL becomes
    // 0x01.
    EXPECT_EQ(readFor(port, 4, 2000), QByteArray("B\x0e\x0b\x01", 4));
    EXPECT_EQ(device.heard, QByteArray("A\r\n\0", 4));
}

TEST(PtyHost, PacesItsBytesAtTheRateTheProgramSet) {
    EchoDevice device;
    PtyHost host(&device, /*pacing=*/true);
    ASSERT_TRUE(host.open());
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(host.slavePath(), LineSettings{1200}, Timeouts{10, 0, 1, 0, 1500}),
              PortError::None);
    QElapsedTimer clock;
    clock.start();
    // The device sends on its own, with no request from the port.
    device.link_->send(QByteArray(12, 'x'));
    // 12 bytes at 1200 baud take 100 ms on a real line.
    EXPECT_EQ(readFor(port, 12, 3000).size(), 12);
    // The 80 ms lower bound leaves slack under the 100 ms that the bytes take.
    EXPECT_GE(clock.elapsed(), 80);
}

// 12 bytes at 1200 baud take 100 ms each way.
TEST(PtyHost, WithReceivedPacingTheProgramsBytesTakeTheirLineTimeToo) {
    EchoDevice device;
    // The third argument paces bytes travelling from the port to the device as well.
    PtyHost host(&device, /*pacing=*/true, /*paceReceived=*/true);
    ASSERT_TRUE(host.open());
    PosixSerialPort port;
    ASSERT_EQ(port.openDevice(host.slavePath(), LineSettings{1200}, Timeouts{10, 0, 1, 0, 1500}), PortError::None);
    QElapsedTimer clock;
    clock.start();
    const QByteArray request(12, 'x');
    port.write(reinterpret_cast<const uint8_t*>(request.constData()), static_cast<std::size_t>(request.size()));
    while (device.heard.isEmpty() && clock.elapsed() < 3000) {
        QCoreApplication::processEvents();
        ::usleep(200);
    }
    // The device hears nothing until the 12 bytes' line time has passed, and then it has the whole
    // request.
    EXPECT_GE(clock.elapsed(), 95);
    EXPECT_EQ(device.heard, request);
    EXPECT_EQ(readFor(port, 12, 3000), QByteArray(12, 'y'));
    // The answer is paced too, so the full exchange takes at least about 200 ms.
    EXPECT_GE(clock.elapsed(), 195);
    // Each direction has its own counter of 12 bytes.
    EXPECT_EQ(host.bytesReceived(), 12);
    EXPECT_EQ(host.bytesSent(), 12);
}

TEST(PtyHost, KeepsAStableLinkAndRemovesItAtTheEnd) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttyVELDAR"));
    {
        EchoDevice device;
        PtyHost host(&device, false);
        // Given a path, open places a symbolic link there that points at the slave.
        ASSERT_TRUE(host.open(link));
        EXPECT_EQ(QFile::symLinkTarget(link), host.slavePath());
        PosixSerialPort port;
        // Opening through the link works the same as opening the slave path.
        EXPECT_EQ(port.openDevice(link, LineSettings{9600}, Timeouts{}), PortError::None);
    }
    // Destroying the host removes the link. The next check shows that no dangling link is left
    // either, since exists follows links.
    EXPECT_FALSE(QFileInfo::exists(link));
    EXPECT_TRUE(QFileInfo(link).symLinkTarget().isEmpty());
}
