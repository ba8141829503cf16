/*
 * The "veldar archive csv" command. It reads one archive .mes file decoded from CP1251, takes the
 * day from --date or else from the folders the file sits in, and writes the measurements as CSV to
 * standard output. Bad arguments, unreadable files and a failed flush each return their own exit
 * status.
 */
#include "archive_day.h"
#include "commands.h"
#include "exit_status.h"

#include "configurator/measure/archive_csv.h"
#include "platform/fs/files.h"
#include "platform/text/codepage.h"

#include <cstdio>

namespace veldar::cli {
namespace {

const QString kUsage = QStringLiteral("usage: veldar archive csv FILE.mes [--date YYYY-MM-DD]");

int csv(QStringList arguments) {
    std::optional<QDate> day;
    // An option with a missing day is caught here: value() past the end gives an empty string,
    // which is not a valid date, so the function returns before remove() runs.
    const qsizetype dateAt = arguments.indexOf(QStringLiteral("--date"));
    if (dateAt >= 0) {
        day = QDate::fromString(arguments.value(dateAt + 1), Qt::ISODate);
        if (!day->isValid())
            return fail(kBadArguments,
                        QStringLiteral("--date needs a day as YYYY-MM-DD, not \"%1\"")
                            .arg(arguments.value(dateAt + 1)));
        arguments.remove(dateAt, 2);
    }
    // --date has already been removed, so any argument still starting with a dash is unknown.
    for (const QString& a : arguments)
        if (a.startsWith(QLatin1Char('-')))
            return fail(kBadArguments, QStringLiteral("unknown option %1").arg(a));
    if (arguments.size() != 1) return fail(kBadArguments, kUsage);
    const QString path = arguments.first();
    if (!platform::fs::fileExists(path))
        return fail(kFileProblem, path + QStringLiteral(": no such file"));
    QByteArray bytes;
    QString why;
    if (!platform::fs::readFile(path, bytes, &why))
        return fail(kFileProblem, path + QStringLiteral(": ") + why);
    // An explicit --date takes precedence over the day read from the folder names.
    if (!day) day = archiveDayOf(path);
    if (!day)
        return fail(kBadArguments,
                    path + QStringLiteral(": the folders do not name the day (…/2013/Декабрь/9/); "
                                          "give it with --date YYYY-MM-DD"));
    // The archive's numbers carry the decimal comma of a Russian locale, or a point.
    const QByteArray out = archiveCsv(
        *day, MeasurementRows::fromArchiveText(platform::text::fromCp1251(bytes)), QLatin1Char(','));
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    // Output is buffered, so a write failure only surfaces when it is flushed.
    return std::fflush(stdout) == 0
               ? kSuccess
               : fail(kFileProblem, QStringLiteral("standard output cannot be written"));
}

}  // namespace

int archiveCommand(const QStringList& arguments) {
    // "csv" is the only subcommand; anything else, including no argument, prints the usage.
    if (arguments.value(0) == QLatin1String("csv")) return csv(arguments.mid(1));
    return fail(kBadArguments, kUsage);
}

}  // namespace veldar::cli
