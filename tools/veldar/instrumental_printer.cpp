#include "field_text.h"
#include "printers.h"

#include "configurator/config/instrumentalerrorfunch.h"
#include "configurator/image/image_layout.h"

namespace veldar::cli {

// The grid rounds an error to 3 significant digits; here it prints whole, so that no change
// of a table hides behind the rounding.
BlockPrinter instrumentalErrorTablePrinter() {
    return {
        QStringLiteral("instrumental error table"),
        image::kChannels,
        image::instrumentalOffset,
        image::kBlockSize,
        [](const QByteArray&) { return instrumentalHeaders(); },
        [](const QByteArray& block) {
            QList<BlockField> fields{{QStringLiteral("Количество строк в таблице"),
                                      {QString::number(static_cast<std::uint8_t>(block.at(0)))}}};
            const InstrumentalTexts rows =
                decodeInstrumentalTable(block, kPoint, kExactErrorDigits);
            for (int r = 0; r < rows.size(); ++r)
                fields.append({QStringLiteral("row %1").arg(r + 1), rows[r]});
            return fields +
                   unusedTail(block, 1 + kInstrumentalRowBytes * static_cast<int>(rows.size()));
        }};
}

}  // namespace veldar::cli
