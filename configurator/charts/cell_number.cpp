/*
 * Parses cell text into a double without allocating, and gives chart axes a locale matching the
 * cells' separator.
 */
#include "cell_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace veldar {

std::optional<double> cellNumber(QStringView text, QChar separator) {
    text = text.trimmed();
    // from_chars accepts no leading '+'.
    if (text.startsWith(QLatin1Char('+'))) text = text.mid(1);
    std::array<char, 64> digits{};
    if (text.isEmpty() || text.size() > static_cast<qsizetype>(digits.size())) return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Non-ASCII characters other than the separator are rejected. from_chars always expects a
        // point, so the separator becomes '.'; for example, "3,5" with ',' reads as 3.5.
        if (c.unicode() > 0x7f && c != separator) return std::nullopt;
        digits[static_cast<std::size_t>(i)] = c == separator ? '.' : static_cast<char>(c.unicode());
    }
    const char* end = digits.data() + text.size();
    double value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    // The whole text must be consumed and the value must be finite, so "12a" and "inf" give
    // nothing.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

QLocale chartNumbers(QChar separator) {
    QLocale locale = separator == QLatin1Char(',') ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

}  // namespace veldar
