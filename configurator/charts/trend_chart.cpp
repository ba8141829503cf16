#include "trend_chart.h"

#include "decimation.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QTime>
#include <QValueAxis>

#include <algorithm>
#include <optional>

namespace veldar {
namespace {

// The first two columns (time, sensor address) are not drawn.
constexpr int kFirstDrawn = 2;
constexpr double kDayMs = 24.0 * 60 * 60 * 1000;
// About two pixels each on a wide chart: fewer points keep each redraw cheap.
constexpr int kBuckets = 500;

std::optional<double> number(QString text, QChar separator) {
    bool ok = false;
    const double value = text.replace(separator, QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

TrendChart::TrendChart(QChar decimalSeparator, QWidget* parent)
    : QChartView(parent), separator_(decimalSeparator), time_(new QDateTimeAxis), values_(new QValueAxis) {
    setObjectName(QStringLiteral("TrendChart"));
    setMinimumWidth(360);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    time_->setFormat(QStringLiteral("HH:mm"));
    time_->setTitleText(QStringLiteral("Время"));
    chart->addAxis(time_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        auto* series = new QLineSeries;
        series->setName(measurementHeaders().at(column));
        chart->addSeries(series);
        series->attachAxis(time_);
        series->attachAxis(values_);
        lines_[static_cast<std::size_t>(column)].series = series;
    }
    setChart(chart);
    setDay(QDate::currentDate(), {});
    showMode(DisplayMode::All);
}

void TrendChart::setDay(const QDate& day, const MeasurementRows& rows) {
    day_ = day;
    dayStart_ = static_cast<double>(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    time_->setRange(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column)
        lines_[static_cast<std::size_t>(column)].points.clear();
    for (int r = 0; r < rows.size(); ++r) {
        const auto time = QTime::fromString(rows.cell(r, 0).toString(), QStringLiteral("HH:mm:ss"));
        if (!time.isValid()) continue;
        const double x = dayStart_ + time.msecsSinceStartOfDay();
        for (int column = kFirstDrawn; column < kMeasurementColumns; ++column)
            if (const auto y = number(rows.cell(r, column).toString(), separator_))
                lines_[static_cast<std::size_t>(column)].points.append(QPointF(x, *y));
    }
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) redraw(lines_[static_cast<std::size_t>(column)]);
    fitValues();
}

void TrendChart::append(const QStringList& cells) {
    const auto time = cells.isEmpty() ? QTime() : QTime::fromString(cells.front(), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return;
    const double x = dayStart_ + time.msecsSinceStartOfDay();
    const double low = low_;
    const double high = high_;
    const bool any = anyValue_;
    for (int column = kFirstDrawn; column < kMeasurementColumns && column < cells.size(); ++column) {
        const auto y = number(cells.at(column), separator_);
        if (!y) continue;
        addPoint(lines_[static_cast<std::size_t>(column)], QPointF(x, *y));
        if (isShown(column)) widen(*y);
    }
    if (anyValue_ && (!any || low_ != low || high_ != high)) showRange();
}

void TrendChart::showMode(DisplayMode mode) {
    shown_ = shownColumns(mode);
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column)
        lines_[static_cast<std::size_t>(column)].series->setVisible(isShown(column));
    fitValues();
}

const QList<QPointF>& TrendChart::points(int column) const { return lines_.at(static_cast<std::size_t>(column)).points; }

const QLineSeries& TrendChart::line(int column) const { return *lines_.at(static_cast<std::size_t>(column)).series; }

void TrendChart::addPoint(Line& line, const QPointF& point) {
    line.points.append(point);
    if (line.points.size() == 1 || bucketOf(point.x()) != bucketOf(line.points.at(line.tailPoint).x())) {
        line.tailPoint = line.points.size() - 1;
        line.tailShown = static_cast<int>(line.shown.size());
        line.shown.append(point);
    } else {
        line.shown.resize(line.tailShown);
        line.shown.append(decimateForDisplay(line.points.mid(line.tailPoint), dayStart_, dayStart_ + kDayMs, kBuckets));
    }
    line.series->replace(line.shown);
}

void TrendChart::redraw(Line& line) {
    line.shown = decimateForDisplay(line.points, dayStart_, dayStart_ + kDayMs, kBuckets);
    const QList<QPointF>& shown = line.shown;
    line.series->replace(shown);
    if (line.points.isEmpty()) return;
    // The last stretch starts after the last point of an earlier bucket.
    const int last = bucketOf(line.points.back().x());
    line.tailPoint = line.points.size() - 1;
    while (line.tailPoint > 0 && bucketOf(line.points.at(line.tailPoint - 1).x()) == last) --line.tailPoint;
    line.tailShown = static_cast<int>(shown.size()) - 1;
    while (line.tailShown > 0 && bucketOf(shown.at(line.tailShown - 1).x()) == last) --line.tailShown;
}

void TrendChart::fitValues() {
    anyValue_ = false;
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        if (!isShown(column)) continue;
        for (const QPointF& p : lines_[static_cast<std::size_t>(column)].points) widen(p.y());
    }
    if (anyValue_)
        showRange();
    else
        values_->setRange(0, 1);
}

void TrendChart::widen(double value) {
    if (!anyValue_) {
        low_ = value;
        high_ = value;
        anyValue_ = true;
        return;
    }
    low_ = std::min(low_, value);
    high_ = std::max(high_, value);
}

void TrendChart::showRange() { values_->setRange(low_, std::max(high_, low_ + 1)); }

int TrendChart::bucketOf(double x) const {
    return std::clamp(static_cast<int>((x - dayStart_) / kDayMs * kBuckets), 0, kBuckets - 1);
}

}  // namespace veldar
