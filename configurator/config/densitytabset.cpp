/*
 * Packs grid texts into the table block and unpacks them again. Each of the fourteen columns takes
 * 64 bytes: a count byte followed by one slot per row, a single byte for a temperature and three
 * big-endian bytes for a scaled value. encodeDensityTable checks every cell and stops at the first
 * fault, while decodeDensityTable and densityTexts turn scaled integers back into text through
 * densityScale.
 */
#include "densitytabset.h"

#include "configurator/image/density_defaults.h"
#include "configurator/image/image_layout.h"

#include "platform/text/numbers.h"

#include <cstdint>

namespace veldar {
namespace {

// Largest 24-bit value, 16777215; with scale 1000, the largest value accepted is 16777.215.
constexpr std::int64_t kLargestEntry = 0xFFFFFF;
constexpr int kValueDigits = 8;
constexpr std::uint8_t kNeverWritten = 0x80;

// Column 2, row 3 gives 64·2 + 1 + 9 = 138. Column 0 instead stores one-byte temperatures from
// offset 1 + row.
int entryAt(int column, int row) { return kDensityColumnBytes * column + 1 + 3 * row; }

QString valueText(TableKind kind, std::uint32_t scaled, QChar separator) {
    return platform::text::formatGeneral(scaled / densityScale(kind), kValueDigits, separator);
}

}  // namespace

double densityScale(TableKind kind) { return kind == TableKind::VapourDensity ? 100000 : 1000; }

int densityOffset(TableKind kind) {
    switch (kind) {
        case TableKind::LiquidDensity:
            return image::kLiquidDensityOffset;
        case TableKind::VapourDensity:
            return image::kVapourDensityOffset;
        case TableKind::GasPressure:
            return image::kGasPressureOffset;
    }
    // Reached only with a value outside the enum.
    return image::kLiquidDensityOffset;
}

EncodedDensityTable encodeDensityTable(TableKind kind, const DensityTexts& rows, QChar separator) {
    // Bytes that no row uses stay 0xFF.
    QByteArray block(image::kDensityBlockSize, char(0xFF));
    const int count = static_cast<int>(std::min<qsizetype>(rows.size(), kDensityMaxRows));
    for (int column = 0; column < kDensityColumns; ++column)
        block[kDensityColumnBytes * column] = static_cast<char>(count);
    const double scale = densityScale(kind);
    for (int row = 0; row < count; ++row) {
        const QStringList& cells = rows[row];
        const auto cell = [&cells](int column) { return column < cells.size() ? cells[column] : QString(); };

        CellFault fault{row, 0, CellFault::Kind::NotAWholeNumber, cell(0), -128, 127};
        const auto temperature = platform::text::parseWhole(cell(0));
        if (!temperature) return {{}, fault};
        if (*temperature < -128 || *temperature > 127) {
            fault.kind = CellFault::Kind::OutOfRange;
            return {{}, fault};
        }
        // Stored as a signed byte, so -20 becomes 0xEC.
        block[1 + row] = static_cast<char>(*temperature);

        for (int column = 1; column < kDensityColumns; ++column) {
            fault = {row, column, CellFault::Kind::NotANumber, cell(column), 0, kLargestEntry / scale};
            const auto scaled = platform::text::scaledDecimal(cell(column), scale, separator);
            if (!scaled) return {{}, fault};
            // For vapour, with scale 100000, 1.5 becomes 150000 and fits, while 200 becomes
            // 20000000, which exceeds 0xFFFFFF and is refused.
            if (*scaled < 0 || *scaled > kLargestEntry) {
                fault.kind = CellFault::Kind::OutOfRange;
                return {{}, fault};
            }
            const int at = entryAt(column, row);
            block[at] = static_cast<char>(*scaled >> 16);
            block[at + 1] = static_cast<char>(*scaled >> 8);
            block[at + 2] = static_cast<char>(*scaled);
        }
    }
    return {block, std::nullopt};
}

DensityTexts decodeDensityTable(TableKind kind, const QByteArray& block, QChar separator) {
    if (block.size() < image::kDensityBlockSize) return {};
    const auto byte = [&block](int at) { return static_cast<std::uint8_t>(block[at]); };
    // A count of 0x80 or more gives no rows; a count of 30 is cut to 21.
    const int count = byte(0) >= kNeverWritten ? 0 : std::min<int>(byte(0), kDensityMaxRows);
    DensityTexts rows;
    for (int row = 0; row < count; ++row) {
        QStringList cells{QString::number(static_cast<std::int8_t>(byte(1 + row)))};
        for (int column = 1; column < kDensityColumns; ++column) {
            const int at = entryAt(column, row);
            // Bytes 00 03 E8 make 1000, shown as 1 with the liquid scale.
            cells << valueText(kind, static_cast<std::uint32_t>(byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2)),
                               separator);
        }
        rows << cells;
    }
    return rows;
}

DensityTexts densityTexts(TableKind kind, const DensityTable& table, QChar separator) {
    DensityTexts rows;
    // Always kDensityTemperatures rows, taken from the default table.
    for (int row = 0; row < kDensityTemperatures; ++row) {
        QStringList cells{QString::number(table.temperatures[static_cast<std::size_t>(row)])};
        for (const std::uint32_t scaled : table.scaled[static_cast<std::size_t>(row)])
            cells << valueText(kind, scaled, separator);
        rows << cells;
    }
    return rows;
}

}  // namespace veldar
