#pragma once

#include "configurator/measure/measurement_rows.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// `veldar archive csv`: a day of a channel's measurement archive as a spreadsheet reads it.
namespace veldar::cli {

// The day an archive file was recorded, from the folders ConfigVELDAR files it under
// (…/year/month name/day/…); nullopt for a path that does not name one.
std::optional<QDate> archiveDayOf(const QString& path);

// UTF-8 with a byte order mark, comma separated, CR LF line ends, quoted where a cell needs it:
// the column titles, then one line per record with the date and time as "YYYY-MM-DD hh:mm:ss",
// numbers with a decimal point and an empty cell for "-".
QByteArray archiveCsv(const MeasurementRows& rows, const QDate& day);

}  // namespace veldar::cli
