/*
 * Drives item views and spin boxes through the widgets a user touches. For a cell, the cell is
 * made current and put into edit mode, the editor the delegate opened is found among the
 * viewport's visible children, and text or an entry is put into it before Enter commits it. A row
 * drag goes through the vertical header's section move, and spin arrows are clicked where the
 * box's style places them. Each helper pumps events at the end, so the view and model have taken
 * the change before the test looks. A missing editor, entry or movable header adds a gtest failure
 * and leaves the grid as it was.
 */
#include "grid_helpers.h"

#include "support/widgets.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace gridtest {
namespace {

// The editor the view opened for a cell: the newest visible editor in its viewport.
template <typename Editor>
Editor* openEditor(QAbstractItemView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    // The cell is made current first, as a click would, so the view's current cell is the one
    // being edited.
    grid->setCurrentIndex(index);
    grid->edit(index);
    testsupport::processEvents();
    Editor* found = nullptr;
    // findChildren may also return editors that are no longer shown, so the last visible one is
    // taken as the newest.
    for (Editor* e : grid->viewport()->findChildren<Editor*>())
        if (e->isVisible()) found = e;
    if (!found) ADD_FAILURE() << "no editor opened in cell " << row << "," << column;
    return found;
}

}  // namespace

QString cellText(QAbstractItemView* grid, int row, int column) {
    return grid->model()->index(row, column).data(Qt::DisplayRole).toString();
}

void editCell(QAbstractItemView* grid, int row, int column, const QString& text) {
    auto* editor = openEditor<QLineEdit>(grid, row, column);
    if (!editor) return;
    // Selecting all and deleting empties the field first, so the typed text replaces the cell's
    // value instead of being added to it.
    editor->selectAll();
    editor->del();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    testsupport::processEvents();
}

void chooseInCell(QAbstractItemView* grid, int row, int column, const QString& entry) {
    auto* editor = openEditor<QComboBox>(grid, row, column);
    if (!editor) return;
    // findText matches the whole entry exactly and case-sensitively; it gives -1 when no entry
    // matches.
    const int at = editor->findText(entry);
    if (at < 0) {
        ADD_FAILURE() << "no entry " << entry.toStdString() << " in the cell's drop-down";
        return;
    }
    editor->setCurrentIndex(at);
    QTest::keyClick(editor, Qt::Key_Return);
    testsupport::processEvents();
}

void dragRow(QTableView* grid, int from, int to) {
    QHeaderView* header = grid->verticalHeader();
    if (!header->sectionsMovable()) {
        ADD_FAILURE() << "the grid's rows cannot be dragged";
        return;
    }
    // moveSection works in visual positions: `from` is turned into its current visual position and
    // `to` is used as one, so dragRow(grid, 0, 2) on three rows puts row 0 last on screen.
    header->moveSection(header->visualIndex(from), to);
    testsupport::processEvents();
}

void clickSpinArrow(QAbstractSpinBox* box, int steps) {
    // The option the box paints itself with, built from what it shows.
    QStyleOptionSpinBox option;
    // The option is filled as the box fills it for painting, so subControlRect finds the arrow
    // where it is drawn.
    option.initFrom(box);
    option.buttonSymbols = box->buttonSymbols();
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                         QStyle::SC_SpinBoxDown;
    const QStyle::SubControl arrow = steps > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown;
    const QPoint at = box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box).center();
    // steps 3 clicks the up arrow three times and -2 clicks the down arrow twice; 0 clicks nothing
    // but still pumps events.
    for (int i = 0; i < std::abs(steps); ++i) QTest::mouseClick(box, Qt::LeftButton, {}, at);
    testsupport::processEvents();
}

}  // namespace gridtest
