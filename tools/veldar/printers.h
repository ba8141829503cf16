#pragma once

#include "block_printer.h"

#include "configurator/config/densitytabset.h"

// The printer of each kind of block, one file each.
namespace veldar::cli {

BlockPrinter relayOutputsPrinter();
BlockPrinter commonSettingsPrinter();
BlockPrinter sensorConstantsPrinter();
BlockPrinter densityTablePrinter(TableKind kind);
BlockPrinter calibrationTablePrinter();
BlockPrinter extendedCalibrationTablePrinter();
// A block no codec reads yet, as hex rows of 16 bytes named by their offset in the block.
BlockPrinter rawPrinter(const QString& name, int channels, std::function<int(int channel)> offset,
                        int size);

}  // namespace veldar::cli
