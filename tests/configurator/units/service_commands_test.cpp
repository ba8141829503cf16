// The unit page's service commands against tvr-sim: the version on request, the reset, and
// the road into the unit's program loader up to the start of the programmer, with the
// program's own start service recorded instead of run.
#include "configurator/support/units_app.h"

#include "configurator/app/mainform.h"
#include "configurator/link/frame.h"
#include "configurator/protocol/loader_handover.h"

#include "simulators/tvr/firmware.h"

#include <cerrno>

#include <gtest/gtest.h>

using unitstest::UnitsApp;

namespace {

// Caption of the unit node that every test here opens.
const QString kUnit101 = QStringLiteral("TVR (101)");
const QString kStartQuestion = QStringLiteral("Запустить загрузчик?");
const QString kLeaveQuestion =
    QStringLiteral("Блок TVR находится в режиме загрузчика программ.\nПерейте в рабочий режим?");
// The answer to CMD71 is in; the loader's first "Y" comes later.
constexpr int kAnswerMs = 200;
// One offer interval of the simulated loader, so the loader's next prompt falls inside a wait of
// this length.
constexpr int kPromptMs = tvrsim::Loader::kOfferIntervalMs;

// Unit 101 on the line, its page open and answered.
void openUnitPage(UnitsApp& app) {
    // A file for 101 gives the unit its node, and 101 answers on the line. The 3000 ms wait lets
    // the page's opening requests finish.
    app.putSettingsFile(101);
    app.startWithUnits({101});
    app.choose({kUnit101});
    app.advance(3000);
}

bool loaderShown(UnitsApp& app) {
    // The two loader buttons must alternate. `EXPECT_NE` records a failure when both or neither
    // are shown, and the result is the exit button's state.
    const bool exit = app.shown(QStringLiteral("btnExitFromBootLoader"));
    EXPECT_NE(exit, app.shown(QStringLiteral("btnToLoaderReg"))) << "one of the two buttons, never both";
    return exit;
}

// Counts occurrences of `byte` in what `written()` returns. The count is narrowed to `int` for
// comparison with plain literals.
int written(UnitsApp& app, char byte) { return static_cast<int>(app.wire().written().count(byte)); }

// "Загрузчик", its answer, and the loader's first "Y" answered with `answer`; the OK boxes
// `then` follow.
void intoLoader(UnitsApp& app, platform::Answer answer, const QStringList& then = {}) {
    app.click(QStringLiteral("btnToLoaderReg"));
    app.advance(kAnswerMs);
    // Being an `ASSERT` inside a void helper, a failure returns only from this helper; the calling
    // test goes on.
    ASSERT_TRUE(loaderShown(app));
    app.answerBox(kStartQuestion, answer);
    // The boxes in `then` are registered before the wait because they appear during it, after the
    // prompt is answered.
    for (const QString& box : then) app.expectBox(box);
    app.advance(kPromptMs);
}

class ServiceCommands : public ::testing::Test {
protected:
    // Every test of this fixture starts on 101's answered page.
    void SetUp() override { openUnitPage(app); }
    bool loaderShown() { return ::loaderShown(app); }
    int written(char byte) { return ::written(app, byte); }
    void intoLoader(platform::Answer answer, const QStringList& then = {}) { ::intoLoader(app, answer, then); }

    UnitsApp app;
};

}  // namespace

TEST_F(ServiceCommands, TheVersionButtonAsksWithoutHoldingTheWindowAndShowsTheRecord) {
    tvrsim::Firmware firmware;
    // The date {5, 3, 12} must show as "05.03.12", with each part zero-padded to two digits.
    firmware.date = {5, 3, 12};
    firmware.version = 59;
    firmware.identifier = "ABC-DEF-GHI-JKL-MNO";
    // 50 'a's plus "bcdefghij" make 59 characters. The label below expects the first 55 of them,
    // ending in "bcdef".
    firmware.identification = QString(50, QLatin1Char('a')) + QStringLiteral("bcdefghij");
    app.unit(101).setFirmware(firmware);

    app.click(QStringLiteral("btnGetProgVerTVR"));
    // The window is free right after the click: the request does not hold it.
    EXPECT_TRUE(app.windowReleased());
    app.advance(3000);
    EXPECT_EQ(app.text(QStringLiteral("lblDatePOTVR")), QStringLiteral("05.03.12"));
    EXPECT_EQ(app.text(QStringLiteral("lblVerPOTVR")), QStringLiteral("59"));
    EXPECT_EQ(app.text(QStringLiteral("lblIDPOTVR")), QStringLiteral("ABC-DEF-GHI-JKL-MNO"));
    // The file label is the identifier with its dashes removed plus the ".zb7" suffix.
    EXPECT_EQ(app.text(QStringLiteral("lblFilePOTVR")), QStringLiteral("ABCDEFGHIJKLMNO.zb7"));
    EXPECT_EQ(app.text(QStringLiteral("lblIdetification")), QString(50, QLatin1Char('a')) + QStringLiteral("bcdef"));
    // Two version requests: one from the page opening in `SetUp`, one from the button.
    EXPECT_EQ(app.sent(101, 81), 2);
    EXPECT_EQ(app.sent(101, 50), 2) << "the version is followed by the polling state";
    EXPECT_TRUE(app.windowReleased());
}

TEST_F(ServiceCommands, TheResetIsSentAndItsAnswerOnlyLogged) {
    app.click(QStringLiteral("btnResetTVR"));
    app.advance(1000);
    EXPECT_EQ(app.sent(101, 72), 1);
    EXPECT_TRUE(app.logLines().last().endsWith(QStringLiteral("Получен ответ от TVR(101) на сообщение CMD72")));
    EXPECT_TRUE(app.windowReleased());
}

TEST_F(ServiceCommands, NoToTheStartLeavesTheUnitInItsLoaderUntilTheNextRequestSendsItBack) {
    EXPECT_FALSE(loaderShown());
    intoLoader(platform::Answer::No);
    EXPECT_EQ(app.lastBox().caption, QStringLiteral("VELDAR"));
    EXPECT_EQ(app.lastBox().buttons, platform::Buttons::YesNo);
    // One '\x40' written shows that the loader's prompt was answered once, even though the start
    // was declined.
    EXPECT_EQ(written('\x40'), 1);
    EXPECT_EQ(app.unit(101).loaderState(), tvrsim::Loader::State::Engaged);
    EXPECT_TRUE(loaderShown());
    EXPECT_TRUE(app.startedPrograms().isEmpty());

    // With the unit still in its loader, the next request to it first asks whether to leave; No is
    // registered here.
    app.answerBox(kLeaveQuestion, platform::Answer::No);
    app.click(QStringLiteral("btnResetTVR"));
    app.advance(1000);
    // Declining sends neither the reset nor the 'E' that would take the unit out of its loader.
    EXPECT_EQ(app.sent(101, 72), 0) << "declined: nothing written";
    EXPECT_EQ(written('E'), 0);
    EXPECT_EQ(app.unit(101).loaderState(), tvrsim::Loader::State::Engaged);
    EXPECT_TRUE(loaderShown());

    // Another node leaves the state as it is; the unit page asks the unit as it opens.
    app.choose({});
    // The Yes applies to the question asked as the unit page opens again, not to leaving it.
    app.answerBox(kLeaveQuestion, platform::Answer::Yes);
    app.choose({kUnit101});
    EXPECT_FALSE(loaderShown());
    EXPECT_EQ(written('E'), 1);
    EXPECT_FALSE(app.unit(101).inLoader());
    app.advance(3000);
    // A second version request, counting the one made when the page first opened in `SetUp`. The
    // label then shows the version the unit reports.
    EXPECT_EQ(app.sent(101, 81), 2);
    EXPECT_EQ(app.text(QStringLiteral("lblVerPOTVR")), QStringLiteral("60"));
}

TEST_F(ServiceCommands, TheExitButtonSendsTheUnitBackWithoutAsking) {
    app.click(QStringLiteral("btnToLoaderReg"));
    app.advance(kAnswerMs);
    ASSERT_TRUE(loaderShown());
    app.click(QStringLiteral("btnExitFromBootLoader"));
    EXPECT_FALSE(loaderShown());
    // The exit writes 'E' at once, with no question box in between.
    EXPECT_EQ(written('E'), 1);
    EXPECT_FALSE(app.unit(101).inLoader());
    app.advance(2000);
    // The 2000 ms wait gives the loader time to prompt again, so a zero '\x40' count shows it has
    // left.
    EXPECT_EQ(written('\x40'), 0) << "the loader offered nothing more";
}

TEST_F(ServiceCommands, YesClosesThePortStartsTheProgrammerAndEndsTheProgram) {
    std::int64_t promptedAt = 0;
    // The starter checks three things at the moment of the start: the port is closed, at least
    // `kReleaseMs` has passed since `promptedAt`, and the notice box has already been shown.
    app.setStarter([&](const QString&) {
        EXPECT_FALSE(app.main().port().isOpen()) << "the programmer needs the port free";
        EXPECT_GE(app.scheduler().now() - promptedAt, veldar::LoaderHandover::kReleaseMs);
        EXPECT_EQ(app.lastBox().text, QStringLiteral("Запуск Burnet")) << "said before the start";
        return platform::StartResult{true, 0, {}};
    });
    app.click(QStringLiteral("btnToLoaderReg"));
    app.advance(kAnswerMs);
    app.answerBox(kStartQuestion, platform::Answer::Yes);
    app.expectBox(QStringLiteral("Запуск Burnet"));
    // Taken after answering Yes and before the wait in which the loader prompts, so the release
    // gap is measured from here.
    promptedAt = app.scheduler().now();
    app.advance(kPromptMs);
    ASSERT_EQ(app.lastBox().text, QStringLiteral("Запуск Burnet"));
    EXPECT_EQ(app.lastBox().caption, QStringLiteral("Информация"));
    EXPECT_EQ(app.lastBox().icon, platform::Icon::None);
    EXPECT_EQ(app.startedPrograms(), QStringList{QStringLiteral("Burnet")});
    EXPECT_FALSE(app.main().port().isOpen());
    // After a successful start the program ends, with no log line about the operator ending it.
    // The unit stays in its loader.
    EXPECT_TRUE(app.ended());
    EXPECT_EQ(app.logLinesContaining(QStringLiteral("завершил работу программы")), 0);
    EXPECT_EQ(app.unit(101).loaderState(), tvrsim::Loader::State::Engaged) << "waiting for the programmer";
}

TEST(ProgrammerStart, AProgrammerThatCannotStartIsNamedByItsErrorAndTheProgramGoesOnWithThePortClosed) {
    const std::vector<std::pair<int, QString>> cases{
        {ENOENT, QStringLiteral("ENOENT")}, {EMFILE, QStringLiteral("EMFILE")},   {EACCES, QStringLiteral("EACCES")},
        {ENOMEM, QStringLiteral("ENOMEM")}, {ENOEXEC, QStringLiteral("ENOEXEC")}, {E2BIG, QStringLiteral("E2BIG")},
    };
    // A fresh app per case keeps each error's boxes, port state and started list separate.
    for (const auto& [error, name] : cases) {
        SCOPED_TRACE(name.toStdString());
        UnitsApp app;
        openUnitPage(app);
        // The init-capture copies `error`, because C++17 cannot capture a structured binding in a
        // lambda.
        app.setStarter([error = error](const QString&) {
            return platform::StartResult{false, error, platform::errnoName(error)};
        });
        // Expected boxes: first the start notice, then a box showing the errno name returned by
        // the starter.
        intoLoader(app, platform::Answer::Yes, {QStringLiteral("Запуск Burnet"), name});
        EXPECT_EQ(app.lastBox().caption, QStringLiteral("Ошибка загрузчика"));
        EXPECT_EQ(app.lastBox().icon, platform::Icon::None);
        EXPECT_EQ(app.startedPrograms(), QStringList{QStringLiteral("Burnet")});
        // A failed start leaves the program running, with the port still closed.
        EXPECT_FALSE(app.ended());
        EXPECT_FALSE(app.main().port().isOpen());
    }
}

// A unit page whose loader button shows: a "Y" on the line is only a received byte.
TEST(LoaderPrompt, AYWhileTheLoaderButtonIsHiddenIsAnOrdinaryByte) {
    UnitsApp app;
    app.putSettingsFile(101);
    // Starts with the port connected but no unit on the line. Only the test's scripted bytes
    // arrive.
    app.startConnected();
    app.choose({kUnit101});
    // Two 'Y' bytes come ahead of a command 72 frame for 101. The frame must still be read as an
    // answer.
    app.device().say(QByteArray("YY") + veldar::wireText(veldar::requestFrame(101, 72, {})));
    app.advance(1000);
    EXPECT_EQ(app.logLinesContaining(QStringLiteral("Получен ответ от TVR(101) на сообщение CMD72")), 1);
    // No '\x40' goes back, so the 'Y's were not taken as a loader prompt.
    EXPECT_FALSE(app.device().heard().contains('\x40'));
    EXPECT_TRUE(app.shown(QStringLiteral("btnToLoaderReg")));
}

// The unit went into its loader, but its answer was lost: its "Y" bytes are only received
// bytes then.
TEST(LoaderPrompt, ALostLoaderAnswerChangesNoButton) {
    UnitsApp app;
    openUnitPage(app);
    // The one lost answer is the unit's reply to the loader command.
    app.units({}).faults().dropNextAnswers(1);
    app.click(QStringLiteral("btnToLoaderReg"));
    app.advance(3000);
    // The simulated unit has entered its loader even though the program never heard it answer.
    ASSERT_TRUE(app.unit(101).inLoader());
    EXPECT_FALSE(loaderShown(app));
    EXPECT_EQ(written(app, '\x40'), 0);
}
