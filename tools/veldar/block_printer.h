#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// How the blocks of a settings image print: one printer per kind of block, built on the
// configurator's own codecs, listed in image order in block_printers.cpp.
namespace veldar::cli {

// One named value of a block; a row of a table has one value per column.
struct BlockField {
    QString name;
    QStringList values;
};

// A block as it prints.
struct PrintedBlock {
    QString name;
    int offset = 0;
    QByteArray bytes;
    QStringList columns;
    QList<BlockField> fields;
};

struct BlockPrinter {
    QString name;
    // 0 for a block of the unit; 8 for one block per channel ("…, channel 3").
    int channels = 0;
    // Where the block lies in the image (channel 1..8, or 0).
    std::function<int(int channel)> offset;
    int size = 0;
    // The column titles of a table block, which may follow its contents (the calibration
    // table's volume title follows its scale); unset for a block of single values.
    std::function<QStringList(const QByteArray& block)> columns;
    std::function<QList<BlockField>(const QByteArray& block)> fields;
};

// Every printer, in image order; together they cover the whole image.
const std::vector<BlockPrinter>& blockPrinters();

// The image (29824 bytes) block by block.
QList<PrintedBlock> printImage(const QByteArray& image);

}  // namespace veldar::cli
