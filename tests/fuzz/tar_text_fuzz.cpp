// A calibration table text file as the page opens it. A file taken is saved as the page saves
// it (the rows up to the first repeated level) and opens again as those rows, filled up; the
// file saved from that opens as itself. The scale only survives where the last volume implies
// it, which is how every saved table's first line reads.
#include "fuzz_target.h"

#include "configurator/config/table_text_files.h"
#include "configurator/config/tartableset.h"

namespace {

// A file tells tens of litres only by a last volume above 65.535 m3 (65 535 litres); a
// table in tens of litres that ends lower cannot be saved so that it opens as it was.
bool scaleShownByLastVolume(const veldar::TarTextTable& table) {
    return !table.volMore65535 || table.rows.back().value * 10 > 65535;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto taken = veldar::parseTarText(veldar::TableTextFiles::lines(file));
    if (const auto* fault = std::get_if<veldar::LineFault>(&taken)) {
        FUZZ_CHECK(fault->line >= 0 && !fault->reason.isEmpty());
        return 0;
    }
    const auto& table = std::get<veldar::TarTextTable>(taken);
    FUZZ_CHECK(table.rows.size() == static_cast<std::size_t>(veldar::kCalibrationRows));
    if (!scaleShownByLastVolume(table)) return 0;
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const QByteArray saved =
            veldar::TableTextFiles::fileText(veldar::tarTextLines(table.rows, table.volMore65535, separator));
        const auto again = veldar::parseTarText(veldar::TableTextFiles::lines(saved));
        FUZZ_CHECK(std::holds_alternative<veldar::TarTextTable>(again));
        const auto& reread = std::get<veldar::TarTextTable>(again);
        FUZZ_CHECK(reread.volMore65535 == table.volMore65535);
        FUZZ_CHECK(reread.rows == veldar::filledUp(veldar::leadingRows(table.rows)));
        FUZZ_CHECK(veldar::TableTextFiles::fileText(veldar::tarTextLines(reread.rows, reread.volMore65535, separator)) ==
                   saved);
    }
    return 0;
}
