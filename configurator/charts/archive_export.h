#pragma once

#include "configurator/measure/measurement_rows.h"

#include <QDate>
#include <QString>

class QWidget;

namespace platform {
class Dialogs;
}

namespace veldar {

// The context menu of "Архив данных": the day as a CSV file and the trend as a PNG picture,
// each under a name the user chooses, written whole or not at all. The archive files stay
// as they are.
class ArchiveExport {
public:
    ArchiveExport(platform::Dialogs& dialogs, QWidget* dialogParent) : dialogs_(dialogs), dialogParent_(dialogParent) {}

    // `stem`: the proposed name without its suffix.
    bool saveCsv(const QString& stem, const QDate& day, const MeasurementRows& rows, QChar decimalSeparator);
    bool savePicture(const QString& stem, QWidget& chart);

private:
    bool write(const QString& stem, const QString& filter, const QString& suffix, const QByteArray& bytes);

    platform::Dialogs& dialogs_;
    QWidget* dialogParent_;
};

}  // namespace veldar
