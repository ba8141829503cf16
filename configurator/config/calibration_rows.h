#pragma once

#include "table_faults.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// What the calibration table and the extended calibration table of a channel share: 352 rows
// of a level (millimetres) and a value, both unsigned 16 bits, kept by the unit as a
// 1408-byte block of big-endian pairs and shown by a grid of row number, level and value.
namespace veldar {

inline constexpr int kCalibrationRows = 352;
inline constexpr int kCalibrationBlockBytes = 4 * kCalibrationRows;
inline constexpr int kCalibrationPages = 11;  // of 32 rows
// Grid columns: the row number, then these.
inline constexpr int kLevelColumn = 1;
inline constexpr int kValueColumn = 2;

// The title of the level column.
QString levelHeader();

struct CalibrationRow {
    std::uint16_t level = 0;
    std::uint16_t value = 0;
    bool operator==(const CalibrationRow&) const = default;
};
using CalibrationRows = std::vector<CalibrationRow>;

// The rows of a grid's data texts (row number, level, value). A cell that is not a whole
// number from 0 to 65535 is refused with its place (data row 0-based, grid column).
std::variant<CalibrationRows, CellFault> parseCalibrationTexts(const QList<QStringList>& texts);
// The texts a grid shows for the rows.
QList<QStringList> calibrationTexts(const CalibrationRows& rows);

// 352 rows as the unit keeps them; a table given fewer rows repeats its last.
QByteArray encodeCalibrationRows(const CalibrationRows& rows);
// The 352 rows of a block; empty when the block is short.
CalibrationRows decodeCalibrationRows(const QByteArray& block);

// The rows a text file keeps: from the first on, up to the row before the first whose level
// repeats the level of the row above (the filling at the end of a table).
CalibrationRows leadingRows(const CalibrationRows& rows);
// Fills a table of fewer rows up to 352 by repeating its last row.
CalibrationRows filledUp(CalibrationRows rows);

// How a table kind reads the value of a text line into its 16-bit field; nullopt when the
// text is not such a value.
using ValueReader = std::function<std::optional<std::int64_t>(const QString& text)>;

// Table lines `first`..`last` (0-based, inclusive) of a text file, each a whole number (the
// level), TAB and the value, as rows. A line that is not so, or whose level or value does not
// fit 0..65535, is refused with its number and `form` (what the line should hold); so is a
// file with no table line or with more table lines than the table has rows.
std::variant<CalibrationRows, LineFault> parseTableLines(const QStringList& lines, int first, int last,
                                                         const ValueReader& value, const QString& form);

}  // namespace veldar
