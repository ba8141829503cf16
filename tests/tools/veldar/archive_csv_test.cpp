// `veldar archive csv` on a known day written by ConfigVELDAR's own archive codec: the bytes a
// spreadsheet gets, and the day read from the folders the file lies in.
#include "configurator/measure/archive_csv.h"
#include "tools/veldar/archive_day.h"

#include "configurator/measure/archive_files.h"

#include "platform/text/codepage.h"

#include <gtest/gtest.h>

using namespace veldar;
using namespace veldar::cli;

namespace {

// Two records as polling stores them (decimal commas, "-" for an empty cell, a sensor fault
// in the address column), then a record cut short while it was written.
QByteArray knownDay() {
    // The empty fifth cell is expected back as an empty CSV field, and the decimal commas as
    // points: "1234,5" becomes 1234.5.
    QStringList first{QStringLiteral("00:00:05"), QStringLiteral("7"), QStringLiteral("1234,5"),
                      QStringLiteral("0,01"),     QString(),           QStringLiteral("-3,5"),
                      QStringLiteral("450")};
    // A two-cell record whose address carries a fault note. The note must reach the CSV unchanged.
    QStringList second{QStringLiteral("23:59:59"), QStringLiteral("7 (Ош. 3)")};
    // The last line is appended as raw cp1251 without archiveRecordLine. The expected bytes
    // contain no third record, so it must be dropped.
    return archiveHeaderLine() + archiveRecordLine(archiveCells(first)) +
           archiveRecordLine(archiveCells(second)) +
           platform::text::toCp1251(QStringLiteral("23:59:60\t7\t12"));
}

}  // namespace

// The expected bytes are a UTF-8 byte order mark, the header with comma-holding titles in quotes,
// and records prefixed with the date, all ending in CRLF.
TEST(ArchiveCsv, AKnownDayBecomesUtf8CommaSeparatedLinesWithTheDateAndADecimalPoint) {
    const QString header = QStringLiteral(
        "Время,Адрес датчика,Уровень S1,\"Абс. давление, атм\",\"Давление, атм\",V жидк. %,V жидк. "
        "м3,m жидк.,"
        "m пара,Плотность жидк,Плотность пара,E жидк,E пара,T1,T2,T3,T4,T5,T6,T7,Период,АЦП "
        "1,Состав среды,"
        "СS1,СS2,СS3,АЦП 2\r\n");
    // The header has 27 columns. The first record's 7 cells carry 6 commas, and 20 more pad it to
    // 27 fields. The second record's 2 cells need 1 + 25.
    const QString empties = QString(20, QLatin1Char(','));
    const QByteArray expected =
        QByteArrayLiteral("\xEF\xBB\xBF") +
        (header + QStringLiteral("2013-12-09 00:00:05,7,1234.5,0.01,,-3.5,450") + empties +
         QStringLiteral("\r\n") + QStringLiteral("2013-12-09 23:59:59,7 (Ош. 3)") +
         QString(25, QLatin1Char(',')) + QStringLiteral("\r\n"))
            .toUtf8();
    const QByteArray csv =
        archiveCsv(QDate(2013, 12, 9),
                   MeasurementRows::fromArchiveText(platform::text::fromCp1251(knownDay())),
                   QLatin1Char(','));
    EXPECT_EQ(csv, expected) << csv.toStdString();
}

// A time below the previous one starts the next date when the clock passes midnight. A step back
// of an hour at noon keeps the same date.
TEST(ArchiveCsv, RecordsPolledPastMidnightTakeTheNextDate) {
    struct Case {
        const char* what;
        QStringList times;
        QStringList dates;
    };
    const Case cases[] = {
        {"one day", {"00:00:05", "12:00:00", "23:59:59"}, {"2013-12-09", "2013-12-09", "2013-12-09"}},
        {"across midnight", {"23:59:58", "23:59:59", "00:00:00", "00:00:01"},
         {"2013-12-09", "2013-12-09", "2013-12-10", "2013-12-10"}},
        {"the PC's clock set back an hour", {"12:00:00", "11:00:05"}, {"2013-12-09", "2013-12-09"}},
        {"across two midnights", {"23:00:00", "01:00:00", "23:00:00", "01:00:00"},
         {"2013-12-09", "2013-12-10", "2013-12-10", "2013-12-11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray day = archiveHeaderLine();
        // Each record holds only a time and an address, enough for the date prefix under test.
        for (const QString& time : c.times) day += archiveRecordLine(archiveCells({time, QStringLiteral("7")}));
        const QList<QByteArray> lines =
            archiveCsv(QDate(2013, 12, 9), MeasurementRows::fromArchiveText(platform::text::fromCp1251(day)),
                       QLatin1Char(','))
                .split('\n');
        ASSERT_EQ(lines.size(), c.times.size() + 2);  // titles, records, nothing after the last line end
        // Index i + 1 skips the header line. The trailing "\r" of each line does not disturb
        // startsWith.
        for (qsizetype i = 0; i < c.times.size(); ++i)
            EXPECT_TRUE(lines[i + 1].startsWith((c.dates[i] + QLatin1Char(' ') + c.times[i]).toUtf8())) << lines[i + 1].toStdString();
    }
    // The end of a year.
    EXPECT_TRUE(archiveCsv(QDate(2013, 12, 31),
                           MeasurementRows::fromArchiveText(platform::text::fromCp1251(
                               archiveHeaderLine() + archiveRecordLine(archiveCells({QStringLiteral("23:59:59")})) +
                               archiveRecordLine(archiveCells({QStringLiteral("00:00:00")})))),
                           QLatin1Char(','))
                    .contains("2014-01-01 00:00:00"));
}

// The day is read back from the year, month and day folders that archiveFileName builds. A 30th of
// February, an English month name, a day folder "9x" and a file outside any such folders must all
// give no day.
TEST(ArchiveCsv, TheDayComesFromTheFoldersConfigVeldarFilesTheArchiveUnder) {
    struct Case {
        QString path;
        QDate day;
    };
    const Case cases[] = {
        {archiveFileName(QStringLiteral("/data"), 101, 3, QDate(2013, 12, 9)), QDate(2013, 12, 9)},
        {archiveFileName(QStringLiteral("/data"), 255, 8, QDate(2012, 2, 29)), QDate(2012, 2, 29)},
        {QStringLiteral("/data/TVR(101)/2013/Февраль/30/TVR(101) Измерения по каналу 1.mes"),
         QDate()},
        {QStringLiteral("/data/TVR(101)/2013/December/9/TVR(101) Измерения по каналу 1.mes"),
         QDate()},
        {QStringLiteral("/data/TVR(101)/2013/Декабрь/9x/TVR(101) Измерения по каналу 1.mes"),
         QDate()},
        {QStringLiteral("/tmp/day.mes"), QDate()},
    };
    for (const Case& c : cases) {
        // value_or(QDate()) lets the null-date rows in the table stand for "no day found".
        const std::optional<QDate> day = archiveDayOf(c.path);
        EXPECT_EQ(day.value_or(QDate()), c.day) << c.path.toStdString();
    }
}
