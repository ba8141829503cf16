#pragma once

#include "configurator/measure/measurement_rows.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QStringList>

namespace veldar {

// A day's archive for a spreadsheet: UTF-8 with its byte order mark (so that spreadsheets
// take the Cyrillic titles), comma-separated fields, lines ending in CR LF. The time of a
// record becomes the ISO date and time with a blank between them (what spreadsheets take for
// a date and time), numbers take the decimal point, a "-" (no value) an empty field; a field
// holding a comma, a quote or a line break is quoted.

// The column titles.
QByteArray csvHeaderLine();
// One record of `day`: its cells as the archive keeps them, numbers with `decimalSeparator`.
QByteArray csvLine(const QDate& day, const QStringList& cells, QChar decimalSeparator);
// The whole file: the mark, the titles and every record, the first of `firstDay`. A record
// more than twelve hours earlier than the one before was taken after midnight: from it on the
// date is a day later (a grid polled across midnight keeps the evening's records).
QByteArray archiveCsv(const QDate& firstDay, const MeasurementRows& rows, QChar decimalSeparator);

}  // namespace veldar
