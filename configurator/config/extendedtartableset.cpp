/*
 * Maps an extended table's channel to its table number and converts its calibration rows to
 * TAB-separated level/value lines closed by a "-" line, and back.
 */
#include "extendedtartableset.h"

#include "configurator/image/image_layout.h"

#include "platform/text/numbers.h"

namespace veldar {

// Channel 0 maps to image::kExtendedTableBase.
int extendedTableNumber(int channel) { return channel + image::kExtendedTableBase; }

QString extendedValueHeader() { return QStringLiteral("Корр. уровень, л"); }

QStringList extendedTarTextLines(const CalibrationRows& rows) {
    QStringList lines;
    for (const CalibrationRow& row : leadingRows(rows))
        lines << QString::number(row.level) + QLatin1Char('\t') + QString::number(row.value);
    lines << QStringLiteral("-");
    return lines;
}

std::variant<CalibrationRows, LineFault> parseExtendedTarText(const QStringList& lines) {
    const ValueReader whole = [](const QString& text) { return platform::text::parseWhole(text); };
    // Both columns are read as whole numbers, and the parsed rows then pass through filledUp.
    auto rows = parseTableLines(lines, 0, static_cast<int>(lines.size()) - 2, whole,
                                QStringLiteral("в ней должны быть уровень и корректированный уровень (целые числа через TAB)"));
    if (const auto* fault = std::get_if<LineFault>(&rows)) return *fault;
    return filledUp(std::get<CalibrationRows>(std::move(rows)));
}

}  // namespace veldar
