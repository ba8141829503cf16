// Changing a unit's address against tvr-sim: refusals, the check of the new address, the
// successful change, and a unit that does not answer CMD82.
#include "configurator/support/units_app.h"

#include "configurator/app/mainform.h"
#include "configurator/app/workspace.h"
#include "configurator/image/default_settings.h"
#include "configurator/protocol/address_change.h"
#include "configurator/protocol/changeadrbo.h"

#include <gtest/gtest.h>

using unitstest::UnitsApp;

namespace {

// Unit 121 (and whoever else is on the line) with its page open and the dialog shown.
struct Change {
    // Puts a settings file for 121 whose image differs from the built-in defaults at offset 100.
    // Later equality checks against `image` can then tell the unit's own image apart from a
    // freshly made default file. Each address in `moreFiles` gets a file with no image given, so
    // it has a node without answering on the line. `units` lists the addresses that do answer. The
    // 3000 ms advance lets the unit page finish its opening exchange before the dialog opens, so
    // later `sent` counts start from a settled page.
    explicit Change(const std::vector<int>& units, const std::vector<int>& moreFiles = {}) {
        image = veldar::builtInDefaultSettings();
        image[100] = 0x42;
        app.putSettingsFile(121, image);
        for (const int f : moreFiles) app.putSettingsFile(f);
        app.startWithUnits(units);
        app.choose({QStringLiteral("TVR (121)")});
        app.advance(3000);
        app.click(QStringLiteral("btnChangeAdrBO"));
        // A raw pointer into the program held by `app`; `Change` never deletes it, and it stays
        // usable only while `app` lives.
        dialog = &app.program().changeAdrBo();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Смена адреса БО"));
    }
    // Both steps target the dialog window, so each call is one attempt with whatever the box then
    // holds.
    void write(const QString& typed) {
        app.type(QStringLiteral("txtNewAdr"), typed, dialog);
        app.click(QStringLiteral("btnWriteBOAdr"), dialog);
    }

    UnitsApp app;
    QByteArray image;
    veldar::TChangeAdrBOForm* dialog = nullptr;
};

}  // namespace

TEST(AddressChange, AnAddressWithANodeIsRefusedAtOnce) {
    // Address 130 has a file but no unit on the line, so a refusal here can only come from the
    // project list.
    Change c({121}, {130});
    c.app.expectBox(QStringLiteral("TVR с таким адресом уже существует!"));
    c.write(QStringLiteral("130"));
    EXPECT_EQ(c.app.lastBox().icon, platform::Icon::Error);
    EXPECT_TRUE(c.app.logLines().last().endsWith(
        QStringLiteral("[ОШИБКА]\tНе прошла смена адреса TVR. Выбранный адрес TVR совпал с уже имеющимся в списке!")));
    EXPECT_TRUE(c.dialog->isVisible());
    // No probe goes to 130, so the list check comes before any exchange on the line.
    EXPECT_EQ(c.app.sent(130, 50), 0);
    EXPECT_TRUE(c.app.windowReleased());
}

TEST(AddressChange, EmptyAndImpossibleAddressesAreRefused) {
    Change c({121});
    // The expected box is chosen per input. For "" the first char is '\0', and for "0" the string
    // equals "0"; both get the "enter an address" box. "256", "1000" and "12x" are non-empty and
    // not "0", so they get the 1..255 range box.
    for (const char* typed : {"", "0", "256", "1000", "12x"}) {
        c.app.expectBox(QString::fromUtf8(*typed && QByteArray(typed) != "0" ? "Адрес TVR должен быть числом от 1 до 255"
                                                                            : "Введите адрес TVR"));
        c.write(QString::fromUtf8(typed));
        EXPECT_TRUE(c.dialog->isVisible()) << typed;
    }
    // Waiting 5000 ms shows that no refused attempt started anything late: the file for 121 is
    // still in place.
    c.app.advance(5000);
    EXPECT_TRUE(c.app.hasSettingsFile(121));
    EXPECT_TRUE(c.app.windowReleased());
}

TEST(AddressChange, AnAddressAnotherUnitAnswersIsRefusedAfterTheCheck) {
    // Unit 140 answers on the line but has no file, so the refusal can only come from a check on
    // the line.
    Change c({121, 140});
    c.write(QStringLiteral("140"));
    // The dialog closes and the window is held while the new address is checked.
    EXPECT_FALSE(c.dialog->isVisible());
    EXPECT_FALSE(c.app.windowReleased());
    const QString refusal = QStringLiteral("Смена адреса не возможна!  TVR с адресом 140 уже присутствует на линии связи!");
    c.app.expectBox(refusal);
    // The refusal box is expected before this wait because it appears during it, 1500 ms after the
    // click.
    c.app.advance(1500);
    EXPECT_EQ(c.app.lastBox().icon, platform::Icon::Error);
    EXPECT_TRUE(c.app.logLines().last().endsWith(QStringLiteral("[ОШИБКА]\t") + refusal));
    EXPECT_TRUE(c.app.windowReleased());
    c.app.advance(3000);
    // The 3000 ms before this check allows a late change to be sent, so a zero count shows that
    // none follows the refusal.
    EXPECT_EQ(c.app.sent(121, 82, QByteArray(1, char(140))), 0);
    EXPECT_EQ(c.app.settingsFileContent(121), c.image);
    EXPECT_TRUE(c.app.backups().isEmpty());
}

TEST(AddressChange, ASuccessfulChangeBacksUpTheOldFileStoresTheImageUnderTheNewAddressAndRenamesTheNode) {
    Change c({121});
    c.write(QStringLiteral("150"));
    c.app.expectBox(QStringLiteral("Адрес TVR изменен на 150"));
    // 1500 + 1000 ms covers the check of address 150, which nobody answers, and then the change
    // exchange with 121.
    c.app.advance(1500 + 1000);
    EXPECT_EQ(c.app.sent(121, 82, QByteArray(1, char(150))), 1);
    EXPECT_FALSE(c.app.hasSettingsFile(121));
    ASSERT_EQ(c.app.backups().size(), 1);
    EXPECT_TRUE(c.app.backups()[0].startsWith(QStringLiteral("TVR121_SETTINGS_BACKUP(09_12_2013__14_05_")));
    // Matching `c.image`, with its changed byte, shows that the stored file is the unit's old
    // image and not a new default.
    EXPECT_EQ(c.app.settingsFileContent(150), c.image);
    EXPECT_EQ(c.app.unitCaptions(), QStringList{QStringLiteral("TVR (150)")});
    EXPECT_EQ(c.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tАдрес TVR изменен на с 121 на 150")), 1);
    EXPECT_EQ(c.app.title(), QStringLiteral("     VELDAR->TVR (150)"));
    c.app.advance(3000);
    // The label only reads 150 after the page has asked the unit, which takes part of the extra
    // 3000 ms.
    EXPECT_EQ(c.app.text(QStringLiteral("lblTVRAddress")), QStringLiteral("150")) << "the page asks the unit anew";
    EXPECT_TRUE(c.app.windowReleased());
}

TEST(AddressChange, AUnitThatDoesNotAnswerTheChangeKeepsItsNameAndItsImageComesBack) {
    Change c({121});
    // Address 150 is silent anyway, so the answer that is lost is the unit's answer to the change.
    c.app.units({}).faults().dropNextAnswers(1);
    c.write(QStringLiteral("150"));
    c.app.advance(1500 + 1000);
    ASSERT_EQ(c.app.sent(121, 82, QByteArray(1, char(150))), 1);
    // The file for 121 is already gone while the change is still pending, though the window stays
    // held.
    EXPECT_FALSE(c.app.hasSettingsFile(121)) << "in the backups while the change runs";
    EXPECT_FALSE(c.app.windowReleased());
    const QString giveUp = QStringLiteral("TVR не ответил на сообщение CMD82. Адрес TVR не изменен, настройки сохранены "
                                          "под прежним адресом. Проверьте адрес блока (Определение адреса TVR).");
    c.app.expectBox(giveUp);
    c.app.advance(1500);
    EXPECT_EQ(c.app.lastBox().icon, platform::Icon::Error);
    EXPECT_TRUE(c.app.logLines().last().endsWith(
        QStringLiteral("[ОШИБКА]\tНет ответа от TVR (121)на сообщение CMD82. Смена адреса отменена.")));
    // After the give-up, the old file holds the same image again and no file exists for 150. The
    // backup made for the change stays, so there is one entry.
    EXPECT_EQ(c.app.settingsFileContent(121), c.image);
    EXPECT_FALSE(c.app.hasSettingsFile(150));
    EXPECT_EQ(c.app.backups().size(), 1);
    EXPECT_EQ(c.app.unitCaptions(), QStringList{QStringLiteral("TVR (121)")});
    EXPECT_TRUE(c.app.windowReleased());
}
