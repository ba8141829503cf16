#pragma once

#include "workspace_page.h"

namespace veldar {

class CommonSettingsGroup;
class DensityTables;
struct PageSurroundings;
class UnitStatus;

// `PanelTVRCommonSettings`: the unit's common settings above, its density tables and, for
// firmware that keeps one, its vapour pressure table below.
class CommonSettingsPage : public WorkspacePage {
    Q_OBJECT
public:
    CommonSettingsPage(const PageSurroundings& surroundings, UnitStatus& unitStatus, QWidget* parent = nullptr);

    // Loads the density tables and the common settings from the unit's settings image file,
    // computes the pressures, and asks the unit whether it keeps a vapour pressure table
    // (offline too); only the general answer timer watches that request, and the window
    // stays usable.
    void open(const UnitContext& context) override;

    // The tab "Давление пара" (`tabGasPressure`).
    void setGasPressureShown(bool shown);
    bool gasPressureShown() const;

    CommonSettingsGroup& commonSettings() const { return *common_; }
    DensityTables& densityTables() const { return *tables_; }

private:
    UnitStatus& unitStatus_;
    DensityTables* tables_;
    CommonSettingsGroup* common_;
};

}  // namespace veldar
