/*
 * Converts a channel's instrumental error table between its byte form and its texts. Encoding
 * starts from a block filled with 0xFF and writes the count byte. Each row then takes three bytes:
 * the temperature, then the error ×100, high byte first. Decoding reverses this. A count above 42,
 * or a block too short for its rows, yields no rows. `instrumentalLineBlock` and
 * `instrumentalAnswerTable` cut the count and rows out of a file block or a read answer, and the
 * text functions read and write one TAB-separated line per row.
 */
#include "instrumentalerrorfunch.h"

#include "configurator/image/image_layout.h"

#include "platform/text/numbers.h"

namespace veldar {
namespace {

constexpr double kErrorScale = 100;
constexpr int kLowestTemperature = -128;
constexpr int kHighestTemperature = 127;
constexpr int kHighestError = 0xFFFF;
const QChar kTab(u'\t');

// The count byte is read unsigned. Any count above 42 reads as 0, so a block whose first byte is
// 0xFF holds no rows.
int rowsOf(const QByteArray& block) {
    if (block.isEmpty()) return 0;
    const int n = static_cast<std::uint8_t>(block[0]);
    return n <= kInstrumentalMaxRows ? n : 0;
}

// The count byte plus three bytes per row: 42 rows take 127 bytes.
int lineBytes(int rows) { return 1 + kInstrumentalRowBytes * rows; }

QString shownError(double picofarads, QChar separator, int digits = kShownErrorDigits) {
    return platform::text::formatGeneral(picofarads, digits, separator);
}

}  // namespace

QStringList instrumentalHeaders() {
    return {QStringLiteral("Температура, град. С"), QStringLiteral("Погрешность, пФ")};
}

QString instrumentalFaultMessage(InstrumentalFault fault) {
    switch (fault) {
        case InstrumentalFault::Temperature:
            return QStringLiteral("В качестве значений температуры принимаются только целые значения от -127 до +128");
        case InstrumentalFault::Error:
            return QStringLiteral("Поле \"Погрешность\" значение должно иметь цифровой формат");
    }
    return QString();
}

EncodedInstrumentalTable encodeInstrumentalTable(const InstrumentalTexts& rows, QChar separator) {
    // Rows beyond the 42nd are dropped without a fault.
    const int count = static_cast<int>(std::min<qsizetype>(rows.size(), kInstrumentalMaxRows));
    QByteArray block(image::kBlockSize, char(0xFF));
    block[0] = static_cast<char>(count);
    for (int row = 0; row < count; ++row) {
        const QStringList& cells = rows[row];
        const auto temperature = platform::text::parseWhole(cells.value(0));
        if (!temperature || *temperature < kLowestTemperature || *temperature > kHighestTemperature)
            return {{}, row, InstrumentalFault::Temperature};
        const auto error = platform::text::scaledDecimal(cells.value(1), kErrorScale, separator);
        // The error is read in hundredths and must fit 16 bits. For example "12,34" becomes 1234,
        // which is 0x04D2 and is stored as 0x04 then 0xD2.
        if (!error || *error < 0 || *error > kHighestError) return {{}, row, InstrumentalFault::Error};
        const int at = 1 + kInstrumentalRowBytes * row;
        block[at] = static_cast<char>(*temperature);
        block[at + 1] = static_cast<char>(*error >> 8);
        block[at + 2] = static_cast<char>(*error & 0xFF);
    }
    return {block, -1, std::nullopt};
}

InstrumentalTexts decodeInstrumentalTable(const QByteArray& block, QChar separator, int errorDigits) {
    const int count = rowsOf(block);
    // A count byte that claims more rows than the block holds gives no rows at all.
    if (block.size() < lineBytes(count)) return {};
    InstrumentalTexts rows;
    for (int row = 0; row < count; ++row) {
        const int at = 1 + kInstrumentalRowBytes * row;
        // The temperature byte is signed, so 0xF6 reads as -10.
        const auto temperature = static_cast<std::int8_t>(block[at]);
        const int error = static_cast<std::uint8_t>(block[at + 1]) << 8 | static_cast<std::uint8_t>(block[at + 2]);
        // 1234 hundredths becomes 12.34, which shows with three digits as "12,3" under a comma
        // separator.
        rows << QStringList{QString::number(temperature), shownError(error / kErrorScale, separator, errorDigits)};
    }
    return rows;
}

QByteArray instrumentalLineBlock(const QByteArray& fileBlock) {
    const int count = rowsOf(fileBlock);
    // An empty table, or a count above 42, travels as a single zero count byte.
    if (count == 0) return QByteArray(1, '\0');
    return fileBlock.left(lineBytes(count));
}

std::optional<QByteArray> instrumentalAnswerTable(const QByteArray& answerData) {
    if (answerData.isEmpty()) return std::nullopt;
    const int count = static_cast<std::uint8_t>(answerData[0]);
    // Unlike `rowsOf`, a count above 42 here refuses the answer instead of reading as an empty
    // table.
    if (count > kInstrumentalMaxRows || answerData.size() < lineBytes(count)) return std::nullopt;
    return answerData.left(lineBytes(count));
}

QStringList instrumentalTextLines(const InstrumentalTexts& rows) {
    QStringList lines;
    for (const QStringList& cells : rows) lines << cells.value(0) + kTab + cells.value(1);
    return lines;
}

std::variant<InstrumentalTexts, LineFault> parseInstrumentalText(const QStringList& lines, QChar separator) {
    const QString wanted =
        QStringLiteral("в ней должны быть целое число (температура), табуляция и число (погрешность)");
    InstrumentalTexts rows;
    const int count = static_cast<int>(std::min<qsizetype>(lines.size(), kInstrumentalMaxRows));
    for (int index = 0; index < count; ++index) {
        // Commas become points before splitting, so both decimal marks read as the number's
        // decimal point. Only the first 42 lines are read.
        const QStringList fields = QString(lines[index]).replace(QLatin1Char(','), QLatin1Char('.')).split(kTab);
        if (fields.size() != 2) return LineFault{index + 1, wanted};
        const auto temperature = platform::text::parseWhole(fields[0]);
        const auto error = platform::text::parseDecimal(fields[1], QLatin1Char('.'));
        if (!temperature || !error) return LineFault{index + 1, wanted};
        // The temperature is rewritten as plain digits and the error with the grid's digits and
        // separator. The temperature range is not checked here; it is checked only when encoding.
        rows << QStringList{QString::number(*temperature), shownError(*error, separator)};
    }
    return rows;
}

QString instrumentalFileName(int address, int channel) {
    return QStringLiteral("instrumental_error_table_tvr_%1_channel_%2.txt").arg(address).arg(channel);
}

}  // namespace veldar
