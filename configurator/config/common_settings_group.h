#pragma once

#include "block_exchange.h"
#include "commonconstbo.h"

#include <QGroupBox>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace veldar {

class NumericGrid;

// The group "Режим работы" of the page "Общие настройки": the unit's mode flags and what the
// ОВЕН СМИ-1 screens show, with "Запись", "Чтение" and "Сигнатура" of the common settings
// block. The block's KP coefficients live in the row "KP" of the vapour density grid and its
// ethane content in `txtEtanVolume`, both on the density tabs below.
class CommonSettingsGroup : public QGroupBox {
    Q_OBJECT
public:
    CommonSettingsGroup(const PageSurroundings& surroundings, NumericGrid& gasDensity, QLineEdit& ethane,
                        QWidget* parent = nullptr);

    // The unit's block from its settings image file; false when the file cannot be read.
    bool load(int address);

    QCheckBox* flagBox(int bit) const { return flags_.at(static_cast<std::size_t>(bit)); }
    QComboBox* screenList(int list) const { return screens_.at(static_cast<std::size_t>(list)); }

signals:
    // The page shows a block (from the file or the unit): the KP row and the ethane content
    // may have changed.
    void decoded();

private:
    void WriteConstBOClick();
    void ReadConstBOClick();
    void SignBOClick();
    std::optional<QByteArray> EncodeCommonSettings(const QByteArray& base);
    void DecodeCommonSettings(const QByteArray& block);

    std::array<QCheckBox*, kModeFlags> flags_{};
    std::array<QComboBox*, kScreenLists> screens_{};
    QPushButton* WriteConstBO;
    QPushButton* ReadConstBO;
    QPushButton* SignBO;
    NumericGrid& gasDensity_;
    QLineEdit& ethane_;
    QChar separator_;
    platform::Dialogs& dialogs_;
    QWidget* dialogParent_;
    BlockExchange exchange_;
};

}  // namespace veldar
