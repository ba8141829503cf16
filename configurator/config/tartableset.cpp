/*
 * Converts a channel's calibration table between its settings block and its text file. In the
 * block, row 1's level carries the volume scale code. In the text file, volumes are in cubic
 * metres. Encoding fills the rows up and then writes the scale code into row 1's level; decoding
 * moves that word out and shows level 0. The text form puts the last row first, then the leading
 * rows and an end mark. Parsing picks the scale from that first line, then reads the middle lines
 * through the shared table parser, scaling volumes to litres or tens of litres.
 */
#include "tartableset.h"

#include "platform/text/numbers.h"


namespace veldar {
namespace {

constexpr int kCubicMetreDigits = 8;
// Above this many cubic metres a table counts in tens of litres: the most that 16 bits of
// litres hold, so that a litre table up to its very end comes back in litres.
constexpr double kLargestLitreTable = 65.535;
const QChar kTab(u'\t');
const QString kEnd = QStringLiteral("-");
const QString kLineForm = QStringLiteral("в ней должны быть уровень (целое число), TAB и объем в м3");

// A unit is 1 litre, or 10 litres when VolMore65535 is set. A cubic metre is therefore 1000 or 100
// units, the same numbers as kScaleLitres and kScaleTensOfLitres.
double litresPerUnit(bool volMore65535) { return volMore65535 ? 10 : 1; }
double unitsPerCubicMetre(bool volMore65535) { return 1000 / litresPerUnit(volMore65535); }

// Example: a stored volume of 2500 shows as 2.5 m³ in litres and as 25 m³ in tens of litres. It is
// formatted to at most 8 significant digits with the page's separator.
QString cubicMetres(std::uint16_t volume, bool volMore65535, QChar separator) {
    return platform::text::formatGeneral(volume / unitsPerCubicMetre(volMore65535), kCubicMetreDigits, separator);
}

// Turning a comma into a point before parsing with '.' lets either serve as the decimal mark.
std::optional<double> decimal(QString text) {
    return platform::text::parseDecimal(text.replace(QLatin1Char(','), QLatin1Char('.')), QLatin1Char('.'));
}

}  // namespace

std::uint16_t scaleCode(bool volMore65535) { return volMore65535 ? kScaleTensOfLitres : kScaleLitres; }

std::optional<bool> volumeScaleOf(std::uint16_t word) {
    if (word == kScaleTensOfLitres) return true;
    if (word == kScaleLitres) return false;
    return std::nullopt;
}

QString volumeHeader(bool volMore65535) {
    return volMore65535 ? QStringLiteral("Объем, 10л") : QStringLiteral("Объем, л");
}

QByteArray encodeTarTable(const CalibrationRows& rows, bool volMore65535) {
    // The scale code is written after filling, so any level the caller's row 1 held is never
    // stored.
    CalibrationRows coded = filledUp(rows);
    coded.front().level = scaleCode(volMore65535);
    return encodeCalibrationRows(coded);
}

DecodedTarTable decodeTarTable(const QByteArray& block) {
    DecodedTarTable table{decodeCalibrationRows(block), 0};
    if (table.rows.empty()) return table;
    // This is the reverse of encodeTarTable. For a block that yields no rows, scaleWord stays 0,
    // which volumeScaleOf rejects.
    table.scaleWord = table.rows.front().level;
    table.rows.front().level = 0;
    return table;
}

QByteArray tarTableSigned(QByteArray block) {
    // Bytes 2 and 3 are zeroed, as the header's "row 1's volume counts as 0" requires. A block
    // shorter than 4 bytes is returned as it is.
    if (block.size() >= 4) {
        block[2] = 0;
        block[3] = 0;
    }
    return block;
}

QStringList tarTextLines(const CalibrationRows& rows, bool volMore65535, QChar separator) {
    // An empty table still yields a file: the end mark alone.
    if (rows.empty()) return {kEnd};
    const auto line = [&](const CalibrationRow& row) {
        return QString::number(row.level) + kTab + cubicMetres(row.value, volMore65535, separator);
    };
    // The last row goes first because parseTarText chooses the scale from this line's volume.
    QStringList lines{line(rows.back())};
    for (const CalibrationRow& row : leadingRows(rows)) lines << line(row);
    lines << kEnd;
    return lines;
}

std::variant<TarTextTable, LineFault> parseTarText(const QStringList& lines) {
    if (lines.isEmpty()) return LineFault{0, QStringLiteral("в файле нет ни одной строки таблицы")};
    const QStringList summary = lines.front().split(kTab);
    const auto lastVolume = summary.size() == 2 && platform::text::parseWhole(summary[0]) ? decimal(summary[1])
                                                                                           : std::nullopt;
    if (!lastVolume) return LineFault{1, kLineForm};
    TarTextTable table;
    // The choice rests only on the last row's volume. 65.535 m³ keeps litres; 65.536 m³ switches
    // to tens of litres.
    table.volMore65535 = *lastVolume > kLargestLitreTable;
    // Rounded to 15 significant digits before the cut, so that every volume a file was written
    // with comes back as it was (single precision makes 0,251 m3 250 litres).
    const ValueReader volume = [factor = unitsPerCubicMetre(table.volMore65535)](QString text) {
        return platform::text::scaledDecimal(text.replace(QLatin1Char(','), QLatin1Char('.')), factor, QLatin1Char('.'));
    };
    // Reads the lines after the first up to the one before the last, so the summary line and the
    // trailing end mark are both left out. A two-line file gives no table lines.
    auto rows = parseTableLines(lines, 1, static_cast<int>(lines.size()) - 2, volume, kLineForm);
    if (const auto* fault = std::get_if<LineFault>(&rows)) return *fault;
    // The parsed rows are filled up the same way encodeTarTable fills rows before storing them.
    table.rows = filledUp(std::get<CalibrationRows>(std::move(rows)));
    return table;
}

}  // namespace veldar
