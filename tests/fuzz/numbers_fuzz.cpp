// The shared number rules: any text parses or is refused, a whole number prints and parses
// back, and a number formatted in the general format parses again.
#include "fuzz_target.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace text = platform::text;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const auto value = text::parseDecimal(input, separator);
        text::parseDecimalExtended(input, separator);
        text::scaledDecimal(input, 1000, separator);
        text::scaledDecimal(input, 100000, separator);
        text::truncatedDecimal(input, separator);
        if (value && std::isfinite(*value)) {
            for (int digits : {4, 9, 15}) {
                const QString shown = text::formatGeneral(*value, digits, separator);
                FUZZ_CHECK(text::parseDecimal(shown, separator).has_value());
            }
        }
    }
    if (const auto whole = text::parseWhole(input))
        FUZZ_CHECK(text::parseWhole(QString::number(*whole)) == whole);
    return 0;
}
