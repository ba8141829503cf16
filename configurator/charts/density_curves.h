#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

#include <array>

class QLineSeries;
class QValueAxis;

namespace veldar {

// A density table beside its grid: one curve over temperature for each of the thirteen
// liquid types, named as the grid's columns.
class DensityCurves : public QChartView {
    Q_OBJECT
public:
    DensityCurves(const QString& name, const QString& valueTitle, QChar decimalSeparator, QWidget* parent = nullptr);

    // The grid's data rows (temperature, then the thirteen values); a cell that is not a
    // number leaves its point out, so the rest of the table still shows while one is typed.
    void show(const QList<QStringList>& rows);

    const QLineSeries& curve(int liquidType) const { return *curves_.at(static_cast<std::size_t>(liquidType)); }

private:
    QChar separator_;
    std::array<QLineSeries*, 13> curves_{};
    QValueAxis* temperatures_;
    QValueAxis* values_;
};

}  // namespace veldar
