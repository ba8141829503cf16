#pragma once

#include "live_data.h"
#include "measurement_rows.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace veldar {

// The 27 measurement columns over rows kept as `MeasurementRows`. With no row it shows one
// empty row under the titles, as the grids always have one.
class MeasurementModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const MeasurementRows& rows() const { return rows_; }
    void setRows(MeasurementRows rows);
    void appendRow(const QStringList& cells);
    // The row of the live grid.
    void setOnlyRow(const QStringList& cells);

private:
    MeasurementRows rows_;
};

// `SystemSvodGrid` and `ChannelFullGrid1`: a read-only grid of the measurement columns, whose
// display mode hides the columns it does not show.
class MeasurementGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 100;

    explicit MeasurementGrid(const QString& name, QWidget* parent = nullptr);

    MeasurementModel& measurements() { return model_; }
    void showMode(DisplayMode mode);

private:
    MeasurementModel model_;
    DisplayMode mode_ = DisplayMode::All;
};

}  // namespace veldar
