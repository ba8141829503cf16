#pragma once

#include <QChar>
#include <QLocale>
#include <QStringView>

#include <optional>

namespace veldar {

// The number a grid or archive cell holds, written with the given decimal separator or a
// point; nothing for an empty cell, "-", text or a value that is not finite. A day's archive
// is 2 million cells, so this parses in place without building strings.
std::optional<double> cellNumber(QStringView text, QChar separator);

// The locale a chart's axes write numbers in: the cells' decimal separator, no digit groups.
QLocale chartNumbers(QChar separator);

}  // namespace veldar
