#include "common_settings_page.h"

#include "configurator/protocol/unit_status.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace veldar {

CommonSettingsPage::CommonSettingsPage(const PageSurroundings&, UnitStatus& unitStatus, QWidget* parent)
    : WorkspacePage(parent), unitStatus_(unitStatus), PageControlDensitySettings(new QTabWidget), tabGasPressure(new QWidget) {
    setObjectName(QStringLiteral("PanelTVRCommonSettings"));
    PageControlDensitySettings->setObjectName(QStringLiteral("PageControlDensitySettings"));
    tabGasPressure->setObjectName(QStringLiteral("tabGasPressure"));
    PageControlDensitySettings->addTab(new QWidget, QStringLiteral("Плотность жидкости"));
    PageControlDensitySettings->addTab(new QWidget, QStringLiteral("Плотность пара"));
    PageControlDensitySettings->addTab(tabGasPressure, QStringLiteral("Давление пара"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControlDensitySettings);
    unitStatus.setGasPressureTab([this](bool shown) { setGasPressureShown(shown); });
}

void CommonSettingsPage::open(const UnitContext& context) {
    if (context.address) unitStatus_.askGasPressureTab(*context.address);
}

void CommonSettingsPage::setGasPressureShown(bool shown) {
    PageControlDensitySettings->setTabVisible(PageControlDensitySettings->indexOf(tabGasPressure), shown);
}

bool CommonSettingsPage::gasPressureShown() const {
    return PageControlDensitySettings->isTabVisible(PageControlDensitySettings->indexOf(tabGasPressure));
}

}  // namespace veldar
