/*
 * Converts density grid rows to TAB-separated text lines and back, checking each line it reads and
 * rewriting its numbers with the page's decimal separator.
 */
#include "density_text.h"

#include "platform/text/numbers.h"

#include <QRegularExpression>

namespace veldar {
namespace {

constexpr int kShownDigits = 9;
const QChar kTab(u'\t');

}  // namespace

QStringList densityTextLines(const DensityTexts& rows) {
    QStringList lines;
    // Cells are joined as they are, so the file keeps whatever decimal mark the page used.
    for (const QStringList& cells : rows) lines << cells.join(kTab);
    return lines;
}

std::variant<DensityTexts, LineFault> parseDensityText(const QStringList& lines, QChar separator) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString wanted = QStringLiteral("в ней должны быть целое число (температура) и %1 чисел").arg(kLiquidTypes);
    if (lines.isEmpty()) return LineFault{0, QStringLiteral("в файле нет ни одной строки таблицы")};
    DensityTexts rows;
    const int count = static_cast<int>(std::min<qsizetype>(lines.size(), kDensityMaxRows));
    for (int index = 0; index < count; ++index) {
        // Commas become points first, so parseDecimal reads both marks with '.'; "0,998" and
        // "0.998" give the same value.
        const QString plain = QString(lines[index]).replace(QLatin1Char(','), QLatin1Char('.'));
        const QStringList words = plain.split(blanks, Qt::SkipEmptyParts);
        // LineFault numbers lines from 1; the fault for a file without lines uses 0.
        if (words.size() != kDensityColumns) return LineFault{index + 1, wanted};
        const auto temperature = platform::text::parseWhole(words[0]);
        if (!temperature) return LineFault{index + 1, wanted};
        QStringList cells{QString::number(*temperature)};
        for (int column = 1; column < kDensityColumns; ++column) {
            const auto value = platform::text::parseDecimal(words[column], QLatin1Char('.'));
            if (!value) return LineFault{index + 1, wanted};
            cells << platform::text::formatGeneral(*value, kShownDigits, separator);
        }
        rows << cells;
    }
    return rows;
}

}  // namespace veldar
