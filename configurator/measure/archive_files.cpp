/*
 * Builds the paths and lines of the daily measurement archive. Folder and file names come from the
 * data folder, the unit address, the channel and the date given. Every line, title or record, goes
 * through the same TAB and CR LF encoding, so titles and records line up field for field.
 */
#include "archive_files.h"

#include "live_data.h"

#include "platform/text/codepage.h"

namespace veldar {
namespace {

const QString kDash = QStringLiteral("-");
const QLatin1Char kTab('\t');

QByteArray line(const QStringList& fields) {
    QString text;
    // Every field, the last one included, is followed by a TAB, so three fields give three TABs
    // before the CR LF.
    for (const QString& field : fields) text += field + kTab;
    return platform::text::toCp1251(text) + "\r\n";
}

}  // namespace

QString archiveMonthName(int month) {
    static const QStringList names = {
        QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),    QStringLiteral("Апрель"),
        QStringLiteral("Май"),    QStringLiteral("Июнь"),    QStringLiteral("Июль"),    QStringLiteral("Август"),
        QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
    // A month outside 1..12 yields an empty name rather than an out-of-range index.
    return month >= 1 && month <= 12 ? names[month - 1] : QString();
}

QString archiveFolder(const QString& dataPath, int address, const QDate& day) {
    return dataPath + QStringLiteral("/TVR(") + QString::number(address) + QStringLiteral(")/") +
           QString::number(day.year()) + QLatin1Char('/') + archiveMonthName(day.month()) + QLatin1Char('/') +
           QString::number(day.day());
}

QString archiveFileName(const QString& dataPath, int address, int channel, const QDate& day) {
    return archiveFolder(dataPath, address, day) + QStringLiteral("/TVR(") + QString::number(address) +
           QStringLiteral(") Измерения по каналу ") + QString::number(channel) + QStringLiteral(".mes");
}

QByteArray archiveHeaderLine() { return line(measurementHeaders() + QStringList{QString(), QString()}); }

QStringList archiveCells(const QStringList& cells) {
    // Cells beyond the 27 columns are dropped and missing ones padded, so 25 cells become 27 with
    // the last two "-".
    QStringList out = cells.mid(0, kMeasurementColumns);
    while (out.size() < kMeasurementColumns) out << QString();
    for (QString& cell : out)
        if (cell.isEmpty()) cell = kDash;
    return out;
}

QByteArray archiveRecordLine(const QStringList& cells) { return line(cells + QStringList{kDash, kDash}); }

}  // namespace veldar
