#pragma once

#include "workspace_page.h"

class QTabWidget;

namespace veldar {

// `PanelTarTab`, the calibration tables of a channel: the main one and the extended one.
class TarTabPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit TarTabPage(QWidget* parent = nullptr);

    void open(const UnitContext&) override {}

private:
    QTabWidget* PageControlTarTab;
};

}  // namespace veldar
