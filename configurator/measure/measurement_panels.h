#pragma once

#include "channel_query.h"
#include "measurement_archive.h"

#include "configurator/charts/archive_export.h"

#include <QDate>

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace veldar {

class MeasurementGrid;
class TrendChart;

// The sensor page's panels "     Текущие данные" (state, display modes, "Опрос канала" and
// the live row `SystemSvodGrid`) and "     Архив данных" (`ChannelFullGrid1`, today's records
// of the channel, with `TrendChart` beside it). Every good answer is shown, added to the
// archive grid and the trend, and archived. The archive grid's context menu saves the day as
// CSV and the trend as PNG.
class MeasurementPanels : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementPanels(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // The channel's page opens: today's archive in the grids, polling off.
    void open(const UnitContext& context);
    // Polling ends at its next step.
    void leave();

    TrendChart& trend() const { return *TrendChart_; }

private:
    void showState(const QString& text, const QColor& colour);
    void showNotPolled();
    void show(const LiveAnswer& answer, const UnitContext& context);
    void chkChannelQueryEnabledClick(bool checked);
    void rbShowClick();
    void exportCsvClick();
    void exportPictureClick();
    // "TVR(A) Измерения по каналу K" and the day, the stem of an export's name.
    QString exportStem(const QDate& day) const;

    MeasurementArchive archive_;
    QLabel* lblChannelState;
    QCheckBox* chkChannelQueryEnabled;
    QRadioButton* rbShowCD;
    QRadioButton* rbShowTemperature;
    QRadioButton* rbShowAll;
    QRadioButton* rbShowVolumeWeightDensity;
    QRadioButton* rbShowPressure;
    MeasurementGrid* SystemSvodGrid;
    MeasurementGrid* ChannelFullGrid1;
    TrendChart* TrendChart_;
    ChannelQuery query_;
    PageSurroundings s_;
    ArchiveExport export_;
    // The unit and channel whose day the grids and the trend show, and that day; the archive
    // grid keeps its records past midnight, so it began on `gridDay_`.
    UnitContext shown_;
    QDate day_;
    QDate gridDay_;
};

}  // namespace veldar
