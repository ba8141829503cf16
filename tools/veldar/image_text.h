#pragma once

#include "block_printer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// `veldar image show` and `veldar image diff`: the printed blocks as text or JSON, and the
// fields that differ between two images.
namespace veldar::cli {

// A title line per block, then its fields (a table with its column titles).
QString blocksText(const QList<PrintedBlock>& blocks);
QByteArray blocksJson(const QString& file, const QList<PrintedBlock>& blocks);

// "block: field[: column]: old -> new" for every value that differs; bytes of a block that no
// field shows are listed as byte ranges. Empty when the images are equal.
QStringList imageDifferences(const QList<PrintedBlock>& before, const QList<PrintedBlock>& after);

}  // namespace veldar::cli
