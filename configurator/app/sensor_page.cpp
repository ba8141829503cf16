/*
 * Builds the sensor page of one channel: measurement panels above a vertical splitter, with the
 * constants and instrumental-error tabs below. open loads both tabs for the chosen unit address
 * and channel and opens the measurement panels. When the link is online, it also asks the polling
 * for that channel alone. leave passes on to the measurement panels only. The offline predicate is
 * copied from the surroundings and called on each open.
 */
#include "sensor_page.h"

#include "configurator/config/channel_constants_tab.h"
#include "configurator/config/instrumental_error_tab.h"
#include "configurator/config/page_surroundings.h"
#include "configurator/measure/channel_polling.h"
#include "configurator/measure/measurement_panels.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace veldar {

SensorPage::SensorPage(const PageSurroundings& surroundings, ChannelPolling& polling,
                       TfrmSetSensorRegime& regimeDialog, TfrmSetLiquidType& liquidDialog, QWidget* parent)
    : WorkspacePage(parent),
      polling_(polling),
      offline_(surroundings.offline),
      constants_(new ChannelConstantsTab(surroundings, regimeDialog, liquidDialog)),
      instrumental_(new InstrumentalErrorTab(surroundings)),
      measurements_(new MeasurementPanels(surroundings)) {
    setObjectName(QStringLiteral("PanelSensorSettings"));

    auto* tabs = new QTabWidget;
    tabs->addTab(constants_, QStringLiteral("Датчик"));
    tabs->addTab(instrumental_, QStringLiteral("Таблица компенсации инструментальных погрешностей"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panes = new QSplitter(Qt::Vertical);
    panes->addWidget(measurements_);
    panes->addWidget(tabs);
    layout->addWidget(panes, 1);
}

void SensorPage::open(const UnitContext& context) {
    // Nothing is loaded unless both an address and a channel index are chosen.
    if (context.address && context.channelIndex) {
        // channelIndex is zero-based, but the tabs take a one-based channel number, so index 0
        // loads channel 1.
        constants_->load(*context.address, *context.channelIndex + 1);
        instrumental_->load(*context.address, *context.channelIndex + 1);
        measurements_->open(context);
        // The mask has only the chosen channel's bit set: for index 2 it is 1 << 2 = 0x04.
        if (!offline_()) polling_.request(*context.address, static_cast<std::uint8_t>(1u << *context.channelIndex), true);
    }
}

void SensorPage::leave() { measurements_->leave(); }

ConstantRows* SensorPage::constantRows() const { return constants_->rows(); }

}  // namespace veldar
