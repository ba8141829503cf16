#pragma once

#include "programmer/link/lowio.h"

#include <QByteArray>

#include <cstdint>
#include <span>

class QIODevice;

namespace burnet {

// Record lines as the read operations write them: upper-case hexadecimal, each line ended
// with CR LF as in the files the programmer has always written.
inline constexpr std::size_t kHexRecordBytes = ReadSink::kLineBytes;

// Two's complement of the low byte of the sum of the bytes.
std::uint8_t HexChecksum(std::span<const std::uint8_t> bytes);
QByteArray HexSegmentRecord(std::uint16_t segment);
// A data record of 16 bytes at the low 16 bits of the byte offset.
QByteArray HexDataRecord(std::uint16_t address, std::span<const std::uint8_t, kHexRecordBytes> data);
QByteArray HexEndRecord();

// A read written as Intel HEX: a segment record before each 64 KiB, a data record per line,
// the end record.
class HexRecordSink : public ReadSink {
public:
    explicit HexRecordSink(QIODevice& out) : out_(out) {}
    bool line(std::uint32_t index, std::span<const std::uint8_t, kLineBytes> bytes) override;
    bool end() override;

private:
    bool write(const QByteArray& record);

    QIODevice& out_;
};

}  // namespace burnet
