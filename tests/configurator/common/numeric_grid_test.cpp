// The editable numeric grid as a user works it: typing, ending an edit, read-only grids,
// fixed rows, the number column and dragged rows.
#include "configurator/config/numeric_grid.h"

#include "configurator/support/grid_helpers.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace veldar;
using gridtest::cellText;

namespace {

// The decimal separator given to every grid, so typed and shown values use a comma.
const QChar kComma(',');

// Caption, column headers, then one fixed row, so data rows start at grid row 1. The last flag is
// the one the number-column test turns on.
NumericGrid::Shape kpShape() { return {QStringLiteral("Плотность пара"), {"A", "B", "C"}, 1, false}; }

// Selects the cell, asks the grid to edit it and lets events run so the editor widget exists. It
// returns the first visible line edit in the viewport, or null when no editor opened; the
// read-only test relies on that null.
QLineEdit* openEditor(NumericGrid& grid, int row, int column) {
    grid.setCurrentIndex(grid.model()->index(row, column));
    grid.edit(grid.model()->index(row, column));
    testsupport::processEvents();
    for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

}  // namespace

// Row 0 is the fixed KP row and the two data rows follow it, giving 3 grid rows. Growing the data
// count appends empty rows. Shrinking drops rows from the end. Neither touches the fixed row. In
// the fixed row only the caption cell is locked; its value cells stay editable.
TEST(NumericGrid, DataRowsFollowTheFixedRowsAndKeepTheirTextsWhenTheCountChanges) {
    NumericGrid grid(QStringLiteral("tbl"), kpShape(), kComma);
    grid.setRowTexts(0, {"KP", "450", "455"});
    grid.setDataTexts({{"-50", "1", "2"}, {"-45", "3", "4"}});
    EXPECT_EQ(grid.objectName(), QStringLiteral("tbl"));
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.dataRowCount(), 2);
    EXPECT_EQ(grid.firstDataRow(), 1);
    EXPECT_EQ(grid.dataTexts(), (QList<QStringList>{{"-50", "1", "2"}, {"-45", "3", "4"}}));
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), QStringLiteral("C"));
    grid.setDataRowCount(3);
    EXPECT_EQ(grid.dataTexts(), (QList<QStringList>{{"-50", "1", "2"}, {"-45", "3", "4"}, {"", "", ""}}));
    grid.setDataRowCount(1);
    EXPECT_EQ(grid.dataTexts(), (QList<QStringList>{{"-50", "1", "2"}}));
    EXPECT_EQ(grid.rowTexts(0), (QStringList{"KP", "450", "455"}));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable) << "a fixed row's caption";
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable) << "a fixed row's value";
}

// By default only digits, minus and the comma survive typing: "-1a2.5,7 x" becomes "-125,7".
// editingDone carries grid coordinates, here row 1 (the first data row) and column 2.
TEST(NumericGrid, OnlyDigitsMinusAndTheDecimalSeparatorCanBeTyped) {
    NumericGrid grid(QStringLiteral("tbl"), kpShape(), kComma);
    grid.show();
    grid.setDataRowCount(1);
    QSignalSpy done(&grid, &NumericGrid::editingDone);
    gridtest::editCell(&grid, 1, 2, QStringLiteral("-1a2.5,7 x"));
    EXPECT_EQ(cellText(&grid, 1, 2), QStringLiteral("-125,7"));
    ASSERT_EQ(done.count(), 1);
    EXPECT_EQ(done[0][0].toInt(), 1);
    EXPECT_EQ(done[0][1].toInt(), 2);

    // With the dot allowed too, "2.5" is stored as typed; it is not rewritten to the comma.
    grid.setTypedCharacters(QStringLiteral("0123456789-.,"));
    gridtest::editCell(&grid, 1, 1, QStringLiteral("2.5"));
    EXPECT_EQ(cellText(&grid, 1, 1), QStringLiteral("2.5"));
}

// Typed text stays in the editor until endEdit commits it and emits editingDone once. A second
// endEdit with no editor open emits nothing.
TEST(NumericGrid, EndingAnEditTakesWhatTheEditorHolds) {
    NumericGrid grid(QStringLiteral("tbl"), kpShape(), kComma);
    grid.show();
    grid.setDataRowCount(1);
    QSignalSpy done(&grid, &NumericGrid::editingDone);
    QLineEdit* editor = openEditor(grid, 1, 1);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("16,62"));
    // dataTexts() index 0 is grid row 1, the first row after the fixed row.
    EXPECT_EQ(grid.dataTexts()[0][1], QString()) << "not taken while the editor is open";
    grid.endEdit();
    EXPECT_EQ(grid.dataTexts()[0][1], QStringLiteral("16,62"));
    EXPECT_EQ(done.count(), 1);
    grid.endEdit();
    EXPECT_EQ(done.count(), 1) << "no editor open, nothing ends";
}

// Read-only set before rows exist also covers rows added afterwards. Clearing it lets editors open
// again.
TEST(NumericGrid, AReadOnlyGridOpensNoEditor) {
    NumericGrid grid(QStringLiteral("tbl"), kpShape(), kComma);
    grid.show();
    grid.setReadOnly(true);
    grid.setDataTexts({{"1", "2", "3"}});
    grid.setDataRowCount(2);
    EXPECT_FALSE(openEditor(grid, 1, 1));
    EXPECT_FALSE(openEditor(grid, 2, 2)) << "rows added later are read-only too";
    grid.setReadOnly(false);
    EXPECT_TRUE(openEditor(grid, 2, 2));
}

// No fixed rows, with the number column on. Column 0 gets 1-based numbers whatever text was
// supplied and is not editable. After dragging row 0 to row 2, the value texts move but the
// numbers are recomputed: the "-50" row becomes third and shows "3". rowMoved reports from 0 to 2.
TEST(NumericGrid, TheNumberColumnNumbersTheDataRowsAlsoAfterADrag) {
    NumericGrid grid(QStringLiteral("tbl"), {QStringLiteral("T"), {"№", "Температура", "Погрешность"}, 0, true},
                     kComma);
    grid.setDataTexts({{"", "-50", "1,5"}, {"", "-45", "1,35"}, {"", "-40", "1,2"}, {"", "-35", "1,05"}});
    EXPECT_EQ(cellText(&grid, 3, 0), QStringLiteral("4"));
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    grid.setDataRowCount(5);
    EXPECT_EQ(cellText(&grid, 4, 0), QStringLiteral("5"));

    grid.setRowsMovable(true);
    QSignalSpy moved(&grid, &NumericGrid::rowMoved);
    gridtest::dragRow(&grid, 0, 2);
    EXPECT_EQ(grid.dataTexts(), (QList<QStringList>{{"1", "-45", "1,35"},
                                                    {"2", "-40", "1,2"},
                                                    {"3", "-50", "1,5"},
                                                    {"4", "-35", "1,05"},
                                                    {"5", "", ""}}));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 0);
    EXPECT_EQ(moved[0][1].toInt(), 2);
}

// The fault fields used here are row, column, kind, offending text and two bounds. The bounds
// appear only in the out-of-range message, as "0" and "167,77215" with the comma. Row 0 is the
// fixed row and is named by its caption "KP". Rows 1 and 2 are named by their grid row number.
// Columns are named by their header.
TEST(NumericGrid, ARefusedCellIsNamedByTableRowAndColumn) {
    NumericGrid grid(QStringLiteral("tbl"), kpShape(), kComma);
    grid.setRowTexts(0, {"KP", "", ""});
    grid.setDataRowCount(2);
    EXPECT_EQ(grid.faultText({0, 1, CellFault::Kind::NotAWholeNumber, "4,5", 0, 0}),
              QStringLiteral("Значение \"4,5\" в таблице \"Плотность пара\" (строка KP, столбец \"B\") не является "
                             "целым числом."));
    EXPECT_EQ(grid.faultText({2, 2, CellFault::Kind::NotANumber, "x", 0, 0}),
              QStringLiteral("Значение \"x\" в таблице \"Плотность пара\" (строка 2, столбец \"C\") не является "
                             "числом."));
    EXPECT_EQ(grid.faultText({1, 1, CellFault::Kind::OutOfRange, "200", 0, 167.77215}),
              QStringLiteral("Значение \"200\" в таблице \"Плотность пара\" (строка 1, столбец \"B\") не помещается "
                             "в TVR: допустимы значения от 0 до 167,77215."));
}
