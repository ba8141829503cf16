/*
 * Builds a printer with the given name, channel count, offset function and size. It shows the
 * block as hexadecimal rows of 16 bytes, each row named by its zero-padded decimal offset.
 */
#include "field_text.h"
#include "printers.h"

namespace veldar::cli {
namespace {
constexpr int kRowBytes = 16;
}

BlockPrinter rawPrinter(const QString& name, int channels, std::function<int(int channel)> offset,
                        int size) {
    return {name, channels, std::move(offset), size, true, {}, [](const QByteArray& block) {
                QList<BlockField> fields;
                // The last row holds the remainder; a 40-byte block gives +0000, +0016 and +0032,
                // the last with 8 bytes.
                for (int at = 0; at < block.size(); at += kRowBytes)
                    fields.append({QStringLiteral("+%1").arg(at, 4, 10, QLatin1Char('0')),
                                   {hexBytes(block.mid(at, kRowBytes))}});
                return fields;
            }};
}

}  // namespace veldar::cli
