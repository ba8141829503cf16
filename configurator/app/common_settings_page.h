#pragma once

#include "workspace_page.h"

class QTabWidget;

namespace veldar {

struct PageSurroundings;
class UnitStatus;

// `PanelTVRCommonSettings`: the unit's common settings above, its density tables and, for
// firmware that keeps one, its vapour pressure table below.
class CommonSettingsPage : public WorkspacePage {
    Q_OBJECT
public:
    CommonSettingsPage(const PageSurroundings& surroundings, UnitStatus& unitStatus, QWidget* parent = nullptr);

    // Asks the unit whether it keeps a vapour pressure table; only the general answer timer
    // watches the request, and the window stays usable.
    void open(const UnitContext& context) override;

    // The tab "Давление пара" (`tabGasPressure`).
    void setGasPressureShown(bool shown);
    bool gasPressureShown() const;

private:
    UnitStatus& unitStatus_;
    QTabWidget* PageControlDensitySettings;
    QWidget* tabGasPressure;
};

}  // namespace veldar
