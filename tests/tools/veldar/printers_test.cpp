// The block printers on the configurator's factory image: every byte belongs to one block,
// and each decoded block reads as its page shows it.
#include "tools/veldar/block_printer.h"

#include "configurator/config/tartableset.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace veldar;
using namespace veldar::cli;

namespace {

// Returns a pointer into the caller's list, which stays valid only while that list is alive and
// unchanged; it is null when no block has that name.
const PrintedBlock* findBlock(const QList<PrintedBlock>& blocks, const QString& name) {
    const auto it = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const PrintedBlock& b) { return b.name == name; });
    return it == blocks.end() ? nullptr : &*it;
}

}  // namespace

TEST(BlockPrinters, TheBlocksCoverTheWholeImageOnceInImageOrder) {
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    // 37 blocks in all. The groups of eight are the per-channel tables and constants, and the ones
    // are single blocks such as the relay outputs, common settings and the two density and
    // pressure tables.
    EXPECT_EQ(blocks.size(), 8 + 1 + 1 + 8 + 1 + 1 + 8 + 8 + 1);
    int end = 0;
    // Each block must start where the one before ended, with the first at offset 0, so blocks
    // neither overlap nor leave gaps.
    for (const PrintedBlock& block : blocks) {
        EXPECT_EQ(block.offset, end) << block.name.toStdString();
        end = block.offset + static_cast<int>(block.bytes.size());
    }
    // The last block's end must be the image size, so the blocks together cover every byte exactly
    // once.
    EXPECT_EQ(end, image::kSize);
}

TEST(BlockPrinters, TheFactoryImageReadsAsThePagesShowIt) {
    struct Case {
        const char* block;
        const char* field;
        QStringList values;
    };
    // Values are compared as whole lists, so a field with two columns must print exactly two
    // values. Examples are the relay's purpose and logic, or a calibration row's level and volume.
    const Case cases[] = {
        {"relay outputs", "РЕЛЕ 1", {"Не используется.", "Лог 1"}},
        {"relay outputs", "РЕЛЕ 8", {"Не используется.", "Лог 1"}},
        {"common settings", "TVR в активном режиме", {"off"}},
        {"common settings", "cbOWENScreen1Value1", {"Суммарная масса, т"}},
        {"common settings", "cbOWENScreen2Value2", {"Объем жидкости, м3"}},
        {"common settings", "KP Пропан", {"450"}},
        {"common settings", "KP ШФЛУ", {"500"}},
        {"common settings", "Содержание этана, %", {"6553.5"}},
        {"sensor constants, channel 1",
         "Режим работы",
         {"Одноэлектродный датчик VLK-2R с датчиком давления"}},
        {"sensor constants, channel 8", "Состав газа", {"Пропан"}},
        {"sensor constants, channel 8", "V0, 100% объема, литры", {"100000"}},
        {"sensor constants, channel 8", "CK1, парамерт платы", {"215.5"}},
        {"sensor constants, channel 8", "value 7", {"3500"}},
        {"calibration table, channel 1", "Объем резервуара превышает 50 000 литров", {"off"}},
        {"calibration table, channel 1", "row 1", {"0", "0"}},
        {"calibration table, channel 1", "row 3", {"20", "33"}},
        {"calibration table, channel 8", "row 119", {"1180", "9192"}},
        {"calibration table, channel 8", "rows 120..352", {"1185", "9196"}},
        {"extended calibration table, channel 8", "row 2", {"10", "10"}},
        {"extended calibration table, channel 8", "row 352", {"3510", "3510"}},
        {"instrumental error table, channel 3", "Количество строк в таблице", {"31"}},
        {"instrumental error table, channel 3", "row 1", {"-50", "1.5"}},
        {"instrumental error table, channel 3", "row 2", {"-45", "1.35"}},
    };
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    for (const Case& c : cases) {
        const PrintedBlock* block = findBlock(blocks, QString::fromUtf8(c.block));
        // ASSERT stops at a missing block or field, because dereferencing the end iterator or a
        // null block below would be undefined.
        ASSERT_TRUE(block) << c.block;
        const auto field =
            std::find_if(block->fields.begin(), block->fields.end(),
                         [&](const BlockField& f) { return f.name == QString::fromUtf8(c.field); });
        ASSERT_NE(field, block->fields.end()) << c.block << " / " << c.field;
        EXPECT_EQ(field->values, c.values) << c.block << " / " << c.field;
    }
}

TEST(BlockPrinters, TablesPrintTheirRowsAndNoBlockOfTheFactoryImageHasUnusedBytes) {
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    const PrintedBlock* liquid = findBlock(blocks, QStringLiteral("liquid density table"));
    ASSERT_TRUE(liquid);
    // 21 density rows from -50 to 50 in the first column, against 14 columns.
    ASSERT_EQ(liquid->fields.size(), 21);
    EXPECT_EQ(liquid->columns.size(), 14);
    EXPECT_EQ(liquid->fields.first().values.first(), QStringLiteral("-50"));
    EXPECT_EQ(liquid->fields.last().values.first(), QStringLiteral("50"));
    // The gas pressure block exists in the factory image but prints no fields.
    EXPECT_TRUE(findBlock(blocks, QStringLiteral("gas pressure table"))->fields.isEmpty());
    // A field named "bytes …" is how a printer shows bytes it could not decode, so none should
    // appear in the factory image.
    for (const PrintedBlock& block : blocks)
        for (const BlockField& field : block.fields)
            EXPECT_FALSE(field.name.startsWith(QLatin1String("bytes ")))
                << block.name.toStdString();
}

// A calibration table prints its scale, titles its volumes by it, and prints each run of
// equal rows once, so that the filling after the last row takes one line and no row is lost.
TEST(BlockPrinters, ACalibrationTablePrintsItsScaleAndEachRunOfEqualRowsOnce) {
    // filledUp repeats the last row to the table's full length, as the expected run "rows 3..352"
    // of 20/120 shows. Raising only the final volume to 121 splits that run into 3..351 and a lone
    // row 352.
    const CalibrationRows rows{{0, 0}, {10, 50}, {20, 120}};
    CalibrationRows changedEnd = filledUp(rows);
    changedEnd.back().value = 121;
    // The first two bytes of an encoded table hold its scale word. Writing 00 05 there gives a
    // word that is neither the litres nor the tens-of-litres code, and the printer reports it as
    // "scale word 5".
    QByteArray unknownScale = encodeTarTable(rows, false);
    unknownScale[0] = 0;
    unknownScale[1] = 5;
    struct Case {
        const char* what;
        QByteArray block;
        QString volumeTitle;
        QList<BlockField> fields;
    };
    const QString scale = QStringLiteral("Объем резервуара превышает 50 000 литров");
    const Case cases[] = {
        {"tens of litres",
         encodeTarTable(rows, true),
         QStringLiteral("Объем, 10л"),
         {{scale, {"on"}},
          {"row 1", {"0", "0"}},
          {"row 2", {"10", "50"}},
          {"rows 3..352", {"20", "120"}}}},
        {"a scale word that is neither code reads as litres, the word shown",
         unknownScale,
         QStringLiteral("Объем, л"),
         {{scale, {"unknown (scale word 5)"}},
          {"row 1", {"0", "0"}},
          {"row 2", {"10", "50"}},
          {"rows 3..352", {"20", "120"}}}},
        {"a last row that differs from the filling",
         encodeTarTable(changedEnd, false),
         QStringLiteral("Объем, л"),
         {{scale, {"off"}},
          {"row 1", {"0", "0"}},
          {"row 2", {"10", "50"}},
          {"rows 3..351", {"20", "120"}},
          {"row 352", {"20", "121"}}}},
    };
    for (const Case& c : cases) {
        QByteArray image = builtInDefaultSettings();
        // Only channel 4's block is replaced, at its own offset and length, so every other block
        // stays as in the factory image.
        image.replace(image::calibrationOffset(4), c.block.size(), c.block);
        const QList<PrintedBlock> blocks = printImage(image);
        const PrintedBlock* block =
            findBlock(blocks, QStringLiteral("calibration table, channel 4"));
        ASSERT_TRUE(block) << c.what;
        // The volume column's title follows the scale. An unknown word is titled in litres, like
        // the off case.
        EXPECT_EQ(block->columns, (QStringList{QStringLiteral("Уровень, мм"), c.volumeTitle}))
            << c.what;
        ASSERT_EQ(block->fields.size(), c.fields.size()) << c.what;
        for (int i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(block->fields[i].name, c.fields[i].name) << c.what;
            EXPECT_EQ(block->fields[i].values, c.fields[i].values) << c.what;
        }
    }
}

// An instrumental error table prints its count and its rows with the error whole (the grid
// would round 12.34 to 12.3); a count the table cannot have leaves its bytes shown as they are.
TEST(BlockPrinters, AnInstrumentalErrorTablePrintsEveryRowWholeAndKeepsABadCountVisible) {
    // The block starts as all 0xFF, and only the first seven bytes carry the count and two rows.
    // Everything after the rows is therefore filling that the printer must not show as rows.
    QByteArray twoRows(image::kBlockSize, '\xFF');
    twoRows.replace(0, 7, QByteArray::fromHex("02F604D20A0001"));
    QByteArray tooMany = twoRows;
    // 43 is one past the 42 rows the table can hold, so the count is printed but the rows are not
    // decoded.
    tooMany[0] = 43;
    struct Case {
        const char* what;
        QByteArray block;
        QList<BlockField> fields;
    };
    const QString count = QStringLiteral("Количество строк в таблице");
    // With a bad count, all bytes after the count byte, 1 through 127, are shown as one raw field.
    // That puts the block at 128 bytes.
    const QString unused = QStringLiteral("bytes 1..127 (unused)");
    const Case cases[] = {
        {"two rows",
         twoRows,
         {{count, {"2"}}, {"row 1", {"-10", "12.34"}}, {"row 2", {"10", "0.01"}}}},
        {"no rows",
         QByteArray(1, '\0') + QByteArray(image::kBlockSize - 1, '\xFF'),
         {{count, {"0"}}}},
        {"a count above 42",
         tooMany,
         {{count, {"43"}}, {unused, {QString::fromLatin1(tooMany.mid(1).toHex(' ').toUpper())}}}},
    };
    for (const Case& c : cases) {
        QByteArray image = builtInDefaultSettings();
        image.replace(image::instrumentalOffset(5), c.block.size(), c.block);
        const QList<PrintedBlock> blocks = printImage(image);
        const PrintedBlock* block =
            findBlock(blocks, QStringLiteral("instrumental error table, channel 5"));
        ASSERT_TRUE(block) << c.what;
        // The column titles are checked in every case, including the ones with no rows.
        EXPECT_EQ(block->columns, (QStringList{QStringLiteral("Температура, град. С"),
                                               QStringLiteral("Погрешность, пФ")}));
        ASSERT_EQ(block->fields.size(), c.fields.size()) << c.what;
        for (int i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(block->fields[i].name, c.fields[i].name) << c.what;
            EXPECT_EQ(block->fields[i].values, c.fields[i].values) << c.what;
        }
    }
}
