/*
 * Builds HEX record lines and writes a read as a stream of them. HexRecordSink receives numbered
 * 16-byte lines from the read. It writes a segment record at each 64 KiB boundary, then a data
 * record for every line, and the end record when the read finishes.
 */
#include "hex_writer.h"

#include <QIODevice>

#include <array>
#include <numeric>

namespace burnet {

namespace {

const char kLineEnd[] = "\r\n";
// 0x10000 divided by 16 bytes per record gives 4096 lines per 64 KiB segment.
constexpr std::uint32_t kLinesPerSegment = 0x10000 / kHexRecordBytes;

QByteArray record(std::span<const std::uint8_t> bytes) {
    QByteArray line(":");
    // Every byte, count and address included, becomes two upper-case digits, so 0x0A is written as
    // '0A'.
    for (std::uint8_t b : bytes) line.append(QByteArray::number(b, 16).rightJustified(2, '0').toUpper());
    line.append(QByteArray::number(HexChecksum(bytes), 16).rightJustified(2, '0').toUpper());
    return line.append(kLineEnd);
}

}  // namespace

std::uint8_t HexChecksum(std::span<const std::uint8_t> bytes) {
    const unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
    // Bytes summing to 0x1F4 give 0x100 - 0xF4 = 0x0C. A sum whose low byte is 0 gives 0x100,
    // which truncates to 0.
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

QByteArray HexSegmentRecord(std::uint16_t segment) {
    const std::array<std::uint8_t, 6> bytes{0x02, 0x00, 0x00, 0x02, static_cast<std::uint8_t>(segment >> 8),
                                            static_cast<std::uint8_t>(segment)};
    return record(bytes);
}

QByteArray HexDataRecord(std::uint16_t address, std::span<const std::uint8_t, kHexRecordBytes> data) {
    std::array<std::uint8_t, 4 + kHexRecordBytes> bytes{static_cast<std::uint8_t>(kHexRecordBytes),
                                                        static_cast<std::uint8_t>(address >> 8),
                                                        static_cast<std::uint8_t>(address), 0x00};
    std::copy(data.begin(), data.end(), bytes.begin() + 4);
    return record(bytes);
}

QByteArray HexEndRecord() { return QByteArray(":00000001FF").append(kLineEnd); }

bool HexRecordSink::line(std::uint32_t index, std::span<const std::uint8_t, kLineBytes> bytes) {
    if (index % kLinesPerSegment == 0 && !write(HexSegmentRecord(static_cast<std::uint16_t>(index)))) return false;
    return write(HexDataRecord(static_cast<std::uint16_t>(index * kHexRecordBytes), bytes));
}

bool HexRecordSink::end() { return write(HexEndRecord()); }

// A short write returns false.
bool HexRecordSink::write(const QByteArray& record) { return out_.write(record) == record.size(); }

}  // namespace burnet
