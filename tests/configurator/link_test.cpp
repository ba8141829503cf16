// One request's road through the program against tvr-sim units on an in-process line, in
// virtual time: framing and pacing, the receive path, the dispatcher, the general answer
// timer and the line monitor.
#include "link_support.h"
#include "support/widgets.h"

#include "configurator/app/settings.h"
#include "configurator/link/receive_path.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/dispatcher.h"

#include "simulators/tvr/unit.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace linktest;
using veldar::Settings;
using veldar::StatusPanels;
using veldartest::ConfiguratorUnderTest;

namespace {

// The timeout line ends with the stored timeout and its unit, as in "5 сек" below; tests match
// this prefix, then add the number.
const QString kTimeout = QStringLiteral("Истек интервал ожидания ответа от TVR. Текущий таймаут = ");

// Time enough for a short answer (up to some 150 characters at 9600 baud) to arrive and be
// handled.
constexpr int kAnswerMs = 300;

}  // namespace

TEST(Requests, TheWireExamplesGoOutAndTheUnitsAnswersAreLogged) {
    ConfiguratorUnderTest app;
    app.units({101, 120});
    app.startConnected();
    // Drops whatever the start-up put on the wire, so the next read holds only this request.
    app.wire().takeWritten();

    app.main().sender().sendRequest(101, 81);
    // Address 101 and code 81 go out as the hex digits 65 and 51 after the colon, with the frame
    // ending in CR LF.
    EXPECT_EQ(app.wire().takeWritten(), QByteArray(":65514A\r\n"));
    EXPECT_TRUE(lit(app, StatusPanels::kTx));
    // Sending starts the general answer timer, and the answer chain below must stop it.
    EXPECT_TRUE(app.main().waitAnsewerTimer().enabled());
    ASSERT_TRUE(app.scheduler().advanceUntil([&] { return app.logLinesContaining(answered(101, 81)) == 1; }, kAnswerMs));
    // The version record is followed by the unit's status (CMD50), whose answer ends the chain.
    ASSERT_TRUE(app.scheduler().advanceUntil([&] { return app.logLinesContaining(answered(101, 50)) == 1; },
                                             veldar::Sender::kPauseMs + kAnswerMs));
    EXPECT_FALSE(app.main().waitAnsewerTimer().enabled()) << "the answer stops the general timer";
    EXPECT_TRUE(lit(app, StatusPanels::kRx));
    // The receive lamp goes out 100 ms later.
    app.advance(100);
    EXPECT_FALSE(lit(app, StatusPanels::kRx));
    // The status request of the chain, code 50 (hex 32) to unit 101, is what the wire holds after
    // the version answer.
    EXPECT_EQ(app.wire().takeWritten(), QByteArray(":653269\r\n"));

    app.main().sender().sendRequest(120, 51, std::uint8_t{0x04});
    // A one-byte argument is written after the code as two more hex digits, here 04 after 78 and
    // 33.
    EXPECT_EQ(app.wire().takeWritten(), QByteArray(":78330451\r\n"));
    app.expectBox(QStringLiteral("Команда выполнена"));
    app.advance(kAnswerMs);
    EXPECT_EQ(app.logLinesContaining(answered(120, 51)), 1);
    EXPECT_EQ(app.logLineColour(app.logLines().size() - 1), QColor(Qt::black));
}

TEST(Requests, TheFirstRequestOfTheRunGoesAtOnceAndEveryLaterOneHalfASecondAfterItWasIssued) {
    ConfiguratorUnderTest app;
    std::vector<std::int64_t> heard;
    app.units({101}).setLog([&](const QString& event) {
        if (event.startsWith(QLatin1String("host"))) heard.push_back(app.scheduler().now());
    });
    app.startConnected();
    EXPECT_FALSE(app.main().sender().firstFrameSent());

    // The first request is heard at the very moment it is issued; each later one is heard 500 ms
    // after its sendRequest call, even after 2 s of silence, so the pause is counted from the call
    // and not from the last frame.
    const std::int64_t first = app.scheduler().now();
    app.main().sender().sendRequest(101, 72);
    app.advance(2000);
    const std::int64_t second = app.scheduler().now();
    app.main().sender().sendRequest(101, 72);
    app.advance(2000);
    const std::int64_t third = app.scheduler().now();
    app.main().sender().sendRequest(101, 50);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], first);
    EXPECT_EQ(heard[1], second + 500);
    EXPECT_EQ(heard[2], third + 500);
}

TEST(Requests, ATablePageGoesOutAs269CharactersWithoutThePause) {
    ConfiguratorUnderTest app;
    app.units({101});
    app.startConnected();
    app.main().sender().sendRequest(101, 81);
    app.advance(kAnswerMs);
    app.wire().takeWritten();

    QByteArray page(2, '\0');
    page[0] = 1;  // channel 1's calibration table
    page[1] = 1;  // its first page
    page.append(QByteArray(128, '\x11'));
    // The page is 2 header bytes and 128 data bytes, 130 in all: colon, 4 digits of address and
    // code and 260 digits of data make 265, and the last 4 characters of the 269 end the frame.
    app.main().sender().setPage(10, veldar::requestFrame(101, 59, page));
    const std::int64_t before = app.scheduler().now();
    EXPECT_TRUE(app.main().sender().sendPage(10));
    // A page goes out at once without the 500 ms pause, so virtual time has not moved when it is
    // written.
    EXPECT_EQ(app.scheduler().now(), before);
    const QByteArray written = app.wire().takeWritten();
    EXPECT_EQ(written.size(), 269);
    EXPECT_TRUE(written.startsWith(":653B0101"));
    EXPECT_TRUE(app.main().waitAnsewerTimer().enabled());
    app.advance(kAnswerMs * 3);
    EXPECT_EQ(app.logLinesContaining(answered(101, 59)), 1);

    // Slot 11 was never filled by setPage, so sendPage refuses it and writes nothing.
    EXPECT_FALSE(app.main().sender().sendPage(11));
    EXPECT_TRUE(app.wire().takeWritten().isEmpty());
}

TEST(Requests, WithoutAPortTheGeneralSenderLogsAndTellsThePageSenderOnlyTells) {
    ConfiguratorUnderTest app;
    app.setSetting(Settings::kWaitAnsewer, QStringLiteral("5"));
    app.startLoggedIn();

    app.expectBox(kNoPort);
    // Without a port, sendRequest both shows the no-port box and logs it in red; the general timer
    // is started anyway, so the stored 5 s timeout is reported later.
    app.main().sender().sendRequest(101, 72);
    EXPECT_EQ(app.lastBox().icon, platform::Icon::Information);
    EXPECT_EQ(app.lastBox().caption, QStringLiteral("VELDAR"));
    ASSERT_EQ(app.logLinesContaining(kNoPort), 1);
    EXPECT_EQ(app.logLineColour(app.logLines().size() - 1), QColor(Qt::red));
    EXPECT_TRUE(app.main().waitAnsewerTimer().enabled()) << "timed all the same";

    app.expectBox(kNoPort);
    // sendPage only shows the box: the log still holds one no-port line.
    app.main().sender().sendPage(0);
    EXPECT_EQ(app.logLinesContaining(kNoPort), 1);
    app.advance(5000);
    EXPECT_EQ(app.logLinesContaining(kTimeout + QStringLiteral("5 сек")), 1);
}

TEST(Answers, InvalidLinesLightTheCheckLampForHalfASecondAndLeaveNoLogLine) {
    // Each bad line is in turn too short, has an odd number of digits, has lower-case hex digits
    // or is longer than any frame; none may be logged and each lights the check lamp.
    for (const QByteArray& bad : {QByteArray(":6551\r\n"), QByteArray(":6551004\r\n"), QByteArray(":65514a\r\n"),
                                 ":" + QByteArray(2000, 'A') + "\r\n"}) {
        ConfiguratorUnderTest app;
        app.startConnected();
        // Pacing off lets the device's whole line arrive at once.
        app.wire().setPacing(false);
        app.main().sender().sendRequest(101, 81);
        const int lines = app.logLines().size();
        app.device().say(bad);
        app.advance(kAnswerMs);
        EXPECT_TRUE(lit(app, StatusPanels::kCrcFailed)) << bad.left(20).constData();
        EXPECT_EQ(app.logLines().size(), lines) << bad.left(20).constData();
        // A damaged line does not count as an answer, so the general timer keeps running.
        EXPECT_TRUE(app.main().waitAnsewerTimer().enabled()) << "a damaged answer is no answer";
        app.advance(500);
        EXPECT_FALSE(lit(app, StatusPanels::kCrcFailed));

        // After the lamp goes out, the next good line must still be read, so the bad one leaves no
        // bytes behind to spoil it.
        app.device().say(onWire(101, 81));
        app.advance(kAnswerMs);
        EXPECT_EQ(app.logLinesContaining(answered(101, 81)), 1) << "the line after it is taken";
        EXPECT_FALSE(lit(app, StatusPanels::kCrcFailed));
    }
}

TEST(Answers, StrayCharactersAZeroByteAndASecondColonDoNotHideAFrame) {
    // Each case puts junk before or inside a frame; in each the frame ":65514A" still gets through
    // and the check lamp stays dark.
    const struct {
        const char* name;
        QByteArray said;
    } cases[] = {
        {"stray characters", "xy" + onWire(101, 81)},
        {"a second colon", ":65" + onWire(101, 81)},
        {"a zero byte", QByteArray(":6551\0" "4A\r\n", 10)},
        {"noise in a line", QByteArray(":65\x01\x02") + onWire(101, 81)},
    };
    for (const auto& c : cases) {
        ConfiguratorUnderTest app;
        app.startConnected();
        app.device().say(c.said);
        app.advance(kAnswerMs);
        EXPECT_EQ(app.logLinesContaining(answered(101, 81)), 1) << c.name;
        EXPECT_FALSE(lit(app, StatusPanels::kCrcFailed)) << c.name;
    }
}

TEST(Answers, TwoFramesInOneBurstAreHandledInTheSamePass) {
    ConfiguratorUnderTest app;
    app.startConnected();
    app.wire().setPacing(false);
    app.device().say(onWire(101, 81) + onWire(120, 72));
    // Both frames are logged by the time the first one is, so one pass over the received bytes
    // handles every whole frame in it.
    ASSERT_TRUE(app.scheduler().advanceUntil([&] { return app.logLinesContaining(answered(101, 81)) == 1; }, 100));
    EXPECT_EQ(app.logLinesContaining(answered(120, 72)), 1);
}

TEST(Answers, AHandlersMessageBoxHoldsTheNextLineUntilItCloses) {
    ConfiguratorUnderTest app;
    app.startConnected();
    app.device().say(onWire(101, 76));
    // The answer to 72 arrives 30 ms after the one to 76, whose handler shows a box.
    app.device().say(onWire(101, 72), 30);
    int whileShown = -1;
    // While the box is up, 200 ms of virtual time pass; the answer to 72 must not be logged until
    // the box closes.
    app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown&) {
        app.advance(200);
        whileShown = app.logLinesContaining(answered(101, 72));
    });
    app.expectBox(QStringLiteral("Команда выполнена"));
    app.advance(kAnswerMs);
    EXPECT_EQ(whileShown, 0);
    EXPECT_EQ(app.logLinesContaining(answered(101, 72)), 1);
}

TEST(Answers, AFloodWhileAHandlersBoxIsOpenIsDroppedWholeAndTheLineAfterItTaken) {
    ConfiguratorUnderTest app;
    app.startConnected();
    app.wire().setPacing(false);
    app.device().say(onWire(101, 76));
    app.device().say(":6551" + QByteArray(veldar::ReceivePath::kQueueCapacity, 'A'), 20);
    app.device().say(onWire(101, 72), 40);
    std::size_t queuedWhileShown = 0;
    app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown&) {
        app.advance(200);
        queuedWhileShown = app.main().receivePath().queued();
    });
    app.expectBox(QStringLiteral("Команда выполнена"));
    app.advance(kAnswerMs);
    EXPECT_GT(queuedWhileShown, 0u);
    EXPECT_LE(queuedWhileShown, veldar::ReceivePath::kQueueCapacity);
    EXPECT_TRUE(lit(app, StatusPanels::kCrcFailed));
    EXPECT_EQ(app.logLinesContaining(answered(101, 72)), 1);
    EXPECT_EQ(app.main().receivePath().queued(), 0u);
}

TEST(ReceivePath, PollsOnlyWhenBytesArriveAndOnlyOnAnOpenedPort) {
    ConfiguratorUnderTest app;
    app.units({101});
    app.startConnected();
    veldar::ReceivePath& path = app.main().receivePath();
    app.advance(1000);
    // With no bytes arriving, neither receive timer runs.
    EXPECT_FALSE(path.rsTimer().enabled()) << "an idle line is not polled";
    EXPECT_FALSE(path.getRsListTimer().enabled());

    ASSERT_TRUE(app.main().port().open(QStringLiteral("COM1"), 9600));
    EXPECT_TRUE(path.rsTimer().enabled());
    // A failed open of another port closes the open one: the poll timer stops and writing returns
    // -1 until COM1 is opened again.
    EXPECT_FALSE(app.main().port().open(QStringLiteral("COM2"), 9600));
    EXPECT_FALSE(path.rsTimer().enabled());
    EXPECT_EQ(app.main().port().write(onWire(101, 81)), -1);
    ASSERT_TRUE(app.main().port().open(QStringLiteral("COM1"), 9600));

    std::vector<std::uint8_t> seen;
    // The byte hook sees every byte of the answer, colon first, so its count matches the whole
    // frame of 129 zero data bytes.
    path.setByteHook([&](std::uint8_t b) { seen.push_back(b); });
    int progress = 0;
    // The progress hook is keyed by the code as it is written in hex, here 57 for 87, and runs
    // once for that answer.
    path.addProgressHook("57", [&] { ++progress; });
    app.main().sender().sendRequest(101, 87, std::uint8_t{0});
    app.advance(kAnswerMs * 4);
    EXPECT_EQ(app.logLinesContaining(answered(101, 87)), 1);
    EXPECT_EQ(seen.size(), onWire(101, 87, QByteArray(129, '\0')).size());
    EXPECT_EQ(seen.front(), ':');
    EXPECT_EQ(progress, 1);
    // Once the answer is handled and the line is quiet, both timers stop again.
    EXPECT_FALSE(path.rsTimer().enabled());
    EXPECT_FALSE(path.getRsListTimer().enabled());
}

TEST(Dispatcher, AnswersFromBelowAddress100LeaveNoTraceAndKeepTheGeneralTimerRunning) {
    ConfiguratorUnderTest app;
    app.setSetting(Settings::kWaitAnsewer, QStringLiteral("5"));
    app.units({99, 100});
    app.startConnected();
    const int lines = app.logLines().size();

    // Unit 99's answer is dropped before logging, does not light the check lamp and does not stop
    // the general timer.
    app.main().sender().sendRequest(99, 72);
    app.advance(kAnswerMs);
    EXPECT_EQ(app.logLines().size(), lines);
    EXPECT_FALSE(lit(app, StatusPanels::kCrcFailed));
    EXPECT_TRUE(app.main().waitAnsewerTimer().enabled());

    // Address 100 is the lowest one handled: its answer is logged and stops the timer, so 10 s
    // later no timeout line is added.
    app.main().sender().sendRequest(100, 72);
    app.advance(kAnswerMs);
    ASSERT_EQ(app.logLines().size(), lines + 1);
    EXPECT_TRUE(app.logLines().last().endsWith(answered(100, 72)));
    EXPECT_FALSE(app.main().waitAnsewerTimer().enabled());
    app.advance(10000);
    EXPECT_EQ(app.logLines().size(), lines + 1);
}

TEST(Dispatcher, PollingAnswersStopTheGeneralTimerWithoutALogLine) {
    ConfiguratorUnderTest app;
    app.units({101});
    app.startConnected();
    const int lines = app.logLines().size();
    // A code 52 answer stops the timer but adds no log line; waiting for the receive lamp makes
    // sure the answer has arrived before the count is checked.
    app.main().sender().sendRequest(101, 52, std::uint8_t{0});
    ASSERT_TRUE(app.scheduler().advanceUntil([&] { return lit(app, StatusPanels::kRx); }, 1000));
    app.advance(kAnswerMs);
    EXPECT_EQ(app.logLines().size(), lines);
    EXPECT_FALSE(app.main().waitAnsewerTimer().enabled());
}

TEST(Dispatcher, ARefusalIsLoggedWithItsOwnCode) {
    ConfiguratorUnderTest app;
    // The unit refuses code 53, so it answers with code 181, which is logged, shows its own box
    // and stops the timer.
    app.units({101}).unit(101)->setRefusesConstants(true);
    app.startConnected();
    app.main().sender().sendRequest(101, 53, QByteArray(85, '\0'));
    app.expectBox(QStringLiteral("TVR не поддерживает данный формат CMD53."));
    app.advance(kAnswerMs * 2);
    EXPECT_EQ(app.logLinesContaining(answered(101, 181)), 1);
    EXPECT_FALSE(app.main().waitAnsewerTimer().enabled());
}

TEST(Dispatcher, AnUnknownCodeIsOnlyLoggedAndCommandCompletedIsShown) {
    ConfiguratorUnderTest app;
    app.startConnected();
    // No box is expected here, so an unknown code must only be logged; code 76 in the next step
    // shows "Команда выполнена".
    app.device().say(onWire(130, 99, "\x01\x02"));
    app.advance(kAnswerMs);
    EXPECT_EQ(app.logLinesContaining(answered(130, 99)), 1);

    app.expectBox(QStringLiteral("Команда выполнена"));
    app.device().say(onWire(130, 76));
    app.advance(kAnswerMs);
    EXPECT_EQ(app.logLinesContaining(answered(130, 76)), 1);
    EXPECT_EQ(app.lastBox().icon, platform::Icon::Information);
    EXPECT_EQ(app.lastBox().caption, QStringLiteral("VELDAR"));
}

TEST(Dispatcher, OwnersGetTheirAnswersWithTheCurrentUnitAndChannel) {
    ConfiguratorUnderTest app;
    app.units({101, 121});
    app.startConnected();
    // Opening the sensor page loads its file (made now) and has the unit poll that channel.
    app.expectBox(QStringLiteral("TVR101_SETTINGS.BIN отсутствует."));
    // Selecting channel 3 of unit 101 makes 101 the current unit with channel index 2, counted
    // from zero.
    chooseNodePath(app, {QStringLiteral("TVR (101)"), QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 3"),
                         QStringLiteral("Датчик VLK")});
    app.expectBox(QStringLiteral("TVR ответил на сообщение CMD51."));
    app.advance(kAnswerMs);
    // A code no part of the program owns, answered by unit 121.
    std::vector<veldar::Answer> got;
    // Code 99 has no owner elsewhere, so this test can claim it.
    ASSERT_TRUE(app.main().dispatcher().route(99, [&](const veldar::Answer& a) { got.push_back(a); }));

    app.wire().send(onWire(121, 99, QByteArray(1, '\x05')));
    app.advance(kAnswerMs);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].address, 121);
    EXPECT_EQ(got[0].command, 99);
    EXPECT_EQ(got[0].data(), QByteArray(1, '\x05'));
    EXPECT_EQ(got[0].frame.size(), 4);
    // The context is the unit and channel selected in the tree, not the address the answer came
    // from.
    EXPECT_EQ(got[0].context.address, 101);
    EXPECT_EQ(got[0].context.channelIndex, 2);
    EXPECT_EQ(app.logLinesContaining(answered(121, 99)), 1) << "logged before the owner runs";
}

TEST(Dispatcher, ASecondOwnerOfACommandIsRefusedAndTheFirstKeepsIt) {
    ConfiguratorUnderTest app;
    app.units({101});
    app.startConnected();
    std::vector<int> first;
    ASSERT_TRUE(app.main().dispatcher().route(99, [&](const veldar::Answer& a) { first.push_back(a.address); }));
    // In a debug build the wiring fault stops the program where it happens.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(app.main().dispatcher().route(99, [](const veldar::Answer&) {})),
                       "a second owner of a command code");
    app.wire().send(onWire(101, 99));
    app.advance(kAnswerMs);
    EXPECT_EQ(first, std::vector<int>{101});
}

TEST(GeneralTimer, AnUnansweredRequestIsReportedOnceAfterTheStoredTimeout) {
    ConfiguratorUnderTest app;
    app.setSetting(Settings::kWaitAnsewer, QStringLiteral("5"));
    app.units({});
    app.startConnected();
    app.main().sender().sendRequest(101, 72);
    // With a stored timeout of 5 s, nothing is reported at 4999 ms and the report comes at 5000
    // ms, in red.
    app.advance(4999);
    EXPECT_EQ(app.logLinesContaining(kTimeout), 0);
    app.advance(1);
    ASSERT_EQ(app.logLinesContaining(kTimeout), 1);
    EXPECT_TRUE(app.logLines().last().endsWith(kTimeout + QStringLiteral("5 сек")));
    EXPECT_EQ(app.logLineColour(app.logLines().size() - 1), QColor(Qt::red));
    EXPECT_FALSE(app.main().waitAnsewerTimer().enabled());
    // The timer stops after reporting, so 20 s more add no second line.
    app.advance(20000);
    EXPECT_EQ(app.logLinesContaining(kTimeout), 1);
}

TEST(GeneralTimer, ASecondRequestDoesNotRestartIt) {
    ConfiguratorUnderTest app;
    app.setSetting(Settings::kWaitAnsewer, QStringLiteral("5"));
    app.units({});
    app.startConnected();
    app.main().sender().sendRequest(101, 72);
    app.advance(3000);
    app.main().sender().sendRequest(101, 72);  // written half a second later
    // Advancing by 1499 and then 1 ms puts the single report well before 5 s after the second
    // request, so that request did not restart the count; later silence adds no more lines.
    app.advance(1499);
    EXPECT_EQ(app.logLinesContaining(kTimeout), 0);
    app.advance(1);
    EXPECT_EQ(app.logLinesContaining(kTimeout), 1) << "2 s after the second request was issued";
    app.advance(20000);
    EXPECT_EQ(app.logLinesContaining(kTimeout), 1);
}

TEST(Monitor, ListsAnswerLinesWhileReceptionIsOnWithTheLastAddressAndCode) {
    ConfiguratorUnderTest app;
    app.startConnected();
    app.trigger(QStringLiteral("MMRSMonitor"));
    QWidget* monitor = testsupport::find(&app.main(), QStringLiteral("TDataRSForm"));
    ASSERT_TRUE(monitor);
    const auto memo = [&] { return testsupport::find<QPlainTextEdit>(monitor, QStringLiteral("DataRS"))->toPlainText(); };
    EXPECT_EQ(app.text(QStringLiteral("RSDataReciv"), monitor), QStringLiteral("Начать прием"));

    // Before reception is switched on, answers leave the memo empty.
    app.device().say(onWire(101, 81, "v"));
    app.advance(kAnswerMs);
    EXPECT_TRUE(memo().isEmpty()) << "nothing while reception is off";

    app.click(QStringLiteral("RSDataReciv"), monitor);
    EXPECT_EQ(app.text(QStringLiteral("RSDataReciv"), monitor), QStringLiteral("Остановить прием"));
    const QByteArray answer = onWire(101, 81, "v");
    app.device().say(answer);
    app.advance(kAnswerMs);
    // A listed line shows the colon as [3A], the frame's digits in one bracket, then [0D][0A] for
    // CR LF.
    const QString listed = QStringLiteral("[3A] [") + QString::fromLatin1(answer.mid(1).chopped(2)) + QStringLiteral("] [0D][0A]");
    EXPECT_EQ(memo(), listed);
    EXPECT_TRUE(listed.startsWith(QLatin1String("[3A] [6551")));
    EXPECT_EQ(app.text(QStringLiteral("AdrBO"), monitor), QStringLiteral("101"));
    EXPECT_EQ(app.text(QStringLiteral("MsgNum"), monitor), QStringLiteral("81"));

    // The damaged line and the one from unit 99 are both listed, yet AdrBO and MsgNum stay at 101
    // and 81.
    app.device().say(":6551004\r\n" + onWire(99, 72));
    app.advance(kAnswerMs);
    EXPECT_EQ(memo(), listed + QStringLiteral("\n[3A] [6551004] [0D][0A]\n[3A] [634855] [0D][0A]"));
    EXPECT_EQ(app.text(QStringLiteral("AdrBO"), monitor), QStringLiteral("101"));
    EXPECT_EQ(app.text(QStringLiteral("MsgNum"), monitor), QStringLiteral("81"));

    // Clearing empties the memo and both fields.
    app.click(QStringLiteral("ClearButton"), monitor);
    EXPECT_TRUE(memo().isEmpty());
    EXPECT_TRUE(app.text(QStringLiteral("AdrBO"), monitor).isEmpty());
    EXPECT_TRUE(app.text(QStringLiteral("MsgNum"), monitor).isEmpty());
}

TEST(Monitor, ClosingEndsReceptionAndKeepsTheLines) {
    ConfiguratorUnderTest app;
    app.startConnected();
    app.trigger(QStringLiteral("MMRSMonitor"));
    QWidget* monitor = testsupport::find(&app.main(), QStringLiteral("TDataRSForm"));
    ASSERT_TRUE(monitor);
    app.click(QStringLiteral("RSDataReciv"), monitor);
    app.device().say(onWire(101, 72));
    app.advance(kAnswerMs);
    // Closing only hides the form: the same widget comes back with its lines, and reception is off
    // again.
    monitor->close();
    testsupport::processEvents();
    EXPECT_FALSE(monitor->isVisible());

    app.trigger(QStringLiteral("MMRSMonitor"));
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_EQ(app.text(QStringLiteral("RSDataReciv"), monitor), QStringLiteral("Начать прием"));
    app.device().say(onWire(101, 81));
    app.advance(kAnswerMs);
    EXPECT_EQ(testsupport::find<QPlainTextEdit>(monitor, QStringLiteral("DataRS"))->toPlainText(),
              QStringLiteral("[3A] [654853] [0D][0A]"));
    // A frame arriving with reception off adds no line to the memo.
    EXPECT_EQ(app.text(QStringLiteral("MsgNum"), monitor), QStringLiteral("72"));
}
