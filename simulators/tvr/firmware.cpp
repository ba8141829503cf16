#include "firmware.h"

#include "platform/text/codepage.h"

namespace tvrsim {
namespace {

constexpr int kCodeAt = Firmware::kRecordAt + Firmware::kRecordSpace;

// AVR "jmp" to a word address below 64 K words: 0x940C, then the address, little-endian.
QByteArray jumpTo(int byteAddress) {
    const int word = byteAddress / 2;
    return QByteArray("\x0C\x94", 2) + static_cast<char>(word & 0xFF) + static_cast<char>(word >> 8);
}

}  // namespace

QByteArray Firmware::record() const {
    QByteArray r;
    for (std::uint8_t d : date) r.append(static_cast<char>(d));
    r.append(static_cast<char>(version));
    r.append(identifier.left(kIdentifierBytes).leftJustified(kIdentifierBytes, '\0'));
    r.append(QByteArray(4, '\xFF'));
    const QByteArray text = platform::text::toCp1251(identification).left(255);
    r.append(static_cast<char>(text.size()));
    r.append(text);
    return r;
}

QByteArray Firmware::image() const {
    QByteArray flash = jumpTo(kCodeAt).leftJustified(kRecordAt, '\xFF');
    flash.append(record().leftJustified(kRecordSpace, '\xFF'));
    flash.append("\xFF\xCF", 2);  // rjmp .: the unit's work, as far as the image goes
    return flash;
}

QByteArray Firmware::recordIn(const QByteArray& flash) {
    const QByteArray head = flash.mid(kRecordAt, kRecordHead);
    if (head.size() < kRecordHead) return head;
    return flash.mid(kRecordAt, kRecordHead + static_cast<std::uint8_t>(head.back()));
}

}  // namespace tvrsim
