/*
 * A table widget whose first `fixedRows` rows are shaded caption rows, followed by data rows, with
 * an optional first column that numbers them. Every cell is given an item by `fillFrom`, so flags,
 * colour and texts apply to every row in the same way. `CellDelegate` passes each new editor to
 * the key filter and records it in `editor_`. `endEdit` commits and closes that editor, and
 * `closeEditor` clears the record and reports the edited cell. Dragging a row in the header is
 * undone visually and redone as a real row move, so `dataTexts` reads rows in the order they are
 * shown.
 */
#include "numeric_grid.h"

#include "typed_keys.h"

#include "platform/text/numbers.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace veldar {
namespace {

const QColor kFixedGround(236, 233, 216);

// Hands every editor it opens to the grid's key filter and tells the grid which is open.
class CellDelegate : public QStyledItemDelegate {
public:
    // Holds references to the grid's key filter and open-editor pointer. The delegate is parented
    // to the grid, whose members those references point to.
    CellDelegate(TypedKeys& keys, QPointer<QWidget>& open, QObject* parent)
        : QStyledItemDelegate(parent), keys_(keys), open_(open) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        keys_.watch(editor);
        open_ = editor;
        return editor;
    }

private:
    TypedKeys& keys_;
    QPointer<QWidget>& open_;
};

}  // namespace

// The end of the fault sentence. Only `OutOfRange` uses `lowest` and `highest`, shown with 15
// significant digits.
QString faultProblem(const CellFault& fault, QChar decimalSeparator) {
    switch (fault.kind) {
        case CellFault::Kind::NotANumber:
            return QStringLiteral(" не является числом.");
        case CellFault::Kind::NotAWholeNumber:
            return QStringLiteral(" не является целым числом.");
        case CellFault::Kind::OutOfRange:
            return QStringLiteral(" не помещается в TVR: допустимы значения от %1 до %2.")
                .arg(platform::text::formatGeneral(fault.lowest, 15, decimalSeparator),
                     platform::text::formatGeneral(fault.highest, 15, decimalSeparator));
    }
    return QString();
}

NumericGrid::NumericGrid(const QString& name, Shape shape, QChar decimalSeparator, QWidget* parent)
    : QTableWidget(parent),
      shape_(std::move(shape)),
      separator_(decimalSeparator),
      keys_(new TypedKeys(TypedKeys::only(TypedKeys::numeric(decimalSeparator)), this)) {
    setObjectName(name);
    setColumnCount(static_cast<int>(shape_.titles.size()));
    setHorizontalHeaderLabels(shape_.titles);
    setRowCount(shape_.fixedRows);
    fillFrom(0);
    verticalHeader()->hide();
    setItemDelegate(new CellDelegate(*keys_, editor_, this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // The grid itself is watched as well as each editor, since any key pressed can open an editor.
    keys_->watch(this);
    connect(verticalHeader(), &QHeaderView::sectionMoved, this, &NumericGrid::sectionMoved);
}

int NumericGrid::dataRowCount() const { return rowCount() - shape_.fixedRows; }

void NumericGrid::setDataRowCount(int rows) {
    const int before = dataRowCount();
    // A negative count is treated as 0.
    setRowCount(shape_.fixedRows + std::max(rows, 0));
    // Only the added rows are given items. For example, with no fixed rows, 3 rows growing to 5
    // fills from row 3 and numbers rows 3 and 4 as "4" and "5". Shrinking renumbers nothing,
    // because the remaining numbers are already right.
    fillFrom(firstDataRow() + before);
    if (shape_.numberColumn && rows > before) renumber(before, rows - 1);
}

void NumericGrid::fillFrom(int fromRow) {
    for (int row = std::max(fromRow, 0); row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) cell(row, column);
}

QTableWidgetItem* NumericGrid::cell(int row, int column) {
    // An item is created only where none exists, so existing texts stay.
    QTableWidgetItem* it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        setFlagsFor(it, row, column);
        if (row < shape_.fixedRows) it->setBackground(kFixedGround);
        setItem(row, column, it);
    }
    return it;
}

void NumericGrid::setFlagsFor(QTableWidgetItem* item, int row, int column) const {
    // Column 0 is a caption in the fixed rows, and in every row when the grid numbers its rows;
    // caption cells are never editable.
    const bool caption = column == 0 && (row < shape_.fixedRows || shape_.numberColumn);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly_ && !caption) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
}

QString NumericGrid::cellText(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void NumericGrid::setCellText(int row, int column, const QString& text) {
    // Cells outside the grid are ignored silently.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    cell(row, column)->setText(text);
}

QStringList NumericGrid::rowTexts(int row) const {
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column) texts << cellText(row, column);
    return texts;
}

void NumericGrid::setRowTexts(int row, const QStringList& texts) {
    for (int column = 0; column < columnCount(); ++column)
        setCellText(row, column, column < texts.size() ? texts[column] : QString());
}

QList<QStringList> NumericGrid::dataTexts() const {
    QList<QStringList> rows;
    for (int row = firstDataRow(); row < rowCount(); ++row) rows << rowTexts(row);
    return rows;
}

void NumericGrid::setDataTexts(const QList<QStringList>& rows) {
    // The existing rows' items are reused, and only new rows get fresh ones. Texts missing from a
    // row clear those cells. An empty list leaves only the fixed rows, and `renumber(0, -1)` then
    // does nothing.
    const int before = rowCount();
    setRowCount(shape_.fixedRows + static_cast<int>(rows.size()));
    fillFrom(before);
    for (int row = 0; row < rows.size(); ++row) setRowTexts(firstDataRow() + row, rows[row]);
    if (shape_.numberColumn) renumber(0, static_cast<int>(rows.size()) - 1);
}

void NumericGrid::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // The flags of every existing item are reapplied, so the change also reaches cells already
    // shown.
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QTableWidgetItem* it = item(row, column)) setFlagsFor(it, row, column);
}

void NumericGrid::setTypedCharacters(const QString& characters) { keys_->setRule(TypedKeys::only(characters)); }

void NumericGrid::setRowsMovable(bool movable) {
    verticalHeader()->setVisible(movable);
    verticalHeader()->setSectionsMovable(movable);
}

void NumericGrid::endEdit() {
    // `editor_` is a `QPointer`, so an editor already destroyed reads as null here.
    if (!editor_) return;
    // A local copy is needed because `closeEditor` clears `editor_`.
    QWidget* editor = editor_;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void NumericGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The cell is taken before the base class closes the editor, which can move the current cell
    // (Tab or Enter hints). A revert, as Escape does, reports nothing.
    const QModelIndex at = currentIndex();
    QTableWidget::closeEditor(editor, hint);
    if (editor == editor_) editor_ = nullptr;
    if (hint != QAbstractItemDelegate::RevertModelCache && at.isValid()) emit editingDone(at.row(), at.column());
}

QString NumericGrid::faultText(const CellFault& fault) const {
    // A fixed row is named by its column 0 text, a data row by its 1-based number.
    const QString row = fault.row < shape_.fixedRows ? cellText(fault.row, 0)
                                                     : QString::number(fault.row - shape_.fixedRows + 1);
    // The title as shown now: a page may retitle a column (the volume's unit).
    const QTableWidgetItem* title = horizontalHeaderItem(fault.column);
    const QString column = title ? title->text() : QString();
    return QStringLiteral("Значение \"%1\" в таблице \"%2\" (строка %3, столбец \"%4\")")
               .arg(fault.text, shape_.caption, row, column) +
           faultProblem(fault, separator_);
}

void NumericGrid::renumber(int fromRow, int toRow) {
    // The range is clipped to the data rows; data row i gets "i+1" in column 0.
    for (int row = std::max(fromRow, 0); row <= toRow && row < dataRowCount(); ++row)
        setCellText(firstDataRow() + row, 0, QString::number(row + 1));
}

// The header only moves the picture of a row; the grid moves the row itself, so that its
// texts read in the order the user sees.
void NumericGrid::sectionMoved(int, int oldVisual, int newVisual) {
    {
        const QSignalBlocker blocker(verticalHeader());
        // `moveSection` would emit `sectionMoved` again; with signals blocked it only restores the
        // visual order.
        verticalHeader()->moveSection(newVisual, oldVisual);
    }
    // A drag that touches a fixed row is only undone, and nothing moves.
    if (oldVisual < firstDataRow() || newVisual < firstDataRow() || oldVisual == newVisual) return;
    QList<QTableWidgetItem*> moved;
    // `takeItem` detaches each item so `removeRow` does not delete it. With no fixed rows,
    // dragging row 1 to row 3 removes row 1, inserts a row at 3, puts the items there, and
    // renumbers rows 1 to 3.
    for (int column = 0; column < columnCount(); ++column) moved << takeItem(oldVisual, column);
    removeRow(oldVisual);
    insertRow(newVisual);
    for (int column = 0; column < columnCount(); ++column)
        if (moved[column]) setItem(newVisual, column, moved[column]);
    const int from = oldVisual - firstDataRow();
    const int to = newVisual - firstDataRow();
    if (shape_.numberColumn) renumber(std::min(from, to), std::max(from, to));
    emit rowMoved(oldVisual, newVisual);
}

int NumericGrid::fullWidth() const {
    const int rowHeader = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
    // The width that shows every column without a horizontal scroll bar: the columns, the row
    // header if shown, room for the vertical scroll bar, and both frame edges.
    return horizontalHeader()->length() + rowHeader + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

}  // namespace veldar
