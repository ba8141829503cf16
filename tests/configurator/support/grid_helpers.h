#pragma once

// The grids and spin edits of the pages as a user works them: cell texts, editing a cell
// through its editor, choosing from a cell's drop-down, dragging a row, the spin arrows.

#include <QString>

class QAbstractItemView;
class QAbstractSpinBox;
class QTableView;

namespace gridtest {

QString cellText(QAbstractItemView* grid, int row, int column);
// Opens the cell's editor, replaces its text by typing and ends the edit with Enter.
void editCell(QAbstractItemView* grid, int row, int column, const QString& text);
// Opens the cell's drop-down editor, chooses the entry with this text and ends the edit.
void chooseInCell(QAbstractItemView* grid, int row, int column, const QString& entry);
// Drags a row by its header from one position to another (rows 0-based, data rows included).
void dragRow(QTableView* grid, int from, int to);
// Clicks the spin edit's up arrow (steps > 0) or down arrow (steps < 0), once per step.
void clickSpinArrow(QAbstractSpinBox* box, int steps);

}  // namespace gridtest
