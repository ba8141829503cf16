/*
 * Loads Qt's base translation for a language from Qt's translations folder and installs it on the
 * application, which owns the translator from then on.
 */
#include "qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace platform {

QTranslator* loadQtTranslation(const QString& language) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_") + language, folder)) {
        std::fprintf(stderr, "Qt's translation qtbase_%s is missing in %s\n", qPrintable(language),
                     qPrintable(folder));
        // Deleted here, because the translator's parent is the application and it would otherwise
        // stay alive until exit without doing anything.
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace platform
