#pragma once

#include "workspace_page.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace veldar {

class Terminal;

// The "Терминал" page `PanelRSSettings`: port, baud rate and answer time-out.
class TerminalPage : public WorkspacePage {
    Q_OBJECT
public:
    TerminalPage(Terminal& terminal, QWidget* parent = nullptr);

    // Shows the stored choice.
    void open(const UnitContext& context) override;

private:
    void BtnOkClick();

    Terminal& terminal_;
    QComboBox* COMMText;
    QComboBox* cbBaudRate;
    QLineEdit* txtWaitAnsewer;
    QPushButton* BtnOk;
};

}  // namespace veldar
