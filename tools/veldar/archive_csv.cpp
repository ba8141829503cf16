/*
 * Converts archive measurement rows to CSV and reads an archive file's day from its folder path.
 * Each row's time cell is prefixed with the ISO day. Cells are rewritten so comma-decimal numbers
 * use a point, "-" becomes empty, and text holding quotes, commas or line breaks is quoted. Lines
 * end in CRLF, and the result starts with a UTF-8 byte-order mark.
 */
#include "archive_csv.h"

#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

namespace veldar::cli {
namespace {

const QString kTimeFormat = QStringLiteral("hh:mm:ss");

// A number the archive wrote with the decimal comma of its machine's locale.
bool commaNumber(const QString& cell) {
    // The comma is required: "-1,5e3" and ",5" match, but "12", "1.5" and "1,234,5" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d*,\\d+([eE][+-]?\\d+)?$"));
    return number.match(cell).hasMatch();
}

QString csvCell(QString cell) {
    if (cell == QLatin1String("-")) return {};
    // "3,14" becomes "3.14", which then needs no quoting.
    if (commaNumber(cell)) return cell.replace(QLatin1Char(','), QLatin1Char('.'));
    // A quote, comma, CR or LF forces quoting, with inner quotes doubled. For example, a"b,c
    // becomes "a""b,c".
    static const QRegularExpression special(QStringLiteral("[\",\\r\\n]"));
    if (!cell.contains(special)) return cell;
    return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString csvLine(const QStringList& cells) {
    QStringList out;
    for (const QString& cell : cells) out << csvCell(cell);
    return out.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// A time the record does not hold as hh:mm:ss stays as it was, so that nothing is lost.
QString dateTime(const QDate& day, const QString& time) {
    if (!QTime::fromString(time, kTimeFormat).isValid()) return time;
    return day.toString(Qt::ISODate) + QLatin1Char(' ') + time;
}

}  // namespace

std::optional<QDate> archiveDayOf(const QString& path) {
    // For ".../2013/Декабрь/9/x.mes" the folder path splits so that its last three parts are year,
    // month and day.
    const QStringList parts =
        QDir::fromNativeSeparators(QFileInfo(path).absolutePath()).split(QLatin1Char('/'));
    if (parts.size() < 3) return std::nullopt;
    const QString& dayText = parts[parts.size() - 1];
    const QString& monthText = parts[parts.size() - 2];
    const QString& yearText = parts[parts.size() - 3];
    for (int month = 1; month <= 12; ++month) {
        // The month folder must equal the archive's month name exactly; numbers are not accepted.
        if (archiveMonthName(month) != monthText) continue;
        bool yearOk = false;
        bool dayOk = false;
        const QDate day(yearText.toInt(&yearOk), month, dayText.toInt(&dayOk));
        // A date that does not exist, such as day 31 under a 30-day month, is invalid, so the path
        // names no day.
        if (yearOk && dayOk && day.isValid()) return day;
    }
    return std::nullopt;
}

QByteArray archiveCsv(const MeasurementRows& rows, const QDate& day) {
    QString text = csvLine(measurementHeaders());
    for (int row = 0; row < rows.size(); ++row) {
        QStringList cells = rows.cells(row, kMeasurementColumns);
        // The first cell is the record's time, which gains the day in front.
        cells[0] = dateTime(day, cells[0]);
        text += csvLine(cells);
    }
    // The byte-order mark comes before the header, so the whole text is UTF-8 with the mark first.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

}  // namespace veldar::cli
