/*
 * Builds one line series per liquid type on shared temperature and value axes, with axis numbers
 * written using the cells' separator. show rebuilds every curve from the grid text and refits the
 * axes to the numbers it finds.
 */
#include "density_curves.h"

#include "cell_number.h"

#include "configurator/image/liquids.h"

#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <limits>
#include <optional>

namespace veldar {
DensityCurves::DensityCurves(const QString& name, const QString& valueTitle, QChar decimalSeparator, QWidget* parent)
    : QChartView(parent), separator_(decimalSeparator), temperatures_(new QValueAxis), values_(new QValueAxis) {
    // curves_ has a fixed size; this ties it to the number of liquid types so the loop below fills
    // every slot.
    static_assert(std::tuple_size_v<decltype(curves_)> == kLiquidTypes);
    setObjectName(name);
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(360);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setLocale(chartNumbers(separator_));
    chart->setLocalizeNumbers(true);
    temperatures_->setTitleText(QStringLiteral("Температура, °C"));
    temperatures_->setLabelFormat(QStringLiteral("%d"));
    values_->setTitleText(valueTitle);
    chart->addAxis(temperatures_, Qt::AlignBottom);
    chart->addAxis(values_, Qt::AlignLeft);
    for (int type = 0; type < kLiquidTypes; ++type) {
        auto* series = new QLineSeries;
        series->setName(kLiquidNames[static_cast<std::size_t>(type)]);
        chart->addSeries(series);
        series->attachAxis(temperatures_);
        series->attachAxis(values_);
        curves_[static_cast<std::size_t>(type)] = series;
    }
    setChart(chart);
}

void DensityCurves::show(const QList<QStringList>& rows) {
    std::array<QList<QPointF>, kLiquidTypes> points;
    double low = std::numeric_limits<double>::max();
    double high = std::numeric_limits<double>::lowest();
    double cold = 0;
    double warm = 0;
    bool any = false;
    for (const QStringList& row : rows) {
        // A row whose first cell is not a number adds no point at all.
        const auto temperature = row.isEmpty() ? std::nullopt : cellNumber(row.front(), separator_);
        if (!temperature) continue;
        // The value of type t is in column t + 1, and a short row ends its loop early.
        for (int type = 0; type < kLiquidTypes && type + 1 < row.size(); ++type) {
            const auto value = cellNumber(row.at(type + 1), separator_);
            if (!value) continue;
            points[static_cast<std::size_t>(type)].append(QPointF(*temperature, *value));
            low = std::min(low, *value);
            high = std::max(high, *value);
            // any marks the first accepted point, which sets both temperature bounds before min
            // and max take over.
            cold = any ? std::min(cold, *temperature) : *temperature;
            warm = any ? std::max(warm, *temperature) : *temperature;
            any = true;
        }
    }
    for (int type = 0; type < kLiquidTypes; ++type)
        curves_[static_cast<std::size_t>(type)]->replace(points[static_cast<std::size_t>(type)]);
    // Curves are always replaced, so an emptied grid clears them, but the axes keep their last
    // range when no number was found.
    if (!any) return;
    // A single temperature such as 20 still gets the range 20..21, and equal values get a tiny
    // nonzero span.
    temperatures_->setRange(cold, std::max(warm, cold + 1));
    values_->setRange(low, std::max(high, low + 1e-6));
}

}  // namespace veldar
