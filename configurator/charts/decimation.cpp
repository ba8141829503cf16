#include "decimation.h"

#include <algorithm>
#include <array>

namespace veldar {

QList<QPointF> decimateForDisplay(const QList<QPointF>& points, int buckets) {
    if (buckets < 1 || points.size() <= 4 * static_cast<qsizetype>(buckets)) return points;
    const double first = points.front().x();
    const double span = points.back().x() - first;
    if (span <= 0) return {points.front(), points.back()};

    QList<QPointF> shown;
    shown.reserve(4 * buckets);
    qsizetype start = 0;
    while (start < points.size()) {
        const int bucket = std::min(buckets - 1, static_cast<int>((points[start].x() - first) / span * buckets));
        qsizetype end = start;
        qsizetype low = start;
        qsizetype high = start;
        while (end < points.size() &&
               std::min(buckets - 1, static_cast<int>((points[end].x() - first) / span * buckets)) == bucket) {
            if (points[end].y() < points[low].y()) low = end;
            if (points[end].y() > points[high].y()) high = end;
            ++end;
        }
        std::array<qsizetype, 4> kept{start, low, high, end - 1};
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (i == 0 || kept[i] != kept[i - 1]) shown.append(points[kept[i]]);
        start = end;
    }
    return shown;
}

}  // namespace veldar
