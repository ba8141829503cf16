/*
 * Table-driven checks of the helpers that turn numbers into text and back, each given its decimal
 * separator explicitly. formatGeneral prints a double within a significant-digit limit and
 * switches to an E exponent form for very large or very small values. parseDecimal,
 * parseDecimalExtended and parseWhole accept only a whole string that is well formed.
 * scaledDecimal and truncatedDecimal turn text into integers. Every failing row prints its input,
 * so the broken case can be identified.
 */
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

using namespace platform::text;

// Holds one row: the value, the significant-digit limit and the expected text when the separator
// is a dot.
struct GeneralCase {
    double value;
    int digits;
    const char* dot;
};

TEST(FormatGeneral, Table) {
    // Rows show rounding to the digit limit (12.34 at 3 digits gives 12.3) and exponent form once
    // the integer part has more digits than allowed (1234567 at 3 gives 1.23E6, 1e15 at 15 gives
    // 1E15). 0.00001 stays plain while 0.000001 becomes 1E-6. The binary noise in 0.1 + 0.2 and
    // 65535 * 0.1 disappears at 15 digits.
    const GeneralCase cases[] = {
        {215.5, 15, "215.5"},   {0.001, 15, "0.001"},     {6553.5, 15, "6553.5"},
        {65.531, 15, "65.531"}, {7.928, 15, "7.928"},     {0.045, 15, "0.045"},
        {2.78, 15, "2.78"},     {3.4501, 15, "3.4501"},   {100000, 15, "100000"},
        {0, 15, "0"},           {-5, 15, "-5"},           {-0.06, 15, "-0.06"},
        {0.1 + 0.2, 15, "0.3"}, {9.196, 8, "9.196"},      {1.5, 3, "1.5"},
        {12.34, 3, "12.3"},     {0.29, 3, "0.29"},        {596.9, 7, "596.9"},
        {1234567, 3, "1.23E6"}, {0.000001, 15, "1E-6"},   {0.00001, 15, "0.00001"},
        {123456789012345.0, 15, "123456789012345"},       {1e15, 15, "1E15"},
        {2 / 3.0, 6, "0.666667"},                         {65535 * 0.1, 15, "6553.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatGeneral(c.value, c.digits, QLatin1Char('.')).toStdString(), c.dot)
            << c.value << " with " << c.digits << " digits";
}

TEST(FormatGeneral, UsesTheLocaleSeparator) {
    EXPECT_EQ(formatGeneral(215.5, 15, QLatin1Char(',')), QStringLiteral("215,5"));
    EXPECT_EQ(formatGeneral(1.5, 3, QLatin1Char(',')), QStringLiteral("1,5"));
}

TEST(ParseDecimal, AcceptsOnlyTheLocaleSeparator) {
    struct Case {
        const char* text;
        QChar sep;
        std::optional<double> value;
    };
    const QChar dot('.'), comma(',');
    // A dot or comma that is not the given separator rejects the text. Surrounding spaces, a sign,
    // an exponent and a missing digit before or after the separator are all accepted. Hex, inf,
    // trailing junk, inner spaces, a bare sign or exponent, and the out-of-range 1e999 give
    // nullopt.
    const Case cases[] = {
        {"215.5", dot, 215.5},  {"215,5", comma, 215.5}, {"215,5", dot, std::nullopt},
        {"215.5", comma, std::nullopt}, {" -5 ", dot, -5.0}, {"+3", dot, 3.0},
        {"1e3", dot, 1000.0},   {"2.5E-1", dot, 0.25},   {".5", dot, 0.5},
        {"5.", dot, 5.0},       {"", dot, std::nullopt}, {"-", dot, std::nullopt},
        {"1e", dot, std::nullopt}, {"12a", dot, std::nullopt}, {"1 2", dot, std::nullopt},
        {"0x10", dot, std::nullopt}, {"inf", dot, std::nullopt}, {"1e999", dot, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = parseDecimal(QString::fromLatin1(c.text), c.sep);
        EXPECT_EQ(v, c.value) << '"' << c.text << "\" with separator " << char(c.sep.unicode());
    }
}

TEST(ScaledDecimal, RoundsTo15DigitsThenCutsTowardZero) {
    struct Case {
        const char* text;
        double scale;
        std::int64_t stored;
    };
    // Each row is text, scale and stored integer. The product is first rounded to 15 significant
    // digits, so a product that lands a hair off a whole number in binary still reaches it. The
    // result is then cut toward zero: 1.23456 x 1000 gives 1234 and -1.9999 x 1 gives -1.
    const Case cases[] = {
        {"0.045", 1000, 45},     {"215.5", 10, 2155},      {"596.9", 1000, 596900},
        {"0.15", 100000, 15000}, {"2.78", 1000, 2780},     {"5.501", 1000, 5501},
        {"3.4501", 10000, 34501}, {"0.001", 1000, 1},      {"-0.06", 1000, -60},
        {"0.746", 10000, 7460},  {"15.9", 10, 159},        {"0.29", 100, 29},
        {"1.23456", 1000, 1234}, {"-1.9999", 1, -1},       {"65.531", 1000, 65531},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaledDecimal(QString::fromLatin1(c.text), c.scale, QLatin1Char('.')), c.stored)
            << c.text << " x " << c.scale;
    // The comma form reads the same as the dot form once the comma is the separator.
    EXPECT_EQ(scaledDecimal(QStringLiteral("0,045"), 1000, QLatin1Char(',')), 45);
    EXPECT_EQ(scaledDecimal(QStringLiteral("abc"), 1000, QLatin1Char('.')), std::nullopt);
}

TEST(TruncatedDecimal, CutsTowardZeroWithoutRounding) {
    EXPECT_EQ(truncatedDecimal(QStringLiteral("300"), QLatin1Char('.')), 300);
    EXPECT_EQ(truncatedDecimal(QStringLiteral("2.9"), QLatin1Char('.')), 2);
    // Cutting toward zero gives -2, not the -3 that flooring would give.
    EXPECT_EQ(truncatedDecimal(QStringLiteral("-2.9"), QLatin1Char('.')), -2);
    // 16777217 is 2^24 + 1, which a float cannot hold exactly, so this row shows the value is
    // never narrowed to float.
    EXPECT_EQ(truncatedDecimal(QStringLiteral("16777217"), QLatin1Char('.')), 16777217);
    EXPECT_EQ(truncatedDecimal(QStringLiteral("x"), QLatin1Char('.')), std::nullopt);
}

TEST(ParseWhole, TakesOnlyDigitsWithASign) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // Rows show that parseWhole rejects any fraction, separator or exponent, and that a value too
    // large for int64 gives nullopt rather than wrapping.
    const Case cases[] = {
        {"450", 450},         {" -50 ", -50},       {"+7", 7},
        {"0", 0},             {"25.0", std::nullopt}, {"25,5", std::nullopt},
        {"1e3", std::nullopt}, {"", std::nullopt},  {"-", std::nullopt},
        {"4 5", std::nullopt}, {"x1", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseWhole(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

TEST(ParseDecimalExtended, ReadsWhatParseDecimalReadsWithMoreDigits) {
    EXPECT_EQ(parseDecimalExtended(QStringLiteral("16,62"), QLatin1Char(',')), 16.62L);
    // The extended parser keeps the separator rule: a dot is rejected when the separator is a
    // comma.
    EXPECT_EQ(parseDecimalExtended(QStringLiteral("16.62"), QLatin1Char(',')), std::nullopt);
    EXPECT_EQ(parseDecimalExtended(QStringLiteral(" -0,5e1 "), QLatin1Char(',')), -5.0L);
    // The extended result for 0.1 differs from the double result widened to long double, so the
    // parse itself runs at long double precision.
    EXPECT_NE(*parseDecimalExtended(QStringLiteral("0.1"), QLatin1Char('.')),
              static_cast<long double>(*parseDecimal(QStringLiteral("0.1"), QLatin1Char('.'))));
}
