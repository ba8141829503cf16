#pragma once

#include "densitytabset.h"

#include <QStringList>

#include <variant>

// The text file of a density or gas pressure table: one line per data row, its fourteen cell
// texts separated by TAB.
namespace veldar {

QStringList densityTextLines(const DensityTexts& rows);

// The rows of a file's lines, at most 21 (the lines after them are not read). Commas and
// points are both decimal marks; each line holds a whole number (the temperature) and
// thirteen numbers separated by white space, shown with 9 significant digits. A line that
// does not is refused with its number, and so is a file without lines.
std::variant<DensityTexts, LineFault> parseDensityText(const QStringList& lines, QChar separator);

}  // namespace veldar
