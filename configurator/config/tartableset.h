#pragma once

#include "calibration_rows.h"

#include <QChar>
#include <QString>

#include <optional>
#include <variant>

// `Tartableset`: a channel's calibration table, turning levels into volumes. Row 1's level
// field carries the volume scale instead of a level (1000: litres, 100: tens of litres,
// `VolMore65535` checked); row 1 shows level 0 and the volume at level 0.
namespace veldar {

inline constexpr std::uint16_t kScaleLitres = 1000;
inline constexpr std::uint16_t kScaleTensOfLitres = 100;

std::uint16_t scaleCode(bool volMore65535);
// Whether a scale word means tens of litres; nullopt for a word that is neither code.
std::optional<bool> volumeScaleOf(std::uint16_t word);
// The title of the volume column.
QString volumeHeader(bool volMore65535);

// The block of the rows, with the scale code in row 1's level.
QByteArray encodeTarTable(const CalibrationRows& rows, bool volMore65535);

struct DecodedTarTable {
    CalibrationRows rows;  // row 1's level 0
    std::uint16_t scaleWord = 0;
};
DecodedTarTable decodeTarTable(const QByteArray& block);

// What the unit signs of a table block: row 1's volume counts as 0.
QByteArray tarTableSigned(QByteArray block);

// The text file of the table: the level and volume of the last row, then the rows up to the
// first repeated level, then "-". Volumes in cubic metres, at most 8 significant digits.
QStringList tarTextLines(const CalibrationRows& rows, bool volMore65535, QChar separator);

struct TarTextTable {
    bool volMore65535 = false;
    CalibrationRows rows;  // 352, the last read repeated
};
// A text file's table: its first line says the scale (more than 65.535 m³: tens of litres),
// the lines between it and the last are the rows (volumes in cubic metres, a comma or a
// point as the decimal mark, scaled, rounded to 15 significant digits and cut toward zero);
// the last line is not read.
std::variant<TarTextTable, LineFault> parseTarText(const QStringList& lines);

}  // namespace veldar
