#pragma once

#include "channel_query.h"
#include "measurement_archive.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QRadioButton;

namespace veldar {

class MeasurementGrid;

// The sensor page's panels "     Текущие данные" (state, display modes, "Опрос канала" and
// the live row `SystemSvodGrid`) and "     Архив данных" (`ChannelFullGrid1`, today's records
// of the channel). Every good answer is shown, added to the archive grid and archived.
class MeasurementPanels : public QWidget {
    Q_OBJECT
public:
    explicit MeasurementPanels(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // The channel's page opens: today's archive in the grids, polling off.
    void open(const UnitContext& context);
    // Polling ends at its next step.
    void leave();

private:
    void showState(const QString& text, const QColor& colour);
    void showNotPolled();
    void show(const LiveAnswer& answer, const UnitContext& context);
    void chkChannelQueryEnabledClick(bool checked);
    void rbShowClick();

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
    ChannelQuery query_;
};

}  // namespace veldar
