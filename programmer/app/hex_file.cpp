/*
 * Checks HEX text and loads it into a memory image. Pieces reads the device in 64 KiB chunks and
 * cuts them into pieces of at most 255 characters, folding CR LF into LF and counting lines.
 * Cursor parses hexadecimal fields from one piece. parseRecord applies one record to a LoadState,
 * which carries the address base and the data byte count from record to record. IsHexFile and
 * LoadHex each build a fresh Pieces, which seeks back to the start, so they can run one after the
 * other on the same open file.
 */
#include "hex_file.h"

#include "memory_image.h"

#include <QIODevice>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace burnet {

namespace {

constexpr std::size_t kPieceChars = 255;
// The chunk size only sets how often the device is read; it never changes where pieces end.
constexpr qint64 kChunkBytes = 1 << 16;

constexpr std::uint8_t kData = 0x00;
constexpr std::uint8_t kExtendedSegment = 0x02;
constexpr std::uint8_t kExtendedLinear = 0x04;

// Reads a text file the way a line reader with a 256-byte buffer does: each piece ends
// after a line end or after 255 characters, whichever comes first. The file comes in large
// chunks; the pieces are cut from memory.
class Pieces {
public:
    explicit Pieces(QIODevice& file) : file_(file), chunk_(static_cast<std::size_t>(kChunkBytes)) { file_.seek(0); }

    // The next piece; empty at the end of the file.
    std::string_view next() {
        if (endedLine_) ++line_;
        std::size_t n = 0;
        while (n < kPieceChars) {
            const int c = get();
            if (c < 0) break;
            // A CR directly before LF is dropped, so CR LF ends a line once, while a lone CR stays
            // an ordinary character. Because peek refills the chunk, a pair split across two
            // chunks still folds.
            if (c == '\r' && peek() == '\n') continue;
            piece_[n++] = static_cast<char>(c);
            if (c == '\n') break;
        }
        endedLine_ = n > 0 && piece_[n - 1] == '\n';
        return std::string_view(piece_.data(), n);
    }
    int line() const { return line_; }

private:
    bool fill() {
        at_ = 0;
        const qint64 r = file_.read(chunk_.data(), kChunkBytes);
        // A read error (-1) counts the same as the end of the file.
        size_ = r > 0 ? static_cast<std::size_t>(r) : 0;
        return size_ > 0;
    }
    int peek() {
        if (at_ == size_ && !fill()) return -1;
        // The cast through unsigned char keeps bytes above 127 positive, so they are not taken for
        // the end-of-file value -1.
        return static_cast<unsigned char>(chunk_[at_]);
    }
    int get() {
        const int c = peek();
        if (c >= 0) ++at_;
        return c;
    }

    QIODevice& file_;
    std::vector<char> chunk_;
    std::size_t at_ = 0;
    std::size_t size_ = 0;
    std::array<char, kPieceChars> piece_{};
    int line_ = 0;
    bool endedLine_ = true;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::size_t firstNonBlank(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && isBlank(piece[i])) ++i;
    return i;
}

// Either case: the record is read as if converted to upper case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Consumes hexadecimal digits from a record.
class Cursor {
public:
    Cursor(std::string_view text, std::size_t at) : text_(text), at_(at) {}

    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }
    // A byte needs two hexadecimal digits; on failure the position does not move.
    bool byte(std::uint8_t& value) {
        if (at_ + 2 > text_.size()) return false;
        const int hi = hexDigit(text_[at_]);
        const int lo = hexDigit(text_[at_ + 1]);
        if (hi < 0 || lo < 0) return false;
        value = static_cast<std::uint8_t>(hi << 4 | lo);
        at_ += 2;
        return true;
    }
    bool word(std::uint16_t& value) {
        std::uint8_t hi = 0, lo = 0;
        if (!byte(hi) || !byte(lo)) return false;
        value = static_cast<std::uint16_t>(hi << 8 | lo);
        return true;
    }

private:
    std::string_view text_;
    std::size_t at_;
};

struct LoadState {
    MemoryImage& image;
    // Set by the last extended address record, segment (02) or linear (04).
    std::uint32_t base = 0;
    std::uint32_t dataBytes = 0;
};

HexRecordError parseRecord(std::string_view text, std::size_t start, LoadState& state) {
    Cursor in(text, start);
    std::uint8_t count = 0, type = 0;
    std::uint16_t address = 0;
    // Every record needs ':' and then count, address and type. The caller has already skipped
    // leading blanks. For example, ':10010000' gives count 0x10, address 0x0100 and type 00.
    if (!in.take(':') || !in.byte(count) || !in.word(address) || !in.byte(type)) return HexRecordError::Syntax;

    // Only two value bytes are read, whatever count says, and the checksum covers count, type and
    // value. For ':020000040001F9' the sum is 02+04+00+01+F9 = 0x100, whose low byte is 0, so the
    // record passes.
    if (type == kExtendedSegment || type == kExtendedLinear) {
        std::uint16_t value = 0;
        std::uint8_t checksum = 0;
        if (!in.word(value)) return HexRecordError::Syntax;
        // Keeps the previous base: the record does not say what it meant.
        if (address != 0) return HexRecordError::ExtendedAddress;
        // Segment 0x1000 gives base 0x1000 × 16 = 0x10000; linear 0x0001 gives base 0x0001 << 16,
        // which is also 0x10000.
        state.base = type == kExtendedSegment ? std::uint32_t{value} * 16 : std::uint32_t{value} << 16;
        if (!in.byte(checksum)) return HexRecordError::Syntax;
        const unsigned sum = count + type + (value >> 8) + (value & 0xFF) + checksum;
        return (sum & 0xFF) == 0 ? HexRecordError::None : HexRecordError::Checksum;
    }
    // Every other type, the end record 01 included, is accepted without reading further, and the
    // load goes on past it.
    if (type != kData) return HexRecordError::None;

    unsigned sum = count + (address >> 8) + (address & 0xFF);
    // With base 0x10000 and address 0x0100, the first byte goes to 0x10100. In a 64 KiB image that
    // byte is dropped, but it is still counted and still raises highestAddress.
    std::uint32_t at = state.base + address;
    std::uint8_t* const bytes = state.image.bytes.data();
    const std::size_t size = state.image.bytes.size();
    for (unsigned i = 0; i < count; ++i, ++at) {
        std::uint8_t value = 0;
        if (!in.byte(value)) return HexRecordError::Syntax;
        if (at < size) bytes[at] = value;
        if (at > state.image.highestAddress) state.image.highestAddress = at;
        // Bytes are stored and counted before the checksum is known, so a record whose checksum
        // fails still leaves its data in the image.
        ++state.dataBytes;
        sum += value;
    }
    std::uint8_t checksum = 0;
    if (!in.byte(checksum)) return HexRecordError::Syntax;
    // The record passes when count, both address bytes, type 00, the data and the checksum add up
    // to a multiple of 256.
    return ((sum + checksum) & 0xFF) == 0 ? HexRecordError::None : HexRecordError::Checksum;
}

}  // namespace

bool IsHexFile(QIODevice& file, int* badLine) {
    Pieces pieces(file);
    // An empty piece means the end of the file; a blank line is never empty, since it still yields
    // its newline.
    for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
        const std::size_t i = firstNonBlank(piece);
        // A piece that holds only blanks fails, so does an empty line, and so does the
        // continuation of a line longer than 255 characters unless it happens to start with ':'.
        if (i < piece.size() && piece[i] == ':') continue;
        if (badLine) *badLine = pieces.line();
        return false;
    }
    return true;
}

HexLoadResult LoadHex(QIODevice& file, MemoryImage& image) {
    // The image is erased before parsing, so no byte from an earlier load survives into this one.
    image.erase();
    LoadState state{image};
    HexLoadResult result;
    Pieces pieces(file);
    for (std::string_view piece = pieces.next(); !piece.empty(); piece = pieces.next()) {
        const HexRecordError error = parseRecord(piece, firstNonBlank(piece), state);
        if (error == HexRecordError::None) continue;
        // Only the first bad record's line and reason are kept; later bad records only raise the
        // count.
        if (result.valid) {
            result.firstBadLine = pieces.line();
            result.firstError = error;
        }
        result.valid = false;
        ++result.badRecords;
    }
    result.dataBytes = state.dataBytes;
    return result;
}

}  // namespace burnet
