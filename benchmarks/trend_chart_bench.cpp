// The trend of a sensor page on a full day: 86 400 records (polling every second) drawn by
// `TrendChart` with every column shown and painted, then a minute of polling, one record a
// second, each appended and painted. Prints the open against its one-second budget and the
// cost of an append (median and worst) against 5 ms.
#include "configurator/charts/trend_chart.h"
#include "configurator/measure/archive_files.h"
#include "configurator/measure/measurement_rows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDayRecords = 86400;
constexpr int kAppends = 60;
constexpr double kOpenBudgetMs = 1000;
constexpr double kAppendBudgetMs = 5;

QStringList recordAt(int second) {
    QStringList cells{QTime(0, 0).addSecs(second).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("7")};
    for (int column = 2; column < veldar::kMeasurementColumns; ++column)
        cells << QStringLiteral("%1,%2").arg(100 * column + (second * 7 + column) % 97).arg(second % 10);
    return cells;
}

double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QString text = QString::fromLatin1("header\r\n");
    for (int s = 0; s < kDayRecords - kAppends; ++s) text += recordAt(s).join(QLatin1Char('\t')) + QStringLiteral("\t\r\n");
    const veldar::MeasurementRows day = veldar::MeasurementRows::fromArchiveText(text);

    veldar::TrendChart chart(QLatin1Char(','));
    chart.resize(1200, 700);
    chart.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    chart.setDay(QDate(2026, 12, 13), day);
    QCoreApplication::processEvents();
    const double openMs = msSince(timer);

    std::vector<double> appends;
    for (int s = kDayRecords - kAppends; s < kDayRecords; ++s) {
        const QStringList cells = recordAt(s);
        timer.restart();
        chart.append(cells);
        QCoreApplication::processEvents();
        appends.push_back(msSince(timer));
    }
    std::sort(appends.begin(), appends.end());
    const double median = appends[appends.size() / 2];
    const double worst = appends.back();

    std::printf("trend open on %d records x 25 columns: %.1f ms (budget %.0f ms, ratio %.2f)\n", day.size(), openMs,
                kOpenBudgetMs, openMs / kOpenBudgetMs);
    std::printf("append and paint, %d records: median %.2f ms, worst %.2f ms (budget %.0f ms, ratio %.2f)\n", kAppends,
                median, worst, kAppendBudgetMs, worst / kAppendBudgetMs);
    return 0;
}
