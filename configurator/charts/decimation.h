#pragma once

#include <QList>
#include <QPointF>

namespace veldar {

// What a chart draws of a long series: the series cut into `buckets` equal stretches of x
// (about one per pixel), each reduced to its first, lowest, highest and last point in the
// order they came. Every peak and dip stays visible and no point is invented; a series that
// already fits is returned unchanged. Points must come in non-decreasing x.
QList<QPointF> decimateForDisplay(const QList<QPointF>& points, int buckets);

}  // namespace veldar
