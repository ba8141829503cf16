#pragma once

#include "workspace_page.h"

#include <functional>

class QPushButton;

namespace veldar {

// `PanelVELDAR`, the page of the system root: finding, adding and detecting units.
class VeldarPage : public WorkspacePage {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> search;  // opens the search settings
        std::function<void()> add;     // opens the dialog that adds a unit
        std::function<void()> detect;
    };

    explicit VeldarPage(Actions actions, QWidget* parent = nullptr);

    void open(const UnitContext&) override {}

private:
    QPushButton* btnSearchDevicesTVR;
    QPushButton* btnAddTVR;
    QPushButton* btnCheckTVRAddress;
};

}  // namespace veldar
