// The page "Календарь" against tvr-sim: the PC's time, reading the unit's clock once or every
// second, and setting it.
#include "configurator/support/page_app.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/calendar_page.h"
#include "configurator/app/mainform.h"
#include "configurator/app/navigation.h"
#include "configurator/config/unit_clock.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;

namespace {

// The tree path that opens the calendar page for the test unit. kRelay is another page of the same
// unit, used to leave the calendar page while its check box stays checked.
const QStringList kCalendar = {unitCaption(kUnit), QStringLiteral("Календарь")};
const QStringList kRelay = {unitCaption(kUnit), QStringLiteral("Выходы РЕЛЕ")};

// A local date-time at whole seconds, with zero milliseconds.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Unit 101 on the line, with the user's regional settings.
struct CalendarApp {
    // The locale is set before the app goes on line, so every label formatted from then on uses
    // the user's formats. Without an argument the Russian settings apply.
    explicit CalendarApp(const platform::Locale& userLocale = platform::Locale::russian()) : locale(userLocale) {
        app.setLocale(locale);
        app.startOnLine();
    }
    // The PC time as the page should show it: the locale's short date, one space, then the
    // locale's time. Both come from the app's simulated clock, so the value matches what the page
    // read at the same moment.
    QString pcTime() {
        const QDateTime now = app.clock().now();
        return locale.date(now.date()) + QLatin1Char(' ') + locale.time(now.time());
    }
    // The number of CMD78 requests sent to the unit so far, which is how many times its clock has
    // been read.
    int clockReads() { return app.sent(kUnit, 78); }
    // The label that shows the unit's clock. normalColour is the page's own text colour, which an
    // ordinary reading leaves on this label.
    QLabel* timeBO() { return testsupport::find<QLabel>(&app.main(), QStringLiteral("TimeBO")); }
    QColor timeBOColour() { return timeBO()->palette().color(QPalette::WindowText); }
    QColor normalColour() { return app.page<CalendarPage>().palette().color(QPalette::WindowText); }

    platform::Locale locale;
    PageApp app;
};

}  // namespace

// Both labels hold the no-time text before the page is chosen. The PC label then follows the clock
// after every simulated second. Ten more seconds send no clock read and leave the unit label and
// the check box untouched.
TEST(CalendarPage, OpeningShowsThePcTimeAtOnceAndEverySecondAndSendsNothingByItself) {
    CalendarApp c;
    EXPECT_EQ(c.app.text(QStringLiteral("lblTimePC")), CalendarPage::kNoTime);
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), CalendarPage::kNoTime);
    c.app.choose(kCalendar);
    EXPECT_EQ(c.app.shownPage(), QStringLiteral("PanelCalendar"));
    EXPECT_EQ(c.app.text(QStringLiteral("lblTimePC")), c.pcTime());
    for (int second = 0; second < 3; ++second) {
        c.app.advance(1000);
        EXPECT_EQ(c.app.text(QStringLiteral("lblTimePC")), c.pcTime());
    }
    c.app.advance(10000);
    EXPECT_EQ(c.clockReads(), 0);
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), CalendarPage::kNoTime);
    EXPECT_EQ(c.app.text(QStringLiteral("CheckTimeBO")), QStringLiteral("unchecked"));
}

// A month-first locale with a 12-hour clock. The expected prefix shows that the simulated clock is
// in the afternoon of 9 December 2013, and that neither the month nor the hour is padded with a
// zero.
TEST(CalendarPage, ThePcTimeFollowsTheUsersDateAndTimeFormat) {
    CalendarApp c(platform::Locale{QLatin1Char('.'), QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss AP")});
    c.app.choose(kCalendar);
    const QString shown = c.app.text(QStringLiteral("lblTimePC"));
    EXPECT_EQ(shown, c.pcTime());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("12/9/2013 2:"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" PM"))) << shown.toStdString();
}

TEST(CalendarPage, TheCheckBoxReadsTheUnitEverySecondOnlyWhileCheckedAndThePageIsShown) {
    CalendarApp c;
    // The unit's clock is set before the page opens, so every later read shows a time from
    // 10:00:00 onwards.
    c.app.unit(kUnit).setClockNow(at(2030, 6, 15, 10, 0, 0));
    c.app.choose(kCalendar);
    c.app.advance(3000);
    ASSERT_EQ(c.clockReads(), 0);

    // Checking the box gives one read per second, so ten seconds give ten reads.
    c.app.click(QStringLiteral("CheckTimeBO"));
    c.app.advance(10000);
    EXPECT_EQ(c.clockReads(), 10);
    // Only the prefix is compared, because the unit's seconds move on during the ten-second wait.
    EXPECT_TRUE(c.app.text(QStringLiteral("TimeBO")).startsWith(QStringLiteral("15.06.2030 10:00:")))
        << c.app.text(QStringLiteral("TimeBO")).toStdString();

    // Unchecking stops the reads: five more seconds leave the count at 10.
    c.app.click(QStringLiteral("CheckTimeBO"));
    c.app.advance(5000);
    EXPECT_EQ(c.clockReads(), 10);

    // Checked, but another page shown: the reading stops with the page.
    c.app.click(QStringLiteral("CheckTimeBO"));
    c.app.choose(kRelay);
    // The count is taken after the switch, so a read made during the switch is already included.
    const int whenLeft = c.clockReads();
    c.app.advance(10000);
    EXPECT_EQ(c.clockReads(), whenLeft);
    // The page's timer is switched off, not merely ignored while the page is hidden.
    EXPECT_FALSE(c.app.page<CalendarPage>().dateTimeTimer().enabled());

    // Coming back reads at once and then every second again.
    c.app.choose(kCalendar);
    // Coming back with the box still checked makes one read at once. Three seconds then add three
    // more, giving whenLeft + 4.
    EXPECT_EQ(c.clockReads(), whenLeft + 1);
    c.app.advance(3000);
    EXPECT_EQ(c.clockReads(), whenLeft + 4);
}

// The unit's clock is set after the page opens, so only the button's single read can show it. The
// label is day-first with a four-digit year.
TEST(CalendarPage, ReadingOnceShowsTheUnitsClockDayFirst) {
    CalendarApp c;
    c.app.choose(kCalendar);
    c.app.unit(kUnit).setClockNow(at(2099, 12, 31, 23, 59, 59));
    c.app.press(QStringLiteral("GetTimeBO"));
    EXPECT_EQ(c.clockReads(), 1);
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), QStringLiteral("31.12.2099 23:59:59"));
    EXPECT_EQ(c.timeBOColour(), c.normalColour());
    EXPECT_TRUE(c.timeBO()->toolTip().isEmpty());
}

TEST(CalendarPage, AnImpossibleDateIsShownAsItCameButMarked) {
    CalendarApp c;
    c.app.choose(kCalendar);
    // inject delivers a CMD78 answer as though the unit had sent it. The impossible date keeps its
    // out-of-range fields in the text, and the label is marked with a colour and a tooltip.
    c.app.inject(kUnit, 78, QByteArray::fromHex("0000191F0D0C"));  // 31.13.2012 25:00:00
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), QStringLiteral("31.13.2012 25:00:00"));
    EXPECT_EQ(c.timeBOColour(), CalendarPage::kImpossibleColour);
    EXPECT_EQ(c.timeBO()->toolTip(), CalendarPage::kImpossibleTip);

    // A later possible answer restores the normal colour and clears the tooltip, so the marking
    // does not outlast the answer that caused it.
    c.app.inject(kUnit, 78, QByteArray::fromHex("09071005030C"));
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), QStringLiteral("05.03.2012 16:07:09"));
    EXPECT_EQ(c.timeBOColour(), c.normalColour());
    EXPECT_TRUE(c.timeBO()->toolTip().isEmpty());
}

TEST(CalendarPage, AClockAnswerShorterThanSixBytesIsLoggedAndChangesNothing) {
    CalendarApp c;
    c.app.choose(kCalendar);
    // A good answer goes in first, so the test can see that the five-byte answer leaves the label
    // alone and is logged exactly once.
    c.app.inject(kUnit, 78, QByteArray::fromHex("09071005030C"));
    c.app.inject(kUnit, 78, QByteArray::fromHex("0907100503"));
    EXPECT_EQ(c.app.text(QStringLiteral("TimeBO")), QStringLiteral("05.03.2012 16:07:09"));
    EXPECT_EQ(c.app.logLinesContaining(
                  QStringLiteral("[ОШИБКА]\tОтвет TVR (101) на сообщение CMD78 короче 6 байт; время TVR не изменено")),
              1);
}

// The time sent is the clock's, whatever format the label shows it in.
TEST(CalendarPage, SynchronisingSetsTheUnitsClockToThePcsTime) {
    // The three locales differ in date order and decimal separator. The sent bytes must still be
    // the same function of the clock in each case.
    for (const platform::Locale& locale :
         {platform::Locale::russian(),
          platform::Locale{QLatin1Char('.'), QStringLiteral("M/d/yyyy"), QStringLiteral("h:mm:ss AP")},
          platform::Locale{QLatin1Char(','), QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")}}) {
        CalendarApp c(locale);
        c.app.choose(kCalendar);
        // Advancing 700 ms puts the clock in the middle of a second, so the dropped milliseconds
        // count in the lag checked below.
        c.app.advance(700);
        // The unit's clock is moved far off, so only a CMD77 that works can bring it near the PC's
        // time.
        c.app.unit(kUnit).setClockNow(at(2020, 1, 1, 0, 0, 0));
        // The expected bytes come from the clock before the press. The label's text plays no part
        // in them.
        const QByteArray expected = *setClockData(c.app.clock().now());
        // The expected message box is registered before the press that raises it.
        c.app.expectBox(QStringLiteral("Синхронизация завершена."));
        c.app.press(QStringLiteral("SetDateTime"));
        // Exactly one CMD77 is sent to the unit, carrying exactly these bytes.
        EXPECT_EQ(c.app.sent(kUnit, 77, expected), 1) << locale.shortDateFormat.toStdString();
        const qint64 behind = c.app.unit(kUnit).clockNow().msecsTo(c.app.clock().now());
        // Whole seconds are sent, after the sender's pause.
        EXPECT_GE(behind, 0);
        // The unit may lag by up to a second of dropped milliseconds plus the sender's pause,
        // hence the bound of 1000 + 600 ms.
        EXPECT_LT(behind, 1000 + 600);
        EXPECT_EQ(c.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tВыполнена синхронизация календаря для TVR (101)")), 1);
        EXPECT_EQ(c.app.lastBox().icon, platform::Icon::Information);
        EXPECT_EQ(c.app.lastBox().caption, QStringLiteral("VELDAR"));
    }
}
