#pragma once

#include <QStringList>

class QWidget;

namespace testsupport {

// What a user cannot read whole in window as it stands: every shown label, push button,
// check box, radio button and read-only edit whose text needs more room than the control
// shows it (its own size, clipped by the widgets around it up to the window or a scrolled
// view), one line each: "name: text (needs W×H, shows w×h)"; and every tree whose column
// cuts its captions short.
QStringList cutTexts(QWidget* window);

}  // namespace testsupport
