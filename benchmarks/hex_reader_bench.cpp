// Burnet's HEX reader as an operation uses it (IsHexFile, then LoadHex) beside srec_cat reading
// the same file, on images of 128 KiB and 1 MiB that srec_cat wrote (extended linear
// addresses, 32-byte records). Prints Google Benchmark's table, then the medians side by side.
#include "programmer/app/hex_file.h"
#include "programmer/app/memory_image.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

// Passed to posix_spawnp so that the child inherits this process's environment.
extern char** environ;

namespace {

// label names both the files and the benchmarks, bytes is the image size, and path is filled in by
// writeImage with the HEX file.
struct HexImage {
    std::string label;
    std::size_t bytes;
    std::string path;
};

// Runs a program with its output thrown away; whether it ended well.
bool runQuietly(std::vector<std::string> argv) {
    // argv is taken by value, so its strings outlive the char pointers collected in args; the
    // trailing null ends the list as posix_spawnp requires.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout and stderr are opened onto /dev/null, so srec_cat prints nothing into the
    // benchmark table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks args[0] up on PATH; a nonzero result means the program never started.
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    // waitpid is retried only when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Success means a normal exit with status 0; a child killed by a signal counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Bytes of a fixed pseudo-random sequence, written as a binary file and converted by srec_cat.
bool writeImage(const QString& folder, HexImage& image) {
    QByteArray data(static_cast<qsizetype>(image.bytes), '\0');
    // A linear congruential step from the fixed seed 1, so every run writes the same bytes. Each
    // byte is bits 16 to 23 of the state.
    std::uint32_t x = 1;
    for (char& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<char>(x >> 16);
    }
    const QString bin = folder + QStringLiteral("/%1.bin").arg(QString::fromStdString(image.label));
    QFile file(bin);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return false;
    file.close();
    // path is set before the conversion because it names srec_cat's output file.
    image.path = (folder + QStringLiteral("/%1.hex").arg(QString::fromStdString(image.label))).toStdString();
    return runQuietly({"srec_cat", bin.toStdString(), "-binary", "-o", image.path, "-intel"});
}

void readHex(benchmark::State& state, const HexImage* image) {
    burnet::MemoryImage memory;
    // The buffer is sized once outside the loop, so the iterations time only opening, checking and
    // parsing.
    memory.allocate(image->bytes);
    for (auto _ : state) {
        QFile file(QString::fromStdString(image->path));
        // The checks run in the same order an operation uses them. Any failure stops the benchmark
        // with an error instead of timing a partial load.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || !burnet::IsHexFile(file) ||
            !burnet::LoadHex(file, memory).valid) {
            state.SkipWithError("the file did not load");
            break;
        }
        benchmark::DoNotOptimize(memory.bytes.data());
    }
}

void srecCat(benchmark::State& state, const HexImage* image) {
    for (auto _ : state) {
        // Each iteration starts a fresh process, so the time includes srec_cat's start-up as well
        // as its parse.
        if (!runQuietly({"srec_cat", image->path, "-intel", "-o", "/dev/null", "-binary"})) {
            state.SkipWithError("srec_cat failed");
            break;
        }
    }
}

// Google Benchmark's table, and the medians kept for the comparison at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(OO_Tabular) {}
    // With ReportAggregatesOnly, runs carries aggregates; the median real time without an error is
    // kept in the benchmark's unit, keyed by function name such as "HexReader/1MiB", and then
    // passed on to the console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred)
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    std::vector<HexImage> images{{"128KiB", 128 * 1024, {}}, {"1MiB", 1024 * 1024, {}}};
    for (HexImage& image : images) {
        if (!folder.isValid() || !writeImage(folder.path(), image)) {
            std::fprintf(stderr,
                         "hex_reader_bench: cannot write the %s file with srec_cat (scripts/deps.sh installs it)\n",
                         image.label.c_str());
            return 1;
        }
    }
    for (const HexImage& image : images) {
        // Each image is registered twice, once per reader. The HexImage pointer passed in points
        // into images, which is not resized afterwards, so it stays valid while the benchmarks
        // run.
        for (auto [name, run] : {std::pair{"HexReader/", &readHex}, std::pair{"srec_cat/", &srecCat}}) {
            benchmark::RegisterBenchmark((name + image.label).c_str(), run, &image)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-8s %18s %14s %8s\n", "image", "HEX reader, ms", "srec_cat, ms", "ratio");
    for (const HexImage& image : images) {
        // operator[] yields 0 for a name that has no median, such as one that failed; the ratio
        // prints 0 when srec_cat has no time.
        const double reader = reporter.medians["HexReader/" + image.label];
        const double srec = reporter.medians["srec_cat/" + image.label];
        std::printf("%-8s %18.2f %14.2f %8.2f\n", image.label.c_str(), reader, srec, srec > 0 ? reader / srec : 0.0);
    }
    std::printf("(medians of 5 repetitions; ratio = HEX reader / srec_cat, srec_cat's time including its start)\n");
    return 0;
}
