// What the trend shows on screen: its lines are painted over the chart where their values are,
// stay right as records arrive and the range grows, and go when the display mode hides them.
#include "configurator/charts/trend_chart.h"

#include "support/widgets.h"

#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QPixmap>
#include <QScreen>
#include <QTime>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace veldar;

namespace {

constexpr int kPressure = 4;
constexpr int kAdc = 21;

QStringList record(int second, const QString& pressure, const QString& adc) {
    QStringList cells{QTime(0, 0).addSecs(second).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("7")};
    for (int column = 2; column < kMeasurementColumns; ++column)
        cells << (column == kPressure ? pressure : column == kAdc ? adc : QStringLiteral("-"));
    return cells;
}

class ShownTrend : public ::testing::Test {
protected:
    ShownTrend() : chart(QLatin1Char(',')) {
        chart.resize(900, 500);
        chart.showMode(DisplayMode::Pressure);
        QString text = QStringLiteral("header\r\n");
        // The morning: pressure 10 and ADC 20, a record every half minute, after a first
        // record that spans the range from 0 to 40.
        for (int s = 0; s < 12 * 3600; s += 30) {
            const bool first = s == 0;
            text += record(s, first ? QStringLiteral("0") : QStringLiteral("10"),
                           first ? QStringLiteral("40") : QStringLiteral("20"))
                        .join(QLatin1Char('\t')) +
                    QStringLiteral("\t\r\n");
        }
        chart.setDay(QDate(2026, 12, 13), MeasurementRows::fromArchiveText(text));
        chart.show();
    }

    QRect plot() const {
        return chart.mapFromScene(chart.chart()->mapRectToScene(chart.chart()->plotArea())).boundingRect();
    }
    // Where along the plot's height a column's line crosses the given share of the day, as a
    // share of the height from the bottom; nothing when no pixel there has the line's colour.
    std::optional<double> heightAt(const QImage& image, int column, double dayShare) const {
        const QColor colour = chart.legendEntry(column).pen().color();
        const QRect area = plot();
        const int x = area.left() + static_cast<int>(dayShare * area.width());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) < 40)
                return static_cast<double>(area.bottom() - y) / area.height();
        }
        return std::nullopt;
    }
    QImage picture() { return chart.viewport()->grab().toImage(); }

    TrendChart chart;
};

TEST_F(ShownTrend, EachLineIsPaintedAtItsValueOverTheDay) {
    const QImage image = picture();
    ASSERT_NE(chart.legendEntry(kPressure).pen().color(), chart.legendEntry(kAdc).pen().color());
    EXPECT_NEAR(heightAt(image, kPressure, 0.25).value_or(-1), 0.25, 0.02);
    EXPECT_NEAR(heightAt(image, kAdc, 0.25).value_or(-1), 0.5, 0.02);
    EXPECT_EQ(heightAt(image, kPressure, 0.75), std::nullopt);  // no records in the afternoon yet
}

TEST_F(ShownTrend, PolledRecordsExtendTheLinesAndAWiderRangeRepaintsTheMorning) {
    picture();
    // An hour at 30, within the range: only the new stretch is painted.
    for (int s = 12 * 3600; s < 13 * 3600; s += 30) chart.append(record(s, QStringLiteral("30"), QStringLiteral("20")));
    QImage image = picture();
    EXPECT_NEAR(heightAt(image, kPressure, 0.25).value_or(-1), 0.25, 0.02);
    EXPECT_NEAR(heightAt(image, kPressure, 12.5 / 24).value_or(-1), 0.75, 0.02);
    // Then a peak of 80 and an hour at 60: the range doubles and the whole day is redrawn.
    for (int s = 13 * 3600; s < 14 * 3600; s += 30)
        chart.append(record(s, s == 13 * 3600 ? QStringLiteral("80") : QStringLiteral("60"), QStringLiteral("20")));
    image = picture();
    EXPECT_NEAR(heightAt(image, kPressure, 0.25).value_or(-1), 0.125, 0.02);
    EXPECT_NEAR(heightAt(image, kAdc, 0.25).value_or(-1), 0.25, 0.02);
    EXPECT_NEAR(heightAt(image, kPressure, 12.5 / 24).value_or(-1), 0.375, 0.02);
    EXPECT_NEAR(heightAt(image, kPressure, 13.5 / 24).value_or(-1), 0.75, 0.02);
}

TEST_F(ShownTrend, PolledRecordsAppearOnTheScreenAsTheyArrive) {
    // What the window shows, not a fresh rendering: a record repaints only the strip it
    // changed, so a strip too narrow would leave the new stretch unpainted here.
    const auto screen = [&] {
        testsupport::processEvents();
        const QPoint corner = chart.viewport()->mapTo(&chart, QPoint(0, 0));
        return chart.screen()->grabWindow(chart.winId()).toImage().copy(QRect(corner, chart.viewport()->size()));
    };
    screen();
    // Ten minutes of records from noon, shown as they come; then polling resumes at one
    // o'clock, and the line joins across the gap.
    for (int s = 12 * 3600; s < 13 * 3600 + 600; s += 30) {
        if (s == 12 * 3600 + 600) s = 13 * 3600;
        chart.append(record(s, QStringLiteral("30"), QStringLiteral("20")));
        screen();
    }
    const QImage image = screen();
    EXPECT_NEAR(heightAt(image, kPressure, 0.25).value_or(-1), 0.25, 0.02);
    for (double hour : {12.1, 12.5, 13.1}) {
        SCOPED_TRACE(hour);
        EXPECT_NEAR(heightAt(image, kPressure, hour / 24).value_or(-1), 0.75, 0.02);
        EXPECT_NEAR(heightAt(image, kAdc, hour / 24).value_or(-1), 0.5, 0.02);
    }
}

TEST_F(ShownTrend, LinesTheDisplayModeHidesAreNotPainted) {
    chart.showMode(DisplayMode::Temperature);
    const QImage image = picture();
    for (double share : {0.1, 0.25, 0.4}) {
        EXPECT_EQ(heightAt(image, kPressure, share), std::nullopt);
        EXPECT_EQ(heightAt(image, kAdc, share), std::nullopt);
    }
}

}  // namespace
