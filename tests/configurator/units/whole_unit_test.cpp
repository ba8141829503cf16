// Whole-unit read, write and signature against tvr-sim: every image page once, lost answers
// and their resends, giving up, a file that cannot be read, and the whole-image signature.
#include "configurator/support/units_app.h"

#include "configurator/app/mainform.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"
#include "configurator/app/progressbar.h"

#include "platform/fs/files.h"

#include <gtest/gtest.h>

#include <random>

using unitstest::UnitsApp;

namespace {

// Unit 121 is the unit that every test built on UnitOnLine works with.
const QString kUnit = QStringLiteral("TVR (121)");
const QString kReadQuestion = QStringLiteral("Прочитать все настройки из блока TVR?");
const QString kWriteQuestion = QStringLiteral("Записать все настройки в блок TVR?");
const QString kWriteWarning =
    QStringLiteral("При записи всех настроек в TVR, предыдущие значения будут утрачены.\nПродолжить?");
// The single box shown whenever a whole-unit read, write or signature gives up on the line.
const QString kLineFailure = QStringLiteral("СTVRй приема по RS. Проверьте линию связи и повторите попытку.");
// A whole image at 9600 baud with the half-second pause before each request.
constexpr int kWholeImageMs = 233 * 900;

// Fills a whole image with pseudo-random bytes; mt19937 is deterministic, so each seed always
// gives the same image and different seeds give different ones, which keeps the unit's memory and
// the file apart.
QByteArray noise(std::uint32_t seed) {
    std::mt19937 random(seed);
    QByteArray b(veldar::image::kSize, '\0');
    for (char& c : b) c = static_cast<char>(random() & 0xFF);
    return b;
}

// Unit 121 on the line with its page open and its status shown.
struct UnitOnLine {
    // Waits out the page's version and status exchange so that each test starts with the window
    // released and the line quiet.
    UnitOnLine() {
        app.putSettingsFile(121);
        app.startWithUnits({121});
        app.choose({kUnit});
        app.advance(3000);
        EXPECT_TRUE(app.windowReleased());
    }
    veldar::TfrmProgressBar& progress() { return app.program().progressBar(); }
    // Counts the requests for every page; each request carries its page index as one byte, and a
    // write (86) also carries that page's 128 bytes from the file, for example index 2 followed by
    // file bytes 256 to 383; the file is read at call time.
    int pagesSent(int command) {
        int n = 0;
        for (int page = 0; page < veldar::image::kPages; ++page) {
            QByteArray data(1, static_cast<char>(page));
            if (command == 86) data += app.settingsFileContent(121).mid(page * 128, 128);
            n += app.sent(121, command, data);
        }
        return n;
    }
    // Declared after the methods but built before the constructor body runs, like every member.
    UnitsApp app;
};

}  // namespace

TEST(WholeUnit, AFullReadAsksEveryPageOnceAndStoresTheUnitsMemory) {
    UnitOnLine u;
    const QByteArray memory = noise(1);
    ASSERT_TRUE(u.app.unit(121).setMemory(memory));
    u.app.answerBox(kReadQuestion, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    EXPECT_TRUE(u.progress().isVisible());
    EXPECT_EQ(u.progress().windowTitle(), QStringLiteral("Чтение настроек TVR"));
    // The progress range is the page count; pages are numbered 0 to 232.
    EXPECT_EQ(u.progress().range(), 233);
    EXPECT_FALSE(u.app.windowReleased());

    u.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    u.app.advance(kWholeImageMs);
    EXPECT_EQ(u.app.settingsFileContent(121), memory);
    EXPECT_EQ(u.pagesSent(87), 233);
    // No request goes past the last page: index 233 is never asked for.
    EXPECT_EQ(u.app.sent(121, 87, QByteArray(1, char(233))), 0);
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПолучены все настройки для TVR (121)")), 1);
    EXPECT_EQ(u.app.lastBox().icon, platform::Icon::Information);
    EXPECT_FALSE(u.progress().isVisible());
    // The bar is hidden at its full position, not reset.
    EXPECT_EQ(u.progress().position(), 233);
    EXPECT_TRUE(u.app.windowReleased());
}

TEST(WholeUnit, OneLostPageIsAskedForAgainAndTheReadGoesOn) {
    UnitOnLine u;
    const QByteArray memory = noise(2);
    ASSERT_TRUE(u.app.unit(121).setMemory(memory));
    u.app.answerBox(kReadQuestion, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    // About twenty pages go through before the next answer is dropped, so the loss falls in the
    // middle of the read.
    u.app.advance(20 * 900);
    u.app.units({}).faults().dropNextAnswers(1);
    u.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    // The extra 3000 ms covers the wait before the lost page is asked for again.
    u.app.advance(kWholeImageMs + 3000);
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral("Нет ответа от TVR (121)на сообщение CMD87. Сообщение отправлено повторно.")), 1);
    // 233 pages plus the one resend.
    EXPECT_EQ(u.pagesSent(87), 234);
    EXPECT_EQ(u.app.settingsFileContent(121), memory);
}

TEST(WholeUnit, ASilentUnitIsAskedThreeTimesAndTheReadIsGivenUpAfterSixSeconds) {
    UnitOnLine u;
    u.app.unit(121).setMemory(noise(3));
    const QByteArray before = u.app.settingsFileContent(121);
    // Three dropped answers cover the first request for page 0 and both of its resends.
    u.app.units({}).faults().dropNextAnswers(3);
    u.app.answerBox(kReadQuestion, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    // 5990 ms then 20 ms brackets the give-up at 6000 ms, so the failure box only appears in the
    // last step.
    u.app.advance(5990);
    EXPECT_EQ(u.app.sent(121, 87, QByteArray(1, '\0')), 3);
    EXPECT_TRUE(u.progress().isVisible());
    u.app.expectBox(kLineFailure);
    u.app.advance(20);
    EXPECT_EQ(u.app.lastBox().icon, platform::Icon::Error);
    EXPECT_TRUE(u.app.logLines().last().endsWith(QStringLiteral("Нет ответа от TVR (121)на сообщение CMD87. Отмена полсылки данных.")));
    EXPECT_FALSE(u.progress().isVisible());
    EXPECT_TRUE(u.app.windowReleased());
    // Ten more seconds prove that the abandoned read sends nothing further and leaves the file as
    // it was.
    u.app.advance(10000);
    EXPECT_EQ(u.app.sent(121, 87, QByteArray(1, '\0')), 3);
    EXPECT_EQ(u.app.settingsFileContent(121), before);
}

TEST(WholeUnit, AFullWriteSendsEveryPageOfTheFileAndReleasesTheWindowAtTheFirstAnswer) {
    UnitOnLine u;
    const QByteArray image = noise(4);
    u.app.putSettingsFile(121, image);
    u.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    u.app.answerBox(kWriteWarning, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnWriteAllSettingsTVR"));
    EXPECT_EQ(u.progress().windowTitle(), QStringLiteral("Запись всех настроек в TVR"));
    EXPECT_FALSE(u.app.windowReleased());
    // With the half-second pause before each request, 600 ms covers the first page's request and
    // its answer.
    u.app.advance(600);
    EXPECT_TRUE(u.app.windowReleased()) << "released at the first page's answer";
    EXPECT_TRUE(u.progress().isVisible());

    u.app.expectBox(QStringLiteral("Все настройки записаны в TVR."));
    u.app.advance(kWholeImageMs);
    EXPECT_EQ(u.app.unit(121).memory(), image);
    EXPECT_EQ(u.pagesSent(86), 233);
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tВсе настройки записаны в TVR (121)")), 1);
    EXPECT_FALSE(u.progress().isVisible());
}

TEST(WholeUnit, ASilentUnitGetsFourWritesOfThePageAndTheWriteIsGivenUpAfterEightSeconds) {
    UnitOnLine u;
    const QByteArray image = noise(5);
    u.app.putSettingsFile(121, image);
    const QByteArray firstPage = QByteArray(1, '\0') + image.left(128);
    // Four drops cover the first send of page 0 and its three resends, which is why the log below
    // counts three resends.
    u.app.units({}).faults().dropNextAnswers(4);
    u.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    u.app.answerBox(kWriteWarning, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnWriteAllSettingsTVR"));
    // 7990 ms then 20 ms brackets the give-up at 8000 ms.
    u.app.advance(7990);
    EXPECT_EQ(u.app.sent(121, 86, firstPage), 4);
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral("Нет ответа от TVR (121)на сообщение CMD86. Сообщение отправлено повторно.")), 3);
    EXPECT_FALSE(u.app.windowReleased());
    u.app.expectBox(kLineFailure);
    u.app.advance(20);
    EXPECT_TRUE(u.app.logLines().last().endsWith(QStringLiteral("Нет ответа от TVR (121)на сообщение CMD86. Отмена полсылки данных.")));
    EXPECT_FALSE(u.progress().isVisible());
    EXPECT_TRUE(u.app.windowReleased());
    u.app.advance(10000);
    EXPECT_EQ(u.app.sent(121, 86, firstPage), 4);
    // Page 1 is never sent, so the unit keeps everything after the failed page.
    EXPECT_EQ(u.app.sent(121, 86, QByteArray(1, '\x01') + image.mid(128, 128)), 0);
}

// Slow answers arrive after their page has been sent again, so the unit answers those pages
// twice: the write still puts every page in place, and the read does not start a second
// chain of requests (every later page asked twice).
TEST(WholeUnit, ASecondAnswerToAResentPageChangesNothing) {
    UnitOnLine u;
    const QByteArray image = noise(7);
    u.app.putSettingsFile(121, image);
    tvrsim::Line& line = u.app.units({});
    u.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    u.app.answerBox(kWriteWarning, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnWriteAllSettingsTVR"));
    // Five pages go through at normal speed before answers are slowed.
    u.app.advance(5 * 900);
    line.setFaults(tvrsim::FaultSettings{0, 0, 0, 0, 2100, 0});
    u.app.advance(6000);
    // An empty FaultSettings restores a line that does not delay answers.
    line.setFaults(tvrsim::FaultSettings{});
    u.app.expectBox(QStringLiteral("Все настройки записаны в TVR."));
    u.app.advance(kWholeImageMs);
    // During the 6000 ms of slow answers several pages may be resent, so only a lower bound on
    // resends is checked.
    EXPECT_GE(u.app.logLinesContaining(QStringLiteral("CMD86. Сообщение отправлено повторно.")), 1);
    EXPECT_EQ(u.app.unit(121).memory(), image);

    const QByteArray memory = noise(8);
    ASSERT_TRUE(u.app.unit(121).setMemory(memory));
    u.app.answerBox(kReadQuestion, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    u.app.advance(5 * 900);
    // The slow window for the read is shorter, at 2500 ms, so that exactly one page is resent and
    // the count of 234 can be checked.
    line.setFaults(tvrsim::FaultSettings{0, 0, 0, 0, 2100, 0});
    u.app.advance(2500);
    line.setFaults(tvrsim::FaultSettings{});
    u.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    u.app.advance(kWholeImageMs);
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral("CMD87. Сообщение отправлено повторно.")), 1);
    // 233 plus one: the late answer to the resent page starts no second run of requests.
    EXPECT_EQ(u.pagesSent(87), 234);
    EXPECT_EQ(u.app.settingsFileContent(121), memory);
}

// The write releases the window at its first answer, so the operator may go on to read
// another unit meanwhile: each transfer keeps its own page and the write its own image.
TEST(WholeUnit, AReadOfAnotherUnitWhileAWriteGoesOnDisturbsNeither) {
    UnitsApp app;
    const QByteArray image = noise(9);
    app.putSettingsFile(121, image);
    app.putSettingsFile(130);
    app.startWithUnits({121, 130});
    const QByteArray memory = noise(10);
    ASSERT_TRUE(app.unit(130).setMemory(memory));
    app.choose({kUnit});
    app.advance(3000);
    app.answerBox(kWriteQuestion, platform::Answer::Yes);
    app.answerBox(kWriteWarning, platform::Answer::Yes);
    app.click(QStringLiteral("btnWriteAllSettingsTVR"));
    // Ten pages into the write, which has already released the window, the operator switches to
    // the other unit.
    app.advance(10 * 900);
    app.choose({QStringLiteral("TVR (130)")});
    app.advance(3000);
    app.answerBox(kReadQuestion, platform::Answer::Yes);
    app.click(QStringLiteral("btnReadAllSettingsTVR"));
    app.expectBox(QStringLiteral("Все настройки записаны в TVR."));
    app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    // Twice the time of one image leaves room for both transfers to finish.
    app.advance(2 * kWholeImageMs);
    EXPECT_EQ(app.unit(121).memory(), image);
    EXPECT_EQ(app.settingsFileContent(130), memory);
    // The write only reads unit 121's file and never rewrites it.
    EXPECT_EQ(app.settingsFileContent(121), image);
}

TEST(WholeUnit, AWriteWhoseFileCannotBeReadSendsNothingAndSaysWhy) {
    UnitOnLine u;
    u.app.putSettingsFile(121, QByteArray(1000, '\x11'));
    // Clears what the line has recorded so far, so the check below sees only what the write itself
    // sent.
    u.app.wire().takeWritten();
    u.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    u.app.answerBox(kWriteWarning, platform::Answer::Yes);
    u.app.expectBox(QStringLiteral("Не удается прочитать файл с настройками. Запись всех настроек в TVR отменена."));
    u.app.click(QStringLiteral("btnWriteAllSettingsTVR"));
    // Ten seconds are well past any resend wait, so an empty record means nothing was queued at
    // all.
    u.app.advance(10000);
    EXPECT_TRUE(u.app.wire().written().isEmpty());
    EXPECT_TRUE(u.app.logLines().last().endsWith(
        QStringLiteral("[ОШИБКА]\tЗапись всех настроек в TVR (121) отменена. Не удается прочитать файл с настройками.")));
    EXPECT_FALSE(u.progress().isVisible());
    EXPECT_TRUE(u.app.windowReleased());
}

TEST(WholeUnit, TheWholeImageSignatureMatchesAfterAReadAndNotAfterALocalChange) {
    UnitOnLine u;
    ASSERT_TRUE(u.app.unit(121).setMemory(noise(6)));
    u.app.answerBox(kReadQuestion, platform::Answer::Yes);
    u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    u.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    u.app.advance(kWholeImageMs);

    u.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    u.app.click(QStringLiteral("btnSignaturesAllSettingsTVR"));
    EXPECT_FALSE(u.app.windowReleased());
    u.app.advance(3000);
    EXPECT_TRUE(u.app.windowReleased());
    EXPECT_TRUE(u.app.logLines().last().endsWith(QStringLiteral("[СООБЩЕНИЕ]\tСовпадение сигнатур настроек TVR (121)")));

    QByteArray changed = u.app.settingsFileContent(121);
    // Flipping the lowest bit of one file byte is enough to make the whole-image signature differ
    // from the unit's.
    changed[11264] = static_cast<char>(changed[11264] ^ 1);
    u.app.putSettingsFile(121, changed);
    u.app.expectBox(QStringLiteral("Сигнатура не совпадает"));
    u.app.click(QStringLiteral("btnSignaturesAllSettingsTVR"));
    u.app.advance(3000);
    EXPECT_EQ(u.app.lastBox().icon, platform::Icon::Error);
    EXPECT_TRUE(u.app.logLines().last().endsWith(QStringLiteral("[ОШИБКА]\tНе совпадение сигнатур настроек TVR (121)")));
}

TEST(WholeUnit, ASignatureWithoutAFileComparesWithTheDefaultContent) {
    UnitOnLine u;
    // With the file gone, the signature step first loads the defaults, which must also be written
    // back to the file.
    ASSERT_TRUE(QFile::remove(u.app.settingsFile(121)));
    u.app.expectBox(QStringLiteral("отсутствует. Сейчас будут загружены настройки по умолчанию."));
    u.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    u.app.click(QStringLiteral("btnSignaturesAllSettingsTVR"));
    u.app.advance(3000);
    // The unit in UnitOnLine never got new memory, so it still holds the defaults and the
    // signatures match.
    EXPECT_EQ(u.app.settingsFileContent(121), veldar::builtInDefaultSettings()) << "a factory unit holds the default";
}

TEST(WholeUnit, AnUnansweredSignatureIsGivenUpAfterTenSecondsWithoutAResend) {
    UnitOnLine u;
    u.app.units({}).faults().dropNextAnswers(1);
    u.app.click(QStringLiteral("btnSignaturesAllSettingsTVR"));
    // 9990 ms then 20 ms brackets the give-up at 10 s; only one CMD88 is sent, so a signature
    // request is never resent.
    u.app.advance(9990);
    EXPECT_FALSE(u.app.windowReleased());
    u.app.expectBox(kLineFailure);
    u.app.advance(20);
    EXPECT_TRUE(u.app.logLines().last().endsWith(QStringLiteral("Нет ответа от TVR (121)на сообщение CMD88.")));
    EXPECT_TRUE(u.app.windowReleased());
    EXPECT_EQ(u.app.sent(121, 88), 1);
}

// On a line that loses and damages answers a whole-unit read ends with the unit's whole
// memory in the file or with the line failure and the file as it was; a write ends with the
// file's image in the unit or with the line failure and the file untouched.
TEST(WholeUnit, OnALossyLineAReadOrAWriteEndsWholeOrSaysTheLineFailed) {
    const QString kRead = QStringLiteral("Настройки считаны и сохранены в файл.");
    const QString kWritten = QStringLiteral("Все настройки записаны в TVR.");
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        UnitOnLine u;
        // Which box appears depends on the seed's line, so the boxes are checked afterwards
        // instead of being scripted in advance.
        u.app.dialogs().setStrict(false);
        const QByteArray memory = noise(seed);
        ASSERT_TRUE(u.app.unit(121).setMemory(memory));
        const QByteArray fileBefore = u.app.settingsFileContent(121);
        u.app.lossyLine(seed);
        // Runs until either the success box or the failure box appears, within three whole-image
        // times; the two flags must differ, so exactly one of them was shown. It then lets 1000 ms
        // settle and clears the record for the next phase, returning true on success.
        auto ended = [&](const QString& success) {
            EXPECT_TRUE(u.app.runUntil(
                [&] { return u.app.dialogs().wasShown(success) || u.app.dialogs().wasShown(kLineFailure); },
                3 * kWholeImageMs));
            EXPECT_NE(u.app.dialogs().wasShown(success), u.app.dialogs().wasShown(kLineFailure));
            u.app.advance(1000);
            const bool ok = u.app.dialogs().wasShown(success);
            u.app.dialogs().clear();
            return ok;
        };

        u.app.answerBox(kReadQuestion, platform::Answer::Yes);
        u.app.click(QStringLiteral("btnReadAllSettingsTVR"));
        const bool read = ended(kRead);
        // A failed read leaves the file byte for byte as it was before.
        EXPECT_EQ(u.app.settingsFileContent(121), read ? memory : fileBefore);
        EXPECT_TRUE(u.app.windowReleased());

        const QByteArray image = noise(seed + 100);
        u.app.putSettingsFile(121, image);
        // Taken after the read, so that pages the write never reached can be told apart from
        // written ones.
        const QByteArray unitBefore = u.app.unit(121).memory();
        u.app.answerBox(kWriteQuestion, platform::Answer::Yes);
        u.app.answerBox(kWriteWarning, platform::Answer::Yes);
        u.app.click(QStringLiteral("btnWriteAllSettingsTVR"));
        if (ended(kWritten)) {
            EXPECT_EQ(u.app.unit(121).memory(), image);
        } else {
            // The pages before the one that failed are in the unit, the rest as it was.
            const QByteArray now = u.app.unit(121).memory();
            for (int page = 0; page < veldar::image::kPages; ++page) {
                const QByteArray p = now.mid(page * 128, 128);
                EXPECT_TRUE(p == image.mid(page * 128, 128) || p == unitBefore.mid(page * 128, 128)) << page;
            }
        }
        // The write only reads the file, so the file holds the new image whatever the outcome.
        EXPECT_EQ(u.app.settingsFileContent(121), image);
        EXPECT_TRUE(u.app.windowReleased());
        // Every scripted answer must have been used, including the write's two confirmations.
        EXPECT_EQ(u.app.dialogs().unansweredScript(), 0u);
        // At least one resend proves that the lossy line really lost answers in this run.
        EXPECT_GT(u.app.logLinesContaining(QStringLiteral("Сообщение отправлено повторно.")), 0)
            << "the line lost no answer: the faults are not in force";
    }
}
