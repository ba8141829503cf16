// A calibration table text file as the page opens it. A file taken is saved as the page saves
// it (the rows up to the first repeated level) and opens again as those rows, filled up, with
// the same levels and volumes, and so does the file saved from that, in litres where its
// last row no longer shows tens of litres.
#include "fuzz_target.h"

#include "configurator/config/table_text_files.h"
#include "configurator/config/tartableset.h"

#include <vector>

namespace {

using Litres = std::vector<std::pair<std::uint16_t, std::uint32_t>>;

Litres inLitres(const veldar::TarTextTable& table) {
    Litres rows;
    for (const veldar::CalibrationRow& row : table.rows)
        rows.emplace_back(row.level, row.value * (table.volMore65535 ? 10u : 1u));
    return rows;
}

// The file tells the scale only by its first line, the table's last row: a table in tens of
// litres whose last row is at 65.535 m3 or below opens in litres, refusing any larger row.
bool scaleShown(const veldar::TarTextTable& table) {
    return !table.volMore65535 || table.rows.back().value * 10u > 65535u;
}

veldar::TarTextTable savedAndOpened(const veldar::TarTextTable& table, QChar separator) {
    const QByteArray saved =
        veldar::TableTextFiles::fileText(veldar::tarTextLines(table.rows, table.volMore65535, separator));
    const auto opened = veldar::parseTarText(veldar::TableTextFiles::lines(saved));
    FUZZ_CHECK(std::holds_alternative<veldar::TarTextTable>(opened));
    return std::get<veldar::TarTextTable>(opened);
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
    veldar::TarTextTable kept = table;
    kept.rows = veldar::filledUp(veldar::leadingRows(table.rows));
    if (!scaleShown(table)) return 0;
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const veldar::TarTextTable reread = savedAndOpened(table, separator);
        FUZZ_CHECK(reread.volMore65535 == table.volMore65535);
        FUZZ_CHECK(reread.rows == kept.rows);
        if (scaleShown(reread)) FUZZ_CHECK(inLitres(savedAndOpened(reread, separator)) == inLitres(reread));
    }
    return 0;
}
