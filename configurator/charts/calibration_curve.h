#pragma once

#include "configurator/config/calibration_rows.h"

#include <QChartView>

#include <vector>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace veldar {

// The curve level -> value of a calibration table beside its grid, with the rows whose value
// falls as the level rises marked in red on it.
class CalibrationCurve : public QChartView {
    Q_OBJECT
public:
    explicit CalibrationCurve(const QString& name, QWidget* parent = nullptr);

    // `falling`: row indices into `rows`.
    void show(const CalibrationRows& rows, const std::vector<int>& falling);
    void setValueTitle(const QString& title);

    const QLineSeries& curve() const { return *curve_; }
    const QScatterSeries& falling() const { return *falling_; }

private:
    QLineSeries* curve_;
    QScatterSeries* falling_;
    QValueAxis* levels_;
    QValueAxis* values_;
};

}  // namespace veldar
