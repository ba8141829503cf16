/*
 * Turns the host's bytes into whole commands and answers each the way a stand-alone in-system
 * programmer or a part's boot loader would. received buffers input and cuts off complete commands
 * with commandLength. execute sends each one first to programmerCommand, which handles
 * identification, selection, the programming-mode bracket, addresses and lamps, and otherwise to
 * targetCommand, which works on the TargetChip. Each reply adds its busy time to the running
 * total, goes back over the link (delayed by that time only with realistic timing) and is logged
 * or handed to the observer. The address, programming mode, probe flag and current type carry over
 * from one command to the next.
 */
#include "programmer.h"

#include "framing.h"

namespace ispsim {
namespace {

constexpr char kCr = '\r';
// The answer to any command the programmer does not support or refuses.
constexpr char kUnknown = '?';
constexpr char kEsc = '\x1b';

// Reads the byte as unsigned, so shifts such as (arg(1) << 8) never sign-extend a value above
// 0x7F.
std::uint8_t byteAt(const QByteArray& b, int i) { return static_cast<std::uint8_t>(b[i]); }

QByteArray one(std::uint8_t b) { return QByteArray(1, static_cast<char>(b)); }

}  // namespace

ProgrammerConfig ProgrammerConfig::inSystemProgrammer() {
    ProgrammerConfig c;
    // Each known part's device code, in allParts order, so 't' lists them all and selectDevice
    // accepts any of them.
    for (const PartInfo& p : allParts()) c.deviceList.append(static_cast<char>(p.deviceCode));
    return c;
}

// With hardware version and programmer types cleared, 'v' and 'O' answer '?' and 'o' accepts no
// type; block mode uses the part's page size.
ProgrammerConfig ProgrammerConfig::bootLoaderOf(const PartInfo& part) {
    ProgrammerConfig c;
    c.identifier = "KESBOOT";
    c.softwareVersion = "10";
    c.hardwareVersion.clear();
    c.programmerTypes.clear();
    c.blockSize = part.pageSize;
    c.deviceList = one(part.bootDeviceCode);
    c.bootLoader = true;
    return c;
}

// config_ is declared before currentType_, so it has already been moved in when currentType_ reads
// its type.
Programmer::Programmer(const PartInfo& part, ProgrammerConfig config)
    : config_(std::move(config)), chip_(part), currentType_(config_.type) {}

QStringList Programmer::logTexts() const {
    QStringList texts;
    for (const LoggedCommand& c : log_) texts << c.text();
    return texts;
}

void Programmer::received(const QByteArray& bytes) {
    // At another baud rate the programmer's UART makes nothing of the bytes.
    if (config_.listenBaud != 0 && (!link_ || link_->hostBaud() != config_.listenBaud)) return;
    // A command split across several reads waits here until the rest arrives.
    pending_.append(bytes);
    // Passed to commandLength to decide how long a command is; it holds only for a stand-alone
    // programmer with no device list and parameter version 1.
    const bool longSelect = !config_.bootLoader && config_.deviceList.isEmpty() && config_.paramVersion == 1;
    for (;;) {
        const int n = commandLength(pending_, longSelect);
        // Stops when commandLength gives 0 or the command is not all here yet; the leftover bytes
        // stay in pending_ for the next call.
        if (n == 0 || n > pending_.size()) return;
        const QByteArray cmd = pending_.left(n);
        pending_.remove(0, n);
        execute(cmd);
        if (cmd[0] == 'E' && config_.bootLoader) {
            // What follows is for the application, not the loader; the handler may end the
            // loader, so nothing of it is touched afterwards.
            pending_.clear();
            if (const auto handler = onExit_) handler();
            return;
        }
    }
}

void Programmer::execute(const QByteArray& cmd) {
    Reply r;
    // Upgrade mode lets only Esc and '[' through, so the upgrade probe still works; every other
    // command gets '?'.
    if (config_.upgradeMode && cmd[0] != kEsc && cmd[0] != '[') {
        r.bytes = one(kUnknown);
        r.note = QStringLiteral("upgrade mode");
    } else if (!programmerCommand(cmd, r)) {
        targetCommand(cmd, r);
    }
    // Counted whether or not the answer waits for it, so programmingUs reflects the data sheet
    // times either way.
    programmingUs_ += r.busyUs;
    // An empty reply sends nothing, as for an Esc with no armed probe or a matching upgrade probe,
    // but the command is still logged below.
    if (link_ && !r.bytes.isEmpty())
        link_->send(r.bytes, config_.realisticTiming ? r.busyUs : 0);
    const LoggedCommand entry{cmd, r.bytes, r.note};
    if (keepLog_) log_.push_back(entry);
    if (observer_) observer_(entry);
}

bool Programmer::needsTarget(char letter) const {
    // Letters that touch the target chip; the programmer's own commands, E among them, never need
    // programming mode.
    static const QByteArray letters = "ecCmRDdBgshFNQrfnql:.";
    return letters.contains(letter);
}

// A stand-alone programmer reaches the target only in programming mode; the boot loader is
// the target.
bool Programmer::reachesTarget(char letter, Reply& r) const {
    if (config_.bootLoader || !needsTarget(letter) || progMode_) return true;
    r.note = QStringLiteral("not in programming mode");
    return false;
}

void Programmer::advance(int units) {
    // address_ counts words on word-addressed parts and bytes otherwise; without auto-increment it
    // stays put.
    if (config_.autoIncrement) address_ += units;
}

void Programmer::noteLock(Reply& r, int blockingMode) const {
    // Only adds a note and leaves the reply as it is. Writes pass 2 and reads pass 3, so for a
    // lock mode of 2 reads carry no note but writes do.
    if (access() == Access::External && chip_.lockMode() >= blockingMode)
        r.note = QStringLiteral("lock mode %1").arg(chip_.lockMode());
}

bool Programmer::programmerCommand(const QByteArray& cmd, Reply& r) {
    const char letter = cmd[0];
    const bool boot = config_.bootLoader;
    auto arg = [&](int i) { return byteAt(cmd, i); };
    switch (letter) {
        case kEsc:
            // The identifier comes back only for the Esc right after the upgrade probe; any Esc
            // disarms the probe.
            if (probeArmed_) r.bytes = config_.identifier;
            probeArmed_ = false;
            return true;
        case '[':
            // The whole command must equal the probe; any other '[' command is unknown.
            if (cmd == kUpgradeProbe) {
                probeArmed_ = true;
            } else {
                r.bytes = one(kUnknown);
            }
            return true;
        case 'S': r.bytes = config_.identifier; return true;
        case 'V': r.bytes = config_.softwareVersion; return true;
        case 'v':
            r.bytes = config_.hardwareVersion.isEmpty() ? one(kUnknown) : config_.hardwareVersion;
            return true;
        case 'p': r.bytes = one(static_cast<std::uint8_t>(currentType_)); return true;
        case 'a': r.bytes = one(config_.autoIncrement ? 'Y' : 'N'); return true;
        case 'b':
            if (config_.blockSize <= 0) {
                r.bytes = one(kUnknown);
            } else {
                // Big-endian after 'Y': a block size of 128 answers 'Y', 0x00, 0x80.
                r.bytes = one('Y') + one(static_cast<std::uint8_t>(config_.blockSize >> 8)) +
                          one(static_cast<std::uint8_t>(config_.blockSize));
            }
            return true;
        // Zero-terminated; an empty list answers the terminating zero alone.
        case 't': r.bytes = config_.deviceList + one(0); return true;
        case 'O':
            r.bytes = config_.programmerTypes.isEmpty() ? one(kUnknown) : config_.programmerTypes + one(0);
            return true;
        case 'o':
            if (!config_.programmerTypes.contains(cmd[1])) {
                r.bytes = one(kUnknown);
                return true;
            }
            // Any accepted letter other than 'P' selects serial.
            currentType_ = cmd[1] == 'P' ? 'P' : 'S';
            r.bytes = one(kCr);
            return true;
        case 'K':
            r.bytes = boot ? one(kUnknown) : one(config_.paramVersion);
            return true;
        case 'T': selectDevice(cmd, r); return true;
        case 'P':
            // A boot loader always enters programming mode, with or without a target.
            if (!boot && !targetPresent_) {
                progMode_ = false;
                r.bytes = one(kUnknown);
                r.note = QStringLiteral("no target");
                return true;
            }
            progMode_ = true;
            r.bytes = one(kCr);
            return true;
        case 'L':
            progMode_ = false;
            // Dropping the page buffer on leaving keeps a partly loaded page from being written
            // later.
            chip_.clearPageBuffer();
            r.bytes = one(kCr);
            return true;
        case 'E':
            // Only the boot loader knows E; it also leaves programming mode, and received then
            // runs the exit handler.
            r.bytes = one(boot ? kCr : kUnknown);
            if (boot) progMode_ = false;
            return true;
        case 'A':
            address_ = (arg(1) << 8) | arg(2);
            r.bytes = one(kCr);
            return true;
        case 'H':
            // For example 0x01 0x23 0x45 sets the address to 0x012345.
            address_ = (arg(1) << 16) | (arg(2) << 8) | arg(3);
            r.bytes = one(kCr);
            return true;
        case 'x':
        case 'y':
            if (!config_.hasLamps) {
                r.bytes = one(kUnknown);
                return true;
            }
            // The lamp number is one byte, so it always fits the 256 bits; x lights it and y puts
            // it out.
            lamps_.set(arg(1), letter == 'x');
            r.bytes = one(kCr);
            return true;
        default: return false;
    }
}

void Programmer::targetCommand(const QByteArray& cmd, Reply& r) {
    const char letter = cmd[0];
    const bool boot = config_.bootLoader;
    const bool words = chip_.part().wordAddressed();
    const bool paged = chip_.part().pageSize > 0;
    // When the target cannot be reached, writes still answer CR and move the address, and reads
    // answer 0xFF, so the host sees nothing fail but the note.
    const bool live = reachesTarget(letter, r);
    const Access acc = access();
    auto arg = [&](int i) { return byteAt(cmd, i); };
    switch (letter) {
        case 'e':
            if (live) r.busyUs += chip_.chipErase(acc);
            r.bytes = one(kCr);
            return;
        case 'c':
            if (live) {
                // The low byte of the word on word-addressed parts; the address only moves after
                // the high byte comes with 'C'.
                r.busyUs += chip_.programFlashByte(acc, flashByteAddress(), arg(1));
                // Parts without pages write each byte at once, so the lock note belongs here;
                // paged parts note it at 'm'.
                if (!paged) noteLock(r, 2);
            }
            if (!words) advance();
            r.bytes = one(kCr);
            return;
        case 'C':
            // Byte-addressed parts have no high byte to load.
            if (!words) {
                r.bytes = one(kUnknown);
                return;
            }
            if (live) {
                r.busyUs += chip_.programFlashByte(acc, flashByteAddress() + 1, arg(1));
                if (!paged) noteLock(r, 2);
            }
            advance();
            r.bytes = one(kCr);
            return;
        case 'm':
            if (live) {
                r.busyUs += chip_.writePage(acc, flashByteAddress());
                noteLock(r, 2);
            }
            r.bytes = one(kCr);
            return;
        case 'R':
            if (words) {
                // High byte first, then low, from the word at address_.
                r.bytes = one(live ? chip_.readFlash(acc, flashByteAddress() + 1) : 0xFF) +
                          one(live ? chip_.readFlash(acc, flashByteAddress()) : 0xFF);
            } else {
                r.bytes = one(live ? chip_.readFlash(acc, flashByteAddress()) : 0xFF);
            }
            if (live) noteLock(r, 3);
            advance();
            return;
        case 'D':
            if (live) {
                r.busyUs += chip_.writeEeprom(acc, address_, arg(1));
                noteLock(r, 2);
            }
            advance();
            r.bytes = one(kCr);
            return;
        case 'd':
            r.bytes = one(live ? chip_.readEeprom(acc, address_) : 0xFF);
            if (live) noteLock(r, 3);
            advance();
            return;
        case 'B': blockWrite(cmd, r); return;
        case 'g': blockRead(cmd, r); return;
        case 's':
            // Last signature byte first.
            for (int i = 2; i >= 0; --i) r.bytes += one(live ? chip_.signature(i) : 0xFF);
            return;
        case 'h':
            if (boot) {
                r.bytes = one(kUnknown);
                return;
            }
            // A boot loader has no calibration byte to offer; the programmer follows the byte with
            // CR.
            r.bytes = one(live ? chip_.calibration(0) : 0xFF) + one(kCr);
            return;
        case 'F': r.bytes = one(live ? chip_.fuse(Fuse::Low) : 0xFF); return;
        case 'N': r.bytes = one(live ? chip_.fuse(Fuse::High) : 0xFF); return;
        case 'Q': r.bytes = one(live ? chip_.fuse(Fuse::Extended) : 0xFF); return;
        case 'r': r.bytes = one(live ? chip_.lock() : 0xFF); return;
        case 'f':
        case 'n':
        case 'q':
            if (boot) {
                r.bytes = one(kUnknown);
                return;
            }
            if (live) {
                // 'f' writes the low fuse, 'n' the high and 'q' the extended.
                const Fuse f = letter == 'f' ? Fuse::Low : letter == 'n' ? Fuse::High : Fuse::Extended;
                r.busyUs += chip_.writeFuse(f, arg(1));
                noteLock(r, 2);
            }
            r.bytes = one(kCr);
            return;
        case 'l':
            if (live) r.busyUs += chip_.writeLockBits(acc, arg(1));
            r.bytes = one(kCr);
            return;
        case ':':
        case '.': rawInstruction(cmd, r); return;
        default: r.bytes = one(kUnknown); return;
    }
}

void Programmer::selectDevice(const QByteArray& cmd, Reply& r) {
    const DeviceSelection s = decodeSelect(cmd);
    // An empty device list accepts any code; a rejected select keeps the previous selection.
    if (!config_.deviceList.isEmpty() && !config_.deviceList.contains(static_cast<char>(s.deviceCode))) {
        r.bytes = one(kUnknown);
        r.note = QStringLiteral("device not in the list");
        return;
    }
    selection_ = s;
    r.bytes = one(kCr);
}

void Programmer::blockWrite(const QByteArray& cmd, Reply& r) {
    // Big-endian byte count; the data follow the memory letter.
    const int count = (byteAt(cmd, 1) << 8) | byteAt(cmd, 2);
    const char memory = cmd[3];
    const QByteArray data = cmd.mid(4);
    // The reply stays '?' unless the block is accepted and written.
    r.bytes = one(kUnknown);
    if (config_.blockSize <= 0) {
        r.note = QStringLiteral("no block mode");
        return;
    }
    // A block larger than the buffer is refused whole, with nothing written and the address
    // unchanged.
    if (count > config_.blockSize) {
        r.note = QStringLiteral("block larger than the buffer");
        return;
    }
    const bool live = reachesTarget('B', r);
    const Access acc = access();
    if (memory == 'E') {
        for (int i = 0; live && i < count; ++i)
            r.busyUs += chip_.writeEeprom(acc, address_ + i, byteAt(data, i));
        address_ += count;
    } else if (memory == 'F') {
        const int start = flashByteAddress();
        const int page = chip_.part().pageSize;
        for (int i = 0; live && i < count; ++i) {
            r.busyUs += chip_.programFlashByte(acc, start + i, byteAt(data, i));
            // A block that reaches the end of a page writes that page, the rest goes on.
            const bool pageEnds = page > 0 && ((start + i + 1) % page == 0 || i == count - 1);
            if (pageEnds) r.busyUs += chip_.writePage(acc, start + i);
        }
        // On word-addressed parts the address moves in words, rounding up: 128 bytes move it 64
        // words, 5 bytes move it 3.
        address_ += chip_.part().wordAddressed() ? (count + 1) / 2 : count;
    } else {
        r.note = QStringLiteral("unknown memory");
        return;
    }
    if (live) noteLock(r, 2);
    r.bytes = one(kCr);
}

void Programmer::blockRead(const QByteArray& cmd, Reply& r) {
    const int count = (byteAt(cmd, 1) << 8) | byteAt(cmd, 2);
    const char memory = cmd[3];
    // Both failures answer '?', with the note telling which one.
    if (config_.blockSize <= 0 || (memory != 'E' && memory != 'F')) {
        r.bytes = one(kUnknown);
        r.note = config_.blockSize <= 0 ? QStringLiteral("no block mode") : QStringLiteral("unknown memory");
        return;
    }
    const bool live = reachesTarget('g', r);
    const Access acc = access();
    if (memory == 'E') {
        for (int i = 0; i < count; ++i) r.bytes += one(live ? chip_.readEeprom(acc, address_ + i) : 0xFF);
        address_ += count;
    } else {
        const int start = flashByteAddress();
        for (int i = 0; i < count; ++i) r.bytes += one(live ? chip_.readFlash(acc, start + i) : 0xFF);
        // Same rounding as in blockWrite, so a read and a write of one block leave the address in
        // the same place.
        address_ += chip_.part().wordAddressed() ? (count + 1) / 2 : count;
    }
    if (live) noteLock(r, 3);
}

void Programmer::rawInstruction(const QByteArray& cmd, Reply& r) {
    // Only a serial programmer can pass instructions through, and a boot loader has none.
    if (config_.bootLoader || currentType_ != 'S') {
        r.bytes = one(kUnknown);
        return;
    }
    std::array<std::uint8_t, 4> instruction{};
    // At most four bytes are taken; missing ones stay zero.
    for (int i = 1; i < cmd.size() && i <= 4; ++i) instruction[static_cast<std::size_t>(i - 1)] = byteAt(cmd, i);
    const bool live = reachesTarget(cmd[0], r);
    const std::uint8_t result = live ? chip_.execute(instruction, r.busyUs) : 0xFF;
    r.bytes = one(result) + one(kCr);
}

}  // namespace ispsim
