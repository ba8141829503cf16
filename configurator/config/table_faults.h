#pragma once

#include <QString>

namespace veldar {

// Why a codec could not take a table's cell: where it is and what is wrong with it. The row
// counts the rows the codec was given; the window that shows them names the cell.
struct CellFault {
    enum class Kind { NotANumber, NotAWholeNumber, OutOfRange };

    int row = 0;
    int column = 0;
    Kind kind = Kind::NotANumber;
    QString text;
    // What fits the unit's field, for OutOfRange.
    double lowest = 0;
    double highest = 0;
};

// Why a table text file cannot be read: the line (counted from 1; 0 for the file as a whole)
// and the reason, worded to follow "строка N: ".
struct LineFault {
    int line = 0;
    QString reason;
};

}  // namespace veldar
