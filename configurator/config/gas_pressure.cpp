/*
 * Turns the vapour density table into the vapour pressure table. `computeGasPressure` walks the
 * vapour rows, reads each column's KP coefficient, the cell's density and the row's temperature,
 * and passes them to `gasPressure`, which applies the formula and cuts the result to thousandths.
 * Each result is shown with six significant digits. The first cell that cannot be read stops the
 * whole table and is reported instead of any rows. `ethanePercent` turns the ethane edit's text
 * into the value `computeGasPressure` takes.
 */
#include "gas_pressure.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace veldar {
namespace {

constexpr long double kAbsoluteZero = 273;
constexpr long double kDivisor = 323000;
constexpr long double kEthaneWithoutEffect = 2;
// The unit's own computation adds a single-precision 0.005, which is slightly less.
constexpr float kRaise = 0.005f;
constexpr int kShownDigits = 6;

}  // namespace

// `row` indexes `kPressureCoefficients` through `at()`, so a row outside 0..20 throws
// `std::out_of_range` instead of reading past the array.
long double gasPressure(long double temperature, long double density, long double kp, long double ethane, int row) {
    long double p = (temperature + kAbsoluteZero) * density * kp / kDivisor +
                    (ethane - kEthaneWithoutEffect) * kPressureCoefficients.at(static_cast<std::size_t>(row)) / 100;
    // Adds the raise, then truncates toward zero. For example 1.2346 becomes 1.2396, then 1239.6,
    // then 1239, then 1.239; -1.2346 becomes -1.2296, then -1229.6, then -1.229. An exact 0 skips
    // this step and stays 0.
    if (p != 0) p = std::trunc((p + static_cast<long double>(kRaise)) * 1000) / 1000;
    return p;
}

std::optional<long double> ethanePercent(QStringView text, QChar separator) {
    // Only one separator is dropped at each end. A lone separator leaves empty text, which reads
    // as 0.
    if (text.startsWith(separator)) text = text.mid(1);
    if (text.endsWith(separator)) text.chop(1);
    if (text.isEmpty()) return 0.0L;
    return platform::text::parseDecimalExtended(text, separator);
}

GasPressureTable computeGasPressure(const DensityTexts& vapour, const QStringList& kp, long double ethane,
                                    QChar separator) {
    GasPressureTable table;
    // Clears the rows already computed, so a failed table carries only the fault. The range bounds
    // stay 0 because neither kind of fault used here reports a range.
    const auto fail = [&table](int row, int column, CellFault::Kind kind, const QString& text, bool inKpRow) {
        table.rows.clear();
        table.fault = CellFault{row, column, kind, text, 0, 0};
        table.inKpRow = inKpRow;
        return table;
    };
    // Vapour rows beyond `kDensityMaxRows` are ignored. This also keeps `row` inside
    // `kPressureCoefficients`.
    const int count = static_cast<int>(std::min<qsizetype>(vapour.size(), kDensityMaxRows));
    for (int row = 0; row < count; ++row) {
        const QStringList& cells = vapour[row];
        // A row shorter than the columns reads its missing cells as empty text.
        const auto cell = [&cells](int column) { return column < cells.size() ? cells[column] : QString(); };
        QStringList pressures{cell(0)};
        for (int column = 1; column < kDensityColumns; ++column) {
            // Column c uses KP entry c-1. Within each column the KP is checked first, then the
            // density, then the temperature, and that order decides which fault is reported.
            // Because every row re-reads the KP row, a bad KP entry is caught at the first row and
            // reported as row 0 with `inKpRow` set.
            const QString kpText = column - 1 < kp.size() ? kp[column - 1] : QString();
            const auto coefficient = platform::text::parseWhole(kpText);
            if (!coefficient) return fail(0, column, CellFault::Kind::NotAWholeNumber, kpText, true);
            const auto density = platform::text::parseDecimalExtended(cell(column), separator);
            if (!density) return fail(row, column, CellFault::Kind::NotANumber, cell(column), false);
            const auto temperature = platform::text::parseWhole(cell(0));
            if (!temperature) return fail(row, 0, CellFault::Kind::NotAWholeNumber, cell(0), false);
            const long double p = gasPressure(static_cast<long double>(*temperature), *density,
                                              static_cast<long double>(*coefficient), ethane, row);
            pressures << platform::text::formatGeneral(static_cast<double>(p), kShownDigits, separator);
        }
        table.rows << pressures;
    }
    return table;
}

}  // namespace veldar
