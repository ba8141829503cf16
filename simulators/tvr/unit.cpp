/*
 * Answers host requests for one simulated unit whose settings live in the memory_ byte array.
 * handle answers nothing while the unit is deaf after a restart, a sensor search or a whole-memory
 * signature, or while its loader is active. Otherwise dispatch checks the length and ranges of the
 * request and returns no answer, an error answer whose command is the request's plus 128, or one
 * or more answers with delays. Reads and signatures take blocks of memory_ and writes replace
 * them; command 81 reads its version record from the flash image.
 */
#include "unit.h"

#include "crc16.h"
#include "live_data.h"

#include "platform/timing/clock.h"
#include "platform/timing/scheduler.h"

#include <QTime>

namespace tvrsim {
namespace {

using namespace memory;

// This is the highest page that the whole-memory page commands 86 and 87 accept.
constexpr int kMaxPage = kPages - 1;

std::uint8_t byteAt(const QByteArray& b, int i) {
    return static_cast<std::uint8_t>(b[i]);
}

bool isChannelIndex(int index) {
    return index >= 0 && index < kChannels;
}
bool isTableNumber(int n) {
    return isCalibrationTable(n) || isExtendedTable(n);
}
bool isDensityKind(int kind) {
    return kind >= 0 && kind <= 2;
}

}  // namespace

Unit::Unit(std::uint8_t address, platform::Scheduler& scheduler, const platform::Clock& clock,
           QByteArray memory)
    : address_(address),
      scheduler_(scheduler),
      clock_(clock),
      memory_(std::move(memory)),
      loader_(scheduler, [this](const QByteArray& bytes) {
          if (rawOut_) rawOut_(bytes);
      }) {
    // Memory shorter than kSize is padded with 0xFF bytes, and longer memory is cut to kSize.
    memory_.resize(kSize, '\xFF');
    setFirmware(Firmware());
}

void Unit::restart() {
    loader_.leave();
    // Leaving the loader and going deaf for kRestartMs stands for the reboot; requests during that
    // time get no answer.
    deafUntilMs_ = scheduler_.now() + kRestartMs;
}

bool Unit::setMemory(const QByteArray& memory) {
    if (memory.size() != kSize) return false;
    memory_ = memory;
    return true;
}

void Unit::setChannelStatus(int channel, int status) {
    // channel is 1-based, and at() throws for a channel outside the array. Only the low four bits
    // of the status are kept.
    status_.at(static_cast<std::size_t>(channel - 1)) = status & 0x0F;
}

QDateTime Unit::clockNow() const {
    return clock_.now().addMSecs(clockOffsetMs_);
}

// The unit's clock is stored as an offset from the system clock, so it keeps running after it is
// set.
void Unit::setClockNow(const QDateTime& at) { clockOffsetMs_ = clock_.now().msecsTo(at); }

std::vector<Answer> Unit::handle(const Frame& request) {
    // A unit in its loader answers no frames; Line feeds it the host bytes as loader input
    // instead.
    if (scheduler_.now() < deafUntilMs_ || inLoader()) return {};
    return dispatch(request);
}

Answer Unit::reply(std::uint8_t command, const QByteArray& data, int delayMs) const {
    return Answer{Frame{address_, command, data}, delayMs};
}

void Unit::writeBlock(int offset, const QByteArray& bytes, int blockSize) {
    // With truncation on, short data is padded with 0xFF and long data is cut, so each write
    // covers exactly blockSize bytes.
    QByteArray b = bytes.leftJustified(blockSize, '\xFF', true);
    memory_.replace(offset, blockSize, b);
}

QByteArray Unit::signature(const QByteArray& bytes) const {
    // The signature is the crc16Arc value of the bytes, high byte first.
    const std::uint16_t crc = crc16Arc(bytes);
    QByteArray out;
    out.append(static_cast<char>(crc >> 8));
    out.append(static_cast<char>(crc & 0xFF));
    return out;
}

bool Unit::calendarOn() const {
    // Bit 2 (mask 0x04) of the first common-settings byte switches the time stamp on live data.
    return (byteAt(memory_, kCommonOffset) & 0x04) != 0;
}

// N and its rows; a count the table cannot hold reads as an empty table.
QByteArray Unit::instrumentalTable(int channel) const {
    // The first byte of the table is its row count and each row has 3 bytes, so 4 rows give a
    // 13-byte block.
    const int rows = byteAt(memory_, instrumentalOffset(channel));
    if (rows > kInstrumentalMaxRows) return QByteArray(1, '\0');
    return block(instrumentalOffset(channel), 1 + 3 * rows);
}

std::vector<Answer> Unit::dispatch(const Frame& request) {
    const QByteArray& d = request.data;
    const auto n = d.size();
    const std::uint8_t cmd = request.command;
    switch (cmd) {
        case 50:
            if (n != 0) return {};
            return {reply(cmd, QByteArray(1, static_cast<char>(pollingMask_)))};
        case 51:
            if (n != 1) return {};
            // The polling mask has one bit per channel index; a cleared bit makes command 52
            // report kNotPolled for that channel.
            pollingMask_ = byteAt(d, 0);
            return {reply(cmd, QByteArray(1, static_cast<char>(pollingMask_)))};
        case 52:
            if (n != 1 || !isChannelIndex(byteAt(d, 0))) return {};
            return liveData(byteAt(d, 0));
        case 53: {
            if (n < 1 || !isChannelIndex(byteAt(d, 0))) return {};
            // A request with a valid channel but the wrong length, or any such request while
            // refusesConstants_ is set, gets error answer 181 carrying kFormatNotSupported. Other
            // malformed requests get no answer at all.
            if (refusesConstants_ || n != 1 + kConstantsBytes)
                return {reply(cmd + 128, QByteArray(1, static_cast<char>(kFormatNotSupported)))};
            // The channel index on the wire is 0-based while constantsOffset takes the 1-based
            // channel, hence the +1.
            writeBlock(constantsOffset(byteAt(d, 0) + 1), d.mid(1), kBlockSize);
            return {reply(cmd)};
        }
        case 54:
            if (n != 1 || !isChannelIndex(byteAt(d, 0))) return {};
            // Read answers echo the request data before the block, so the host can match an answer
            // to what it asked for.
            return {reply(cmd, d + block(constantsOffset(byteAt(d, 0) + 1), kConstantsBytes))};
        case 55:
            if (n != 1 || !isChannelIndex(byteAt(d, 0))) return {};
            return {reply(
                cmd, d + signature(block(constantsOffset(byteAt(d, 0) + 1), kConstantsBytes)))};
        case 56: {
            if (n != 2 + kPageSize || !isDensityKind(byteAt(d, 0))) return {};
            const int page = byteAt(d, 1);
            // Density pages are 1-based on the wire: page p starts kPageSize * (p - 1) bytes into
            // the block of its kind.
            if (page < 1 || page > kDensityPageCount) return {};
            memory_.replace(densityOffset(byteAt(d, 0)) + kPageSize * (page - 1), kPageSize,
                            d.mid(2));
            return {reply(cmd, d.left(2))};
        }
        case 57: {
            if (n != 2 || !isDensityKind(byteAt(d, 0))) return {};
            const int page = byteAt(d, 1);
            if (page < 1 || page > kDensityPageCount) return {};
            return {reply(
                cmd, d + block(densityOffset(byteAt(d, 0)) + kPageSize * (page - 1), kPageSize))};
        }
        case 58:
            if (n != 1 || !isDensityKind(byteAt(d, 0))) return {};
            return {
                reply(cmd, d + signature(block(densityOffset(byteAt(d, 0)), kDensityBlockSize)))};
        case 59: {
            if (n != 2 + kPageSize || !isTableNumber(byteAt(d, 0))) return {};
            const int page = byteAt(d, 1);
            if (page < 1 || page > kTablePageCount) return {};
            memory_.replace(tableOffset(byteAt(d, 0)) + kPageSize * (page - 1), kPageSize,
                            d.mid(2));
            return {reply(cmd, d.left(2))};
        }
        case 60: {
            if (n != 2 || !isTableNumber(byteAt(d, 0))) return {};
            const int page = byteAt(d, 1);
            if (page < 1 || page > kTablePageCount) return {};
            return {reply(
                cmd, d + block(tableOffset(byteAt(d, 0)) + kPageSize * (page - 1), kPageSize))};
        }
        case 61: {
            if (n != 1 || !isTableNumber(byteAt(d, 0))) return {};
            QByteArray table = block(tableOffset(byteAt(d, 0)), kTableBlockSize);
            // Row 1 of a calibration table carries the scale code; its volume is not signed.
            if (isCalibrationTable(byteAt(d, 0))) table.replace(2, 2, QByteArray(2, '\0'));
            return {reply(cmd, d + signature(table))};
        }
        case 62:
            return writeInstrumental(d);
        case 63:
            if (n != 1 || !isChannelIndex(byteAt(d, 0))) return {};
            return {reply(cmd, d + instrumentalTable(byteAt(d, 0) + 1))};
        case 64:
            if (n != 1 || !isChannelIndex(byteAt(d, 0))) return {};
            // The signature covers only the row count and the rows that count names, not the whole
            // instrumental block.
            return {reply(cmd, d + signature(instrumentalTable(byteAt(d, 0) + 1)))};
        case 65:
            if (n != kCommonBytes) return {};
            writeBlock(kCommonOffset, d, kBlockSize);
            return {reply(cmd)};
        case 66:
            if (n != 0) return {};
            return {reply(cmd, block(kCommonOffset, kCommonBytes))};
        case 67:
            if (n != 0) return {};
            return {reply(cmd, signature(block(kCommonOffset, kCommonBytes)))};
        case 68:
            if (n != kRelayBytes) return {};
            writeBlock(kRelayOffset, d, kBlockSize);
            return {reply(cmd)};
        case 69:
            if (n != 0) return {};
            return {reply(cmd, block(kRelayOffset, kRelayBytes))};
        case 70:
            if (n != 0) return {};
            return {reply(cmd, signature(block(kRelayOffset, kRelayBytes)))};
        case 71:
            if (n != 0) return {};
            // The loader starts before the answer is returned; from then on handle answers no
            // frame until the loader leaves.
            loader_.start();
            return {reply(cmd)};
        case 72:
            if (n != 0) return {};
            // The answer is still sent, because deafness only stops handle from taking new
            // requests.
            restart();
            return {reply(cmd)};
        case 77:
            return setClock(d);
        case 78: {
            if (n != 0) return {};
            const QDateTime t = clockNow();
            QByteArray out;
            // The time goes out seconds first, then minutes, hours, day, month and the year minus
            // 2000; 14:05:30 starts with the bytes 30, 5 and 14.
            for (int v : {t.time().second(), t.time().minute(), t.time().hour(), t.date().day(),
                          t.date().month(), t.date().year() - 2000})
                out.append(static_cast<char>(v));
            return {reply(cmd, out)};
        }
        case 79:
            if (n != 0) return {};
            return sensorSearch();
        case 81:
            if (n != 0) return {};
            return {reply(cmd, Firmware::recordIn(flash()))};
        case 82:
            // Address 0 is everyone's; a unit does not take it as its own.
            if (n != 1 || byteAt(d, 0) == 0) return {};
            // The new address takes effect at once, and the answer built after it already carries
            // the new address.
            address_ = byteAt(d, 0);
            return {reply(cmd)};
        case 86: {
            // Page numbers here are 0-based, unlike those of commands 56 to 60.
            if (n != 1 + kPageSize || byteAt(d, 0) > kMaxPage) return {};
            memory_.replace(kPageSize * byteAt(d, 0), kPageSize, d.mid(1));
            return {reply(cmd, d.left(1))};
        }
        case 87:
            if (n != 1 || byteAt(d, 0) > kMaxPage) return {};
            return {reply(cmd, d + block(kPageSize * byteAt(d, 0), kPageSize))};
        case 88:
            if (n != 0) return {};
            // The answer comes after kWholeSignatureMs, and the unit is deaf for exactly as long.
            deafUntilMs_ = scheduler_.now() + kWholeSignatureMs;
            return {reply(cmd, signature(memory_), kWholeSignatureMs)};
        default:
            return {};
    }
}

std::vector<Answer> Unit::liveData(int channelIndex) const {
    const int channel = channelIndex + 1;
    // A channel whose bit is clear in the polling mask reports kNotPolled instead of its
    // configured status.
    const int status = (pollingMask_ >> channelIndex) & 1
                           ? status_[static_cast<std::size_t>(channelIndex)]
                           : kNotPolled;
    QByteArray head;
    head.append(static_cast<char>(byteAt(memory_, constantsOffset(channel))));
    head.append(static_cast<char>(status));
    head.append(static_cast<char>(channelIndex));
    QByteArray data;
    // Only statuses 0 and 3 carry a measurement. Its first three bytes are overwritten with the
    // head: the first constants byte, the status and the channel index.
    if (status == 0 || status == 3) {
        data = encodeMeasurement(simulateMeasurement(memory_, channel, scheduler_.now()));
        data.replace(0, 3, head);
    } else {
        data = head;
    }
    // With the calendar on, the unit's time follows as seconds, minutes and hours.
    if (calendarOn()) {
        const QTime t = clockNow().time();
        data.append(static_cast<char>(t.second()));
        data.append(static_cast<char>(t.minute()));
        data.append(static_cast<char>(t.hour()));
    }
    return {reply(52, data)};
}

std::vector<Answer> Unit::sensorSearch() {
    std::vector<Answer> out;
    for (int step = 0; step < kSearchSteps; ++step)
        out.push_back(reply(79, QByteArray(1, static_cast<char>(step * 100 / kSearchSteps)),
                            step * kSearchStepMs));
    QByteArray last;
    // The final answer carries 100, the sensor count, then the address, speed code and power
    // groups of each sensor, 3 bytes per sensor.
    last.append(static_cast<char>(100));
    last.append(static_cast<char>(sensors_.size()));
    for (const SensorRecord& s : sensors_) {
        last.append(static_cast<char>(s.address));
        last.append(static_cast<char>(s.speedCode));
        last.append(static_cast<char>(s.powerGroups));
    }
    const int doneMs = kSearchSteps * kSearchStepMs;
    out.push_back(reply(79, last, doneMs));
    // The unit walks its sensor bus and hears nothing else meanwhile.
    deafUntilMs_ = scheduler_.now() + doneMs;
    return out;
}

std::vector<Answer> Unit::setClock(const QByteArray& d) {
    // The first six bytes hold seconds, minutes, hours, day, month and the year minus 2000; the
    // last two are not read.
    if (d.size() != 8) return {};
    const QDate date(2000 + byteAt(d, 5), byteAt(d, 4), byteAt(d, 3));
    const QTime time(byteAt(d, 2), byteAt(d, 1), byteAt(d, 0));
    // An impossible date or time, such as month 13 or hour 24, gets no answer and leaves the clock
    // as it was.
    if (!date.isValid() || !time.isValid()) return {};
    setClockNow(QDateTime(date, time));
    return {reply(77)};
}

std::vector<Answer> Unit::writeInstrumental(const QByteArray& d) {
    if (d.isEmpty()) return {};
    const int channelIndex = byteAt(d, 0);
    // rows is -1 when the request has no count byte, and that value fails the checks below.
    const int rows = d.size() >= 2 ? byteAt(d, 1) : -1;
    if (refusesInstrumental_ || !isChannelIndex(channelIndex) || rows < 0 ||
        rows > kInstrumentalMaxRows || d.size() != 2 + 3 * rows)
        return {reply(62 + 128, d.left(1))};
    writeBlock(instrumentalOffset(channelIndex + 1), d.mid(1), kBlockSize);
    return {reply(62, d.left(1))};
}

}  // namespace tvrsim
