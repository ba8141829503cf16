#pragma once

#include <QString>

class QTranslator;

namespace platform {

// Makes Qt's own texts (standard buttons, file dialogs, context menus) speak the program's
// language whatever the user's locale: loads Qt's translation for language ("ru", "zh_CN")
// from the folder Qt was built to look in. Returns the installed translator, owned by the
// application (deleting it takes the translation back); nullptr, with a warning on stderr,
// when the translation is missing, and the program then shows Qt's English.
QTranslator* loadQtTranslation(const QString& language);

}  // namespace platform
