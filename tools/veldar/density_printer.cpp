/*
 * Builds one printer for each density-style table kind; the liquid density, vapour density and gas
 * pressure tables share one layout and differ in offset and name. Each prints the fixed column
 * titles and one field per decoded row, then any bytes past the columns that are not 0xFF.
 */
#include "field_text.h"
#include "printers.h"

#include "configurator/image/image_layout.h"

namespace veldar::cli {
namespace {

QString tableName(TableKind kind) {
    switch (kind) {
        case TableKind::LiquidDensity:
            return QStringLiteral("liquid density table");
        case TableKind::VapourDensity:
            return QStringLiteral("vapour density table");
        // GasPressure breaks out to the trailing return, which also names any value outside the
        // listed kinds.
        case TableKind::GasPressure:
            break;
    }
    return QStringLiteral("gas pressure table");
}

// The columns hold a count byte and at most 21 entries of 1 (temperature) or 3 bytes.
constexpr int kColumnsEnd = kDensityColumns * kDensityColumnBytes;

}  // namespace

BlockPrinter densityTablePrinter(TableKind kind) {
    return {tableName(kind),
            0,
            [kind](int) { return densityOffset(kind); },
            image::kDensityBlockSize,
            [](const QByteArray&) {
                QStringList columns;
                for (const QString& title : kDensityColumnTitles) columns << title;
                return columns;
            },
            [kind](const QByteArray& block) {
                QList<BlockField> fields;
                const DensityTexts rows = decodeDensityTable(kind, block, kPoint);
                for (int r = 0; r < rows.size(); ++r)
                    fields.append({QStringLiteral("row %1").arg(r + 1), rows[r]});
                // Bytes from kColumnsEnd, the end of all the columns, to the end of the block form
                // the unused tail.
                return fields + unusedTail(block, kColumnsEnd);
            }};
}

}  // namespace veldar::cli
