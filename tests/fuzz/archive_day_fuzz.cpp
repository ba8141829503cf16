// A day's archive file as the sensor page loads it. Every line after the first that ends in a
// line end is a record, a cut last line is not; cells hold no TAB or LF. A record
// stored as the archive stores it comes back last with the cells it was stored with, and
// the records loaded before it are unchanged.
#include "fuzz_target.h"

#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_rows.h"

#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = platform::text::fromCp1251(file);
    const auto rows = veldar::MeasurementRows::fromArchiveText(text);
    const auto lineEnds = text.count(QLatin1Char('\n'));
    FUZZ_CHECK(rows.size() == std::max<qsizetype>(lineEnds - 1, 0));
    for (int row = 0; row < rows.size(); ++row)
        for (const QString& cell : rows.cells(row, veldar::kMeasurementColumns))
            FUZZ_CHECK(!cell.contains(QLatin1Char('\t')) && !cell.contains(QLatin1Char('\n')));

    // As the archive stores a record: a header first into an empty file, a line end first
    // after a cut last line, which so becomes a record of its own.
    QByteArray day = file.isEmpty() ? veldar::archiveHeaderLine() : file;
    const bool cutLineKept = lineEnds > 0 && !file.endsWith('\n');
    if (!day.endsWith('\n')) day += "\r\n";
    const QStringList record = veldar::archiveCells({QStringLiteral("23:59:58"), QStringLiteral("7 (Ош. 2)")});
    day += veldar::archiveRecordLine(record);
    const auto again = veldar::MeasurementRows::fromArchiveText(platform::text::fromCp1251(day));
    FUZZ_CHECK(again.size() == rows.size() + 1 + (cutLineKept ? 1 : 0));
    FUZZ_CHECK(again.cells(again.size() - 1, veldar::kMeasurementColumns) == record);
    for (int row = 0; row < rows.size(); ++row)
        FUZZ_CHECK(again.cells(row, veldar::kMeasurementColumns) == rows.cells(row, veldar::kMeasurementColumns));
    return 0;
}
