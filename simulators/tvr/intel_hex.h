#pragma once

#include <QByteArray>

namespace tvrsim {

// An image from address 0 as Intel HEX text: data records of 16 bytes (CR LF line ends),
// then the end record. Images up to 64 KiB need no address records.
QByteArray intelHex(const QByteArray& image);

}  // namespace tvrsim
