#pragma once

#include "configurator/config/calibration_rows.h"

#include <vector>

namespace veldar {

// The rows (0-based) of a calibration table whose value is below the row above while their
// level is above it: a tank cannot hold less at a higher level, so such a row is a typing or
// measuring fault. Rows repeating the level above (the filling at the end) are not faults.
std::vector<int> fallingRows(const CalibrationRows& rows);

}  // namespace veldar
