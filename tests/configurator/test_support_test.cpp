// The page test helpers work the grids and files as a user and the program do.
#include "configurator/support/grid_helpers.h"
#include "configurator/support/text_files.h"

#include "platform/fs/files.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A drop-down editor of two entries, as the pages' list columns have.
class ListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option and index are ignored, so every cell of the column offers the same two entries.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->addItems({QStringLiteral("Лог 0"), QStringLiteral("Лог 1")});
        return box;
    }
};

struct Grid {
    // Three rows and two columns, with column 0 holding the texts 0, 1 and 2. Rows are movable so
    // dragRow does not fail, and the table is shown at a size so that editors open and are
    // visible.
    Grid() : table(3, 2) {
        table.setItemDelegateForColumn(1, new ListDelegate(&table));
        table.verticalHeader()->setSectionsMovable(true);
        for (int r = 0; r < 3; ++r) table.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
        table.resize(400, 200);
        table.show();
    }
    QTableWidget table;
};

}  // namespace

TEST(GridHelpers, CellsAreEditedAndChosenThroughTheirEditors) {
    Grid g;
    // Cell (1,0) holds text, so the default delegate opens a line edit there; the decimal comma is
    // kept as typed.
    gridtest::editCell(&g.table, 1, 0, QStringLiteral("12,5"));
    EXPECT_EQ(gridtest::cellText(&g.table, 1, 0), QStringLiteral("12,5"));
    // Cell (2,1) has no item yet; the list delegate still opens its drop-down, and committing
    // makes the chosen text the cell's.
    gridtest::chooseInCell(&g.table, 2, 1, QStringLiteral("Лог 1"));
    EXPECT_EQ(gridtest::cellText(&g.table, 2, 1), QStringLiteral("Лог 1"));
}

TEST(GridHelpers, ADraggedRowMovesOnScreen) {
    Grid g;
    gridtest::dragRow(&g.table, 0, 2);
    // Row 0 dragged to position 2 means the header's visual position 2 maps back to logical row 0.
    EXPECT_EQ(g.table.verticalHeader()->logicalIndex(2), 0);
}

TEST(GridHelpers, SpinArrowsStepTheValue) {
    QSpinBox box;
    box.setRange(1, 42);
    box.resize(80, 24);
    box.show();
    // The value starts at the minimum 1, so three steps up give 4 and then two steps down give 2.
    gridtest::clickSpinArrow(&box, 3);
    EXPECT_EQ(box.value(), 4);
    gridtest::clickSpinArrow(&box, -2);
    EXPECT_EQ(box.value(), 2);
}

TEST(TextFileHelpers, LinesGoOutInWindows1251WithCrLfAndComeBack) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/t.txt");
    texttest::writeLines(path, {QStringLiteral("Пропан\t590,9"), QStringLiteral("-")});
    QByteArray bytes;
    ASSERT_TRUE(platform::fs::readFile(path, bytes));
    // The file is compared byte for byte: the encoded word, the tab and a CR LF after each of the
    // two lines.
    EXPECT_EQ(bytes, QByteArray("\xCF\xF0\xEE\xEF\xE0\xED\t590,9\r\n-\r\n"));
    // Reading back gives the written lines unchanged.
    EXPECT_EQ(texttest::readLines(path), (QStringList{QStringLiteral("Пропан\t590,9"), QStringLiteral("-")}));
}
