#pragma once

#include "densitytabset.h"

#include <QStringView>

#include <array>
#include <optional>

// The vapour pressure table, computed from the vapour density table, the KP coefficient of
// each liquid type and the ethane content of the gas.
namespace veldar {

// One per data row, by the row's position (row 1 standing for -50 °C in the default tables).
inline constexpr std::array<long double, kDensityMaxRows> kPressureCoefficients = {
    5.642857L, 6.683673L, 7.867347L, 9.204082L, 10.71429L, 12.39796L, 14.28571L,
    16.36735L, 18.68367L, 21.23469L, 24.03061L, 27.09184L, 30.42857L, 34.04082L,
    37.96939L, 42.21429L, 46.78571L, 51.62245L, 56.93878L, 62.04082L, 67.34694L,
};

// The pressure of one cell (row 0..20): (t + 273) × ρ × KP / 323000 + (E − 2) × k / 100 in
// extended precision; unless it is exactly 0 it is then raised by the single-precision 0.005
// and cut toward zero to thousandths.
long double gasPressure(long double temperature, long double density, long double kp, long double ethane, int row);

// The ethane content an edit's text stands for: empty text (or a lone separator) is 0, and
// a separator at either end is not read. nullopt when the rest is not a number.
std::optional<long double> ethanePercent(QStringView text, QChar separator);

struct GasPressureTable {
    DensityTexts rows;  // temperature text, then 13 pressures with 6 significant digits
    // The first cell that is not a number: of the vapour rows, or with `inKpRow` of the KP
    // row (row 0, column 1..13).
    std::optional<CellFault> fault;
    bool inKpRow = false;
};

GasPressureTable computeGasPressure(const DensityTexts& vapour, const QStringList& kp, long double ethane,
                                    QChar separator);

}  // namespace veldar
