#pragma once

#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_rows.h"

#include <QChartView>
#include <QDate>
#include <QList>
#include <QPointF>

#include <array>
#include <bitset>

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace veldar {

// `TrendChart`: the measurements of a channel's day over time, one line for each column the
// display mode shows. It keeps every point and draws each line decimated to about a point
// per two pixels of the day's width, so a full day (86 400 records) stays smooth; a new record
// redraws only the last stretch of each line.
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
    const QLineSeries& line(int column) const;

private:
    struct Line {
        QList<QPointF> points;
        // What the series draws, changed here and handed over whole: one redraw per record.
        QList<QPointF> shown;
        QLineSeries* series = nullptr;
        // Where the last stretch begins in `points` and in what the series draws.
        qsizetype tailPoint = 0;
        int tailShown = 0;
    };

    void addPoint(Line& line, const QPointF& point);
    void redraw(Line& line);
    void fitValues();
    // Takes a value into the range without showing it; `showRange` shows the range.
    void widen(double value);
    void showRange();
    int bucketOf(double x) const;
    bool isShown(int column) const { return shown_.test(static_cast<std::size_t>(column)); }

    QChar separator_;
    QDate day_;
    double dayStart_ = 0;
    std::array<Line, kMeasurementColumns> lines_;
    std::bitset<kMeasurementColumns> shown_;
    QDateTimeAxis* time_;
    QValueAxis* values_;
    double low_ = 0;
    double high_ = 0;
    bool anyValue_ = false;
};

}  // namespace veldar
