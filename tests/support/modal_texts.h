#pragma once

#include <QStringList>

#include <functional>

namespace testsupport {

// Runs open, which shows a modal window and waits for it, and returns the texts of the
// window's buttons as the user reads them, mnemonics left out ("&Yes" reads "Yes", "是(&Y)"
// reads "是"); the window is then cancelled. Fails the test when no modal window appears.
QStringList modalButtonTexts(const std::function<void()>& open);

}  // namespace testsupport
