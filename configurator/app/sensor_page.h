#pragma once

#include "workspace_page.h"

#include <functional>

class QCheckBox;
class QLabel;

namespace veldar {

class ChannelConstantsTab;
class ChannelPolling;
class ConstantRows;
class InstrumentalErrorTab;
struct PageSurroundings;
class TfrmSetLiquidType;
class TfrmSetSensorRegime;

// The sensor page `PanelSensorSettings` of a channel: the current data of the channel above,
// its tabs below: "Датчик" with the sensor constants, and the instrumental error table.
class SensorPage : public WorkspacePage {
    Q_OBJECT
public:
    SensorPage(const PageSurroundings& surroundings, ChannelPolling& polling, TfrmSetSensorRegime& regimeDialog,
               TfrmSetLiquidType& liquidDialog, QWidget* parent = nullptr);

    // Loads the channel's blocks from the file and, online, makes the unit poll that one
    // channel only.
    void open(const UnitContext& context) override;
    // Polling stops with the page.
    void leave() override;

    ChannelConstantsTab& constantsTab() const { return *constants_; }
    InstrumentalErrorTab& instrumentalTab() const { return *instrumental_; }
    ConstantRows* constantRows() const;

private:
    // The state label as a page opens: nothing is being polled.
    void showNotPolled();

    ChannelPolling& polling_;
    std::function<bool()> offline_;
    ChannelConstantsTab* constants_;
    InstrumentalErrorTab* instrumental_;
    QLabel* lblChannelState;
    QCheckBox* chkChannelQueryEnabled;
};

}  // namespace veldar
