// `veldar image diff` on the factory image and copies of it with one change each: the change
// is named by block, field and column with its old and new value, and nothing else is.
#include "support.h"

#include "tools/veldar/block_printer.h"
#include "tools/veldar/image_text.h"

#include "configurator/config/relaysettingsfunc.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/image_layout.h"

#include <gtest/gtest.h>

#include <functional>

using namespace veldar;
using namespace veldar::cli;

namespace {

struct Change {
    const char* what;
    std::function<void(QByteArray&)> change;
    // Each line the diff prints starts with one of these, in order.
    QStringList lines;
};

QStringList differences(const std::function<void(QByteArray&)>& change) {
    QByteArray changed = builtInDefaultSettings();
    change(changed);
    return imageDifferences(printImage(builtInDefaultSettings()), printImage(changed));
}

}  // namespace

// Each case starts again from the factory image, so every expected list names only the effect of
// its own change.
TEST(ImageDiff, EachChangeIsNamedByBlockFieldAndColumnWithItsOldAndNewValue) {
    // List entry 7's text is what the relay case expects as the new value, because it ties output
    // 3 to entry 7.
    const QString maximum = relayListTexts().at(7);
    const Change changes[] = {
        {"nothing", [](QByteArray&) {}, {}},
        {"a relay output",
         [](QByteArray& image) { image = veldartest::imageWithRelay(3, 7); },
         {QStringLiteral("relay outputs: РЕЛЕ 3: Назанчение: Не используется. -> ") + maximum}},
        {"a calibration row (level 20 -> 25 in row 3 of channel 2)",
         [](QByteArray& image) { image[image::calibrationOffset(2) + 9] = 25; },
         {QStringLiteral("calibration table, channel 2: row 3: Уровень, мм: 20 -> 25")}},
        {"the volume scale of channel 2 (litres -> tens of litres)",
         [](QByteArray& image) {
             // The volume-scale case writes only the table's first two bytes; the expected line
             // shows that flag flipping to on and no row changing.
             image[image::calibrationOffset(2)] = 0;
             image[image::calibrationOffset(2) + 1] = 100;
         },
         {QStringLiteral(
             "calibration table, channel 2: Объем резервуара превышает 50 000 литров: off -> on")}},
        {"the last row of channel 6, inside the filling",
         [](QByteArray& image) {
             // The block's last byte belongs to row 352's volume, so adding one takes it from 9196
             // to 9197. The diff then shows the old run 120..352 gone, the run 120..351 new, and
             // row 352 new on its own line.
             image[image::calibrationOffset(6) + image::kTableBlockSize - 1] += 1;
         },
         {QStringLiteral("calibration table, channel 6: rows 120..352: 1185 | 9196 -> (none)"),
          QStringLiteral("calibration table, channel 6: rows 120..351: (none) -> 1185 | 9196"),
          QStringLiteral("calibration table, channel 6: row 352: (none) -> 1185 | 9197")}},
        {"an extended calibration value (row 2 of channel 7)",
         [](QByteArray& image) { image[image::extendedOffset(7) + 7] = 12; },
         {QStringLiteral(
             "extended calibration table, channel 7: row 2: Корр. уровень, л: 10 -> 12")}},
        {"an instrumental error below what the page shows (row 1 of channel 3: 1.5 -> 1.51)",
         [](QByteArray& image) { image[image::instrumentalOffset(3) + 3] = '\x97'; },
         {QStringLiteral(
             "instrumental error table, channel 3: row 1: Погрешность, пФ: 1.5 -> 1.51")}},
        {"a density cell",
         [](QByteArray& image) { image[image::kLiquidDensityOffset + 64 + 3] += 1; },
         {QStringLiteral("liquid density table: row 1: Пропан: ")}},
        {"a bit of the common block no field shows",
         [](QByteArray& image) { image[image::kCommonOffset] = '\x80'; },
         {QStringLiteral("common settings: bytes +0..+0: 00 -> 80")}},
        {"an unused byte of the relay block",
         [](QByteArray& image) { image[image::kRelayOffset + 20] = 0; },
         {QStringLiteral("relay outputs: bytes 8..127 (unused): (none) -> FF FF")}},
        {"two sensor constants of channel 5",
         [](QByteArray& image) {
             // The two writes land in one channel's constants block, and each must yield exactly
             // one line, in field order.
             image[image::constantsOffset(5)] = 7;           // sensor address
             image[image::constantsOffset(5) + 3] = '\x09';  // regime: density meter
         },
         {QStringLiteral("sensor constants, channel 5: Адрес датчика: 0 -> 7"),
          QStringLiteral("sensor constants, channel 5: Режим работы: Одноэлектродный датчик VLK-2R "
                         "с датчиком давления "
                         "-> Плотномер")}},
    };
    // Each case's count of lines must match exactly, so a change that also showed up elsewhere
    // fails here. Each line then only has to start with the expected text, which lets the density
    // and unused-byte cases leave out the values they do not pin down.
    for (const Change& c : changes) {
        const QStringList lines = differences(c.change);
        // ASSERT stops this test at the first case whose count differs, so the index loop below
        // never reads past the shorter list.
        ASSERT_EQ(lines.size(), c.lines.size())
            << c.what << ": " << lines.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(c.lines[i]))
                << c.what << ": " << lines[i].toStdString();
    }
}
