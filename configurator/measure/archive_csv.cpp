#include "archive_csv.h"

#include "configurator/measure/live_data.h"

#include <QRegularExpression>
#include <QTime>

namespace veldar {
namespace {

const QByteArray kLineEnd("\r\n");

QString field(const QString& text) {
    static const QRegularExpression special(QStringLiteral("[\",\\r\\n]"));
    if (!text.contains(special)) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString value(const QString& cell, QChar decimalSeparator) {
    if (cell == QLatin1String("-")) return {};
    QString number = cell;
    number.replace(decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    number.toDouble(&ok);
    return ok ? number : cell;
}

QByteArray line(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) out.append(field(f));
    return out.join(QLatin1Char(',')).toUtf8() + kLineEnd;
}

}  // namespace

QByteArray csvHeaderLine() { return line(measurementHeaders()); }

QByteArray csvLine(const QDate& day, const QStringList& cells, QChar decimalSeparator) {
    QStringList fields;
    fields.reserve(kMeasurementColumns);
    for (int c = 0; c < kMeasurementColumns; ++c) {
        const QString cell = c < cells.size() ? cells.at(c) : QString();
        if (c == 0) {
            const QTime time = QTime::fromString(cell, QStringLiteral("HH:mm:ss"));
            fields.append(time.isValid() ? day.toString(Qt::ISODate) + QLatin1Char(' ') + cell : cell);
        } else {
            fields.append(value(cell, decimalSeparator));
        }
    }
    return line(fields);
}

QByteArray archiveCsv(const QDate& firstDay, const MeasurementRows& rows, QChar decimalSeparator) {
    constexpr int kHalfDayMs = 12 * 60 * 60 * 1000;
    QByteArray out("\xEF\xBB\xBF");
    out += csvHeaderLine();
    QDate day = firstDay;
    QTime last;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows.cells(r, kMeasurementColumns);
        const QTime time = QTime::fromString(cells.front(), QStringLiteral("HH:mm:ss"));
        if (time.isValid()) {
            if (last.isValid() && time.msecsTo(last) > kHalfDayMs) day = day.addDays(1);
            last = time;
        }
        out += csvLine(day, cells, decimalSeparator);
    }
    return out;
}

}  // namespace veldar
