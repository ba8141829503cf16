/*
 * Converts between doubles and decimal text with a caller-chosen decimal separator. Formatting
 * lets snprintf's %e round to the wanted significant digits, toDecimal splits that into a digit
 * string and point position, and formatGeneral lays it out fixed or as d.dddE±n. Parsing checks
 * the text by hand and rebuilds it in '.' form before strtod, strtold or strtoll see it; the
 * integer helpers round or cut, then clamp to 64 bits.
 */
#include "numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform::text {
namespace {

// Digits and exponent of |value| rounded to `digits` significant digits, trailing zeros
// removed: 215.5 → ("2155", 2).
struct Decimal {
    std::string digits;
    int exponent;  // position of the decimal point: value = 0.d1d2... × 10^exponent
};

// With digits 4, 215.5 prints as "2.155e+02": digits "2155", exp10 2, returned exponent 3, i.e.
// 0.2155 × 10^3. One digit always stays, so 1200 gives "12" with exponent 4.
Decimal toDecimal(double value, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
    std::string s(buf);
    const auto e = s.find('e');
    std::string mantissa = s.substr(0, e);
    const int exp10 = std::atoi(s.c_str() + e + 1);
    std::string ds;
    for (char c : mantissa)
        if (c != '.') ds.push_back(c);
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();
    return Decimal{ds, exp10 + 1};
}

std::int64_t clampToInt64(double v) {
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    // Negated comparisons send NaN to the first case; hi rounds to 2^63, so a value passing both
    // tests fits the cast.
    if (!(v > lo)) return std::numeric_limits<std::int64_t>::min();
    if (!(v < hi)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

}  // namespace

QString formatGeneral(double value, int digits, QChar separator) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Keeps the precision digits - 1 from going negative, which printf would treat as the default
    // of six.
    if (digits < 1) digits = 1;
    // Without this, toDecimal gives digits "0" and exponent 1, and the 1e-5 test sends it to
    // "0E0"; -0.0 also lands here as "0".
    if (value == 0) return QStringLiteral("0");
    const Decimal d = toDecimal(value, digits);
    QString out;
    if (value < 0) out.append(QLatin1Char('-'));
    const int n = static_cast<int>(d.digits.size());
    // 1234567 at 4 digits has exponent 7 and comes out as 1, separator, 235, "E6"; 0.001 has
    // exponent -2 and comes out "0.001".
    const bool fixed = d.exponent <= digits && std::fabs(value) >= 1e-5;
    if (fixed) {
        if (d.exponent <= 0) {
            out.append(QLatin1Char('0')).append(separator);
            out.append(QString(-d.exponent, QLatin1Char('0')));
            out.append(QString::fromLatin1(d.digits.c_str()));
        } else if (d.exponent >= n) {
            out.append(QString::fromLatin1(d.digits.c_str()));
            out.append(QString(d.exponent - n, QLatin1Char('0')));
        } else {
            out.append(QString::fromLatin1(d.digits.c_str(), d.exponent));
            out.append(separator);
            out.append(QString::fromLatin1(d.digits.c_str() + d.exponent));
        }
        return out;
    }
    out.append(QLatin1Char(d.digits[0]));
    if (n > 1) out.append(separator).append(QString::fromLatin1(d.digits.c_str() + 1));
    // The exponent counts from 0.d, so d.ddd needs one less: 1e-6 has exponent -5 and prints
    // "1E-6".
    out.append(QLatin1Char('E')).append(QString::number(d.exponent - 1));
    return out;
}

namespace {

// The text as the C library reads it ("-12.5e3"), or nothing when it is not a decimal.
std::optional<std::string> plainDecimal(QStringView text, QChar separator) {
    std::string plain;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        plain.push_back(static_cast<char>(text[i++].unicode()));
    int mantissaDigits = 0;
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        plain.push_back(static_cast<char>(text[i++].unicode()));
        ++mantissaDigits;
    }
    if (i < n && text[i] == separator) {
        plain.push_back('.');
        ++i;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            plain.push_back(static_cast<char>(text[i++].unicode()));
            ++mantissaDigits;
        }
    }
    // Digits on either side count, so "5." and ".5" pass but a bare separator or sign does not.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        plain.push_back('e');
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            plain.push_back(static_cast<char>(text[i++].unicode()));
        int expDigits = 0;
        while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
            plain.push_back(static_cast<char>(text[i++].unicode()));
            ++expDigits;
        }
        // "1e" and "1e+" are rejected rather than read as 1.
        if (expDigits == 0) return std::nullopt;
    }
    while (i < n && text[i].isSpace()) ++i;
    if (i != n) return std::nullopt;
    return plain;
}

}  // namespace

std::optional<double> parseDecimal(QStringView text, QChar separator) {
    const auto plain = plainDecimal(text, separator);
    if (!plain) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(plain->c_str(), &end);
    // Overflow such as "1e999" comes back infinite and is rejected; underflow stays finite and is
    // kept.
    if (end != plain->c_str() + plain->size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long double> parseDecimalExtended(QStringView text, QChar separator) {
    const auto plain = plainDecimal(text, separator);
    if (!plain) return std::nullopt;
    char* end = nullptr;
    const long double v = std::strtold(plain->c_str(), &end);
    if (end != plain->c_str() + plain->size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> parseWhole(QStringView text) {
    std::string plain;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace()) ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        plain.push_back(static_cast<char>(text[i++].unicode()));
    const std::size_t sign = plain.size();
    while (i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        plain.push_back(static_cast<char>(text[i++].unicode()));
    if (plain.size() == sign) return std::nullopt;
    while (i < n && text[i].isSpace()) ++i;
    if (i != n) return std::nullopt;
    // strtoll sets errno only on failure; 9223372036854775808 then reports ERANGE, while its
    // negative still fits.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(plain.c_str(), &end, 10);
    if (errno == ERANGE || end != plain.c_str() + plain.size()) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

std::int64_t roundedTruncation(double value) {
    // A product that overflowed in scaledDecimal also ends here, as 0.
    if (!std::isfinite(value)) return 0;
    char buf[64];
    // Fifteen significant digits: 44.99999999999999 prints as 4.50000000000000e+01 and cuts to 45,
    // where a plain trunc gives 44.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    return clampToInt64(std::trunc(std::strtod(buf, nullptr)));
}

std::optional<std::int64_t> scaledDecimal(QStringView text, double scale, QChar separator) {
    const auto v = parseDecimal(text, separator);
    if (!v) return std::nullopt;
    return roundedTruncation(*v * scale);
}

std::optional<std::int64_t> truncatedDecimal(QStringView text, QChar separator) {
    const auto v = parseDecimal(text, separator);
    if (!v) return std::nullopt;
    // -2.7 gives -2; 1e30 clamps to the int64 maximum.
    return clampToInt64(std::trunc(*v));
}

}  // namespace platform::text
