#pragma once

#include "workspace_page.h"

#include <memory>

class QLabel;
class QProgressBar;
class QTabWidget;

namespace platform {
class Timer;
}

namespace veldar {

class CalibrationTab;
class PagedTransfer;
struct PageSurroundings;

// `PanelTarTab`, the calibration tables of a channel: the main one and the extended one, on
// the tabs of `PageControlTarTab`, with the transfer they share shown below by `ActionName`
// and `TarTabProgress`.
class TarTabPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit TarTabPage(const PageSurroundings& surroundings, QWidget* parent = nullptr);
    ~TarTabPage() override;

    // Both tables of the channel from the unit's settings image file.
    void open(const UnitContext& context) override;

    CalibrationTab& mainTable() const { return *main_; }
    CalibrationTab& extendedTable() const { return *extended_; }
    PagedTransfer& transfer() const { return *transfer_; }
    // Paces the pages of a write.
    platform::Timer& TimerSendNextCMD59() const;

private:
    QTabWidget* PageControlTarTab;
    QLabel* ActionName;
    QProgressBar* TarTabProgress;
    std::unique_ptr<PagedTransfer> transfer_;
    CalibrationTab* main_;
    CalibrationTab* extended_;
};

}  // namespace veldar
