#pragma once

#include "workspace_page.h"

#include <functional>

namespace veldar {

class ChannelConstantsTab;
class ChannelPolling;
class ConstantRows;
class InstrumentalErrorTab;
class MeasurementPanels;
struct PageSurroundings;
class TfrmSetLiquidType;
class TfrmSetSensorRegime;

// The sensor page `PanelSensorSettings` of a channel: the current data and today's archive of
// the channel above, its tabs below: "Датчик" with the sensor constants, and the
// instrumental error table.
class SensorPage : public WorkspacePage {
    Q_OBJECT
public:
    SensorPage(const PageSurroundings& surroundings, ChannelPolling& polling, TfrmSetSensorRegime& regimeDialog,
               TfrmSetLiquidType& liquidDialog, QWidget* parent = nullptr);

    // Loads the channel's blocks and today's archive from their files and, online, makes the
    // unit poll that one channel only.
    void open(const UnitContext& context) override;
    // Polling stops with the page.
    void leave() override;

    ChannelConstantsTab& constantsTab() const { return *constants_; }
    InstrumentalErrorTab& instrumentalTab() const { return *instrumental_; }
    ConstantRows* constantRows() const;

private:
    ChannelPolling& polling_;
    std::function<bool()> offline_;
    ChannelConstantsTab* constants_;
    InstrumentalErrorTab* instrumental_;
    MeasurementPanels* measurements_;
};

}  // namespace veldar
