/*
 * Reduces a point list run by run. Consecutive points in the same x bucket form a run, and
 * non-decreasing x makes each run the bucket's whole content.
 */
#include "decimation.h"

#include <algorithm>
#include <array>

namespace veldar {

QList<QPointF> decimateForDisplay(const QList<QPointF>& points, double from, double to, int buckets) {
    if (points.isEmpty() || buckets < 1) return points;
    const double span = to - from;
    // A zero or negative range keeps just the first and last points.
    if (span <= 0) return points.size() == 1 ? points : QList<QPointF>{points.front(), points.back()};
    const auto bucketOf = [&](const QPointF& p) {
        return std::clamp(static_cast<int>((p.x() - from) / span * buckets), 0, buckets - 1);
    };

    QList<QPointF> shown;
    qsizetype start = 0;
    while (start < points.size()) {
        const int bucket = bucketOf(points[start]);
        qsizetype end = start;
        qsizetype low = start;
        qsizetype high = start;
        while (end < points.size() && bucketOf(points[end]) == bucket) {
            if (points[end].y() < points[low].y()) low = end;
            if (points[end].y() > points[high].y()) high = end;
            ++end;
        }
        if (end - start <= 4) {
            for (qsizetype i = start; i < end; ++i) shown.append(points[i]);
            start = end;
            continue;
        }
        // For example, a run over indices 10..19 with its low at 13 and its high at 17 keeps 10,
        // 13, 17 and 19. Sorting restores the input order, and equal indices are kept once.
        std::array<qsizetype, 4> kept{start, low, high, end - 1};
        std::sort(kept.begin(), kept.end());
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (i == 0 || kept[i] != kept[i - 1]) shown.append(points[kept[i]]);
        start = end;
    }
    return shown;
}

}  // namespace veldar
