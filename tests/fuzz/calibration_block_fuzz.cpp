// A calibration table block as a unit or the settings image holds it (cut or padded to 1408
// bytes). Its rows encode to the same bytes; a table block with a known scale word encodes
// from what the page shows to the same bytes, and what the unit signs of it differs only in
// row 1's volume. A grid shows the rows as texts that read back as the same rows.
#include "fuzz_target.h"

#include "configurator/config/calibration_rows.h"
#include "configurator/config/tartableset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray block(reinterpret_cast<const char*>(data),
                     static_cast<qsizetype>(std::min<std::size_t>(size, veldar::kCalibrationBlockBytes)));
    FUZZ_CHECK(veldar::decodeCalibrationRows(block).empty() == (block.size() < veldar::kCalibrationBlockBytes));
    block.append(QByteArray(veldar::kCalibrationBlockBytes - block.size(), char(0xFF)));

    const veldar::CalibrationRows rows = veldar::decodeCalibrationRows(block);
    FUZZ_CHECK(rows.size() == static_cast<std::size_t>(veldar::kCalibrationRows));
    FUZZ_CHECK(veldar::encodeCalibrationRows(rows) == block);

    const auto texts = veldar::parseCalibrationTexts(veldar::calibrationTexts(rows));
    FUZZ_CHECK(std::holds_alternative<veldar::CalibrationRows>(texts));
    FUZZ_CHECK(std::get<veldar::CalibrationRows>(texts) == rows);

    const veldar::DecodedTarTable table = veldar::decodeTarTable(block);
    FUZZ_CHECK(table.rows.front().level == 0);
    const QByteArray signedBytes = veldar::tarTableSigned(block);
    FUZZ_CHECK(signedBytes.size() == block.size() && signedBytes.mid(4) == block.mid(4) &&
               signedBytes.left(2) == block.left(2));
    const auto scale = veldar::volumeScaleOf(table.scaleWord);
    if (scale) FUZZ_CHECK(veldar::encodeTarTable(table.rows, *scale) == block);
    return 0;
}
