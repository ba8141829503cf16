#pragma once

#include "block_exchange.h"

#include "configurator/app/workspace_page.h"

#include <QByteArray>

#include <optional>

class QPushButton;
class QTableWidget;

namespace veldar {

// `PanelRelaySettings`, the page "Выходы РЕЛЕ" of a unit: what each of the eight relay outputs
// switches on and its active state, written to, read from and compared with the unit.
class RelayPage : public WorkspacePage {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;
    static constexpr int kColumnWidths[] = {64, 427, 133};

    explicit RelayPage(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // Loads the relay block from the unit's settings image file.
    void open(const UnitContext& context) override;

    QTableWidget* grid() const { return RelaySettingsGrid; }

private:
    void btnWriteRelaySettingsClick();
    void btnReadRelaySettingsClick();
    void btnReadSignaturesRelaySettingsClick();
    std::optional<QByteArray> EncodeRelaySettings(const QByteArray& base);
    void DecodeRelaySettings(const QByteArray& block);

    QTableWidget* RelaySettingsGrid;
    QPushButton* btnWriteRelaySettings;
    QPushButton* btnReadRelaySettings;
    QPushButton* btnReadSignaturesRelaySettings;
    BlockExchange exchange_;
};

}  // namespace veldar
