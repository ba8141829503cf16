#pragma once

#include <QWidget>

namespace veldar {

// Brings a window the program made at start to the front, as its menu item or button does.
inline void raiseWindow(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace veldar
