#include "field_text.h"
#include "printers.h"

#include "configurator/config/extendedtartableset.h"
#include "configurator/config/tartableset.h"
#include "configurator/image/image_layout.h"

namespace veldar::cli {
namespace {

const QString kScaleName = QStringLiteral("Объем резервуара превышает 50 000 литров");

// A table ends by repeating its last row up to row 352; each run of equal rows prints once,
// named by its first and last row, so that the filling takes one line and no row is hidden.
QList<BlockField> rowFields(const CalibrationRows& rows) {
    QList<BlockField> fields;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[first]) ++last;
        const QString name = first == last
                                 ? QStringLiteral("row %1").arg(first + 1)
                                 : QStringLiteral("rows %1..%2").arg(first + 1).arg(last + 1);
        fields.append(
            {name, {QString::number(rows[first].level), QString::number(rows[first].value)}});
        first = last + 1;
    }
    return fields;
}

// The page reads a scale word that is neither code as litres.
bool tensOfLitres(const QByteArray& block) {
    return volumeScaleOf(decodeTarTable(block).scaleWord).value_or(false);
}

QString scaleText(std::uint16_t word) {
    const auto scale = volumeScaleOf(word);
    return scale ? onOff(*scale) : QStringLiteral("unknown (scale word %1)").arg(word);
}

}  // namespace

BlockPrinter calibrationTablePrinter() {
    return {QStringLiteral("calibration table"),
            image::kChannels,
            image::calibrationOffset,
            image::kTableBlockSize,
            [](const QByteArray& block) {
                return QStringList{levelHeader(), volumeHeader(tensOfLitres(block))};
            },
            [](const QByteArray& block) {
                const DecodedTarTable table = decodeTarTable(block);
                return QList<BlockField>{{kScaleName, {scaleText(table.scaleWord)}}} +
                       rowFields(table.rows);
            }};
}

BlockPrinter extendedCalibrationTablePrinter() {
    return {QStringLiteral("extended calibration table"),
            image::kChannels,
            image::extendedOffset,
            image::kTableBlockSize,
            [](const QByteArray&) {
                return QStringList{levelHeader(), extendedValueHeader()};
            },
            [](const QByteArray& block) { return rowFields(decodeCalibrationRows(block)); }};
}

}  // namespace veldar::cli
