// tvr-sim's request side: any bytes on the line, cut at random points, reach three units
// (and their loaders when a request switches one over) without breaking the installation.
#include "fuzz_target.h"

#include "simulators/tvr/installation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tvrsim::Installation installation({101, 121, 255});
    // The first byte chooses where the bytes are cut into writes, as a port delivers them.
    const std::size_t chunk = size > 0 ? 1 + data[0] % 64 : 1;
    for (std::size_t at = size > 0 ? 1 : 0; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        installation.line().received(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n)));
        installation.scheduler().advance(20);
    }
    installation.scheduler().advance(5000);
    for (const auto& unit : installation.line().units()) FUZZ_CHECK(unit->memory().size() == 29824);
    return 0;
}
