#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace veldar {

// A grid column edited with a drop-down list of fixed texts. Choosing an entry ends the edit;
// a cell whose text is not in the list keeps it unless an entry is chosen.
class ChoiceDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ChoiceDelegate(QStringList choices, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList choices_;
};

// Ends an edit in progress as Enter does (the editor's value goes into its cell) and moves the
// current cell to the top left, so that what the grid holds is what the user sees.
void endGridEdit(QAbstractItemView* grid);

}  // namespace veldar
