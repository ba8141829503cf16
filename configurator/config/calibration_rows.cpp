/*
 * Converts a channel's calibration table between grid texts, rows, the unit's byte block and the
 * lines of a text file. Parsing stops at the first bad cell or line and returns its place instead
 * of rows. Encoding always fills or cuts the table to 352 rows before writing big-endian words.
 * Decoding reads exactly 352 rows.
 */
#include "calibration_rows.h"

#include "platform/text/numbers.h"

#include <array>

namespace veldar {
namespace {

// This is the largest value an unsigned 16-bit field holds.
constexpr std::int64_t kLargest = 0xFFFF;
const QChar kTab(u'\t');

bool fits(std::int64_t value) { return value >= 0 && value <= kLargest; }

}  // namespace

QString levelHeader() { return QStringLiteral("Уровень, мм"); }

// The row-number column is never read. A row too short for the level or value column is parsed as
// an empty text. The first bad cell ends parsing, and no rows are returned.
std::variant<CalibrationRows, CellFault> parseCalibrationTexts(const QList<QStringList>& texts) {
    CalibrationRows rows;
    for (int row = 0; row < texts.size(); ++row) {
        const QStringList& cells = texts[row];
        std::array<std::uint16_t, 2> values{};
        for (const int column : {kLevelColumn, kValueColumn}) {
            const QString text = column < cells.size() ? cells[column] : QString();
            const auto value = platform::text::parseWhole(text);
            if (!value) return CellFault{row, column, CellFault::Kind::NotAWholeNumber, text, 0, kLargest};
            if (!fits(*value)) return CellFault{row, column, CellFault::Kind::OutOfRange, text, 0, kLargest};
            // Level goes to slot 0 and value to slot 1, so the row is pushed as {level, value}.
            values[column - kLevelColumn] = static_cast<std::uint16_t>(*value);
        }
        rows.push_back({values[0], values[1]});
    }
    return rows;
}

// Row numbers are shown 1-based: `rows[0]` gets "1".
QList<QStringList> calibrationTexts(const CalibrationRows& rows) {
    QList<QStringList> texts;
    for (std::size_t row = 0; row < rows.size(); ++row)
        texts << QStringList{QString::number(row + 1), QString::number(rows[row].level),
                             QString::number(rows[row].value)};
    return texts;
}

// `filledUp` makes exactly 352 rows, so the block is always 1408 bytes. Each row takes 4 bytes:
// level 0x0102 and value 300 give 01 02 01 2C.
QByteArray encodeCalibrationRows(const CalibrationRows& rows) {
    QByteArray block;
    block.reserve(kCalibrationBlockBytes);
    const CalibrationRows full = filledUp(rows);
    for (const CalibrationRow& row : full) {
        for (const std::uint16_t value : {row.level, row.value}) {
            block.append(static_cast<char>(value >> 8));
            block.append(static_cast<char>(value & 0xFF));
        }
    }
    return block;
}

// Bytes past 1408 are ignored.
CalibrationRows decodeCalibrationRows(const QByteArray& block) {
    if (block.size() < kCalibrationBlockBytes) return {};
    const auto word = [&block](int at) {
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(block[at]) << 8 |
                                          static_cast<std::uint8_t>(block[at + 1]));
    };
    CalibrationRows rows;
    for (int row = 0; row < kCalibrationRows; ++row) rows.push_back({word(4 * row), word(4 * row + 2)});
    return rows;
}

// Levels 10, 20, 30, 30 keep 10, 20, 30. A repeat anywhere stops the table: 10, 10, 20 keeps only
// 10.
CalibrationRows leadingRows(const CalibrationRows& rows) {
    CalibrationRows kept;
    for (const CalibrationRow& row : rows) {
        if (!kept.empty() && row.level == kept.back().level) break;
        kept.push_back(row);
    }
    return kept;
}

CalibrationRows filledUp(CalibrationRows rows) {
    // An empty table becomes 352 zero rows. A table longer than 352 rows is cut by the resize.
    if (rows.empty()) rows.push_back({});
    rows.resize(kCalibrationRows, rows.back());
    return rows;
}

std::variant<CalibrationRows, LineFault> parseTableLines(const QStringList& lines, int first, int last,
                                                         const ValueReader& value, const QString& form) {
    // First 3 and last 5 give 3 table lines. If last is before first, no lines are read.
    const int count = last - first + 1;
    if (count < 1) return LineFault{0, QStringLiteral("в файле нет ни одной строки таблицы")};
    if (count > kCalibrationRows)
        return LineFault{0, QStringLiteral("в файле %1 строк таблицы, а в таблице TVR только %2").arg(count).arg(
                                kCalibrationRows)};
    CalibrationRows rows;
    for (int index = first; index <= last; ++index) {
        const LineFault fault{index + 1, form};
        const QStringList fields = lines[index].split(kTab);
        // Exactly one TAB is allowed, so a line with a trailing TAB is refused.
        if (fields.size() != 2) return fault;
        const auto level = platform::text::parseWhole(fields[0]);
        const auto read = value(fields[1]);
        if (!level || !read) return fault;
        if (!fits(*level) || !fits(*read))
            return LineFault{index + 1, QStringLiteral("уровень или значение не помещается в TVR (допустимо от 0 до %1)")
                                            .arg(kLargest)};
        rows.push_back({static_cast<std::uint16_t>(*level), static_cast<std::uint16_t>(*read)});
    }
    return rows;
}

}  // namespace veldar
