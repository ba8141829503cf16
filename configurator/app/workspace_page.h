#pragma once

#include "configurator/protocol/unit_context.h"

#include <QWidget>

namespace veldar {

// A page of the workspace, shown for the tree nodes of one kind. It owns its timers and its
// state: `open` fills it for the chosen node (from the unit's settings image file, and by
// asking the unit), `leave` stops what runs only while it is shown.
class WorkspacePage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The chosen node's unit and channel, as the workspace title names them.
    virtual void open(const UnitContext& context) = 0;
    // Another node is chosen (this page's own node again included).
    virtual void leave() {}
};

}  // namespace veldar
