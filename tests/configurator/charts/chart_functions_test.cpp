// What the charts compute: the numbers of the cells they draw, the decimation that keeps every
// extreme of a long series, and the check that finds calibration rows whose value falls while
// the level rises.
#include "configurator/charts/cell_number.h"
#include "configurator/charts/decimation.h"
#include "configurator/charts/monotonicity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace veldar;

namespace {

// Point i has x = i and y = y(i), so the x values are also the indices into the list; a count of 0
// gives an empty list.
QList<QPointF> series(int count, double (*y)(int)) {
    QList<QPointF> points;
    for (int i = 0; i < count; ++i) points.append(QPointF(i, y(i)));
    return points;
}

}  // namespace

// The cases show what a cell accepts: spaces around the number, a leading plus, an exponent, and a
// point as the decimal mark even when the separator is a comma. A comma counts only when it is the
// separator ("12,5" with '.' gives nothing). A lone minus, an empty cell, two separators, letters,
// inf, nan, a value that overflows a double (1e999) and the Unicode minus sign U+2212 all give no
// number.
TEST(CellNumber, ACellIsItsNumberWithEitherSeparatorOrNothing) {
    struct Case {
        const char* cell;
        QChar separator;
        std::optional<double> number;
    };
    const Case cases[] = {
        {"1234,5", u',', 1234.5},   {"-0,25", u',', -0.25},   {" 7 ", u',', 7},
        {"+4", u',', 4},            {"12.5", u',', 12.5},     {"12.5", u'.', 12.5},
        {"1e3", u',', 1000},        {"-", u',', std::nullopt}, {"", u',', std::nullopt},
        {"1,2,3", u',', std::nullopt}, {"12,5", u'.', std::nullopt}, {"abc", u',', std::nullopt},
        {"inf", u',', std::nullopt}, {"nan", u',', std::nullopt}, {"1e999", u',', std::nullopt},
        {"\u2212" "5", u',', std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the failing cell in the output, since the cases share one loop.
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(cellNumber(QString::fromUtf8(c.cell), c.separator), c.number);
    }
    // A run of one hundred '1's is refused even though a double could hold its size, about 1.1e99.
    EXPECT_EQ(cellNumber(QString(100, QLatin1Char('1')), u','), std::nullopt);
}

TEST(Decimation, ASeriesOfAPointABucketIsDrawnAsItIs) {
    const QList<QPointF> points = series(40, [](int i) { return std::sin(i * 0.3); });
    // With 40 points over [0, 40) in 40 buckets, each bucket holds exactly one point, so the
    // output must equal the input. An empty input gives an empty output.
    EXPECT_EQ(decimateForDisplay(points, 0, 40, 40), points);
    EXPECT_EQ(decimateForDisplay({}, 0, 40, 10), QList<QPointF>{});
}

TEST(Decimation, TheTailRedoneOnItsOwnDrawsAsTheWholeDoes) {
    // Multiplying by 7919 and taking the remainder modulo 1000 scatters the values over 0..999, so
    // neighbouring points differ.
    const QList<QPointF> day = series(86400, [](int i) { return static_cast<double>((i * 7919) % 1000); });
    const QList<QPointF> whole = decimateForDisplay(day, 0, 86400, 1000);
    // 86 400 / 1000: the last bucket starts at second 86 313.6.
    const QList<QPointF> head = decimateForDisplay(day.mid(0, 86314), 0, 86400, 1000);
    const QList<QPointF> tail = decimateForDisplay(day.mid(86314), 0, 86400, 1000);
    EXPECT_EQ(head + tail, whole);
}

TEST(Decimation, AFullDayKeepsEveryPeakAndDipInOrderWithinFourPointsABucket) {
    struct Case {
        const char* name;
        double (*y)(int);
    };
    const Case cases[] = {
        {"noise", [](int i) { return static_cast<double>((i * 7919) % 1000); }},
        {"lone spike", [](int i) { return i == 43210 ? 1e6 : 5.0; }},
        {"lone dip", [](int i) { return i == 86399 ? -3.0 : 5.0; }},
        {"ramp", [](int i) { return i * 0.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QPointF> day = series(86400, c.y);
        // The range ends at 86399, the last x, and is split into 800 buckets of about 108 s each.
        const QList<QPointF> shown = decimateForDisplay(day, 0, 86399, 800);
        EXPECT_LE(shown.size(), 4 * 800);
        EXPECT_EQ(shown.front(), day.front());
        EXPECT_EQ(shown.back(), day.back());
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
                                   [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
        // Every point drawn is a real one, and no stretch loses its extremes: a peak or dip
        // of the day is drawn, or one as far out next to it (stretches padded by a second,
        // since where a bucket ends is the drawing's affair).
        for (const QPointF& p : shown) EXPECT_EQ(p.y(), c.y(static_cast<int>(p.x())));
        const auto byY = [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); };
        // Each stretch must show a low no higher and a high no lower than the day's points in it.
        // The shown points are taken one second wider on each side, because a bucket edge need not
        // fall on a stretch edge.
        for (int stretch = 0; stretch < 800; ++stretch) {
            const double from = 86399.0 * stretch / 800;
            const double to = 86399.0 * (stretch + 1) / 800;
            QList<QPointF> inDay, inShown;
            for (const QPointF& p : day)
                if (p.x() >= from && p.x() < to) inDay.append(p);
            for (const QPointF& p : shown)
                if (p.x() >= from - 1 && p.x() < to + 1) inShown.append(p);
            if (inDay.isEmpty()) continue;
            ASSERT_FALSE(inShown.isEmpty()) << stretch;
            EXPECT_LE(std::min_element(inShown.begin(), inShown.end(), byY)->y(),
                      std::min_element(inDay.begin(), inDay.end(), byY)->y());
            EXPECT_GE(std::max_element(inShown.begin(), inShown.end(), byY)->y(),
                      std::max_element(inDay.begin(), inDay.end(), byY)->y());
        }
    }
}

TEST(Decimation, PointsAllAtOneTimeKeepTheFirstAndTheLast) {
    QList<QPointF> points;
    for (int i = 0; i < 100; ++i) points.append(QPointF(7, i));
    // A zero-width range with all x at 7 keeps only the first point (7, 0) and the last (7, 99) of
    // the 100.
    EXPECT_EQ(decimateForDisplay(points, 7, 7, 5), (QList<QPointF>{QPointF(7, 0), QPointF(7, 99)}));
}

// The cases show that a row is listed by its index when its first number rises above the row
// before it while its second falls below it. In "two", rows 1 (0→10, 50→40) and 3 (20→30, 60→59)
// are listed. Equal values, repeated rows, both numbers falling together, and an empty table list
// nothing.
TEST(Monotonicity, RowsWhoseValueFallsWhileTheLevelRisesAreFound) {
    struct Case {
        const char* name;
        CalibrationRows rows;
        std::vector<int> falling;
    };
    const Case cases[] = {
        {"rising", {{0, 0}, {10, 11}, {20, 30}}, {}},
        {"flat value", {{0, 0}, {10, 11}, {20, 11}}, {}},
        {"filling repeats the last row", {{0, 0}, {10, 11}, {10, 11}, {10, 11}}, {}},
        {"one falling row", {{0, 0}, {10, 11}, {20, 9}, {30, 40}}, {2}},
        {"level falls with the value", {{0, 0}, {10, 11}, {5, 3}}, {}},
        {"two", {{0, 50}, {10, 40}, {20, 60}, {30, 59}}, {1, 3}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(fallingRows(c.rows), c.falling) << c.name;
}
