// Registry key files: whatever parses is written back and reads as the same values, so
// saving one setting never changes another.
#include "fuzz_target.h"

#include "platform/registry/reg_file.h"

namespace {

// Two values match when every field agrees; rawType is compared only for values of type Other, so
// the round trip need not keep it for the other types.
bool same(const platform::RegValue& a, const platform::RegValue& b) {
    return a.name == b.name && a.type == b.type && a.text == b.text && a.bytes == b.bytes &&
           a.dword == b.dword && (a.type != platform::RegValue::Type::Other || a.rawType == b.rawType);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    platform::RegParseError error{};
    const auto values = platform::RegFile::parse(text, &error);
    if (!values) {
        // A refusal must give a line counted from 1 and a non-empty reason.
        FUZZ_CHECK(error.line >= 1);
        FUZZ_CHECK(!error.reason.isEmpty());
        return 0;
    }
    // The key path is fixed, since only the values are compared after writing and parsing back.
    const QByteArray written = platform::RegFile::write(QStringLiteral("Software\\Key"), *values);
    const auto again = platform::RegFile::parse(written);
    FUZZ_CHECK(again.has_value());
    // Order counts: the i-th value read back is matched against the i-th value parsed.
    FUZZ_CHECK(again->size() == values->size());
    for (std::size_t i = 0; i < values->size(); ++i) FUZZ_CHECK(same((*values)[i], (*again)[i]));
    return 0;
}
