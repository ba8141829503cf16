/*
 * Converts a flat image into Intel HEX text. intelHex cuts the image into 16-byte slices, and
 * record frames each slice with its length, 16-bit address, type and check byte; an end record of
 * type 1 closes the text.
 */
#include "intel_hex.h"

namespace tvrsim {
namespace {

constexpr int kRecordBytes = 16;

QByteArray record(int address, std::uint8_t type, const QByteArray& data) {
    QByteArray bytes;
    bytes.append(static_cast<char>(data.size()));
    bytes.append(static_cast<char>(address >> 8));
    bytes.append(static_cast<char>(address & 0xFF));
    bytes.append(static_cast<char>(type));
    bytes.append(data);
    std::uint8_t sum = 0;
    for (char b : bytes) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(b));
    // The check byte is the two's complement of the byte sum, so the bytes of a record, check byte
    // included, sum to zero modulo 256; a sum of 0x3A gives 0xC6.
    bytes.append(static_cast<char>(-sum));
    return ':' + bytes.toHex().toUpper() + "\r\n";
}

}  // namespace

QByteArray intelHex(const QByteArray& image) {
    QByteArray text;
    for (int at = 0; at < image.size(); at += kRecordBytes) text += record(at, 0x00, image.mid(at, kRecordBytes));
    return text + record(0, 0x01, {});
}

}  // namespace tvrsim
