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
BlockPrinter instrumentalErrorTablePrinter();

}  // namespace veldar::cli
