// The unit page's polling buttons (CMD51 for every channel) and its sensor search (CMD79)
// against tvr-sim.
#include "configurator/support/page_app.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"

#include <QProgressBar>

#include <gtest/gtest.h>

using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// The box shown once the unit has answered a command.
const QString kDone = QStringLiteral("Команда выполнена");

struct UnitPageApp {
    // Starts the program online and opens the empty tree path, which these tests use as the unit
    // page.
    UnitPageApp() {
        app.startOnLine();
        app.open({});
    }
    QStringList labels() {
        QStringList out;
        // The eight status labels are named lblStatusChannel1 to lblStatusChannel8.
        for (int k = 1; k <= 8; ++k) out << app.text(QStringLiteral("lblStatusChannel%1").arg(k));
        return out;
    }
    QColor labelColour(int k) {
        return testsupport::find<QWidget>(&app.main(), QStringLiteral("lblStatusChannel%1").arg(k))
            ->palette()
            .color(QPalette::WindowText);
    }
    QProgressBar* bar() { return testsupport::find<QProgressBar>(&app.main(), QStringLiteral("pbSearchSensors")); }

    PageApp app;
};

// The label texts expected when all eight channels share one polling state.
QStringList polledLabels(bool on) {
    QStringList out;
    for (int k = 1; k <= 8; ++k)
        out << QStringLiteral("Канал %1 - опрос %2").arg(k).arg(on ? QStringLiteral("включен") : QStringLiteral("выключен"));
    return out;
}

}  // namespace

TEST(UnitPolling, TheButtonsSwitchEveryChannelOnAndOffAndTheLabelsAndLogFollow) {
    UnitPageApp u;
    // Only one channel is polled at first, so reaching 0xFF shows the command's effect.
    u.app.unit(kUnit).setPollingMask(0x04);
    // The box is armed before it can appear: here while the press is handled, in the next test
    // only after the 3000 ms advance.
    u.app.expectBox(kDone);
    u.app.press(QStringLiteral("btnAllChannelQueryEnabled"));
    // Exactly one CMD51 goes out, its single byte 0xFF setting all eight channel bits.
    EXPECT_EQ(u.app.sent(kUnit, 51, QByteArray(1, char(0xFF))), 1);
    EXPECT_EQ(u.app.unit(kUnit).pollingMask(), 0xFF);
    EXPECT_EQ(u.labels(), polledLabels(true));
    // Polled channels are drawn green; unpolled ones red, as checked after switching off.
    EXPECT_EQ(u.labelColour(8), QColor(0, 128, 0));
    EXPECT_EQ(u.app.logLinesContaining(QStringLiteral(
                  "[СООБЩЕНИЕ]\tTVR ответил на сообщение CMD51. TVR опрашивает канал  1  2  3  4  5  6  7  8 ")),
              1);
    EXPECT_EQ(u.app.lastBox().icon, platform::Icon::Information);
    EXPECT_TRUE(u.app.windowReleased());

    u.app.expectBox(kDone);
    u.app.press(QStringLiteral("btnAllChannelQueryDisabled"));
    EXPECT_EQ(u.app.unit(kUnit).pollingMask(), 0x00);
    EXPECT_EQ(u.labels(), polledLabels(false));
    EXPECT_EQ(u.labelColour(1), QColor(255, 0, 0));
    // Switching off logs a differently worded line, and it must be the newest one.
    const QStringList log = u.app.logLines();
    EXPECT_TRUE(log.last().endsWith(
        QStringLiteral("[СООБЩЕНИЕ]\tTVR ответил на сообщение CMD51. TVR не опрашивает имерительные каналы ")));
}

TEST(UnitPolling, AnUnansweredButtonIsGivenUpWithoutResend) {
    UnitPageApp u;
    // The unit stays silent for one answer, so CMD51 gets no reply.
    u.app.units({}).faults().dropNextAnswers(1);
    u.app.click(QStringLiteral("btnAllChannelQueryEnabled"));
    // The window stays held while the answer is awaited.
    EXPECT_FALSE(u.app.windowReleased());
    u.app.expectBox(QStringLiteral("TVR не ответил на сообщение CMD51. Проверьте линию связи."));
    // After 3000 ms the wait is given up: the failure box appears and the window is released.
    u.app.advance(3000);
    EXPECT_TRUE(u.app.windowReleased());
    // Still one CMD51, so the timeout does not resend it.
    EXPECT_EQ(u.app.sent(kUnit, 51, QByteArray(1, char(0xFF))), 1);
}

TEST(SensorSearch, TheBarFollowsTheUnitsProgressAndTheListIsShownAtTheEnd) {
    UnitPageApp u;
    // The progress bar stays hidden until a search starts.
    EXPECT_FALSE(u.bar()->isVisibleTo(&u.app.main()));
    // Two sensors whose list text is checked at the end of the search.
    u.app.unit(kUnit).sensors() = {{1, 2, 0x01}, {17, 0, 0x0F}};
    u.app.click(QStringLiteral("btnSearchSensors"));
    EXPECT_EQ(u.app.sent(kUnit, 79), 1);
    u.app.advance(1000);
    EXPECT_TRUE(u.bar()->isVisibleTo(&u.app.main()));
    // After one second the bar is visible and strictly between 0 and 100, so the search is under
    // way.
    EXPECT_GT(u.bar()->value(), 0);
    EXPECT_LT(u.bar()->value(), 100);
    const int earlier = u.bar()->value();
    u.app.advance(1000);
    // Another second moves the bar forward.
    EXPECT_GT(u.bar()->value(), earlier);
    u.app.expectBox(QStringLiteral("Количество подключенных датчиков 2 шт\n\rАдрес\tСкорость\t\tГруппа питания\n\r"
                                   "1\t9600\t\t1 \n\r17\t2400\t\t1 2 3 4 \n\r"));
    // Two more seconds end the search: the list box appears, the bar hides, and CMD79 was still
    // sent only once.
    u.app.advance(2000);
    EXPECT_EQ(u.app.lastBox().icon, platform::Icon::Information);
    EXPECT_FALSE(u.bar()->isVisibleTo(&u.app.main()));
    EXPECT_EQ(u.app.sent(kUnit, 79), 1);
}
