/*
 * Builds the calibration page: the main and extended CalibrationTab tables on one tab widget. Both
 * tables share one PagedTransfer, whose progress appears in a label and bar under the tabs. The
 * transfer is created first, with three callbacks that start, step and finish that progress
 * display. Each table is then given a reference to it. The page owns the transfer through a
 * unique_ptr. open loads both tables for the chosen unit address and channel.
 */
#include "tartab_page.h"

#include "configurator/config/calibration_tab.h"
#include "configurator/config/paged_transfer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace veldar {

TarTabPage::TarTabPage(const PageSurroundings& surroundings, QWidget* parent)
    : WorkspacePage(parent),
      PageControlTarTab(new QTabWidget),
      ActionName(new QLabel),
      TarTabProgress(new QProgressBar) {
    setObjectName(QStringLiteral("PanelTarTab"));
    PageControlTarTab->setObjectName(QStringLiteral("PageControlTarTab"));
    ActionName->setObjectName(QStringLiteral("ActionName"));
    TarTabProgress->setObjectName(QStringLiteral("TarTabProgress"));
    // The label and bar stay hidden until a transfer starts, and hide again when it finishes.
    ActionName->hide();
    TarTabProgress->hide();
    // Must be created before main_ and extended_, since both keep a reference to it.
    transfer_ = std::make_unique<PagedTransfer>(
        calibrationFamily(), surroundings,
        ProgressDisplay{[this](const QString& action, int range) {
                            ActionName->setText(action);
                            TarTabProgress->setRange(0, range);
                            TarTabProgress->setValue(0);
                            ActionName->show();
                            TarTabProgress->show();
                        },
                        [this] { TarTabProgress->setValue(TarTabProgress->value() + 1); },
                        [this] {
                            // At the end of a transfer, both widgets are hidden until the next
                            // start.
                            TarTabProgress->hide();
                            ActionName->hide();
                        }});
    main_ = new CalibrationTab(CalibrationTab::Kind::Main, surroundings, *transfer_);
    extended_ = new CalibrationTab(CalibrationTab::Kind::Extended, surroundings, *transfer_);
    PageControlTarTab->addTab(main_, QStringLiteral("Основная"));
    PageControlTarTab->addTab(extended_, QStringLiteral("Дополнительная"));

    auto* progress = new QHBoxLayout;
    progress->addWidget(ActionName);
    progress->addWidget(TarTabProgress, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControlTarTab, 1);
    layout->addLayout(progress);
}

// Defined here, where paged_transfer.h makes PagedTransfer a complete type for the unique_ptr.
TarTabPage::~TarTabPage() = default;

// The pacing timer belongs to the shared transfer, so both tables are paced by the same timer.
platform::Timer& TarTabPage::TimerSendNextCMD59() const { return transfer_->pacingTimer(); }

void TarTabPage::open(const UnitContext& context) {
    // Without an address or a channel, both tables keep whatever they last showed.
    if (!context.address || !context.channel()) return;
    main_->load(*context.address, *context.channel());
    extended_->load(*context.address, *context.channel());
}

}  // namespace veldar
