#pragma once

#include "device_link.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>

class QSocketNotifier;

namespace platform {

// Puts a simulated device behind a pseudo-terminal, so that any program can open the slave
// side as its serial port. A pty ignores the baud rate, so with pacing the bytes toward the
// program are paced at the rate the program set on its side, each written when its last bit
// would have arrived; with received pacing too, the program's bytes reach the device only
// once they would have crossed the line. The slave side is kept open here too, so that a
// program closing its port does not leave the master side reporting hang-up. Needs a running
// Qt event loop; timing is to the microsecond, not to the millisecond of Qt's timers.
class PtyHost : public HostLink {
public:
    explicit PtyHost(SimulatedDevice* device, bool pacing = true, bool paceReceived = false);
    ~PtyHost() override;

    // Creates the pair; with a link path, also a symbolic link to the slave there.
    bool open(const QString& linkPath = {}, QString* error = nullptr);
    const QString& slavePath() const { return slavePath_; }
    const QString& linkPath() const { return linkPath_; }

    // HostLink
    void send(const QByteArray& bytes, std::int64_t delayUs = 0) override;
    int hostBaud() const override;

    // Bytes that crossed so far, each way.
    std::int64_t bytesSent() const { return bytesSent_; }
    std::int64_t bytesReceived() const { return bytesReceived_; }

private:
    struct Chunk {
        std::int64_t notBeforeUs;
        QByteArray bytes;
        std::int64_t startUs = -1;  // on the line from here; set once the chunk is first in line
        qsizetype sent = 0;
    };
    void onReadable();
    // Hands the device what has crossed the line, then transmit().
    void pump();
    // Writes what is due toward the program and arms the timer for what comes next.
    void transmit();
    // The time the next byte toward the program is due, or -1.
    std::int64_t transmitDue(std::int64_t now, double byteUs);
    void arm(std::int64_t atUs);
    double byteUs() const;

    SimulatedDevice* device_;
    bool pacing_;
    bool paceReceived_;
    int master_ = -1;
    int slave_ = -1;
    int timer_ = -1;
    QString slavePath_;
    QString linkPath_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QSocketNotifier> timerNotifier_;
    std::deque<Chunk> inbound_;
    std::deque<Chunk> outbound_;
    std::int64_t inboundFreeUs_ = 0;
    std::int64_t lineFreeUs_ = 0;
    std::int64_t bytesSent_ = 0;
    std::int64_t bytesReceived_ = 0;
};

}  // namespace platform
