// ConfigVELDAR speaks Russian throughout: Qt's own buttons and dialogs must not fall back to English,
// whatever the user's locale.
#include "configurator/app/qt_language.h"

#include "platform/ui/qt_dialogs.h"

#include "support/modal_texts.h"

#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

TEST(QtLanguage, QuestionBoxAndFileDialogSpeakRussian) {
    // The translator is owned here and deleted when the test ends; a null result fails the test at
    // once.
    const std::unique_ptr<QTranslator> translation(veldar::loadQtLanguage());
    ASSERT_NE(translation, nullptr);
    platform::QtDialogs dialogs;

    QStringList box = testsupport::modalButtonTexts([&] {
        dialogs.message(nullptr, QStringLiteral("VELDAR"), QStringLiteral("Сохранить настройки в файле?"), platform::Icon::Question,
                        platform::Buttons::YesNo);
    });
    // Sorted so the check does not depend on the order of the buttons.
    box.sort();
    EXPECT_EQ(box.join(QLatin1Char('|')), QStringLiteral("Да|Нет"));

    const QStringList fileDialog = testsupport::modalButtonTexts([&] {
        dialogs.openFile(nullptr, QStringLiteral("VELDAR"), QStringLiteral("HEX (*.hex)"), QString());
    });
    // The file dialog may show further buttons, so only these two texts are required.
    for (const QString& text : {QStringLiteral("Открыть"), QStringLiteral("Отмена")}) {
        EXPECT_TRUE(fileDialog.contains(text))
            << text.toStdString() << " not among " << fileDialog.join(QLatin1Char('|')).toStdString();
    }
}
