// The instrumental error table between its block, its grid texts and its text file.
#include "configurator/config/instrumentalerrorfunch.h"

#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// The decimal marks handed to the table functions: the same hundredths show as "1,5" or "1.5", and
// each test names the mark its texts use.
const QChar kComma(',');
const QChar kPoint('.');

// The built-in default image's instrumental block for channel 3, cut out at its offset and block
// length; the first test reads it as 31 rows.
QByteArray defaultBlock() { return builtInDefaultSettings().mid(image::instrumentalOffset(3), image::kBlockSize); }

// A block of one row.
QByteArray oneRow(const char* rowHex) {
    // Bytes after the single row stay 0xFF, so encoding a one-row table must leave the unused tail
    // filled the same way.
    QByteArray block(image::kBlockSize, char(0xFF));
    // Byte 0 is the row count, and each row then takes 3 bytes: a signed temperature byte and the
    // error in hundredths as a big-endian 16-bit number, e.g. "190096" is 0x19 = 25 and 0x0096 =
    // 150 = 1,50.
    block[0] = 1;
    block.replace(1, 3, QByteArray::fromHex(rowHex));
    return block;
}

}  // namespace

TEST(Instrumentalerrorfunch, TheDefaultTableShowsItsThirtyOneRowsAndEncodesBackToTheSameBlock) {
    const InstrumentalTexts rows = decodeInstrumentalTable(defaultBlock(), kComma);
    ASSERT_EQ(rows.size(), 31);
    EXPECT_EQ(rows[0], (QStringList{"-50", "1,5"}));
    EXPECT_EQ(rows[7], (QStringList{"-15", "0,44"}));
    EXPECT_EQ(rows[10], (QStringList{"0", "0"}));
    EXPECT_EQ(rows[30], (QStringList{"100", "2,47"}));
    const EncodedInstrumentalTable e = encodeInstrumentalTable(rows, kComma);
    ASSERT_FALSE(e.fault);
    EXPECT_EQ(e.block, defaultBlock());
    // 31 rows travel and are signed as 94 bytes; the write adds the channel byte.
    EXPECT_EQ(instrumentalLineBlock(e.block).size(), 94);
    EXPECT_EQ(instrumentalLineBlock(e.block), defaultBlock().left(94));
}

TEST(Instrumentalerrorfunch, ACountAboveFortyTwoIsAnEmptyTable) {
    const struct {
        std::uint8_t count;
        int rows;
    } cases[] = {{0, 0}, {1, 1}, {42, 42}, {43, 0}, {0xFF, 0}};
    // Only byte 0 matters here: a count of 0 to 42 gives that many rows of zero bytes, while 43
    // and 0xFF give none, and the line block shrinks to 1 + 3 × rows, e.g. 42 rows give 127 bytes.
    QByteArray block(image::kBlockSize, char(0));
    for (const auto& c : cases) {
        block[0] = static_cast<char>(c.count);
        EXPECT_EQ(decodeInstrumentalTable(block, kComma).size(), c.rows) << int(c.count);
        EXPECT_EQ(instrumentalLineBlock(block).size(), 1 + 3 * c.rows) << int(c.count);
    }
    // With an out-of-range count the line block is a lone zero byte rather than the stored count,
    // so the unit gets an empty table.
    block[0] = char(0xFF);
    EXPECT_EQ(instrumentalLineBlock(block), QByteArray(1, '\0'));
}

TEST(Instrumentalerrorfunch, ARowShowsItsTemperatureAndItsErrorWithThreeSignificantDigits) {
    const struct {
        const char* row;
        const char* temperature;
        const char* comma;
        const char* point;
    } cases[] = {
        {"190096", "25", "1,5", "1.5"},        {"0004D2", "0", "12,3", "12.3"},    {"000001", "0", "0,01", "0.01"},
        {"00001D", "0", "0,29", "0.29"},       {"80FFFF", "-128", "655", "655"},  {"7F0000", "127", "0", "0"},
        {"FF03E8", "-1", "10", "10"},
    };
    // Errors show three significant digits: 0x04D2 = 1234 hundredths shows as "12,3" and 0xFFFF =
    // 655,35 as "655". The temperature byte is signed, so 0x80 is -128 and 0xFF is -1.
    for (const auto& c : cases) {
        const QByteArray block = oneRow(c.row);
        EXPECT_EQ(decodeInstrumentalTable(block, kComma), (InstrumentalTexts{{c.temperature, c.comma}})) << c.row;
        EXPECT_EQ(decodeInstrumentalTable(block, kPoint), (InstrumentalTexts{{c.temperature, c.point}})) << c.row;
    }
}

TEST(Instrumentalerrorfunch, CellsEncodeInTheLocalesNotation) {
    const struct {
        const char* temperature;
        const char* error;
        QChar separator;
        const char* row;
    } cases[] = {
        {"25", "1,5", kComma, "190096"},   {"-128", "655,35", kComma, "80FFFF"}, {"127", "0", kComma, "7F0000"},
        {"0", "0,29", kComma, "00001D"},   {"0", "12,34", kComma, "0004D2"},     {"0", "12,3", kComma, "0004CE"},
        {" -5 ", "0,999", kComma, "FB0063"}, {"+7", "1.5", kPoint, "070096"},
    };
    // Encoding trims spaces and takes a leading +. It keeps two decimals, so "12,34" gives 0x04D2
    // but "12,3" gives 0x04CE = 1230, and "0,999" becomes 0x63 = 99, not 100.
    for (const auto& c : cases) {
        const EncodedInstrumentalTable e = encodeInstrumentalTable({{c.temperature, c.error}}, c.separator);
        ASSERT_FALSE(e.fault) << c.temperature << " " << c.error;
        EXPECT_EQ(e.block, oneRow(c.row)) << c.temperature << " " << c.error;
    }
}

TEST(Instrumentalerrorfunch, AnErrorOfMoreDigitsIsShownAndStoredAsThreeDigits) {
    // Parsing a file line already cuts the error to the three digits the grid shows, so the stored
    // error is 1230 hundredths, not the 1234 that encoding "12,34" directly keeps.
    const auto parsed = parseInstrumentalText({QStringLiteral("0\t12,34")}, kComma);
    ASSERT_TRUE(std::holds_alternative<InstrumentalTexts>(parsed));
    const InstrumentalTexts rows = std::get<InstrumentalTexts>(parsed);
    EXPECT_EQ(rows, (InstrumentalTexts{{"0", "12,3"}}));
    EXPECT_EQ(encodeInstrumentalTable(rows, kComma).block, oneRow("0004CE"));
}

TEST(Instrumentalerrorfunch, ARowTheUnitCannotHoldIsRefusedWithItsMessage) {
    const struct {
        const char* temperature;
        const char* error;
        InstrumentalFault fault;
    } cases[] = {
        {"2,5", "1", InstrumentalFault::Temperature},  {"", "1", InstrumentalFault::Temperature},
        {"128", "1", InstrumentalFault::Temperature},  {"-129", "1", InstrumentalFault::Temperature},
        {"-", "1", InstrumentalFault::Temperature},    {"25", "", InstrumentalFault::Error},
        {"25", "1.5", InstrumentalFault::Error},       {"25", "655,36", InstrumentalFault::Error},
        {"25", "-0,01", InstrumentalFault::Error},     {"25", "1,5,", InstrumentalFault::Error},
        {"2,5", "x", InstrumentalFault::Temperature},
    };
    // The bad row sits between two good ones, so badRow must be its zero-based index 1. On any
    // fault the block is empty and no good row is kept. With both cells bad ("2,5" and "x"), the
    // temperature fault is the one reported.
    for (const auto& c : cases) {
        const InstrumentalTexts rows{{"0", "0"}, {c.temperature, c.error}, {"0", "0"}};
        const EncodedInstrumentalTable e = encodeInstrumentalTable(rows, kComma);
        ASSERT_TRUE(e.fault) << c.temperature << " " << c.error;
        EXPECT_EQ(*e.fault, c.fault) << c.temperature << " " << c.error;
        EXPECT_EQ(e.badRow, 1);
        EXPECT_TRUE(e.block.isEmpty());
    }
    // Each fault kind maps to one fixed message for the user, compared here as whole texts.
    EXPECT_EQ(instrumentalFaultMessage(InstrumentalFault::Temperature),
              QStringLiteral("В качестве значений температуры принимаются только целые значения от -127 до +128"));
    EXPECT_EQ(instrumentalFaultMessage(InstrumentalFault::Error),
              QStringLiteral("Поле \"Погрешность\" значение должно иметь цифровой формат"));
}

TEST(Instrumentalerrorfunch, AReadAnswerIsTakenOnlyWhenItHoldsItsRows) {
    // Three rows in answer form are 10 bytes: the count 3, then 9 row bytes. left(9) drops the
    // last byte, leaving the third row incomplete.
    const QByteArray three = QByteArray::fromHex("03" "190096" "1E00A0" "230AAA");
    const struct {
        const char* label;
        QByteArray data;
        std::optional<QByteArray> table;
    } cases[] = {
        {"three rows", three, three},
        {"bytes after the rows", three + QByteArray(5, char(0xFF)), three},
        {"one byte short", three.left(9), std::nullopt},
        {"no rows", QByteArray(1, '\0'), QByteArray(1, '\0')},
        {"43 rows", QByteArray(1, char(43)) + QByteArray(129, '\0'), std::nullopt},
        {"a count of 0xFF", QByteArray(1, char(0xFF)) + QByteArray(126, '\0'), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
    };
    // A table is taken when the count is at most 42 and the data hold at least 1 + 3 × count
    // bytes, and it is cut to exactly that length. A 43-row answer is refused even with all 130
    // bytes present, and empty data give nothing.
    for (const auto& c : cases) EXPECT_EQ(instrumentalAnswerTable(c.data), c.table) << c.label;
    // A block cut short in the middle of a row decodes to no rows at all, not to its two complete
    // ones.
    EXPECT_TRUE(decodeInstrumentalTable(three.left(9), kComma).isEmpty());
}

TEST(Instrumentalerrorfunch, TheTextFileHoldsTemperatureTabErrorPerRowAndComesBack) {
    const InstrumentalTexts rows{{"-50", "1,5"}, {"0", "0"}, {"25", "12,3"}};
    // Each row becomes one line, with the temperature and the error joined by a tab and the error
    // kept as the grid wrote it.
    const QStringList lines = instrumentalTextLines(rows);
    EXPECT_EQ(lines, (QStringList{"-50\t1,5", "0\t0", "25\t12,3"}));
    const auto parsed = parseInstrumentalText(lines, kComma);
    ASSERT_TRUE(std::holds_alternative<InstrumentalTexts>(parsed));
    EXPECT_EQ(std::get<InstrumentalTexts>(parsed), rows);
    // Parsing writes the error with the separator it is given, whichever mark the file line used.
    EXPECT_EQ(std::get<InstrumentalTexts>(parseInstrumentalText(lines, kPoint)),
              (InstrumentalTexts{{"-50", "1.5"}, {"0", "0"}, {"25", "12.3"}}));
}

TEST(Instrumentalerrorfunch, ATextFileGivesAtMostFortyTwoRowsWithEitherDecimalMark) {
    const struct {
        const char* label;
        int lines;
        int rows;
    } cases[] = {{"50 lines", 50, 42}, {"42 lines", 42, 42}, {"3 lines", 3, 3}, {"no line", 0, 0}};
    for (const auto& c : cases) {
        QStringList lines;
        // Temperatures run upward from -20, all within a signed byte, so every line up to the 42nd
        // is a valid row.
        for (int i = 0; i < c.lines; ++i) lines << QStringLiteral("%1\t1,5").arg(i - 20);
        // A line past the 42nd is not read, whatever it holds.
        if (c.lines > kInstrumentalMaxRows) lines[kInstrumentalMaxRows] = QStringLiteral("not a row");
        const auto parsed = parseInstrumentalText(lines, kComma);
        ASSERT_TRUE(std::holds_alternative<InstrumentalTexts>(parsed)) << c.label;
        EXPECT_EQ(std::get<InstrumentalTexts>(parsed).size(), c.rows) << c.label;
    }
    // Spaces around either field are trimmed, either mark is read, and a trailing zero is dropped:
    // " 1,50 " becomes "1,5".
    for (const char* line : {"25\t1,5", "25\t1.5", " 25 \t 1,50 "}) {
        const auto parsed = parseInstrumentalText({QString::fromUtf8(line)}, kComma);
        ASSERT_TRUE(std::holds_alternative<InstrumentalTexts>(parsed)) << line;
        EXPECT_EQ(std::get<InstrumentalTexts>(parsed), (InstrumentalTexts{{"25", "1,5"}})) << line;
    }
}

TEST(Instrumentalerrorfunch, ALineThatIsNotATemperatureTabAndErrorIsRefusedWithItsNumber) {
    for (const char* bad : {"25", "25 1,5", "a\t1", "25\t", "25\tx", "25\t1\t2", "2.5\t1", "", "\t1"}) {
        const auto parsed = parseInstrumentalText({QStringLiteral("0\t0"), QString::fromUtf8(bad)}, kComma);
        ASSERT_TRUE(std::holds_alternative<LineFault>(parsed)) << bad;
        EXPECT_EQ(std::get<LineFault>(parsed).line, 2) << bad;
        EXPECT_FALSE(std::get<LineFault>(parsed).reason.isEmpty()) << bad;
    }
}

TEST(Instrumentalerrorfunch, TheFileNameNamesUnitAndChannel) {
    // The unit number and the channel go into the fixed name as plain decimals.
    EXPECT_EQ(instrumentalFileName(101, 3), QStringLiteral("instrumental_error_table_tvr_101_channel_3.txt"));
    EXPECT_EQ(instrumentalFileName(255, 8), QStringLiteral("instrumental_error_table_tvr_255_channel_8.txt"));
}
