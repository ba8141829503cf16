/*
 * Draws a calibration table as a level-to-value line with red markers on its falling rows. The
 * constructor attaches both series to shared axes. Each show replaces all points and refits both
 * axes, always starting from 0.
 */
#include "calibration_curve.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace veldar {

CalibrationCurve::CalibrationCurve(const QString& name, QWidget* parent)
    : QChartView(parent),
      curve_(new QLineSeries),
      falling_(new QScatterSeries),
      levels_(new QValueAxis),
      values_(new QValueAxis) {
    setObjectName(name);
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(320);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->addSeries(curve_);
    chart->addSeries(falling_);
    falling_->setColor(Qt::red);
    falling_->setMarkerSize(9);
    levels_->setTitleText(QStringLiteral("Уровень, мм"));
    levels_->setLabelFormat(QStringLiteral("%d"));
    values_->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(levels_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);
    // Both series share the two axes, so the markers line up with the curve.
    for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(curve_), static_cast<QAbstractSeries*>(falling_)}) {
        series->attachAxis(levels_);
        series->attachAxis(values_);
    }
    setChart(chart);
}

void CalibrationCurve::show(const CalibrationRows& rows, const std::vector<int>& falling) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(rows.size()));
    // The tops start at 1, so an empty or all-zero table still gets a range of 0..1. For example,
    // levels 0, 500 and 1000 give a level axis of 0..1000.
    int topLevel = 1;
    int topValue = 1;
    for (const CalibrationRow& row : rows) {
        points.append(QPointF(row.level, row.value));
        topLevel = std::max<int>(topLevel, row.level);
        topValue = std::max<int>(topValue, row.value);
    }
    QList<QPointF> marks;
    // Each index in falling must name a row of rows; its marker sits on the point built from that
    // row.
    for (int r : falling) marks.append(points.at(r));
    curve_->replace(points);
    falling_->replace(marks);
    levels_->setRange(0, topLevel);
    values_->setRange(0, topValue);
}

void CalibrationCurve::setValueTitle(const QString& title) { values_->setTitleText(title); }

}  // namespace veldar
