// The block printers on the configurator's factory image: every byte belongs to one block,
// and each decoded block reads as its page shows it.
#include "tools/veldar/block_printer.h"

#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace veldar;
using namespace veldar::cli;

namespace {

const PrintedBlock* findBlock(const QList<PrintedBlock>& blocks, const QString& name) {
    const auto it = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const PrintedBlock& b) { return b.name == name; });
    return it == blocks.end() ? nullptr : &*it;
}

}  // namespace

TEST(BlockPrinters, TheBlocksCoverTheWholeImageOnceInImageOrder) {
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    EXPECT_EQ(blocks.size(), 8 + 1 + 1 + 8 + 1 + 1 + 8 + 8 + 1);
    int end = 0;
    for (const PrintedBlock& block : blocks) {
        EXPECT_EQ(block.offset, end) << block.name.toStdString();
        end = block.offset + static_cast<int>(block.bytes.size());
    }
    EXPECT_EQ(end, image::kSize);
}

TEST(BlockPrinters, TheFactoryImageReadsAsThePagesShowIt) {
    struct Case {
        const char* block;
        const char* field;
        QStringList values;
    };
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
        {"calibration table, channel 1",
         "+0000",
         {"03 E8 00 00 00 0A 00 0B 00 14 00 21 00 1E 00 3D"}},
        {"extended calibration table, channel 8",
         "+0000",
         {"00 00 00 00 00 0A 00 0A 00 14 00 14 00 1E 00 1E"}},
        {"instrumental error table, channel 3",
         "+0000",
         {"1F CE 00 96 D3 00 87 D8 00 78 DD 00 69 E2 00 5A"}},
    };
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    for (const Case& c : cases) {
        const PrintedBlock* block = findBlock(blocks, QString::fromUtf8(c.block));
        ASSERT_TRUE(block) << c.block;
        const auto field =
            std::find_if(block->fields.begin(), block->fields.end(),
                         [&](const BlockField& f) { return f.name == QString::fromUtf8(c.field); });
        ASSERT_NE(field, block->fields.end()) << c.block << " / " << c.field;
        EXPECT_EQ(field->values, c.values) << c.block << " / " << c.field;
    }
}

TEST(BlockPrinters, TablesPrintTheirRowsAndOnlyTheCodecLessBlocksAreRaw) {
    const QList<PrintedBlock> blocks = printImage(builtInDefaultSettings());
    const PrintedBlock* liquid = findBlock(blocks, QStringLiteral("liquid density table"));
    ASSERT_TRUE(liquid);
    ASSERT_EQ(liquid->fields.size(), 21);
    EXPECT_EQ(liquid->columns.size(), 14);
    EXPECT_EQ(liquid->fields.first().values.first(), QStringLiteral("-50"));
    EXPECT_EQ(liquid->fields.last().values.first(), QStringLiteral("50"));
    EXPECT_TRUE(findBlock(blocks, QStringLiteral("gas pressure table"))->fields.isEmpty());
    for (const PrintedBlock& block : blocks) {
        const bool codecLess = block.name.startsWith(QLatin1String("calibration")) ||
                               block.name.startsWith(QLatin1String("extended")) ||
                               block.name.startsWith(QLatin1String("instrumental"));
        EXPECT_EQ(block.raw, codecLess) << block.name.toStdString();
        // The factory image uses no byte a block leaves unused.
        for (const BlockField& field : block.fields)
            EXPECT_FALSE(field.name.startsWith(QLatin1String("bytes ")));
    }
}
