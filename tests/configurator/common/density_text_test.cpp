// The text file of a density table both ways.
#include "configurator/config/density_text.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <variant>

using namespace veldar;

namespace {

// Decimal mark used when parsing; parsed cells come back written with it.
const QChar kComma(',');

// Builds one tab-joined line: the temperature followed by kDensityColumns - 1 copies of `value`.
QString line(int temperature, const QString& value) {
    QStringList cells{QString::number(temperature)};
    for (int c = 1; c < kDensityColumns; ++c) cells << value;
    return cells.join(QLatin1Char('\t'));
}

// Temperatures run from -50 in steps of 5, so 21 lines end at 50.
QStringList lines(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << line(-50 + 5 * i, QStringLiteral("1,39"));
    return out;
}

}  // namespace

// Fourteen cells are joined by 13 tabs, and parsing the written line gives the same rows back.
TEST(DensityText, ARowIsItsFourteenCellsSeparatedByTabs) {
    const DensityTexts rows{{"-50", "590,9", "596,9", "602,9", "609", "615", "621", "627", "633", "639,1", "645,1",
                             "651,1", "676,1", "699,1"}};
    const QStringList written = densityTextLines(rows);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].count(QLatin1Char('\t')), 13);
    EXPECT_EQ(written[0], QStringLiteral("-50\t590,9\t596,9\t602,9\t609\t615\t621\t627\t633\t639,1\t645,1\t651,1\t676,1\t699,1"));
    EXPECT_EQ(std::get<DensityTexts>(parseDensityText(written, kComma)), rows);
}

// Lines after the 21st are dropped without a fault, so 30 lines give 21 rows.
TEST(DensityText, AFileGivesOneRowPerLineUpToTwentyOne) {
    for (const int count : {1, 10, 21, 30}) {
        const auto parsed = parseDensityText(lines(count), kComma);
        ASSERT_TRUE(std::holds_alternative<DensityTexts>(parsed)) << count;
        EXPECT_EQ(std::get<DensityTexts>(parsed).size(), std::min(count, 21)) << count;
    }
}

// Runs of spaces or tabs separate cells, and leading blanks are ignored. Both '.' and ',' are read
// as decimal marks, and output always uses the comma. Exponent form is accepted ("1e1" becomes
// "10"), and a long fraction is trimmed, so 0.123456789123 becomes "0,123456789".
TEST(DensityText, CommasAndPointsAreDecimalMarksAndBlanksSeparate) {
    const auto parsed = parseDensityText(
        {QStringLiteral("  20 16.62 16,62\t1 2 3 4 5 6 7 8 9 10 0.123456789123"), QStringLiteral("-5\t1e1 2 3 4 5 6 7 8 9 10 11 12 13")},
        kComma);
    ASSERT_TRUE(std::holds_alternative<DensityTexts>(parsed));
    const DensityTexts& rows = std::get<DensityTexts>(parsed);
    EXPECT_EQ(rows[0][0], QStringLiteral("20"));
    EXPECT_EQ(rows[0][1], QStringLiteral("16,62"));
    EXPECT_EQ(rows[0][2], QStringLiteral("16,62"));
    EXPECT_EQ(rows[0][13], QStringLiteral("0,123456789"));
    EXPECT_EQ(rows[1][0], QStringLiteral("-5"));
    EXPECT_EQ(rows[1][1], QStringLiteral("10"));
}

TEST(DensityText, ALineThatIsNotAWholeNumberAndThirteenNumbersIsRefusedWithItsNumber) {
    const struct {
        const char* label;
        QString bad;
    } cases[] = {
        {"twelve values", line(0, QStringLiteral("1")).section(QLatin1Char('\t'), 0, 12)},
        {"fourteen values", line(0, QStringLiteral("1")) + QStringLiteral("\t1")},
        {"a word", line(0, QStringLiteral("a"))},
        {"a temperature with decimals", line(0, QStringLiteral("1")).replace(0, 1, QStringLiteral("2,5"))},
        {"an empty line", QString()},
    };
    for (const auto& c : cases) {
        QStringList file = lines(5);
        file[3] = c.bad;
        const auto parsed = parseDensityText(file, kComma);
        ASSERT_TRUE(std::holds_alternative<LineFault>(parsed)) << c.label;
        EXPECT_EQ(std::get<LineFault>(parsed).line, 4) << c.label;
    }
    const auto empty = parseDensityText({}, kComma);
    ASSERT_TRUE(std::holds_alternative<LineFault>(empty));
    EXPECT_EQ(std::get<LineFault>(empty).line, 0);
    QStringList longFile = lines(25);
    longFile[22] = QStringLiteral("not read");
    EXPECT_TRUE(std::holds_alternative<DensityTexts>(parseDensityText(longFile, kComma)));
}
