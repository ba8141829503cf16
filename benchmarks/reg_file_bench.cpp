// Parsing a registry key file against the number of values it holds: the time per value
// stays flat (BigO close to N), also when every name appears twice.
#include "platform/registry/reg_file.h"

#include <benchmark/benchmark.h>

namespace {

QByteArray keyFile(int values, bool twice) {
    QByteArray text = "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\K]\n";
    for (int round = 0; round < (twice ? 2 : 1); ++round)
        for (int i = 0; i < values; ++i)
            text += "\"Value" + QByteArray::number(i) + "\"=\"" + QByteArray::number(round) + "\"\n";
    return text;
}

void parse(benchmark::State& state, bool twice) {
    const QByteArray text = keyFile(static_cast<int>(state.range(0)), twice);
    for (auto _ : state) benchmark::DoNotOptimize(platform::RegFile::parse(text));
    state.SetComplexityN(state.range(0));
}

void BM_ParseDistinctNames(benchmark::State& state) { parse(state, false); }
void BM_ParseEveryNameTwice(benchmark::State& state) { parse(state, true); }

}  // namespace

BENCHMARK(BM_ParseDistinctNames)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK(BM_ParseEveryNameTwice)->RangeMultiplier(4)->Range(256, 65536)->Complexity();
BENCHMARK_MAIN();
