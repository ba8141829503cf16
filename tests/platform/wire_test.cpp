/*
 * Connects a SerialPort made by InProcessWire to a simulated device that answers every write, and
 * checks in virtual time when answer bytes arrive, how blocking reads, waits and readiness
 * handlers end, and what a baud mismatch, closing, purging and a second open do. The fixture
 * builds scheduler, device, wire and port in that member order, and the port reaches the device
 * only through the wire. WirePortFactory is checked to open wires by their registered name.
 */
#include "platform/serial/in_process_wire.h"
#include "platform/timing/virtual_scheduler.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Answers "OK\r" to every write, after an optional extra delay.
class Responder : public SimulatedDevice {
public:
    // The wire hands over its HostLink here; received answers only once a link is set.
    void attach(HostLink* link) override { link_ = link; }
    void received(const QByteArray& bytes) override {
        heard += bytes;
        // The delay is held in milliseconds and passed on multiplied by 1000.
        if (link_) link_->send(answer, delayMs * 1000LL);
    }
    HostLink* link_ = nullptr;
    QByteArray heard;
    QByteArray answer = "OK\r";
    int delayMs = 0;
};

// Members are built in declaration order, so clock and device exist before wire takes them, and
// wire exists before makePort is called on it.
class WireTest : public ::testing::Test {
protected:
    VirtualScheduler clock;
    Responder device;
    InProcessWire wire{clock, &device};
    std::unique_ptr<SerialPort> port = wire.makePort();

    void write(const char* s) {
        // strlen leaves out the terminator, so only the characters go out.
        port->write(reinterpret_cast<const uint8_t*>(s), std::strlen(s));
    }
    QByteArray read(std::size_t n) {
        QByteArray buf(static_cast<qsizetype>(n), '\0');
        // Reads at most n bytes; the buffer is cut to the count actually read, so a timed-out read
        // yields fewer bytes or none.
        const auto r = port->read(reinterpret_cast<uint8_t*>(buf.data()), n);
        buf.truncate(static_cast<qsizetype>(r.count));
        return buf;
    }
};

}  // namespace

TEST_F(WireTest, AnswersArriveAfterTheTurnaroundAndTheLineTime) {
    wire.setTurnaroundMs(10);
    ASSERT_EQ(port->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{10, 0, 1, 0, 1500}),
              PortError::None);
    write("S");
    // The device hears the byte at once, while its answer still has to cross the line.
    EXPECT_EQ(device.heard, QByteArray("S"));
    EXPECT_EQ(port->bytesWaiting(), 0u);
    // 1 byte out (1.04 ms) + 10 ms turnaround + 3 bytes back (3.1 ms).
    clock.advance(13);
    // At 13 ms the answer, complete at about 14.2 ms, is not all there; by 15 ms it is.
    EXPECT_LT(port->bytesWaiting(), 3u);
    clock.advance(2);
    EXPECT_EQ(port->bytesWaiting(), 3u);
    EXPECT_EQ(read(3), QByteArray("OK\r"));
}

TEST_F(WireTest, ABlockingReadWaitsInVirtualTimeUpToItsTimeout) {
    // With these time-outs a gap between bytes may last 100 ms, and a read of n bytes may take at
    // most 4000 + 50 × n ms in all.
    port->open(QStringLiteral("COM1"), LineSettings{115200}, Timeouts{100, 50, 4000, 500, 1500});
    device.delayMs = 300;
    write("P");
    // The read blocks by running virtual time until the delayed answer has arrived, just after 300
    // ms.
    EXPECT_EQ(read(3), QByteArray("OK\r"));
    EXPECT_GE(clock.now(), 300);
    EXPECT_LT(clock.now(), 320);
    // Nothing comes: the read gives up after 4000 + 50 × 2 ms.
    const auto start = clock.now();
    EXPECT_EQ(read(2), QByteArray());
    EXPECT_EQ(clock.now() - start, 4100);
}

TEST_F(WireTest, TheIntervalTimeoutEndsAShortAnswer) {
    port->open(QStringLiteral("COM1"), LineSettings{115200}, Timeouts{100, 50, 4000, 500, 1500});
    write("S");
    const auto start = clock.now();
    // No fourth byte comes within the 100 ms gap limit, so the read ends with three, long before
    // its 4000 + 50 × 7 = 4350 ms total limit.
    EXPECT_EQ(read(7), QByteArray("OK\r"));
    EXPECT_LT(clock.now() - start, 200);
}

TEST_F(WireTest, WaitingForBytesEndsWhenTheyAreThereOrAtTheTimeoutAndReadsNone) {
    port->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{100, 50, 4000, 500, 1500});
    device.delayMs = 20;
    write("S");
    // 5 ms turnaround and 20 ms delay, then 3 bytes of 1.04 ms: the last is there at 28.1 ms.
    EXPECT_EQ(port->waitForBytes(3, 50), 3u);
    // The wait stops at the first whole millisecond after 28.1.
    EXPECT_EQ(clock.now(), 29);
    EXPECT_EQ(read(3), QByteArray("OK\r"));

    // A fourth byte never comes; what has come stays unread.
    write("S");
    // Four bytes never come, so the wait runs its full 50 ms, from 29 to 79, and reports the three
    // that are there.
    EXPECT_EQ(port->waitForBytes(4, 50), 3u);
    EXPECT_EQ(clock.now(), 79);
    // With enough bytes already waiting the wait returns at once and the clock stays at 79.
    EXPECT_EQ(port->waitForBytes(1, 50), 3u);
    EXPECT_EQ(clock.now(), 79);
}

TEST_F(WireTest, ReadinessFiresWhenBytesArrive) {
    int wakes = 0;
    QByteArray got;
    // Set before open; the handler empties the port each time it runs.
    port->setReadyHandler([&] {
        ++wakes;
        got += read(port->bytesWaiting());
    });
    port->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{10, 0, 1, 0, 1500});
    write("x");
    clock.advance(100);
    EXPECT_GE(wakes, 1);
    EXPECT_EQ(got, QByteArray("OK\r"));
    const int before = wakes;
    clock.advance(1000);
    // Readiness comes only with arriving bytes, so an idle second brings no wake-up.
    EXPECT_EQ(wakes, before);
}

TEST_F(WireTest, NothingIsHeardAtAnotherBaudRateOrWithThePortClosed) {
    wire.setDeviceBaud(38400);
    port->open(QStringLiteral("COM1"), LineSettings{115200}, Timeouts{100, 50, 4000, 500, 1500});
    write("S");
    // Host at 115200 and device at 38400: the byte never reaches the device.
    EXPECT_TRUE(device.heard.isEmpty());
    port->close();
    // Sent while the port is closed, "late" is gone after reopening, as bytesWaiting shows below.
    device.link_->send("late");
    port->open(QStringLiteral("COM1"), LineSettings{38400}, Timeouts{100, 50, 4000, 500, 1500});
    clock.advance(100);
    EXPECT_EQ(port->bytesWaiting(), 0u);
    write("S");
    EXPECT_EQ(read(3), QByteArray("OK\r"));
}

TEST_F(WireTest, PurgeDropsWhatHasArrivedAndOnlyOnePortMayOpen) {
    port->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{10, 0, 1, 0, 1500});
    write("a");
    clock.advance(50);
    // With only the first flag set, the bytes already received are dropped.
    port->purge(true, false);
    EXPECT_EQ(port->bytesWaiting(), 0u);
    auto second = wire.makePort();
    // The first port is still open on this wire, so a second open reports Busy.
    EXPECT_EQ(second->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{}), PortError::Busy);
    // takeWritten gives what the host wrote over the wire, here the one byte.
    EXPECT_EQ(wire.takeWritten(), QByteArray("a"));
}

TEST(WirePortFactory, OpensTheWireRegisteredUnderTheName) {
    VirtualScheduler clock;
    Responder device;
    InProcessWire wire(clock, &device);
    WirePortFactory factory;
    factory.add(QStringLiteral("COM3"), &wire);
    auto port = factory.create();
    // Only COM3 is registered, so COM1 is NotFound; the lookup ignores case, so com3 opens the
    // wire.
    EXPECT_EQ(port->open(QStringLiteral("COM1"), LineSettings{9600}, Timeouts{}), PortError::NotFound);
    EXPECT_EQ(port->open(QStringLiteral("com3"), LineSettings{9600}, Timeouts{}), PortError::None);
    EXPECT_TRUE(wire.hostOpen());
    port->close();
    EXPECT_FALSE(wire.hostOpen());
}
