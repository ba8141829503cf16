/*
 * Describes the single relay outputs block at image::kRelayOffset, with a channel count of 0. Each
 * relay's assignment and active level come from decodeRelayRows and are shown in a two-column
 * table. Whatever unusedTail reports from position kRelayOutputs onward follows the table.
 */
#include "field_text.h"
#include "printers.h"

#include "configurator/config/relaysettingsfunc.h"
#include "configurator/image/image_layout.h"

namespace veldar::cli {

BlockPrinter relayOutputsPrinter() {
    return {
        QStringLiteral("relay outputs"),
        0,
        [](int) { return image::kRelayOffset; },
        image::kBlockSize,
        [](const QByteArray&) {
            return QStringList{QStringLiteral("Назанчение"), QStringLiteral("Активное состояние")};
        },
        [](const QByteArray& block) {
            QList<BlockField> fields;
            const auto rows = decodeRelayRows(block);
            for (int i = 0; i < kRelayOutputs; ++i) {
                const RelayRow& row = (*rows)[static_cast<std::size_t>(i)];
                fields.append({QStringLiteral("РЕЛЕ %1").arg(i + 1), {row.assignment, row.level}});
            }
            return fields + unusedTail(block, kRelayOutputs);
        }};
}

}  // namespace veldar::cli
