// The default density tables file, read by ConfigVELDAR and by tvr-sim with parsers of their
// own: both find the same tables in the files they take.
#include "fuzz_target.h"

#include "configurator/image/density_defaults.h"

#include "simulators/tvr/density_tables.h"

namespace {

bool same(const veldar::DensityTable& a, const tvrsim::DensityTable& b) {
    for (int row = 0; row < veldar::kDensityTemperatures; ++row) {
        if (a.temperatures[row] != b.temperatures[row]) return false;
        for (int type = 0; type < tvrsim::kLiquidTypes; ++type)
            if (a.scaled[row][type] != b.values[row][type]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    veldar::DensityFileError programError;
    tvrsim::DataError simulatorError;
    const auto program = veldar::parseDensityDefaults(text, &programError);
    const auto simulator = tvrsim::parseDensityTables(text, &simulatorError);
    // The program also refuses a value whose single-precision product with the scale differs
    // from the decimal (the file states the rule); tvr-sim leaves that rule to its tests of
    // the built-in file. Otherwise the two refuse and take the same files.
    if (!program && simulator) {
        FUZZ_CHECK(programError.reason.contains(QLatin1String("single precision")));
        return 0;
    }
    FUZZ_CHECK(program.has_value() == simulator.has_value());
    if (!program) {
        FUZZ_CHECK(!programError.reason.isEmpty() && !simulatorError.reason.isEmpty());
        return 0;
    }
    FUZZ_CHECK(same(program->liquidExtended, simulator->liquidExtended));
    FUZZ_CHECK(same(program->vapourExtended, simulator->vapourExtended));
    FUZZ_CHECK(same(program->liquidShort, simulator->liquidShort));
    FUZZ_CHECK(same(program->vapourShort, simulator->vapourShort));
    return 0;
}
