/*
 * Works out the day an archive file was recorded from its last three folder names. The middle
 * folder is matched against archiveMonthName for months 1 to 12, and the other two are parsed as
 * the year and the day.
 */
#include "archive_day.h"

#include "configurator/measure/archive_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace veldar::cli {

std::optional<QDate> archiveDayOf(const QString& path) {
    const QStringList parts =
        QDir::fromNativeSeparators(QFileInfo(path).absolutePath()).split(QLatin1Char('/'));
    if (parts.size() < 3) return std::nullopt;
    const QString& dayText = parts[parts.size() - 1];
    const QString& monthText = parts[parts.size() - 2];
    const QString& yearText = parts[parts.size() - 3];
    for (int month = 1; month <= 12; ++month) {
        if (archiveMonthName(month) != monthText) continue;
        bool yearOk = false;
        bool dayOk = false;
        // An impossible day leaves QDate invalid and the path gives nullopt, e.g. day folder 31
        // under the fourth month's name; a year or day folder that is not a number fails its ok
        // flag the same way.
        const QDate day(yearText.toInt(&yearOk), month, dayText.toInt(&dayOk));
        if (yearOk && dayOk && day.isValid()) return day;
    }
    return std::nullopt;
}

}  // namespace veldar::cli
