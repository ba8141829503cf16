/*
 * Lists the block printers in image order and walks them to print an image. Each printer gives one
 * block, or one per channel; its bytes are cut from the image at the printer's offset and handed
 * to its column and field functions.
 */
#include "block_printer.h"

#include "printers.h"

#include "configurator/image/image_layout.h"

namespace veldar::cli {

const std::vector<BlockPrinter>& blockPrinters() {
    // Built on the first call and shared by every later one.
    static const std::vector<BlockPrinter> printers = {
        calibrationTablePrinter(),
        relayOutputsPrinter(),
        commonSettingsPrinter(),
        sensorConstantsPrinter(),
        densityTablePrinter(TableKind::LiquidDensity),
        densityTablePrinter(TableKind::VapourDensity),
        extendedCalibrationTablePrinter(),
        instrumentalErrorTablePrinter(),
        densityTablePrinter(TableKind::GasPressure),
    };
    return printers;
}

QList<PrintedBlock> printImage(const QByteArray& image) {
    QList<PrintedBlock> blocks;
    for (const BlockPrinter& printer : blockPrinters()) {
        // A unit block runs once with channel 0; a per-channel block runs for channels 1 to
        // `channels`, so 8 gives eight blocks named "…, channel 1" to "…, channel 8".
        const int count = printer.channels == 0 ? 1 : printer.channels;
        for (int i = 1; i <= count; ++i) {
            const int channel = printer.channels == 0 ? 0 : i;
            PrintedBlock block;
            block.name = channel == 0 ? printer.name
                                      : printer.name + QStringLiteral(", channel %1").arg(channel);
            block.offset = printer.offset(channel);
            // mid() returns fewer bytes when the image ends before offset + size, so a short image
            // reaches the printer's functions as a short block.
            block.bytes = image.mid(block.offset, printer.size);
            block.columns = printer.columns ? printer.columns(block.bytes) : QStringList();
            block.fields = printer.fields(block.bytes);
            blocks.append(block);
        }
    }
    return blocks;
}

}  // namespace veldar::cli
