#pragma once

#include "calibration_rows.h"

#include <QStringList>

#include <variant>

// `Extendedtartableset`: a channel's extended calibration table, levels and their corrected
// values, row 1 an ordinary row. The unit names it by the channel plus 10.
namespace veldar {

int extendedTableNumber(int channel);
// The title of the value column.
QString extendedValueHeader();

// The rows up to the first repeated level, each "level TAB value", then "-".
QStringList extendedTarTextLines(const CalibrationRows& rows);
// A text file's rows: every line but the last is "level TAB value" (whole numbers); the
// table is filled up by repeating the last row read.
std::variant<CalibrationRows, LineFault> parseExtendedTarText(const QStringList& lines);

}  // namespace veldar
