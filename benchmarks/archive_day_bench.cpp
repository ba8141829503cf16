// The archive half of opening a sensor page on a full day: 86 400 records (polling every
// second) read from the channel's file into `ChannelFullGrid1` and the live row, the grid
// painted, and one more record appended to the grid and the file. Prints Google Benchmark's
// table, then one open against its one-second budget and the peak memory against 200 MB.
#include "configurator/app/eventlog.h"
#include "configurator/app/folders.h"
#include "configurator/app/settings.h"
#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"
#include "configurator/measure/measurement_archive.h"
#include "configurator/measure/measurement_grid.h"

#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/ui/scripted_dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

// kUnit and kChannel choose the file the fixture writes and every benchmark reads; kDayRecords is
// one record for each second of a day, 24 × 3600.
constexpr int kUnit = 101;
constexpr int kChannel = 3;
constexpr int kDayRecords = 86400;
constexpr double kBudgetMs = 1000;
constexpr double kMemoryBudgetMb = 200;

// ru_maxrss is the highest resident size the process has reached, in kilobytes on Linux, so
// dividing by 1024 gives megabytes. It never falls, so each reading includes everything that ran
// before it.
double peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Builds one record of 27 cells: the time of day taken from the second (3725 gives "01:02:05"),
// then fixed values with decimal commas, with some cells varied by second % 10, % 100 and % 1000
// so that rows differ.
QStringList recordAt(int second) {
    QStringList cells;
    cells << QStringLiteral("%1:%2:%3")
                 .arg(second / 3600, 2, 10, QLatin1Char('0'))
                 .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                 .arg(second % 60, 2, 10, QLatin1Char('0'))
          << QStringLiteral("7");
    cells << QStringLiteral("1523,4") << QStringLiteral("3,83") << QStringLiteral("2,83") << QStringLiteral("51,2")
          << QStringLiteral("25,637") << QStringLiteral("13,26") << QStringLiteral("0,214") << QStringLiteral("517,3")
          << QStringLiteral("6,1") << QStringLiteral("1,613") << QStringLiteral("1,002");
    for (int t = 0; t < 7; ++t) cells << QStringLiteral("12,%1").arg(second % 10);
    cells << QString::number(23046 + second % 100) << QString::number(4046800 + second % 1000) << QStringLiteral("4")
          << QStringLiteral("128,45") << QStringLiteral("150,5") << QStringLiteral("31,2") << QStringLiteral("9660");
    return cells;
}

// A day's file in a data folder of its own, and the archive reading it.
struct Day {
    // Members are built in declaration order, so dir exists before registry and folders use its
    // path, and clock, locale and dialogs exist before log is given them.
    Day()
        : registry(dir.path() + QStringLiteral("/registry")),
          settings(registry),
          log(clock, locale, dialogs),
          folders(settings, log, dir.path()) {
        folders.apply(dir.path() + QStringLiteral("/settings"), dir.path() + QStringLiteral("/data"));
        // The log follows the data folder that apply has just set.
        log.setFolder(folders.dataPath());
        QByteArray bytes = veldar::archiveHeaderLine();
        // The whole day is built in memory and written with a single replaceFile, after the folder
        // for today's date has been made.
        for (int s = 0; s < kDayRecords; ++s) bytes += veldar::archiveRecordLine(recordAt(s));
        const QString file = veldar::archiveFileName(folders.dataPath(), kUnit, kChannel, clock.now().date());
        platform::fs::makePath(veldar::archiveFolder(folders.dataPath(), kUnit, clock.now().date()));
        platform::fs::replaceFile(file, bytes);
        // Kept for the file_MB counter and the closing summary line.
        fileMb = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
        // The archive is created only once the day's file is on disk.
        archive = std::make_unique<veldar::MeasurementArchive>(folders, clock, log, dialogs, nullptr);
    }

    QTemporaryDir dir;
    platform::Registry registry;
    veldar::Settings settings;
    platform::SystemClock clock;
    platform::Locale locale = platform::Locale::russian();
    platform::ScriptedDialogs dialogs;
    veldar::EventLog log;
    veldar::WorkingFolders folders;
    std::unique_ptr<veldar::MeasurementArchive> archive;
    double fileMb = 0;
};

Day& day() {
    // A function-local static: the file is written once, on the first call, and every benchmark
    // shares it.
    static Day d;
    return d;
}

// What opening the page does with the archive: both grids filled and the archive grid drawn.
void openPage(veldar::MeasurementGrid& archiveGrid, veldar::MeasurementGrid& liveGrid) {
    veldar::MeasurementRows rows = day().archive->LoadArchiveDay(kUnit, kChannel);
    // The last row is copied before rows is moved into the archive grid, because rows cannot be
    // read meaningfully after the move; it becomes the live grid's only row.
    const QStringList last = rows.cells(rows.size() - 1, veldar::kMeasurementColumns);
    archiveGrid.measurements().setRows(std::move(rows));
    liveGrid.measurements().setOnlyRow(last);
    // Scrolling to the newest record and then grab, which renders the widget, makes painting part
    // of each measured open.
    archiveGrid.scrollToBottom();
    archiveGrid.grab();
}

void LoadArchiveDay(benchmark::State& state) {
    for (auto _ : state) {
        veldar::MeasurementRows rows = day().archive->LoadArchiveDay(kUnit, kChannel);
        benchmark::DoNotOptimize(rows);
        // A short load is reported as an error rather than timed as if it had succeeded.
        if (rows.size() != kDayRecords) state.SkipWithError("the day's records did not all come back");
    }
    state.counters["file_MB"] = day().fileMb;
}
BENCHMARK(LoadArchiveDay)->Unit(benchmark::kMillisecond);

void OpenSensorPageArchive(benchmark::State& state) {
    // The grids are made, sized and shown once. Each iteration only reloads the file and replaces
    // the rows, so widget creation is not timed.
    veldar::MeasurementGrid archiveGrid(QStringLiteral("ChannelFullGrid1"));
    veldar::MeasurementGrid liveGrid(QStringLiteral("SystemSvodGrid"));
    archiveGrid.resize(1200, 400);
    archiveGrid.show();
    for (auto _ : state) openPage(archiveGrid, liveGrid);
    state.counters["peak_MB"] = peakMemoryMb();
}
BENCHMARK(OpenSensorPageArchive)->Unit(benchmark::kMillisecond);

void AppendRecordToAFullDay(benchmark::State& state) {
    veldar::MeasurementGrid archiveGrid(QStringLiteral("ChannelFullGrid1"));
    veldar::MeasurementGrid liveGrid(QStringLiteral("SystemSvodGrid"));
    archiveGrid.resize(1200, 400);
    archiveGrid.show();
    // One untimed open first, so the first timed append lands on a grid that already holds the
    // full day. Each iteration then adds one row to the grid and one record to a file.
    openPage(archiveGrid, liveGrid);
    const QStringList cells = recordAt(kDayRecords - 1);
    for (auto _ : state) {
        archiveGrid.measurements().appendRow(cells);
        day().archive->AppendArchiveRecord(kUnit, kChannel - 1, cells);
    }
}
BENCHMARK(AppendRecordToAFullDay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // An offscreen platform lets widgets be shown without a display; a platform the caller has
    // already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the day's file before any timing, so writing the 86 400 records never counts.
    day();

    // First one open as the user meets it, in a fresh process and a fresh grid; the peak
    // memory is the process's until then.
    int shownRows = 0;
    QElapsedTimer timer;
    {
        veldar::MeasurementGrid archiveGrid(QStringLiteral("ChannelFullGrid1"));
        veldar::MeasurementGrid liveGrid(QStringLiteral("SystemSvodGrid"));
        archiveGrid.resize(1200, 400);
        archiveGrid.show();
        timer.start();
        openPage(archiveGrid, liveGrid);
        // Read while the grid still exists, so the summary reports the rows the open really
        // showed.
        shownRows = archiveGrid.model()->rowCount();
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Read before the registered benchmarks run, so the peak covers only setup and this one open.
    const double peakMb = peakMemoryMb();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Each ratio is the measure over its budget; for example, 850 ms prints as 0.85 of 1000 ms.
    std::printf("\nA day of %d records (%.1f MB): opened in %.0f ms = %.2f of the %.0f ms budget; "
                "peak memory %.0f MB = %.2f of %.0f MB\n",
                shownRows, day().fileMb, ms, ms / kBudgetMs, kBudgetMs, peakMb, peakMb / kMemoryBudgetMb,
                kMemoryBudgetMb);
    return 0;
}
