#pragma once

#include "table_faults.h"

#include "configurator/image/liquids.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// `Densitytabset`: the table block of the liquid and vapour density tables and of the gas
// pressure table, between the 1664 bytes the unit and the settings image hold and the cell
// texts of a grid.
namespace veldar {

struct DensityTable;

// The number every table command carries.
enum class TableKind { LiquidDensity = 0, VapourDensity = 1, GasPressure = 2 };
inline constexpr int kTableKinds = 3;

inline constexpr int kDensityColumns = 1 + kLiquidTypes;
inline constexpr int kDensityMaxRows = 21;
inline constexpr int kDensityColumnBytes = 64;

inline const std::array<QString, kDensityColumns> kDensityColumnTitles = {
    QStringLiteral("Температура"), kLiquidNames[0], kLiquidNames[1], kLiquidNames[2],  kLiquidNames[3],
    kLiquidNames[4],               kLiquidNames[5], kLiquidNames[6], kLiquidNames[7],  kLiquidNames[8],
    kLiquidNames[9],               kLiquidNames[10], kLiquidNames[11], kLiquidNames[12],
};

// The value a 24-bit entry holds, times the kind's scale: 1000 for liquid density and gas
// pressure, 100000 for vapour density.
double densityScale(TableKind kind);
// Where the kind's block lies in the settings image.
int densityOffset(TableKind kind);

// One text per column for each data row: the temperature in °C, then the thirteen values.
using DensityTexts = QList<QStringList>;

struct EncodedDensityTable {
    QByteArray block;  // 1664 bytes; empty when a cell cannot be taken
    std::optional<CellFault> fault;
};

// The block of up to 21 rows: in every column a count byte, the temperatures as signed bytes,
// the values as decimal text × scale (rounded to 15 significant digits, cut toward zero) in
// 24 bits, 0xFF everywhere else. A temperature that is not a whole number from -128 to 127,
// or a value that is not a number or does not fit 24 bits once scaled, is refused.
EncodedDensityTable encodeDensityTable(TableKind kind, const DensityTexts& rows, QChar separator);
// The rows a block holds: as many as its count byte says, at most 21, none for a count of
// 128 or more (a block never written). Values show with the 8 digits 24 bits can need, so
// that a table read and kept goes back to the unit unchanged.
DensityTexts decodeDensityTable(TableKind kind, const QByteArray& block, QChar separator);
// A default table (the unit's scaled values) as the grid shows it.
DensityTexts densityTexts(TableKind kind, const DensityTable& table, QChar separator);

}  // namespace veldar
