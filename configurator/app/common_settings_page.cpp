/*
 * Stacks the common settings group above the density tables. The group is given the tables' vapour
 * density grid and ethane edit, and its decoded signal makes the tables recompute the gas pressure
 * table. UnitStatus is handed a callback that shows or hides the gas pressure tab once the unit
 * answers.
 */
#include "common_settings_page.h"

#include "configurator/config/common_settings_group.h"
#include "configurator/config/density_tables.h"
#include "configurator/protocol/unit_status.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace veldar {

CommonSettingsPage::CommonSettingsPage(const PageSurroundings& surroundings, UnitStatus& unitStatus, QWidget* parent)
    : WorkspacePage(parent),
      unitStatus_(unitStatus),
      tables_(new DensityTables(surroundings)),
      common_(new CommonSettingsGroup(surroundings, tables_->grid(TableKind::VapourDensity), tables_->ethaneEdit())) {
    setObjectName(QStringLiteral("PanelTVRCommonSettings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(common_);
    layout->addWidget(tables_, 1);
    connect(common_, &CommonSettingsGroup::decoded, tables_, &DensityTables::ComputeGasPressureTable);
    unitStatus.setGasPressureTab([this](bool shown) { setGasPressureShown(shown); });
}

void CommonSettingsPage::open(const UnitContext& context) {
    // Without a unit address nothing is loaded or asked, and the page keeps what it showed before.
    if (!context.address) return;
    tables_->load(*context.address);
    // A common settings block that loads recomputes the pressures itself.
    if (!common_->load(*context.address)) tables_->ComputeGasPressureTable();
    unitStatus_.askGasPressureTab(*context.address);
}

void CommonSettingsPage::setGasPressureShown(bool shown) {
    QTabWidget& tabs = tables_->tabs();
    // setTabVisible hides the tab without removing it, so its index stays valid and
    // gasPressureShown reads the same state back.
    tabs.setTabVisible(tabs.indexOf(&tables_->gasPressureTab()), shown);
}

bool CommonSettingsPage::gasPressureShown() const {
    const QTabWidget& tabs = tables_->tabs();
    return tabs.isTabVisible(tabs.indexOf(&tables_->gasPressureTab()));
}

}  // namespace veldar
