// isp-sim's command parser: any bytes from a client, cut at random points, to a stand-alone
// programmer or a boot loader of any part, are answered or ignored without breaking the
// programmer or its chip.
#include "fuzz_target.h"

#include "simulators/isp/programmer.h"

namespace {

class Sink : public platform::HostLink {
public:
    void send(const QByteArray& bytes, std::int64_t) override { sent += bytes.size(); }
    int hostBaud() const override { return 115200; }
    qsizetype sent = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first byte chooses the part and the kind of programmer, the second the cut.
    const auto& parts = ispsim::allParts();
    const ispsim::PartInfo& part = parts[data[0] % parts.size()];
    const bool bootLoader = (data[0] & 0x80) && part.hasBootSection();
    ispsim::ProgrammerConfig config = bootLoader ? ispsim::ProgrammerConfig::bootLoaderOf(part)
                                                 : ispsim::ProgrammerConfig::inSystemProgrammer();
    ispsim::Programmer programmer(part, config);
    programmer.setKeepLog(false);
    Sink sink;
    programmer.attach(&sink);
    const std::size_t chunk = 1 + data[1] % 300;
    for (std::size_t at = 2; at < size; at += chunk) {
        const std::size_t n = std::min(chunk, size - at);
        programmer.received(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n)));
    }
    FUZZ_CHECK(programmer.chip().part().flashSize == part.flashSize);
    return 0;
}
