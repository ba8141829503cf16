/*
 * Plots a day of archive records as one line per measurement column over a 24-hour time axis. Each
 * column's Line keeps all its points, the decimated points drawn, where its last bucket (the tail)
 * starts in both lists, and how many drawn points the cached picture holds. setDay rebuilds every
 * line. append adds one record, redecimates only the tail and repaints a narrow strip.
 * drawForeground paints finished buckets once into a cached pixmap and the tail afresh on each
 * paint.
 */
#include "trend_chart.h"

#include "cell_number.h"
#include "decimation.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QTime>
#include <QValueAxis>

#include <algorithm>
#include <array>

namespace veldar {
namespace {

// The first two columns (time, sensor address) are not drawn.
constexpr int kFirstDrawn = 2;
// Milliseconds in a day; x values are milliseconds since the epoch, so the day runs from dayStart_
// for kDayMs.
constexpr double kDayMs = 24.0 * 60 * 60 * 1000;
// About two pixels each on a wide chart.
constexpr int kBuckets = 500;
constexpr QChar kTab = QLatin1Char('\t');
// Points per polyline piece; neighbouring pieces share an end point.
constexpr int kPiecePoints = 32;
// Every mode but "all" shows at most eight lines: each gets a colour of its own.
constexpr std::array<QColor, 10> kColours{
    QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b), QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
    QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48), QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
    QColor(0x9c, 0x75, 0x5f), QColor(0x3b, 0x3b, 0x3b)};

// Only "HH:mm:ss" is accepted; any other text gives an invalid time, which the callers skip.
QTime timeOf(QStringView cell) { return QTime::fromString(cell.toString(), QStringLiteral("HH:mm:ss")); }

}  // namespace

TrendChart::TrendChart(QChar decimalSeparator, QWidget* parent)
    : QChartView(parent), separator_(decimalSeparator), time_(new QDateTimeAxis), values_(new QValueAxis) {
    setObjectName(QStringLiteral("TrendChart"));
    setMinimumWidth(360);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setLocale(chartNumbers(separator_));
    chart->setLocalizeNumbers(true);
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
        // The series never gets points in this class: it serves as the legend entry and supplies
        // the pen that paintStretch draws with.
        lineOf(column).legend = series;
    }
    setChart(chart);
    setDay(QDate::currentDate(), {});
    showMode(DisplayMode::All);
}

void TrendChart::setDay(const QDate& day, const MeasurementRows& rows) {
    dayStart_ = static_cast<double>(QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    time_->setRange(QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0)));
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) lineOf(column).points.clear();
    for (int r = 0; r < rows.size(); ++r) {
        int column = 0;
        double x = 0;
        for (const QStringView cell : rows.rowText(r).tokenize(kTab)) {
            if (column == 0) {
                const QTime time = timeOf(cell);
                // A row with no valid time adds no points, and cells beyond the drawn columns are
                // ignored.
                if (!time.isValid()) break;
                x = dayStart_ + time.msecsSinceStartOfDay();
            } else if (column >= kFirstDrawn && column < kMeasurementColumns) {
                if (const auto y = cellNumber(cell, separator_)) lineOf(column).points.append(QPointF(x, *y));
            }
            ++column;
        }
    }
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) redraw(lineOf(column));
    fitValues();
}

void TrendChart::append(const QStringList& cells) {
    const QTime time = cells.isEmpty() ? QTime() : timeOf(cells.front());
    if (!time.isValid()) return;
    const double x = dayStart_ + time.msecsSinceStartOfDay();
    // The range before this record, kept to tell below whether it grew.
    const double low = low_;
    const double high = high_;
    const bool any = anyValue_;
    for (int column = kFirstDrawn; column < kMeasurementColumns && column < cells.size(); ++column) {
        const auto y = cellNumber(cells.at(column), separator_);
        if (!y) continue;
        addPoint(lineOf(column), QPointF(x, *y));
        // Only shown columns widen the value axis, as in fitValues.
        if (isShown(column)) widen(*y);
    }
    // A grown range refits the axis, which drops the whole picture; repaintFrom still marks the
    // new strip.
    if (anyValue_ && (!any || low_ != low || high_ != high)) showRange();
    repaintFrom(x);
}

void TrendChart::showMode(DisplayMode mode) {
    shown_ = shownColumns(mode);
    std::size_t colour = 0;
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        QLineSeries& legend = *lineOf(column).legend;
        legend.setVisible(isShown(column));
        // Colours go to shown columns only, in column order, so the shown lines take the first
        // colours of the list.
        if (isShown(column)) legend.setColor(kColours[colour++ % kColours.size()]);
    }
    fitValues();
}

const QList<QPointF>& TrendChart::points(int column) const { return lines_.at(static_cast<std::size_t>(column)).points; }

const QList<QPointF>& TrendChart::drawn(int column) const { return lines_.at(static_cast<std::size_t>(column)).shown; }

const QLineSeries& TrendChart::legendEntry(int column) const {
    return *lines_.at(static_cast<std::size_t>(column)).legend;
}

void TrendChart::addPoint(Line& line, const QPointF& point) {
    line.points.append(point);
    // A point in a new bucket opens a new tail of one point; the first point always does.
    if (line.points.size() == 1 || bucketOf(point.x()) != bucketOf(line.points.at(line.tailPoint).x())) {
        line.tailPoint = line.points.size() - 1;
        line.tailShown = static_cast<int>(line.shown.size());
        line.shown.append(point);
    } else {
        // A point in the tail's bucket redecimates the tail alone; for example, a tail of six
        // points shrinks back to its first, lowest, highest and last. x must not decrease, or
        // earlier buckets would need redoing.
        line.shown.resize(line.tailShown);
        line.shown.append(decimateForDisplay(line.points.mid(line.tailPoint), dayStart_, dayStart_ + kDayMs, kBuckets));
    }
}

void TrendChart::redraw(Line& line) {
    line.shown = decimateForDisplay(line.points, dayStart_, dayStart_ + kDayMs, kBuckets);
    line.tailPoint = 0;
    line.tailShown = 0;
    if (line.points.isEmpty()) return;
    // The last bucket starts after the last point of an earlier one.
    const int last = bucketOf(line.points.back().x());
    // Steps back to the first point and the first drawn point of the last bucket; for example,
    // points in buckets 3, 4, 4, 4 give tailPoint 1.
    line.tailPoint = line.points.size() - 1;
    while (line.tailPoint > 0 && bucketOf(line.points.at(line.tailPoint - 1).x()) == last) --line.tailPoint;
    line.tailShown = static_cast<int>(line.shown.size()) - 1;
    while (line.tailShown > 0 && bucketOf(line.shown.at(line.tailShown - 1).x()) == last) --line.tailShown;
}

void TrendChart::fitValues() {
    anyValue_ = false;
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        if (!isShown(column)) continue;
        for (const QPointF& p : lineOf(column).points) widen(p.y());
    }
    // With no value shown, the axis falls back to 0..1.
    if (anyValue_)
        showRange();
    else
        values_->setRange(0, 1);
    // Every drawn line depends on the value scale, so the cached picture is dropped.
    forgetPicture();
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

void TrendChart::showRange() {
    // A flat line, for example all values 5, still gets the range 5..6.
    values_->setRange(low_, std::max(high_, low_ + 1));
    forgetPicture();
}

int TrendChart::bucketOf(double x) const {
    // For example, noon of the day gives bucket 250; times outside the day clamp to the first or
    // last bucket.
    return std::clamp(static_cast<int>((x - dayStart_) / kDayMs * kBuckets), 0, kBuckets - 1);
}

void TrendChart::repaintFrom(double x) {
    // What changed lies between the last point the picture holds (or the tail's first) and
    // the new record, over the whole height: a strip a few pixels wide.
    double from = x;
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        const Line& line = lineOf(column);
        if (!isShown(column) || line.shown.isEmpty()) continue;
        // The drawn point just before the first one not yet in the picture, or before the tail if
        // that comes earlier.
        from = std::min(from, line.shown.at(std::max(std::min(line.painted, line.tailShown) - 1, 0)).x());
    }
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const double scale = plot.width() / kDayMs;
    const QRectF strip(plot.left() + (from - dayStart_) * scale, plot.top(), (x - from) * scale, plot.height());
    // The margin covers the pen width and antialiasing at the strip's edges.
    const int pen = 3;
    viewport()->update(mapFromScene(strip.normalized()).boundingRect().adjusted(-pen, -pen, pen, pen));
}

void TrendChart::forgetPicture() {
    pictureValid_ = false;
    viewport()->update();
}

void TrendChart::drawForeground(QPainter* painter, const QRectF& rect) {
    QChartView::drawForeground(painter, rect);
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    if (plot.isEmpty()) return;
    const qreal ratio = devicePixelRatioF();
    // The picture is rebuilt empty when dropped, when the plot area moves or resizes, or when the
    // pixel ratio changes; every line is then painted into it from the start.
    if (!pictureValid_ || plot != pictureArea_ || picture_.devicePixelRatio() != ratio) {
        picture_ = QPixmap((plot.size() * ratio).toSize());
        picture_.setDevicePixelRatio(ratio);
        picture_.fill(Qt::transparent);
        pictureArea_ = plot;
        pictureValid_ = true;
        for (Line& line : lines_) line.painted = 0;
    }
    {
        // The painter on the picture must end before the picture is drawn below, hence the inner
        // scope.
        QPainter finished(&picture_);
        finished.setRenderHint(QPainter::Antialiasing);
        const QRectF area(QPointF(0, 0), plot.size());
        for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
            Line& line = lineOf(column);
            if (!isShown(column) || line.tailShown <= line.painted) continue;
            // Starting one point back joins this stretch to what the picture already holds; only
            // finished buckets, before tailShown, go into the picture.
            paintStretch(finished, line, std::max(line.painted - 1, 0), line.tailShown, area);
            line.painted = line.tailShown;
        }
    }
    painter->save();
    painter->setClipRect(plot);
    painter->drawPixmap(plot.topLeft(), picture_);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int column = kFirstDrawn; column < kMeasurementColumns; ++column) {
        const Line& line = lineOf(column);
        // The tail can still change with each record, so it is painted live on every frame, from
        // the last finished point on.
        if (isShown(column))
            paintStretch(*painter, line, std::max(line.tailShown - 1, 0), static_cast<int>(line.shown.size()), plot);
    }
    painter->restore();
}

void TrendChart::paintStretch(QPainter& painter, const Line& line, int from, int to, const QRectF& plot) const {
    if (to - from < 2) return;
    const double xScale = plot.width() / kDayMs;
    const double low = values_->min();
    const double span = values_->max() - low;
    // A zero value span puts every point on the bottom edge instead of dividing by zero.
    const double yScale = span > 0 ? plot.height() / span : 0;
    const auto pixel = [&](int i) {
        const QPointF& p = line.shown.at(i);
        return QPointF(plot.left() + (p.x() - dayStart_) * xScale, plot.bottom() - (p.y() - low) * yScale);
    };
    painter.setPen(line.legend->pen());
    // A wide antialiased polyline costs far more than linearly in its points; short pieces
    // keep a day's line at a millisecond.
    QPolygonF piece;
    // Each piece starts at the last point of the one before, so the line has no gaps.
    for (int start = from; start + 1 < to; start += kPiecePoints - 1) {
        piece.clear();
        for (int i = start; i < std::min(to, start + kPiecePoints); ++i) piece << pixel(i);
        painter.drawPolyline(piece);
    }
}

}  // namespace veldar
