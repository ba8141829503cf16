/*
 * Formats the field values that the block printers share.
 */
#include "field_text.h"

namespace veldar::cli {

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

QList<BlockField> unusedTail(const QByteArray& block, int from) {
    const QByteArray tail = block.mid(from);
    // An all-0xFF tail prints nothing, and so does an empty one when `from` is at or past the
    // block end; e.g. from 100 in a 128-byte block names bytes 100..127.
    if (tail.count('\xFF') == tail.size()) return {};
    return {{QStringLiteral("bytes %1..%2 (unused)").arg(from).arg(block.size() - 1),
             {hexBytes(tail)}}};
}

}  // namespace veldar::cli
