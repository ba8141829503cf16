/*
 * Prints each channel's sensor constants block: one field per constant row from
 * decodeChannelConstants, then the raw parsed numbers at the indexes valuesWithoutRow gives, then
 * any bytes after kChannelConstantsBytes that are not 0xFF.
 */
#include "field_text.h"
#include "printers.h"

#include "configurator/config/constchannelfunc.h"
#include "configurator/image/image_layout.h"

namespace veldar::cli {

BlockPrinter sensorConstantsPrinter() {
    return {
        QStringLiteral("sensor constants"),
        image::kChannels,
        [](int channel) { return image::constantsOffset(channel); },
        image::kBlockSize,
        {},
        [](const QByteArray& block) {
            QList<BlockField> fields;
            const auto rows = decodeChannelConstants(block, kPoint);
            for (int row = 0; row < kConstantRows; ++row)
                fields.append({constantRowCaption(row), {(*rows)[static_cast<std::size_t>(row)]}});
            const auto values = parseChannelConstants(block);
            // Each index selects one parsed value, printed with QString::number and named by its
            // index, e.g. "value 5".
            for (int v : valuesWithoutRow())
                fields.append({QStringLiteral("value %1").arg(v),
                               {QString::number(values->values[static_cast<std::size_t>(v)])}});
            return fields + unusedTail(block, kChannelConstantsBytes);
        }};
}

}  // namespace veldar::cli
