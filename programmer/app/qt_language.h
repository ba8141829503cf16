#pragma once

#include "platform/ui/qt_translation.h"

namespace burnet {

// The program speaks Simplified Chinese, so Qt's standard buttons and dialogs do too.
inline QTranslator* loadQtLanguage() { return platform::loadQtTranslation(QStringLiteral("zh_CN")); }

}  // namespace burnet
