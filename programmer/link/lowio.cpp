/*
 * Talks to the programmer over a serial port, using one-letter commands that mostly answer with a
 * carriage return. FindProgrammer scans COM1 to COM4 at several speeds and leaves the port open
 * once a programmer answers. SelectDevice then records the chip's sizes and addressing, which the
 * word and block transfers rely on. The chip commands enter programming mode themselves, and
 * inProgMode_ keeps them from sending 'P' again. The last address set is cached so a repeated
 * SetAddress sends nothing, but every send clears that cache.
 */
#include "lowio.h"

#include "device_select.h"
#include "device_table.h"

#include "platform/timing/scheduler.h"
#include "platform/ui/dialogs.h"

#include <algorithm>
#include <cstring>

namespace burnet {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kCr = 0x0D;

// Every wait but the one after a block write is bounded by these.
constexpr platform::Timeouts kTimeouts{100, 50, 4000, 500, 1500};

// An identifier is seven bytes; ReadSoftwareId cuts it at the first zero byte.
constexpr std::size_t kIdLength = 7;
// The longest waits for an identifier and for a list; both end as soon as the answer is whole.
constexpr int kIdWaitMs = 50;
constexpr int kListWaitMs = 400;
constexpr int kFuseReadWaitMs = 10;
// The longest wait after the erase answer, for a chip that is still erasing.
constexpr int kEraseWaitMs = 100;
constexpr std::size_t kDeviceListCapacity = 64;
constexpr std::size_t kTypeListCapacity = 20;
// The block-support answer is 'Y' followed by a 16-bit block size, high byte first.
constexpr std::size_t kBlockSupportLength = 3;

// One row of the port scan per group of four attempts (COM1..COM4).
struct ScanStep {
    int baud;
    bool upgradeProbe;
};
// Attempt n uses row n / 4 on port n % 4 + 1. For example, attempt 5 tries COM2 at 19200 without
// the upgrade probe.
constexpr ScanStep kScan[] = {
    {115200, false}, {19200, false}, {38400, false}, {19200, true}, {38400, true},
};
constexpr int kScannedPorts = 4;

constexpr std::uint8_t kUpgradeProbe[] = {kEsc, kEsc, '[', 'K', 'E', 'S', '-', 'T', 'o', 'o',
                                          'l', 's', '-', 'u', 'p', 'g', 'r', ']'};

constexpr std::uint8_t u8(char c) { return static_cast<std::uint8_t>(c); }

// Only the first three bytes are compared, so the identifier needs no terminator.
bool isProgrammerId(const std::uint8_t* id) { return std::memcmp(id, "KES", 3) == 0; }

}  // namespace

CLowIO::CLowIO(platform::SerialPortFactory& ports, platform::Scheduler& scheduler, platform::Dialogs& dialogs)
    : scheduler_(scheduler), dialogs_(dialogs), port_(ports.create()) {}

CLowIO::~CLowIO() {
    if (port_->isOpen()) port_->close();
}

bool CLowIO::isOpen() const { return port_->isOpen(); }

bool CLowIO::openPort(int number, int baud) {
    port_->close();
    // A newly opened port says nothing about the programmer's address counter, so the cache is
    // dropped.
    addressSet_.reset();
    platform::LineSettings line;
    line.baud = baud;
    // DTR and RTS are held low on every open.
    line.dtr = false;
    line.rts = false;
    return port_->open(QStringLiteral("COM%1").arg(number), line, kTimeouts) == platform::PortError::None;
}

bool CLowIO::FindProgrammer() {
    inProgMode_ = false;
    for (int attempt = 0; attempt < kScanAttempts; ++attempt) {
        const ScanStep& step = kScan[attempt / kScannedPorts];
        if (!openPort(attempt % kScannedPorts + 1, step.baud)) continue;
        // The four escapes go out before either probe.
        send({kEsc, kEsc, kEsc, kEsc});
        bool found = false;
        if (step.upgradeProbe) {
            found = ProbeUpgradeMode();
        } else {
            QString id;
            found = ReadSoftwareId(id) && id.startsWith(QLatin1String("KES"));
        }
        if (found) {
            // The auto-increment answer is kept for the transfers that follow.
            autoIncrement_ = CheckAutoIncrement();
            return true;
        }
        // A failed attempt closes the port, so after a fruitless scan the port is left closed and
        // the result is false.
        port_->close();
    }
    return false;
}

bool CLowIO::send(std::initializer_list<std::uint8_t> bytes) { return send(bytes.begin(), bytes.size()); }

bool CLowIO::send(const std::uint8_t* data, std::size_t n) {
    // Any command may move the programmer's address counter, so every send forgets the cached
    // address. SetAddress records its address only after its own send.
    addressSet_.reset();
    const platform::IoResult r = port_->write(data, n);
    // A partial write counts as a failure.
    return r.error == platform::PortError::None && r.count == n;
}

bool CLowIO::receive(std::uint8_t* data, std::size_t n) {
    const platform::IoResult r = port_->read(data, n);
    return r.error == platform::PortError::None && r.count == n;
}

bool CLowIO::receiveCarriageReturn() {
    std::uint8_t b = 0;
    return receive(&b, 1) && b == kCr;
}

bool CLowIO::receiveWithin(std::uint8_t* data, std::size_t n, int ms) {
    // Fails when fewer than n bytes arrive within ms, without reading any of them.
    return port_->waitForBytes(n, ms) >= n && receive(data, n);
}

bool CLowIO::ReadSoftwareId(QString& id) {
    if (!send({u8('S')})) return false;
    std::uint8_t buf[kIdLength];
    if (!receiveWithin(buf, kIdLength, kIdWaitMs)) return false;
    const char* text = reinterpret_cast<const char*>(buf);
    // strnlen stops at the first zero, or after all seven bytes when there is none.
    id = QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, kIdLength)));
    return true;
}

bool CLowIO::ProbeUpgradeMode() {
    if (!send(kUpgradeProbe, sizeof kUpgradeProbe)) return false;
    // Bytes already waiting after the probe are purged before the escape, so the seven bytes read
    // afterwards answer the escape.
    if (port_->bytesWaiting() > 0) port_->purge(true, false);
    if (!send({kEsc})) return false;
    std::uint8_t buf[kIdLength];
    return receiveWithin(buf, kIdLength, kIdWaitMs) && isProgrammerId(buf);
}

bool CLowIO::ReadSoftwareVersion(char& major, char& minor) {
    std::uint8_t buf[2];
    if (!send({u8('V')}) || !receive(buf, 2)) return false;
    major = static_cast<char>(buf[0]);
    minor = static_cast<char>(buf[1]);
    return true;
}

bool CLowIO::ReadProgrammerType(char& type) {
    std::uint8_t b = 0;
    if (!send({u8('p')}) || !receive(&b, 1)) return false;
    type = static_cast<char>(b);
    return true;
}

QByteArray CLowIO::readList(char letter, std::size_t capacity, bool zeroEnded) {
    QByteArray list;
    if (!send({u8(letter)})) return list;
    // One deadline covers the whole list, so several partial arrivals share the 400 ms.
    const std::int64_t deadline = scheduler_.now() + kListWaitMs;
    auto leftMs = [&] { return static_cast<int>(std::max<std::int64_t>(0, deadline - scheduler_.now())); };
    while (static_cast<std::size_t>(list.size()) < capacity) {
        const std::size_t waiting = port_->waitForBytes(1, leftMs());
        if (waiting == 0) return list;
        // The read is clipped so the list never grows past its capacity.
        const std::size_t take = std::min(waiting, capacity - static_cast<std::size_t>(list.size()));
        const qsizetype had = list.size();
        list.resize(had + static_cast<qsizetype>(take));
        const platform::IoResult r = port_->read(reinterpret_cast<std::uint8_t*>(list.data() + had), take);
        list.truncate(had + static_cast<qsizetype>(r.count));
        // Stops on a short read, or as soon as the new chunk holds the terminating zero.
        if (r.count < take || (zeroEnded && list.indexOf('\0', had) >= 0)) return list;
    }
    // A list that fills the buffer before its end: what follows is left for the flush before
    // the next command, as after the whole wait.
    if (zeroEnded) scheduler_.sleep(leftMs());
    return list;
}

QByteArray CLowIO::ReadDeviceList() {
    const QByteArray list = readList('t', kDeviceListCapacity, true);
    const qsizetype end = list.indexOf('\0');
    // The terminating zero and anything after it are dropped; a list without a zero is kept whole.
    return end < 0 ? list : list.left(end);
}

QByteArray CLowIO::ReadProgrammerTypeList() {
    const QByteArray list = readList('O', kTypeListCapacity, true);
    const qsizetype end = list.indexOf('\0');
    return end < 0 ? list : list.left(end);
}

bool CLowIO::SelectProgrammerType(char letter) {
    return send({u8('o'), u8(letter)}) && receiveCarriageReturn();
}

std::uint8_t CLowIO::ReadParamVersion() {
    std::uint8_t b = 0;
    // A failed exchange returns 0, the same as version 0, which selects with the short five-byte
    // message.
    if (!send({u8('K')}) || !receive(&b, 1)) return 0;
    return b;
}

void CLowIO::ReadBlockSupport() {
    const QByteArray reply = readList('b', kBlockSupportLength, false);
    blockSize_ = 0;
    // The size is reply[1] * 256 + reply[2], so 'Y', 0x00, 0x80 gives 128. A high byte of 0xFF, a
    // reply other than 'Y' or a short reply all leave the size at 0.
    if (static_cast<std::size_t>(reply.size()) == kBlockSupportLength && reply[0] == 'Y' &&
        static_cast<std::uint8_t>(reply[1]) != 0xFF)
        blockSize_ = static_cast<std::uint8_t>(reply[1]) * 256u + static_cast<std::uint8_t>(reply[2]);
}

bool CLowIO::CheckAutoIncrement() {
    std::uint8_t b = 0;
    return send({u8('a')}) && receive(&b, 1) && b == 'Y';
}

bool CLowIO::SelectDevice(const DeviceRow& row, std::uint8_t paramVersion) {
    const QByteArray message = DeviceSelectMessage(row, paramVersion);
    if (!send(reinterpret_cast<const std::uint8_t*>(message.constData()), static_cast<std::size_t>(message.size())))
        return false;
    if (!receiveCarriageReturn()) return false;
    // The sizes and addressing are recorded only after the programmer confirms, so a failed select
    // keeps the previous device's values.
    deviceCode_ = row.deviceCode;
    flashSize_ = row.flashSize;
    eepromSize_ = row.eepromSize;
    wordAddressed_ = row.wordAddressed;
    return true;
}

bool CLowIO::EnterProgMode() {
    if (inProgMode_) return true;
    // Leftover bytes are purged so that the answer to 'P' is the first byte read.
    if (port_->bytesWaiting() > 0) {
        showMessage(QStringLiteral("Flushing"));
        port_->purge(true, false);
    }
    std::uint8_t b = 0;
    if (!send({u8('P')}) || !receive(&b, 1)) return false;
    if (b != kCr) {
        showMessage(QStringLiteral("Can't enter programming mode!"));
        // On a wrong answer the programmer is told to leave, which also clears the mode flag.
        LeaveProgMode();
        return false;
    }
    inProgMode_ = true;
    return true;
}

bool CLowIO::LeaveProgMode() {
    // The flag is cleared before sending, so it is clear even when 'L' fails.
    inProgMode_ = false;
    return send({u8('L')}) && receiveCarriageReturn();
}

bool CLowIO::ChipErase() {
    if (!EnterProgMode()) return false;
    const std::int64_t sentAt = scheduler_.now();
    if (!send({u8('e')}) || !receiveCarriageReturn()) return false;
    // A programmer may answer before the chip is done: the answer proves the erase finished
    // only once the chip's erase time has passed since `e`.
    const DeviceRow* row = FindRowByCode(deviceCode_);
    // An unknown code waits as for kEraseWaitMs. For example, a 9000 µs erase rounds to 9 ms; if 3
    // ms have passed since 'e', the code sleeps 6 ms. The wait is never more than 100 ms.
    const std::int64_t eraseMs = row ? (row->chipEraseUs() + 999) / 1000 : kEraseWaitMs;
    const std::int64_t leftMs = std::min<std::int64_t>(kEraseWaitMs, eraseMs - (scheduler_.now() - sentAt));
    if (leftMs > 0) scheduler_.sleep(static_cast<int>(leftMs));
    // For rows that require it, programming mode is left after the erase, and the result is that
    // of leaving.
    if (row && row->leaveAfterErase) return LeaveProgMode();
    return true;
}

bool CLowIO::SetAddress(std::uint16_t address) {
    // Nothing has moved the counter since it was set to this very address.
    if (addressSet_ == address) return true;
    if (!send({u8('A'), static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)}) ||
        !receiveCarriageReturn())
        return false;
    addressSet_ = address;
    return true;
}

// A true addressSet means the caller knows the counter already points at address, for example
// after an auto-incremented step, so no 'A' is sent.
bool CLowIO::addressFor(std::uint16_t address, bool addressSet) { return addressSet || SetAddress(address); }

bool CLowIO::WriteProgramWord(std::uint16_t address, std::uint16_t value, bool addressSet) {
    if (!addressFor(address, addressSet)) return false;
    // The low byte goes with 'c'; word-addressed chips also need the high byte with 'C'.
    if (!send({u8('c'), static_cast<std::uint8_t>(value)}) || !receiveCarriageReturn()) return false;
    if (!wordAddressed_) return true;
    return send({u8('C'), static_cast<std::uint8_t>(value >> 8)}) && receiveCarriageReturn();
}

bool CLowIO::ReadProgramWord(std::uint16_t address, bool addressSet, std::uint16_t& value) {
    if (!addressFor(address, addressSet) || !send({u8('R')})) return false;
    std::uint8_t buf[2];
    if (!wordAddressed_) {
        if (!receive(buf, 1)) return false;
        value = buf[0];
        return true;
    }
    if (!receive(buf, 2)) return false;
    // A word arrives high byte first; byte-addressed chips send a single byte.
    value = static_cast<std::uint16_t>(buf[0] << 8 | buf[1]);
    return true;
}

bool CLowIO::WritePage(std::uint16_t address, bool addressSet) {
    return addressFor(address, addressSet) && send({u8('m')}) && receiveCarriageReturn();
}

bool CLowIO::WriteDataByte(std::uint16_t address, std::uint8_t value, bool addressSet) {
    return addressFor(address, addressSet) && send({u8('D'), value}) && receiveCarriageReturn();
}

bool CLowIO::ReadDataByte(std::uint16_t address, bool addressSet, std::uint8_t& value) {
    return addressFor(address, addressSet) && send({u8('d')}) && receive(&value, 1);
}

bool CLowIO::BlockWrite(std::uint16_t count, const std::uint8_t* data, Memory memory) {
    QByteArray message;
    message.reserve(count + 4);
    // The header is 'B', the count high byte then low byte, and the memory value, followed by the
    // data.
    message.append('B').append(static_cast<char>(count >> 8)).append(static_cast<char>(count & 0xFF));
    message.append(static_cast<char>(memory));
    message.append(reinterpret_cast<const char*>(data), count);
    if (!send(reinterpret_cast<const std::uint8_t*>(message.constData()), static_cast<std::size_t>(message.size())))
        return false;
    // The programmer answers only once the block is in the chip.
    platform::Timeouts slow = kTimeouts;
    slow.readTotalMultiplierMs = 0;
    // The answer wait grows with the block: a fixed base plus a per-byte allowance times count.
    slow.readTotalConstantMs = kBlockWriteBaseMs + kBlockWritePerByteMs * count;
    port_->setTimeouts(slow);
    const bool ok = receiveCarriageReturn();
    // The normal timeouts are restored whether or not the answer arrived.
    port_->setTimeouts(kTimeouts);
    return ok;
}

bool CLowIO::BlockRead(std::uint8_t* destination, std::uint16_t count, Memory memory) {
    return send({u8('g'), static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count),
                 static_cast<std::uint8_t>(memory)}) &&
           receive(destination, count);
}

bool CLowIO::ReadSignature(std::array<std::uint8_t, 3>& signature) {
    if (!EnterProgMode() || !send({u8('s')})) return false;
    // A fixed 10 ms pause follows the command before the three signature bytes are read.
    scheduler_.sleep(kFuseReadWaitMs);
    return receive(signature.data(), signature.size());
}

bool CLowIO::ReadCalibrationByte(std::uint8_t& value) {
    if (!EnterProgMode() || !send({u8('h')})) return false;
    scheduler_.sleep(kFuseReadWaitMs);
    std::uint8_t buf[3] = {};
    const platform::IoResult r = port_->read(buf, 3);
    // Up to three bytes are read, but only the value followed by a carriage return is accepted.
    if (r.count < 2 || buf[1] != kCr) return false;
    value = buf[0];
    return true;
}

bool CLowIO::readByteInProgMode(char letter, std::uint8_t& value) {
    return EnterProgMode() && send({u8(letter)}) && receive(&value, 1);
}

bool CLowIO::writeByteInProgMode(char letter, std::uint8_t value) {
    return EnterProgMode() && send({u8(letter), value}) && receiveCarriageReturn();
}

bool CLowIO::ReadFuseBits(std::uint8_t& value) { return readByteInProgMode('F', value); }
bool CLowIO::ReadFuseHighBits(std::uint8_t& value) { return readByteInProgMode('N', value); }
bool CLowIO::ReadLockBits(std::uint8_t& value) { return readByteInProgMode('r', value); }
bool CLowIO::ReadExtFuseBits(std::uint8_t& value) { return readByteInProgMode('Q', value); }
bool CLowIO::WriteFuseBits(std::uint8_t value) { return writeByteInProgMode('f', value); }
bool CLowIO::WriteFuseHighBits(std::uint8_t value) { return writeByteInProgMode('n', value); }
bool CLowIO::WriteExtFuseBits(std::uint8_t value) { return writeByteInProgMode('q', value); }
bool CLowIO::WriteLockBits(std::uint8_t value) { return writeByteInProgMode('l', value); }

bool CLowIO::UniversalCommand(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t& result) {
    std::uint8_t reply[2];
    // The three-byte universal command stays in programming mode afterwards.
    if (!EnterProgMode() || !send({u8(':'), b1, b2, b3}) || !receive(reply, 2) || reply[1] != kCr) return false;
    result = reply[0];
    return true;
}

bool CLowIO::UniversalCommand4(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                               std::uint8_t& result) {
    std::uint8_t reply[2];
    if (!EnterProgMode() || !send({u8('.'), b1, b2, b3, b4}) || !receive(reply, 2) || reply[1] != kCr)
        return false;
    result = reply[0];
    // The four-byte form leaves programming mode afterwards, and its result is that of leaving.
    return LeaveProgMode();
}

void CLowIO::showMessage(const QString& text) {
    dialogs_.message(dialogParent_, QStringLiteral("Burnet"), text, platform::Icon::Warning);
}

void CLowIO::lamp(char command, std::uint8_t number) {
    std::uint8_t ignored = 0;
    // The programmer's one-byte answer is read and ignored; a failed lamp command is not reported.
    if (send({u8(command), number})) receive(&ignored, 1);
}

void CLowIO::ShowStatus(Status status) {
    // All three lamps get 'y' first; then a single 'x' is sent with 2 for busy, 1 for passed or 0
    // for failed.
    lamp('y', 1);
    lamp('y', 2);
    lamp('y', 0);
    switch (status) {
        case Status::Busy: lamp('x', 2); break;
        case Status::Passed: lamp('x', 1); break;
        case Status::Failed: lamp('x', 0); break;
    }
}

}  // namespace burnet
