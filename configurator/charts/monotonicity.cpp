/*
 * Compares each row with the one above; equal levels never count, only a rising level with a
 * falling value.
 */
#include "monotonicity.h"

namespace veldar {

std::vector<int> fallingRows(const CalibrationRows& rows) {
    std::vector<int> falling;
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (rows[r].level > rows[r - 1].level && rows[r].value < rows[r - 1].value)
            falling.push_back(static_cast<int>(r));
    return falling;
}

}  // namespace veldar
