#pragma once

#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_rows.h"

#include <QChartView>
#include <QDate>
#include <QList>
#include <QPixmap>
#include <QPointF>

#include <array>
#include <bitset>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace veldar {

// `TrendChart`: the measurements of a channel's day over time, one line for each column the
// display mode shows. It keeps every point and draws each line decimated to at most four
// points a bucket of the day, so a full day (86 400 records) stays smooth. The chart gives the
// axes and the legend; the lines are painted over it, the finished part of the day from a
// picture kept between paints and only the last bucket anew, so a polled record costs the
// same at midnight as in the morning.
class TrendChart : public QChartView {
    Q_OBJECT
public:
    explicit TrendChart(QChar decimalSeparator, QWidget* parent = nullptr);

    // The day's records, replacing what the chart held.
    void setDay(const QDate& day, const MeasurementRows& rows);
    // A record as the archive keeps it.
    void append(const QStringList& cells);
    void showMode(DisplayMode mode);

    // Every point of a column (2..26) and what its line draws; time as ms since the epoch.
    const QList<QPointF>& points(int column) const;
    const QList<QPointF>& drawn(int column) const;
    // The column's entry in the legend, visible while its line is shown.
    const QLineSeries& legendEntry(int column) const;

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    struct Line {
        QList<QPointF> points;
        QList<QPointF> shown;
        QLineSeries* legend = nullptr;
        // Where the last bucket begins in `points` and in `shown`.
        qsizetype tailPoint = 0;
        int tailShown = 0;
        // How many of `shown` the kept picture holds.
        int painted = 0;
    };

    void addPoint(Line& line, const QPointF& point);
    void redraw(Line& line);
    void fitValues();
    // Takes a value into the range without showing it; `showRange` shows the range.
    void widen(double value);
    void showRange();
    int bucketOf(double x) const;
    bool isShown(int column) const { return shown_.test(static_cast<std::size_t>(column)); }
    Line& lineOf(int column) { return lines_[static_cast<std::size_t>(column)]; }

    // Paints `shown` [from, to) of a line into `plot`, given in the painter's coordinates.
    void paintStretch(QPainter& painter, const Line& line, int from, int to, const QRectF& plot) const;
    // A record at `x` arrived: repaints what it changed.
    void repaintFrom(double x);
    // The range or the shown lines changed: the kept picture is painted anew.
    void forgetPicture();

    QChar separator_;
    double dayStart_ = 0;
    std::array<Line, kMeasurementColumns> lines_;
    std::bitset<kMeasurementColumns> shown_;
    QDateTimeAxis* time_;
    QValueAxis* values_;
    double low_ = 0;
    double high_ = 0;
    bool anyValue_ = false;
    // The finished buckets of the shown lines, as painted for `pictureArea_`.
    QPixmap picture_;
    QRectF pictureArea_;
    bool pictureValid_ = false;
};

}  // namespace veldar
