#pragma once

#include <QList>
#include <QPointF>

namespace veldar {

// What a chart draws of a long series: x from `from` to `to` cut into `buckets` equal
// stretches (about one per pixel), the points of each stretch of more than four reduced to its
// first, lowest, highest and last in the order they came. Every peak and dip stays visible and no point is invented;
// a bucket depends on x alone, so the tail of a series can be redone on its own as points
// arrive. Points must come in non-decreasing x; those outside the range go to the end
// buckets.
QList<QPointF> decimateForDisplay(const QList<QPointF>& points, double from, double to, int buckets);

}  // namespace veldar
