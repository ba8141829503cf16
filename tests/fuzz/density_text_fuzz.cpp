// A density table text file as the page loads it: Windows-1251 lines, at most 21 rows taken.
// A file taken is saved as the page saves it and loads back as the same rows.
#include "fuzz_target.h"

#include "configurator/config/density_text.h"
#include "configurator/config/table_text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const auto taken = veldar::parseDensityText(veldar::TableTextFiles::lines(file), separator);
        if (const auto* fault = std::get_if<veldar::LineFault>(&taken)) {
            FUZZ_CHECK(fault->line >= 0 && !fault->reason.isEmpty());
            continue;
        }
        const auto& rows = std::get<veldar::DensityTexts>(taken);
        FUZZ_CHECK(!rows.isEmpty() && rows.size() <= 21);
        const QByteArray saved = veldar::TableTextFiles::fileText(veldar::densityTextLines(rows));
        const auto again = veldar::parseDensityText(veldar::TableTextFiles::lines(saved), separator);
        FUZZ_CHECK(std::holds_alternative<veldar::DensityTexts>(again));
        FUZZ_CHECK(std::get<veldar::DensityTexts>(again) == rows);
    }
    return 0;
}
