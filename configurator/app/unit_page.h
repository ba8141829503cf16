#pragma once

#include "workspace_page.h"

#include "configurator/measure/sensor_search.h"

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace veldar {

class ChannelPolling;
class LoaderHandover;
struct PageSurroundings;
class UnitStatus;
struct VersionDisplay;

// `PanelTVR`, the page of one unit: its address, firmware version, whole-unit transfers,
// the polling state of its channels and the service buttons.
class UnitPage : public WorkspacePage {
    Q_OBJECT
public:
    static inline const QString kUnknown = QStringLiteral("???");

    // What the page's buttons start elsewhere.
    struct Actions {
        std::function<void()> changeAddress;  // opens the address change dialog
        std::function<void()> readAll;
        std::function<void()> writeAll;
        std::function<void()> signaturesAll;
    };

    UnitPage(const PageSurroundings& surroundings, UnitStatus& status, ChannelPolling& polling,
             LoaderHandover& loader, Actions actions, QWidget* parent = nullptr);

    // Everything unknown until the unit answers; online the unit is asked for its version.
    void open(const UnitContext& context) override;

    // Everything unknown, as the page opens: "???" and every channel without data.
    void showUnknown();
    // The unit did not answer for its version: the five value labels back to "???".
    void showVersionUnknown();
    void showVersion(const VersionDisplay& shown);
    void showPolling(std::uint8_t mask);

private:
    QWidget* buildAddress();
    QWidget* buildVersion();
    QWidget* buildTransfer();
    QWidget* buildPolling();
    QWidget* buildService();

    void btnGetProgVerTVRClick();
    void btnResetTVRClick();
    void btnToLoaderRegClick();
    void btnExitFromBootLoaderClick();
    void showLoaderState(bool inLoader);
    void btnAllChannelQueryEnabledClick();
    void btnAllChannelQueryDisabledClick();
    void btnSearchSensorsClick();

    QLabel* lblTVRAddress;
    QPushButton* btnChangeAdrBO;
    QLabel* lblDatePOTVR;
    QLabel* lblVerPOTVR;
    QLabel* lblIDPOTVR;
    QLabel* lblFilePOTVR;
    QLabel* lblIdetification;
    QPushButton* btnGetProgVerTVR;
    QPushButton* btnReadAllSettingsTVR;
    QPushButton* btnWriteAllSettingsTVR;
    QPushButton* btnSignaturesAllSettingsTVR;
    std::array<QLabel*, 8> lblStatusChannel{};
    QPushButton* btnAllChannelQueryEnabled;
    QPushButton* btnAllChannelQueryDisabled;
    QPushButton* btnSearchSensors;
    QProgressBar* pbSearchSensors;
    QPushButton* btnResetTVR;
    QPushButton* btnToLoaderReg;
    QPushButton* btnExitFromBootLoader;

    const PageSurroundings& surroundings_;
    UnitStatus& status_;
    LoaderHandover& loader_;
    ChannelPolling& polling_;
    std::function<UnitContext()> context_;
    std::function<bool()> offline_;
    SensorSearch search_;
};

}  // namespace veldar
