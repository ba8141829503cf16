// An extended calibration table text file as the page opens it. A file taken is saved as the
// page saves it (the rows up to the first repeated level) and opens again as those rows,
// filled up; the file saved from that opens as itself.
#include "fuzz_target.h"

#include "configurator/config/extendedtartableset.h"
#include "configurator/config/table_text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto taken = veldar::parseExtendedTarText(veldar::TableTextFiles::lines(file));
    if (const auto* fault = std::get_if<veldar::LineFault>(&taken)) {
        FUZZ_CHECK(fault->line >= 0 && !fault->reason.isEmpty());
        return 0;
    }
    const auto& rows = std::get<veldar::CalibrationRows>(taken);
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(veldar::kCalibrationRows));
    const QByteArray saved = veldar::TableTextFiles::fileText(veldar::extendedTarTextLines(rows));
    const auto again = veldar::parseExtendedTarText(veldar::TableTextFiles::lines(saved));
    FUZZ_CHECK(std::holds_alternative<veldar::CalibrationRows>(again));
    const auto& reread = std::get<veldar::CalibrationRows>(again);
    FUZZ_CHECK(reread == veldar::filledUp(veldar::leadingRows(rows)));
    FUZZ_CHECK(veldar::TableTextFiles::fileText(veldar::extendedTarTextLines(reread)) == saved);
    return 0;
}
