/*
 * Grid editing helpers. `ChoiceDelegate` edits a cell through a combo box of fixed texts and
 * commits and closes as soon as an entry is chosen. `endGridEdit` pushes an open editor's value
 * into its cell through the grid's own delegate and then resets the current cell to the top left.
 */
#include "grid_editing.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace veldar {

ChoiceDelegate::ChoiceDelegate(QStringList choices, QObject* parent)
    : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    box->addItems(choices_);
    // Lets the list show every choice without scrolling.
    box->setMaxVisibleItems(static_cast<int>(choices_.size()));
    // Signals are not const; the delegate itself is not changed.
    auto* self = const_cast<ChoiceDelegate*>(this);
    // The value is committed before the editor is closed; closing first would lose the chosen
    // text.
    connect(box, &QComboBox::activated, self, [self, box] {
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // A cell text not in the list gives `findText` -1, so the box opens with nothing selected.
    box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    const auto* box = static_cast<QComboBox*>(editor);
    // With no entry selected nothing is written, so the cell keeps its original text.
    if (box->currentIndex() >= 0) model->setData(index, box->currentText(), Qt::EditRole);
}

void endGridEdit(QAbstractItemView* grid) {
    const QModelIndex current = grid->currentIndex();
    if (QWidget* editor = current.isValid() ? grid->indexWidget(current) : nullptr) {
        QAbstractItemDelegate* delegate = grid->itemDelegateForIndex(current);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
    // An empty model has no (0, 0) cell to select.
    if (grid->model()->rowCount() > 0 && grid->model()->columnCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
}

}  // namespace veldar
