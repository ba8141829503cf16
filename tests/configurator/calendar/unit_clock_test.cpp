// The unit's clock bytes: the CMD77 request from a moment, the CMD78 answer and its text.
#include "configurator/config/unit_clock.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// Each value is cut to one byte, so a field up to 255 can be written as a plain decimal.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(static_cast<char>(v));
    return out;
}

QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

}  // namespace

// The order is seconds, minutes, hours, day, month, then the year minus 2000, followed by two zero
// bytes. For example, 2255 is sent as 255, the last year one byte holds.
TEST(UnitClock, SettingTheClockSendsTheSixFieldsThenTwoZeroBytes) {
    const struct {
        QDateTime moment;
        QByteArray data;
    } cases[] = {
        {at(2012, 3, 5, 14, 7, 9), bytes({9, 7, 14, 5, 3, 12, 0, 0})},
        {at(2099, 12, 31, 23, 59, 59), bytes({59, 59, 23, 31, 12, 99, 0, 0})},
        {at(2000, 1, 1, 0, 0, 0), bytes({0, 0, 0, 1, 1, 0, 0, 0})},
        {at(2255, 6, 15, 12, 0, 0), bytes({0, 0, 12, 15, 6, 255, 0, 0})},
        // The milliseconds are not sent.
        {at(2012, 3, 5, 14, 7, 9).addMSecs(999), bytes({9, 7, 14, 5, 3, 12, 0, 0})},
    };
    for (const auto& c : cases) {
        // setClockData returns an optional that is empty when the moment cannot be sent.
        const auto data = setClockData(c.moment);
        ASSERT_TRUE(data) << c.moment.toString().toStdString();
        EXPECT_EQ(*data, c.data) << c.moment.toString().toStdString();
    }
}

TEST(UnitClock, AYearTheUnitsByteCannotHoldIsNotSent) {
    // Subtracting 2000 gives -1 for 1999 and 256 for 2256, both outside one byte. An invalid
    // QDateTime has no fields at all.
    EXPECT_FALSE(setClockData(at(1999, 12, 31, 23, 59, 59)));
    EXPECT_FALSE(setClockData(at(2256, 1, 1, 0, 0, 0)));
    EXPECT_FALSE(setClockData(QDateTime()));
}

// possible() says whether the six fields form a real date and time. 29 February passes in 2012 but
// fails in 2013. Every field is shown as its plain number, so six bytes of 255 give day 255 and
// year 2000 + 255.
TEST(UnitClock, AnAnswerIsShownDayFirstWithTwoDigitsAndTheFullYear) {
    const struct {
        QByteArray data;
        const char* text;
        bool possible;
    } cases[] = {
        {bytes({59, 59, 23, 31, 12, 99}), "31.12.2099 23:59:59", true},
        {bytes({9, 7, 14, 5, 3, 12}), "05.03.2012 14:07:09", true},
        {bytes({0, 0, 0, 1, 1, 0}), "01.01.2000 00:00:00", true},
        // Bytes beyond the sixth are not part of the time.
        {bytes({9, 7, 14, 5, 3, 12, 77}), "05.03.2012 14:07:09", true},
        {bytes({0, 0, 0, 29, 2, 12}), "29.02.2012 00:00:00", true},
        // Impossible dates and times are shown as they came.
        {bytes({0, 0, 0, 29, 2, 13}), "29.02.2013 00:00:00", false},
        {bytes({0, 0, 12, 31, 13, 12}), "31.13.2012 12:00:00", false},
        {bytes({0, 0, 25, 1, 1, 12}), "01.01.2012 25:00:00", false},
        {bytes({60, 0, 0, 1, 1, 12}), "01.01.2012 00:00:60", false},
        {bytes({0, 0, 0, 0, 0, 12}), "00.00.2012 00:00:00", false},
        {bytes({255, 255, 255, 255, 255, 255}), "255.255.2255 255:255:255", false},
    };
    for (const auto& c : cases) {
        const auto reading = parseClockAnswer(c.data);
        ASSERT_TRUE(reading) << c.text;
        EXPECT_EQ(clockText(*reading), QString::fromLatin1(c.text));
        EXPECT_EQ(reading->possible(), c.possible) << c.text;
    }
}

// An empty answer and a five-byte answer both give no reading.
TEST(UnitClock, AnAnswerShorterThanSixBytesHasNoTime) {
    EXPECT_FALSE(parseClockAnswer({}));
    EXPECT_FALSE(parseClockAnswer(bytes({59, 59, 23, 31, 12})));
}

TEST(UnitClock, TheAnswerToASetClockGivesBackTheMoment) {
    const QDateTime moment = at(2013, 12, 9, 14, 5, 33);
    // The two zero bytes at the end of the set-clock data are beyond the sixth byte, so they are
    // ignored. The year comes back as 2013, and the fields come back in the order they were sent.
    const auto reading = parseClockAnswer(*setClockData(moment));
    ASSERT_TRUE(reading);
    EXPECT_EQ(*reading, (UnitClockReading{33, 5, 14, 9, 12, 2013}));
}
