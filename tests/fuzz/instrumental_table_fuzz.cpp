// The instrumental error table: its text file as the page opens it, and its block as a unit
// or the settings image holds it (the input cut or padded with 0xFF to 128 bytes), with the
// same input taken as a read answer's table.
// A file taken saves and opens again as the same rows; rows that go to the unit come back
// from its block with their temperatures and errors to the hundredth it keeps, and go to it
// again as the same block. A block's rows go back to a block without a refusal and
// show the same; what travels of a block and what an answer carries is the count's rows.
#include "fuzz_target.h"

#include "configurator/config/instrumentalerrorfunch.h"
#include "configurator/config/table_text_files.h"
#include "configurator/image/image_layout.h"

namespace {

void textFile(const QByteArray& file, QChar separator) {
    const auto taken = veldar::parseInstrumentalText(veldar::TableTextFiles::lines(file), separator);
    if (const auto* fault = std::get_if<veldar::LineFault>(&taken)) {
        FUZZ_CHECK(fault->line >= 1 && !fault->reason.isEmpty());
        return;
    }
    const auto& rows = std::get<veldar::InstrumentalTexts>(taken);
    FUZZ_CHECK(rows.size() <= veldar::kInstrumentalMaxRows);
    const QByteArray saved = veldar::TableTextFiles::fileText(veldar::instrumentalTextLines(rows));
    const auto again = veldar::parseInstrumentalText(veldar::TableTextFiles::lines(saved), separator);
    FUZZ_CHECK(std::holds_alternative<veldar::InstrumentalTexts>(again));
    FUZZ_CHECK(std::get<veldar::InstrumentalTexts>(again) == rows);

    const veldar::EncodedInstrumentalTable encoded = veldar::encodeInstrumentalTable(rows, separator);
    if (encoded.fault) return;
    FUZZ_CHECK(encoded.block.size() == veldar::image::kBlockSize);
    const veldar::InstrumentalTexts sent = veldar::decodeInstrumentalTable(encoded.block, separator);
    FUZZ_CHECK(sent.size() == rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) FUZZ_CHECK(sent[row][0] == rows[row][0]);
    const veldar::EncodedInstrumentalTable resent = veldar::encodeInstrumentalTable(sent, separator);
    FUZZ_CHECK(!resent.fault.has_value() && resent.block == encoded.block);
}

void block(QByteArray bytes, QChar separator) {
    bytes = bytes.left(veldar::image::kBlockSize);
    bytes.append(QByteArray(veldar::image::kBlockSize - bytes.size(), char(0xFF)));
    const veldar::InstrumentalTexts rows = veldar::decodeInstrumentalTable(bytes, separator);
    const int count = static_cast<std::uint8_t>(bytes[0]);
    FUZZ_CHECK(rows.size() == (count <= veldar::kInstrumentalMaxRows ? count : 0));
    const veldar::EncodedInstrumentalTable encoded = veldar::encodeInstrumentalTable(rows, separator);
    FUZZ_CHECK(!encoded.fault.has_value());
    FUZZ_CHECK(veldar::decodeInstrumentalTable(encoded.block, separator) == rows);
    FUZZ_CHECK(veldar::instrumentalLineBlock(bytes).size() == 1 + veldar::kInstrumentalRowBytes * rows.size());
}

void answer(const QByteArray& data) {
    const auto table = veldar::instrumentalAnswerTable(data);
    if (!table) return;
    const int count = static_cast<std::uint8_t>(data[0]);
    FUZZ_CHECK(count <= veldar::kInstrumentalMaxRows);
    FUZZ_CHECK(*table == data.left(1 + veldar::kInstrumentalRowBytes * count));
    FUZZ_CHECK(table->size() == 1 + veldar::kInstrumentalRowBytes * count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        textFile(input, separator);
        block(input, separator);
    }
    answer(input);
    return 0;
}
