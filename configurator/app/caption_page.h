#pragma once

#include "workspace_page.h"

#include <functional>

class QLabel;

namespace veldar {

// A page that shows only a caption in its middle (`PanelMeasuringChannels`, `PanelChannel`),
// made from the chosen node's unit and channel.
class CaptionPage : public WorkspacePage {
    Q_OBJECT
public:
    using Caption = std::function<QString(const UnitContext&)>;

    CaptionPage(const QString& objectName, Caption caption, QWidget* parent = nullptr);

    void open(const UnitContext& context) override;

private:
    QLabel* label_;
    Caption caption_;
};

}  // namespace veldar
