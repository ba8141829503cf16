#pragma once

#include "table_faults.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

namespace veldar {

class TypedKeys;

// What is wrong with a refused value, to follow the words naming it: " не является числом."
QString faultProblem(const CellFault& fault, QChar decimalSeparator);

// An editable grid of numbers as the table pages show them: the column titles as its header
// row, optionally fixed rows between the titles and the data (such as the row "KP") and a
// number column (column 0 numbering the data rows 1..n). Typed characters go through a key
// filter (by default digits, "-" and the locale's decimal separator). The page reads and sets
// the cell texts and leaves their meaning to its codec.
//
// Rows are counted below the titles, fixed rows first; `firstDataRow` is the first data row.
// Texts cover every column, the number column included (setting texts renumbers it).
class NumericGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Shape {
        // Names the table in messages about its cells.
        QString caption;
        QStringList titles;
        // Their first cell is their caption ("KP"), not edited.
        int fixedRows = 0;
        bool numberColumn = false;
    };

    NumericGrid(const QString& name, Shape shape, QChar decimalSeparator, QWidget* parent = nullptr);

    int fixedRows() const { return shape_.fixedRows; }
    int firstDataRow() const { return shape_.fixedRows; }
    int dataRowCount() const;
    // Rows that stay keep their texts; new rows are empty.
    void setDataRowCount(int rows);

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString& text);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);
    // The data rows; setting them makes the data row count theirs.
    QList<QStringList> dataTexts() const;
    void setDataTexts(const QList<QStringList>& rows);

    // A read-only grid opens no editor.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }
    // The characters a cell takes as typed.
    void setTypedCharacters(const QString& characters);
    // Data rows dragged by their header move with their texts (`rowMoved`).
    void setRowsMovable(bool movable);
    // Takes what an open editor holds into its cell and closes it, so that a button reads
    // what the user typed.
    void endEdit();
    // The width that shows every column without a horizontal scroll bar.
    int fullWidth() const;

    // The message for a cell a codec refused: the value, the table, the row (its caption for
    // a fixed row, its number for a data row), the column, and what is wrong.
    QString faultText(const CellFault& fault) const;

signals:
    // An edit of a cell ended with its text taken.
    void editingDone(int row, int column);
    // A data row was dragged from one place to another (rows counted below the titles).
    void rowMoved(int from, int to);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    QTableWidgetItem* cell(int row, int column);
    // Every cell of the rows from `fromRow` on gets its item, so that none edits by default.
    void fillFrom(int fromRow);
    void setFlagsFor(QTableWidgetItem* item, int row, int column) const;
    void renumber(int fromRow, int toRow);
    void sectionMoved(int logical, int oldVisual, int newVisual);

    Shape shape_;
    QChar separator_;
    bool readOnly_ = false;
    TypedKeys* keys_;
    QPointer<QWidget> editor_;
};

}  // namespace veldar
