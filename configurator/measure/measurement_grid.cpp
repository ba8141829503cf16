/*
 * Presents MeasurementRows as a 27-column Qt table, with a view whose hidden columns follow the
 * display mode. The model always reports at least one row. Each row update therefore picks a
 * reset, an insert or a plain data change according to how the row count moves.
 */
#include "measurement_grid.h"

#include <QHeaderView>

namespace veldar {

int MeasurementModel::rowCount(const QModelIndex& parent) const {
    // Never fewer than one row: an empty model shows a single blank row under the titles.
    return parent.isValid() ? 0 : std::max(1, rows_.size());
}

int MeasurementModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kMeasurementColumns; }

QVariant MeasurementModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return rows_.cell(index.row(), index.column()).toString();
}

QVariant MeasurementModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    // A section past the 27 titles gets an empty title.
    return measurementHeaders().value(section);
}

void MeasurementModel::setRows(MeasurementRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void MeasurementModel::appendRow(const QStringList& cells) {
    // The empty row shown so far becomes the first record.
    if (rows_.empty()) {
        rows_.append(cells);
        // The reported row count stays 1, so a change signal takes the place of an insert.
        emit dataChanged(index(0, 0), index(0, kMeasurementColumns - 1));
        return;
    }
    beginInsertRows({}, rows_.size(), rows_.size());
    rows_.append(cells);
    endInsertRows();
}

void MeasurementModel::setOnlyRow(const QStringList& cells) {
    // Shrinking several rows to one needs a reset; from 0 or 1 rows the count stays 1.
    if (rows_.size() > 1) {
        MeasurementRows row;
        row.append(cells);
        setRows(std::move(row));
        return;
    }
    rows_.clear();
    rows_.append(cells);
    emit dataChanged(index(0, 0), index(0, kMeasurementColumns - 1));
}

MeasurementGrid::MeasurementGrid(const QString& name, QWidget* parent) : QTableView(parent), model_(this) {
    setObjectName(name);
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    showMode(DisplayMode::All);
    // A new model resets the columns, which keep the mode chosen.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { showMode(mode_); });
}

void MeasurementGrid::showMode(DisplayMode mode) {
    mode_ = mode;
    const auto shown = shownColumns(mode);
    for (int c = 0; c < kMeasurementColumns; ++c) {
        const bool show = shown.test(static_cast<std::size_t>(c));
        setColumnHidden(c, !show);
        // Each shown column is set back to the fixed width, whatever it had been resized to.
        if (show) setColumnWidth(c, kColumnWidth);
    }
}

}  // namespace veldar
