// Burnet speaks Simplified Chinese throughout: Qt's own buttons and dialogs must not fall back to English,
// whatever the user's locale.
#include "programmer/app/qt_language.h"

#include "platform/ui/qt_dialogs.h"

#include "support/modal_texts.h"

#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

TEST(QtLanguage, QuestionBoxAndFileDialogSpeakChinese) {
    // The unique_ptr holds the translator for the whole test; a null one would make every later
    // text check meaningless.
    const std::unique_ptr<QTranslator> translation(burnet::loadQtLanguage());
    ASSERT_NE(translation, nullptr);
    platform::QtDialogs dialogs;

    // The box is built through the same QtDialogs the program uses, so the buttons come from Qt
    // with the loaded translation.
    QStringList box = testsupport::modalButtonTexts([&] {
        dialogs.message(nullptr, QStringLiteral("Burnet"), QStringLiteral("Code enters BOOT area. Proceed??"), platform::Icon::Question,
                        platform::Buttons::YesNo);
    });
    // The sort makes the comparison independent of the order in which the box lays out its
    // buttons.
    box.sort();
    EXPECT_EQ(box.join(QLatin1Char('|')), QStringLiteral("否|是"));

    const QStringList fileDialog = testsupport::modalButtonTexts([&] {
        dialogs.openFile(nullptr, QStringLiteral("Burnet"), QStringLiteral("HEX (*.hex)"), QString());
    });
    // Only containment is checked, because the file dialog has more buttons and labels than these
    // two.
    for (const QString& text : {QStringLiteral("打开"), QStringLiteral("取消")}) {
        EXPECT_TRUE(fileDialog.contains(text))
            << text.toStdString() << " not among " << fileDialog.join(QLatin1Char('|')).toStdString();
    }
}
