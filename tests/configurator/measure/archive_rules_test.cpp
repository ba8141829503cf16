// The archive's rules: folder and file names, the lines of a file both ways, and the rows a
// day's file gives.
#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_rows.h"

#include "platform/text/codepage.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;
using platform::text::fromCp1251;
using platform::text::toCp1251;

namespace {

// Builds a full row of kMeasurementColumns cells: a time, sensor "5", then "<c>,5" for each
// further column c, so column 2 is "2,5". Column 20 is then replaced by the period, which can be
// empty to test the dash.
QStringList record(const QString& time, const QString& period = QStringLiteral("20000")) {
    QStringList cells;
    cells << time << QStringLiteral("5");
    for (int c = 2; c < kMeasurementColumns; ++c) cells << QString::number(c) + QStringLiteral(",5");
    cells[20] = period;
    return cells;
}

// Turns a record back into text so that it can be joined to the title line to make an archive
// file's text.
QString lineOf(const QStringList& cells) { return fromCp1251(archiveRecordLine(cells)); }

}  // namespace

// Month names are in Russian with month 1 first. A file's path runs root/TVR(unit)/year/month/day,
// with the day written without a leading zero (5, not 05), and ends in the channel's .mes file.
TEST(ArchiveFiles, MonthsAreNamedInRussianAndNumbersHaveNoLeadingZeros) {
    const QStringList months = {QStringLiteral("Январь"), QStringLiteral("Февраль"), QStringLiteral("Март"),
                                QStringLiteral("Апрель"), QStringLiteral("Май"), QStringLiteral("Июнь"),
                                QStringLiteral("Июль"), QStringLiteral("Август"), QStringLiteral("Сентябрь"),
                                QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь")};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(archiveMonthName(m), months[m - 1]);
    EXPECT_EQ(archiveFileName(QStringLiteral("D:/Data"), 121, 2, QDate(2013, 3, 5)),
              QStringLiteral("D:/Data/TVR(121)/2013/Март/5/TVR(121) Измерения по каналу 2.mes"));
    EXPECT_EQ(archiveFolder(QStringLiteral("/d"), 101, QDate(2026, 12, 31)), QStringLiteral("/d/TVR(101)/2026/Декабрь/31"));
}

// The 27 headers are joined by 26 TABs; after "АЦП 2" come three more TABs, giving two empty
// fields and a trailing TAB before CRLF, so 29 TABs in all.
TEST(ArchiveFiles, TheTitleLineHoldsTheHeadersAndTwoEmptyFieldsInWindows1251) {
    const QByteArray line = archiveHeaderLine();
    EXPECT_TRUE(line.startsWith(toCp1251(QStringLiteral("Время\tАдрес датчика\tУровень S1\t"))));
    EXPECT_TRUE(line.endsWith(toCp1251(QStringLiteral("\tСS3\tАЦП 2\t\t\t\r\n"))));
    EXPECT_EQ(line.count('\t'), 29);
    EXPECT_EQ(fromCp1251(line).split(QLatin1Char('\t')).mid(0, 27), measurementHeaders());
}

// archiveCells turns each empty cell into "-" and keeps the other cells just as shown, error mark
// included. The written line adds two "-" fields and a trailing TAB after the 27 cells, so it has
// the same 29 TABs as the title line.
TEST(ArchiveFiles, ARecordKeepsTheCellsAsShownAndAnEmptyCellAsADash) {
    QStringList cells = record(QStringLiteral("09:08:07"), QString());
    cells[1] = QStringLiteral("5 (Ош. 3)");
    const QStringList stored = archiveCells(cells);
    EXPECT_EQ(stored[20], QStringLiteral("-"));
    EXPECT_EQ(stored[1], QStringLiteral("5 (Ош. 3)"));
    const QByteArray line = archiveRecordLine(stored);
    EXPECT_TRUE(line.startsWith(toCp1251(QStringLiteral("09:08:07\t5 (Ош. 3)\t2,5\t"))));
    EXPECT_TRUE(line.contains("\t19,5\t-\t21,5\t"));
    EXPECT_TRUE(line.endsWith("\t26,5\t-\t-\t\r\n"));
    EXPECT_EQ(line.count('\t'), 29);
    // Fewer cells than the columns are padded, so a single cell still gives a full row of 27.
    EXPECT_EQ(archiveCells({QStringLiteral("1")}).size(), kMeasurementColumns);
}

// The first line of a file is always taken as the title and skipped. A last line with no line end
// counts as cut short and is dropped. A short line is padded with empty cells up to 27, fields
// after the 27th are dropped, a bare LF ends a line just like CRLF, and the last field needs no
// TAB after it.
TEST(ArchiveFiles, ADaysFileGivesItsRecordsBack) {
    const QStringList first = record(QStringLiteral("10:00:01"));
    const QStringList third = record(QStringLiteral("10:00:03"));
    struct Case {
        const char* what;
        QString text;
        std::vector<QStringList> rows;
    };
    const QString header = fromCp1251(archiveHeaderLine());
    const std::vector<Case> cases = {
        {"empty file", QString(), {}},
        {"title line only", header, {}},
        {"three records", header + lineOf(first) + lineOf(record(QStringLiteral("10:00:02"))) + lineOf(third),
         {first, record(QStringLiteral("10:00:02")), third}},
        {"a last line cut short is left out", header + lineOf(first) + QStringLiteral("10:00:02\t5\t12"), {first}},
        {"a short line shows as far as it goes", header + QStringLiteral("10:00:01\t5\t\r\n"),
         {QStringList({QStringLiteral("10:00:01"), QStringLiteral("5")}) + QStringList(25, QString())}},
        {"a long line shows its first 27 fields", header + lineOf(first).chopped(2) + QStringLiteral("x\ty\t\r\n"),
         {first}},
        {"lines ending in LF alone", header + lineOf(first).chopped(2) + QLatin1Char('\n'), {first}},
        {"a field without its TAB at the line's end", header + QStringLiteral("10:00:01\t5\r\n"),
         {QStringList({QStringLiteral("10:00:01"), QStringLiteral("5")}) + QStringList(25, QString())}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasurementRows rows = MeasurementRows::fromArchiveText(c.text);
        ASSERT_EQ(rows.size(), static_cast<int>(c.rows.size()));
        // Comparison is limited to the first 27 cells, because the rows may hold more.
        for (int r = 0; r < rows.size(); ++r) EXPECT_EQ(rows.cells(r, kMeasurementColumns), c.rows[r]);
    }
}

// Rows appended after a parsed file follow its records.
TEST(ArchiveFiles, RowsAppendedAfterADaysRecordsFollowThem) {
    MeasurementRows rows =
        MeasurementRows::fromArchiveText(fromCp1251(archiveHeaderLine()) + lineOf(record(QStringLiteral("10:00:01"))));
    rows.append(record(QStringLiteral("10:00:02")));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.cell(0, 0), QStringLiteral("10:00:01"));
    EXPECT_EQ(rows.cells(1, kMeasurementColumns), record(QStringLiteral("10:00:02")));
    // A cell beyond the columns or below the last row comes back empty rather than failing.
    EXPECT_TRUE(rows.cell(1, 40).isEmpty());
    EXPECT_TRUE(rows.cell(2, 0).isEmpty());
}
