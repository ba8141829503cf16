#pragma once

#include "platform/ui/qt_translation.h"

namespace veldar {

// The program speaks Russian, so Qt's standard buttons and dialogs do too.
inline QTranslator* loadQtLanguage() { return platform::loadQtTranslation(QStringLiteral("ru")); }

}  // namespace veldar
