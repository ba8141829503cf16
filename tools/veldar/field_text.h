#pragma once

#include "block_printer.h"

#include <QChar>

// What the printers share: numbers with a point whatever the locale, so that the output reads
// the same on every machine and in a spreadsheet; and the bytes a block does not use.
namespace veldar::cli {

inline constexpr QChar kPoint = QLatin1Char('.');

QString onOff(bool on);

// Bytes as upper-case hex pairs separated by blanks.
QString hexBytes(const QByteArray& bytes);

// The bytes from `from` to the end of the block as one field, when any of them is not the
// unused 0xFF; otherwise nothing.
QList<BlockField> unusedTail(const QByteArray& block, int from);

}  // namespace veldar::cli
