// Opening the sensor page on a full day's archive as the user does: the real main window with
// tvr-sim's unit on the line, the channel's file holding the day until two minutes before
// midnight (86 280 records), the page chosen in the tree and painted with every column shown;
// then a minute of polling, each record answered, archived, added to the grids and the trend
// and painted. Prints the open against its one-second budget and the cost of a record (median
// and worst, the line's own work included) against 5 ms; the first record, which also starts
// polling, is printed apart.
#include "configurator/support/page_app.h"

#include "configurator/app/mainform.h"
#include "configurator/image/image_layout.h"
#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableView>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace veldar;

namespace {

const QDateTime kNow{QDate(2026, 12, 13), QTime(23, 58, 0)};
constexpr int kChannel = 3;
constexpr int kPolled = 60;
constexpr double kOpenBudgetMs = 1000;
constexpr double kRecordBudgetMs = 5;

QByteArray dayUntilNow() {
    QByteArray bytes = archiveHeaderLine();
    const int until = QTime(0, 0).secsTo(kNow.time());
    for (int s = 0; s < until; ++s) {
        QStringList cells{QTime(0, 0).addSecs(s).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("7")};
        for (int column = 2; column < kMeasurementColumns; ++column)
            cells << QStringLiteral("%1,%2").arg(100 * column + (s * 7 + column) % 97).arg(s % 10);
        bytes += archiveRecordLine(cells);
    }
    return bytes;
}

double msSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    pagetest::PageApp app;
    app.setClock(kNow);
    app.useDataFolder();
    app.putArchive(kChannel, kNow.date(), dayUntilNow());
    if (!QFileInfo::exists(app.archiveFile(kChannel, kNow.date()))) {
        std::fprintf(stderr, "cannot write the day's archive\n");
        return 1;
    }
    app.startOnLine();
    app.setUnitBlock(image::constantsOffset(kChannel), QByteArray(1, char(7)));
    app.dialogs().setStrict(false);
    app.main().resize(1280, 800);
    app.main().show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    app.open(pagetest::sensorNode(kChannel));
    QCoreApplication::processEvents();
    const double openMs = msSince(timer);

    auto* grid = app.main().findChild<QTableView*>(QStringLiteral("ChannelFullGrid1"));
    const int opened = grid->model()->rowCount();
    const auto arrived = [&](int n) {
        if (app.runUntil([&] { return grid->model()->rowCount() >= opened + n; }, 5000)) return true;
        std::fprintf(stderr, "record %d did not arrive\n", n);
        return false;
    };
    // The first record also starts polling the channel; the minute is timed after it.
    timer.restart();
    app.click(QStringLiteral("chkChannelQueryEnabled"));
    if (!arrived(1)) return 1;
    QCoreApplication::processEvents();
    const double firstMs = msSince(timer);
    std::vector<double> records;
    for (int n = 2; n <= kPolled + 1; ++n) {
        timer.restart();
        if (!arrived(n)) return 1;
        QCoreApplication::processEvents();
        records.push_back(msSince(timer));
    }
    std::sort(records.begin(), records.end());
    const double median = records[records.size() / 2];
    const double worst = records.back();

    std::printf("sensor page open on %d records, every column shown: %.1f ms (budget %.0f ms, ratio %.2f)\n", opened,
                openMs, kOpenBudgetMs, openMs / kOpenBudgetMs);
    std::printf("polling started, first record shown: %.1f ms\n", firstMs);
    std::printf("polled record shown, archived and painted, %d records: median %.2f ms, worst %.2f ms "
                "(budget %.0f ms, ratio %.2f)\n",
                kPolled, median, worst, kRecordBudgetMs, worst / kRecordBudgetMs);
    return 0;
}
