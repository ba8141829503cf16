/*
 * Saves a day's chart data to a file the user names. savePicture renders the chart to PNG bytes
 * and saveCsv builds the CSV text, both in memory. write then asks for a name, confirms any
 * overwrite, writes the bytes and reports the result. A false return means the save was cancelled
 * or failed, and the user has already been told of any failure.
 */
#include "archive_export.h"

#include "configurator/measure/archive_csv.h"

#include "platform/fs/files.h"
#include "platform/ui/dialogs.h"

#include <QBuffer>
#include <QPixmap>
#include <QWidget>

namespace veldar {
namespace {

const QString kCaption = QStringLiteral("VELDAR");

}  // namespace

bool ArchiveExport::saveCsv(const QString& stem, const QDate& day, const MeasurementRows& rows,
                            QChar decimalSeparator) {
    return write(stem, QStringLiteral("Таблица CSV (*.csv)"), QStringLiteral(".csv"),
                 archiveCsv(day, rows, decimalSeparator));
}

bool ArchiveExport::savePicture(const QString& stem, QWidget& chart) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The widget is rendered as it now looks, and nothing touches the disk until a name is chosen.
    chart.grab().save(&buffer, "PNG");
    return write(stem, QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png"), png);
}

bool ArchiveExport::write(const QString& stem, const QString& filter, const QString& suffix, const QByteArray& bytes) {
    const auto chosen = dialogs_.saveFile(dialogParent_, QString(), filter, stem + suffix);
    if (!chosen) return false;
    QString name = *chosen;
    // A name typed without the suffix gets it, so "day" becomes "day.csv", while "day.CSV" stays
    // as typed.
    if (!name.endsWith(suffix, Qt::CaseInsensitive)) name += suffix;
    // The name may have gained its suffix after the dialog, so an existing file is confirmed here;
    // any answer but Yes cancels.
    if (platform::fs::fileExists(name) &&
        dialogs_.message(dialogParent_, kCaption, QStringLiteral("Файл уже существует. Перезаписать его?"),
                         platform::Icon::Information, platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    QString why;
    if (!platform::fs::replaceFile(name, bytes, &why)) {
        dialogs_.message(dialogParent_, kCaption, QStringLiteral("Не удается записать файл ") + name + QStringLiteral(": ") + why,
                         platform::Icon::Error);
        return false;
    }
    dialogs_.message(dialogParent_, kCaption, QStringLiteral("Данные сохранены в файл ") + name,
                     platform::Icon::Information);
    return true;
}

}  // namespace veldar
