// The six memory transfers of CLowIO: program, verify and read the flash and the EEPROM.
#include "lowio.h"

#include "device_table.h"

#include <QString>

#include <algorithm>
#include <array>
#include <vector>

namespace burnet {

namespace {

// Verify and read fetch this much per block read.
constexpr std::uint32_t kReadChunk = 256;
// A 32-bit copy of the sink's line length, so that the address arithmetic below stays in 32-bit
// unsigned values.
constexpr std::uint32_t kLineBytes = ReadSink::kLineBytes;
// Flash divisors are chosen so that the bar's range is held below this value.
constexpr std::uint32_t kProgressLimit = 65535;
// The value of an erased cell: flash bytes equal to it are skipped, and bytes past the end of the
// image read as it.
constexpr std::uint8_t kErased = 0xFF;
// Means no page has been addressed yet; when the page size is 0 it makes every block get its own
// address.
constexpr std::uint32_t kNoPage = ~0u;

// Text of the box that shows the first difference: the address, the image value and the chip value
// in hex, four digits wide for words.
const char* const kWordMismatch = "   地址: 0x%04x, 原始数据: 0x%04x, 芯片数据: 0x%04x";
const char* const kByteMismatch = "   地址: 0x%04x, 原始数据: 0x%02x, 芯片数据: 0x%02x";

// Little-endian: the low byte comes from 2*word and the high byte from 2*word+1; a byte past the
// image counts as erased. Example: bytes {0x12,0x34,0x56} and word 1 give 0xFF56.
std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::uint32_t word) {
    const std::size_t low = 2 * static_cast<std::size_t>(word);
    const std::uint8_t hi = low + 1 < bytes.size() ? bytes[low + 1] : kErased;
    const std::uint8_t lo = low < bytes.size() ? bytes[low] : kErased;
    return static_cast<std::uint16_t>(hi << 8 | lo);
}

// An empty span counts as erased.
bool allErased(std::span<const std::uint8_t> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == kErased; });
}

// Clips the highest address to the image; false when nothing of the image can be moved.
bool clip(std::span<const std::uint8_t> image, std::uint32_t& highest) {
    // An empty image returns false here, because size-1 would wrap around.
    if (image.empty()) return false;
    // Example: an image of 100 bytes with highest 200 gives highest 99, the last byte of the
    // image.
    highest = std::min<std::uint32_t>(highest, static_cast<std::uint32_t>(image.size() - 1));
    return true;
}

// The caller must have 16 readable bytes at `bytes`; the sink's answer is passed straight back.
bool writeLine(ReadSink& out, std::uint32_t line, const std::uint8_t* bytes) {
    return out.line(line, std::span<const std::uint8_t, kLineBytes>(bytes, kLineBytes));
}

}  // namespace

// The progress bar over one transfer: a range that stays within 16 bits, and back to 0
// at the end however the transfer ends.
class CLowIO::Progress {
public:
    // `units` and later positions are in the same unit, and every position is divided by
    // `divisor`. With a null control, each call does nothing.
    Progress(ProgressControl* control, std::uint32_t units, std::uint32_t divisor)
        : control_(control), divisor_(divisor) {
        if (!control_) return;
        control_->setRange(0, static_cast<int>(units / divisor_));
        control_->setPosition(0);
    }
    // Because of this, every return from a transfer, early ones included, puts the bar back to 0.
    ~Progress() { reset(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void at(std::uint32_t done) {
        if (control_) control_->setPosition(static_cast<int>(done / divisor_));
    }
    void reset() {
        if (control_) control_->setPosition(0);
    }

    // The flash divisor is always at least 1. Example: n=131071 gives 131071/65535+1=3, so the
    // range is 0..43690. The EEPROM divisor is 1 below 65535, and 2 from 65535 to 131069.
    static std::uint32_t flashDivisor(std::uint32_t n) { return n / kProgressLimit + 1; }
    static std::uint32_t eepromDivisor(std::uint32_t n) { return std::max<std::uint32_t>(1, n / kProgressLimit); }

private:
    ProgressControl* control_;
    std::uint32_t divisor_;
};

namespace {

// Where the programmer's address counter stands, as far as the commands sent tell: a word
// or byte command needs no address when the counter is already there.
class AddressCounter {
public:
    // Starts known at 0, because each transfer sends SetAddress(0) before it begins.
    explicit AddressCounter(bool autoIncrement) : autoIncrement_(autoIncrement) {}
    // Without auto-increment, this is never true, so every word or byte command carries its own
    // address.
    bool at(std::uint32_t address) const { return autoIncrement_ && known_ && next_ == address; }
    // The programmer's counter is taken to have moved one past the last address written. Callers
    // keep to one unit, either words or bytes, per transfer.
    void wrote(std::uint32_t address) {
        known_ = true;
        next_ = address + 1;
    }
    // After a page write the counter is wherever the page write left it.
    void forget() { known_ = false; }

private:
    bool autoIncrement_;
    bool known_ = true;  // the transfer starts with address 0
    std::uint32_t next_ = 0;
};

}  // namespace

// Picks one way of writing: blocks when the programmer reported a block size, whole pages when the
// device row asks for them and the page holds at least one word, then single words, else single
// bytes.
bool CLowIO::ProgramFlash(std::span<const std::uint8_t> image, std::uint32_t highest, std::uint32_t pageSize) {
    // With nothing to write, programming mode is not entered at all.
    if (highest == 0) return true;
    // Each failure returns at once and stays in programming mode; the caller leaves it.
    if (!clip(image, highest) || !EnterProgMode() || !SetAddress(0)) return false;
    // Progress is counted in bytes of the image.
    Progress progress(progress_, highest, Progress::flashDivisor(highest));
    const DeviceRow* row = FindRowByCode(deviceCode_);
    bool ok = false;
    if (blockSize_ > 0) {
        ok = programFlashBlocks(image, highest, pageSize, progress);
    } else if (row && row->writeWholePages && pageSize >= 2) {
        ok = programFlashWholePages(image, highest, pageSize, progress);
    } else if (wordAddressed_) {
        ok = programFlashWords(image, highest, pageSize, progress);
    } else {
        ok = programFlashBytes(image, highest, progress);
    }
    // Programming mode is left only after a transfer that went through.
    return ok && LeaveProgMode();
}

// Walks the range in steps of blockSize_ bytes, skips blocks that are all erased, and writes only
// the span from the first to the last non-erased byte of each block.
bool CLowIO::programFlashBlocks(std::span<const std::uint8_t> image, std::uint32_t highest, std::uint32_t pageSize,
                                Progress& progress) {
    const auto lastByte = static_cast<std::uint32_t>(image.size() - 1);
    // Byte addresses. Within the page the counter was last set in the blocks follow on by
    // themselves, so each page gets its address once.
    AddressCounter counter(autoIncrement_);
    std::uint32_t addressedPage = kNoPage;
    // The caller only comes here with blockSize_ above 0, so the loop always advances.
    for (std::uint32_t start = 0; start <= highest; start += blockSize_) {
        // Example: blockSize_ 128 and highest 300 give the blocks 0..127, 128..255 and 256..300.
        const std::uint32_t end = std::min(start + blockSize_ - 1, highest);
        const auto step = image.subspan(start, end - start + 1);
        const auto first = std::find_if(step.begin(), step.end(), [](std::uint8_t b) { return b != kErased; });
        if (first == step.end()) {
            // After a skipped block, the programmer's counter no longer lines up with the next
            // block, so that block is addressed again.
            counter.forget();
        } else {
            const auto last = std::find_if(step.rbegin(), step.rend(), [](std::uint8_t b) { return b != kErased; });
            // Example: in the block 128..255, if the first non-erased byte is at 131 and the last
            // at 250, then from=131 and to=250.
            std::uint32_t from = start + static_cast<std::uint32_t>(first - step.begin());
            std::uint32_t to = end - static_cast<std::uint32_t>(last - step.rbegin());
            if (wordAddressed_) {
                // With word addressing, the span widens to whole words (131..250 becomes
                // 130..251). The end is capped at the image's last byte so that BlockWrite never
                // reads past it.
                from &= ~1u;
                to = std::min(to | 1u, lastByte);
            }
            // The page of the span's first byte, used to decide whether the span needs an address.
            const std::uint32_t page = pageSize > 0 ? from / pageSize : kNoPage;
            // An address is sent on a new page, with no page size, or whenever the counter is not
            // right after the previous span.
            if (page == kNoPage || page != addressedPage || !counter.at(from)) {
                // A block that did not take shows up in the verify.
                SetAddress(static_cast<std::uint16_t>(wordAddressed_ ? from / 2 : from));
                addressedPage = page;
            }
            // Example: the span 130..251 sends 122 bytes.
            if (!BlockWrite(static_cast<std::uint16_t>(to - from + 1), image.data() + from, Memory::Flash)) return false;
            counter.wrote(to);
        }
        // The bar moves to the end of the block, even when the block was skipped.
        progress.at(end + 1);
    }
    return true;
}

// Each page with any non-erased byte is loaded word by word, erased words included, and then
// written with one page write. Pages that are all erased are skipped.
bool CLowIO::programFlashWholePages(std::span<const std::uint8_t> image, std::uint32_t highest,
                                    std::uint32_t pageSize, Progress& progress) {
    AddressCounter counter(autoIncrement_);
    const auto size = static_cast<std::uint32_t>(image.size());
    for (std::uint32_t start = 0; start <= highest; start += pageSize) {
        const std::uint32_t end = std::min(start + pageSize - 1, highest);
        if (!allErased(image.subspan(start, end - start + 1))) {
            // Covers the whole page, even past `highest`, stopping at the end of the image.
            // Example: pageSize 64, start 128 and an image of 150 bytes load words 64..74; a
            // missing high byte is padded with 0xFF.
            for (std::uint32_t word = start / 2; 2 * word < std::min(start + pageSize, size); ++word) {
                if (!WriteProgramWord(static_cast<std::uint16_t>(word), wordAt(image, word), counter.at(word))) return false;
                counter.wrote(word);
            }
            // The page write always sends its address. Its result is not checked, so a page that
            // fails shows up only in a verify.
            WritePage(static_cast<std::uint16_t>(start / 2), false);
            // After a page write, the counter is no longer known, so the next page starts with an
            // address.
            counter.forget();
        }
        progress.at(end + 1);
    }
    return true;
}

bool CLowIO::programFlashWords(std::span<const std::uint8_t> image, std::uint32_t highest, std::uint32_t pageSize,
                               Progress& progress) {
    AddressCounter counter(autoIncrement_);
    const std::uint32_t pageWords = pageSize / 2;
    // Example: highest 9 gives 5 words (bytes 0..9); highest 10 gives 6 words, the last one padded
    // from byte 11 or 0xFF.
    const std::uint32_t words = highest / 2 + 1;
    bool pageWritten = false;
    for (std::uint32_t word = 0; word < words; ++word) {
        const std::uint16_t value = wordAt(image, word);
        // Erased words are not sent.
        if (value != 0xFFFF) {
            if (!WriteProgramWord(static_cast<std::uint16_t>(word), value, counter.at(word))) return false;
            counter.wrote(word);
            // With a page size under 2 bytes, no page write is ever issued.
            pageWritten = pageWords > 0;
        }
        // Example: with pageWords 32, word 31 closes the page that starts at word 0, and word 63
        // closes the page at word 32.
        if (pageWords > 0 && (word + 1) % pageWords == 0) {
            if (pageWritten) {
                WritePage(static_cast<std::uint16_t>(word + 1 - pageWords), false);
                counter.forget();
            }
            pageWritten = false;
        }
        progress.at(2 * word + 2);
    }
    // A page left partly filled at the end is written at its first word. Example: words 40 and
    // pageWords 32 give word 32. pageWritten can only be true here when pageWords is above 0.
    if (pageWritten) WritePage(static_cast<std::uint16_t>(words / pageWords * pageWords), false);
    return true;
}

// Byte addressing: each non-erased byte goes out as the value of a program-word command, at its
// byte address.
bool CLowIO::programFlashBytes(std::span<const std::uint8_t> image, std::uint32_t highest, Progress& progress) {
    AddressCounter counter(autoIncrement_);
    for (std::uint32_t address = 0; address <= highest; ++address) {
        if (image[address] != kErased) {
            if (!WriteProgramWord(static_cast<std::uint16_t>(address), image[address], counter.at(address))) return false;
            counter.wrote(address);
        }
        progress.at(address + 1);
    }
    return true;
}

bool CLowIO::VerifyFlash(std::span<const std::uint8_t> image, std::uint32_t highest) {
    if (highest == 0) return true;
    if (!clip(image, highest) || !EnterProgMode() || !SetAddress(0)) return false;
    Progress progress(progress_, highest, Progress::flashDivisor(highest));
    // Reads in blocks when the programmer reported a block size; otherwise reads one word or byte
    // per command.
    const bool ok = blockSize_ > 0 ? verifyFlashBlocks(image, highest, progress)
                                   : verifyFlashSingly(image, highest, progress);
    return ok && LeaveProgMode();
}

// Fetches the chip into a buffer padded with 0xFF, then compares byte by byte and reports only the
// first difference.
bool CLowIO::verifyFlashBlocks(std::span<const std::uint8_t> image, std::uint32_t highest, Progress& progress) {
    // One byte more than the range, for the high byte of a last word that the range ends in.
    std::vector<std::uint8_t> chip(highest + 2, kErased);
    std::uint32_t fetched = 0;
    for (std::uint32_t start = 0; start <= highest;) {
        const std::uint32_t rest = highest - start;
        // A short last chunk is rounded down to an even count. Example: highest 300 reads 256
        // bytes at 0, then 44 at 256, so byte 300 is left for the tail read.
        const std::uint32_t count = (std::min(rest, kReadChunk) + 1) & ~1u;
        // The count is 0 when one byte at an even address is all that remains.
        if (count > 0) {
            if (!BlockRead(chip.data() + start, static_cast<std::uint16_t>(count), Memory::Flash)) return false;
            fetched = start + count;
        }
        // Advances over the bytes the chunk covers in the range, not by `count`, so that the loop
        // ends after the last chunk.
        start += std::min(rest + 1, kReadChunk);
        progress.at(start);
    }
    // The even request leaves out a last byte at an even address: fetch it (with its word).
    if (fetched <= highest) {
        const std::uint16_t tail = wordAddressed_ ? 2 : 1;
        // A word-addressed programmer reads the whole word; the extra buffer byte has room for its
        // high byte.
        if (!BlockRead(chip.data() + fetched, tail, Memory::Flash)) return false;
    }
    for (std::uint32_t address = 0; address <= highest; ++address) {
        if (chip[address] == image[address]) continue;
        // The bar is reset before the box is shown, because the box waits for the user.
        progress.reset();
        // Word-addressed flash is reported by word address, with whole words from the image and
        // the chip.
        if (wordAddressed_) {
            const std::uint32_t word = address / 2;
            showMessage(QString::asprintf(kWordMismatch, word, wordAt(image, word), wordAt(chip, word)));
        } else {
            showMessage(QString::asprintf(kByteMismatch, address, image[address], chip[address]));
        }
        return false;
    }
    return true;
}

// Passes autoIncrement_ as `addressSet`, so with auto-increment each read relies on the counter
// following on from SetAddress(0) and the previous read.
bool CLowIO::verifyFlashSingly(std::span<const std::uint8_t> image, std::uint32_t highest, Progress& progress) {
    const std::uint32_t units = wordAddressed_ ? highest / 2 + 1 : highest + 1;
    for (std::uint32_t address = 0; address < units; ++address) {
        const std::uint16_t expected = wordAddressed_ ? wordAt(image, address) : image[address];
        std::uint16_t value = 0;
        const bool read = ReadProgramWord(static_cast<std::uint16_t>(address), autoIncrement_, value);
        // A read that fails is reported in the box like a difference.
        if (!read || value != expected) {
            progress.reset();
            showMessage(QString::asprintf(kWordMismatch, address, expected, value));
            return false;
        }
        progress.at(wordAddressed_ ? 2 * address + 2 : address + 1);
    }
    return true;
}

bool CLowIO::ReadFlash(ReadSink& out) { return readMemory(Memory::Flash, flashSize_, out); }

bool CLowIO::ReadEeprom(ReadSink& out) { return readMemory(Memory::Eeprom, eepromSize_, out); }

// Reads the whole memory of the selected device. Only whole 16-byte lines reach the sink, so a
// size of 1000 gives 62 lines, or 992 bytes.
bool CLowIO::readMemory(Memory memory, std::uint32_t size, ReadSink& out) {
    if (!EnterProgMode() || !SetAddress(0)) return false;
    const std::uint32_t lines = size / kLineBytes;
    Progress progress(progress_, lines, 1);
    // In block mode, every chunk is read before any line goes to the sink, so the sink sees
    // nothing if a read fails partway.
    if (blockSize_ > 0) {
        std::vector<std::uint8_t> bytes(size, kErased);
        for (std::uint32_t offset = 0; offset < size;) {
            // Example: a size of 1000 is read as 256, 256, 256 and 232 bytes.
            const std::uint32_t count = std::min(kReadChunk, size - offset);
            if (!BlockRead(bytes.data() + offset, static_cast<std::uint16_t>(count), memory)) return false;
            offset += count;
            progress.at(offset / kLineBytes);
        }
        for (std::uint32_t line = 0; line < lines; ++line)
            if (!writeLine(out, line, bytes.data() + line * kLineBytes)) return false;
    } else {
        std::array<std::uint8_t, kLineBytes> bytes{};
        for (std::uint32_t line = 0; line < lines; ++line) {
            if (!readLine(memory, line, bytes.data()) || !writeLine(out, line, bytes.data())) return false;
            progress.at(line + 1);
        }
    }
    // If the sink refuses its end, the read fails and programming mode is not left.
    return out.end() && LeaveProgMode();
}

// The 16 bytes of one record, read one word or byte at a time in address order.
bool CLowIO::readLine(Memory memory, std::uint32_t line, std::uint8_t* bytes) {
    const std::uint32_t first = line * kLineBytes;
    if (memory == Memory::Eeprom) {
        for (std::uint32_t i = 0; i < kLineBytes; ++i)
            if (!ReadDataByte(static_cast<std::uint16_t>(first + i), autoIncrement_, bytes[i])) return false;
        return true;
    }
    if (wordAddressed_) {
        for (std::uint32_t i = 0; i < kLineBytes / 2; ++i) {
            std::uint16_t word = 0;
            if (!ReadProgramWord(static_cast<std::uint16_t>(first / 2 + i), autoIncrement_, word)) return false;
            bytes[2 * i] = static_cast<std::uint8_t>(word);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
        }
        return true;
    }
    // Byte-addressed flash keeps only the low byte of each answer.
    for (std::uint32_t i = 0; i < kLineBytes; ++i) {
        std::uint16_t value = 0;
        if (!ReadProgramWord(static_cast<std::uint16_t>(first + i), autoIncrement_, value)) return false;
        bytes[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// Unlike flash, every byte is written, erased ones included.
bool CLowIO::ProgramEeprom(std::span<const std::uint8_t> image, std::uint32_t highest) {
    if (highest == 0) return true;
    if (!clip(image, highest) || !EnterProgMode() || !SetAddress(0)) return false;
    Progress progress(progress_, highest, Progress::eepromDivisor(highest));
    if (blockSize_ > 0) {
        for (std::uint32_t start = 0; start <= highest; start += blockSize_) {
            // Example: blockSize_ 64 and highest 99 give blocks of 64 and then 36 bytes.
            const std::uint32_t count = std::min(blockSize_, highest - start + 1);
            // Each block is given its byte address before it is written.
            if (!SetAddress(static_cast<std::uint16_t>(start)) ||
                !BlockWrite(static_cast<std::uint16_t>(count), image.data() + start, Memory::Eeprom))
                return false;
            progress.at(start + count);
        }
    } else {
        for (std::uint32_t address = 0; address <= highest; ++address) {
            // Sends an address only when auto-increment is off.
            if (!WriteDataByte(static_cast<std::uint16_t>(address), image[address], autoIncrement_)) return false;
            progress.at(address + 1);
        }
    }
    return LeaveProgMode();
}

bool CLowIO::VerifyEeprom(std::span<const std::uint8_t> image, std::uint32_t highest) {
    if (highest == 0) return true;
    if (!clip(image, highest) || !EnterProgMode() || !SetAddress(0)) return false;
    Progress progress(progress_, highest, Progress::eepromDivisor(highest));
    // Resets the bar, shows the first differing byte with both of its values, and fails the
    // verify.
    auto mismatch = [&](std::uint32_t address, std::uint8_t value) {
        progress.reset();
        showMessage(QString::asprintf(kByteMismatch, address, image[address], value));
        return false;
    };
    if (blockSize_ > 0) {
        // In block mode, every chunk is read before the first comparison.
        std::vector<std::uint8_t> chip(highest + 1, kErased);
        for (std::uint32_t start = 0; start <= highest; start += kReadChunk) {
            const std::uint32_t count = std::min(kReadChunk, highest - start + 1);
            if (!BlockRead(chip.data() + start, static_cast<std::uint16_t>(count), Memory::Eeprom)) return false;
            progress.at(start + count);
        }
        for (std::uint32_t address = 0; address <= highest; ++address)
            if (chip[address] != image[address]) return mismatch(address, chip[address]);
    } else {
        for (std::uint32_t address = 0; address <= highest; ++address) {
            std::uint8_t value = 0;
            if (!ReadDataByte(static_cast<std::uint16_t>(address), autoIncrement_, value) || value != image[address])
                return mismatch(address, value);
            progress.at(address + 1);
        }
    }
    return LeaveProgMode();
}

}  // namespace burnet
