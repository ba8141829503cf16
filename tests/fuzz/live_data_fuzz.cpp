// A CMD52 answer frame as the sensor page decodes it (for the address and channel the frame
// names). A row it shows has all 27 cells; stored as an archive record and the day's file
// loaded again, the record gives back the cells it was stored with.
#include "fuzz_target.h"

#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_rows.h"

#include "platform/text/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (frame.size() < 5) return 0;
    const int address = static_cast<std::uint8_t>(frame[0]);
    const int channel = static_cast<std::uint8_t>(frame[4]);
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const veldar::LiveAnswer live = veldar::decodeLiveData(frame, address, channel, QTime(23, 59, 58), separator);
        FUZZ_CHECK(veldar::decodeLiveData(frame, address + 1, channel, QTime(), separator).kind ==
                   veldar::LiveKind::Ignored);
        if (live.cells.isEmpty()) continue;
        FUZZ_CHECK(live.cells.size() == veldar::kMeasurementColumns);
        const QStringList stored = veldar::archiveCells(live.cells);
        const QByteArray day = veldar::archiveHeaderLine() + veldar::archiveRecordLine(stored);
        const auto rows = veldar::MeasurementRows::fromArchiveText(platform::text::fromCp1251(day));
        FUZZ_CHECK(rows.size() == 1);
        FUZZ_CHECK(rows.cells(0, veldar::kMeasurementColumns) == stored);
    }
    return 0;
}
