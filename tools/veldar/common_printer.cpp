/*
 * Prints the unit's common settings block: decodes it with the configurator's common-settings
 * codec and lists the mode flags, the chosen screen parameter of each list, the KP value of each
 * liquid type and the ethane content. Any bytes after kCommonSettingsBytes that are not 0xFF
 * follow last.
 */
#include "field_text.h"
#include "printers.h"

#include "configurator/config/commonconstbo.h"
#include "configurator/image/image_layout.h"

namespace veldar::cli {

BlockPrinter commonSettingsPrinter() {
    return {
        QStringLiteral("common settings"),
        0,
        [](int) { return image::kCommonOffset; },
        image::kBlockSize,
        {},
        [](const QByteArray& block) {
            QList<BlockField> fields;
            // kPoint makes the decoded decimal values print with a point whatever the locale.
            const auto decoded = decodeCommonSettings(block, kPoint);
            for (int bit = 0; bit < kModeFlags; ++bit)
                fields.append({kModeFlagBoxes[static_cast<std::size_t>(bit)].caption,
                               {onOff(decoded->flags[static_cast<std::size_t>(bit)])}});
            for (int list = 0; list < kScreenLists; ++list) {
                // A negative choice means no parameter is chosen for that list and prints as "-";
                // otherwise it indexes kScreenParameterNames.
                const int chosen = decoded->screens[static_cast<std::size_t>(list)];
                fields.append(
                    {QString::fromLatin1(kScreenListNames[static_cast<std::size_t>(list)]),
                     {chosen < 0 ? QStringLiteral("-")
                                 : kScreenParameterNames[static_cast<std::size_t>(chosen)]}});
            }
            for (int type = 0; type < kLiquidTypes; ++type)
                fields.append({QStringLiteral("KP ") + kLiquidNames[static_cast<std::size_t>(type)],
                               {decoded->kp.value(type)}});
            fields.append({QStringLiteral("Содержание этана, %"), {decoded->ethane}});
            // The unused tail is appended only when one of its bytes differs from 0xFF.
            return fields + unusedTail(block, kCommonSettingsBytes);
        }};
}

}  // namespace veldar::cli
