#include "measurement_archive.h"

#include "archive_files.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/folders.h"
#include "configurator/app/log_line.h"

#include "platform/fs/files.h"
#include "platform/text/codepage.h"
#include "platform/timing/clock.h"
#include "platform/ui/dialogs.h"

#include <QFile>

namespace veldar {
namespace {

// Whether the file's bytes end where a line ends; an append that was cut off leaves a part
// of a line, which the next record must not run on from.
bool endsWithLineEnd(QFile& file) {
    if (file.size() == 0) return true;
    char last = 0;
    return file.seek(file.size() - 1) && file.read(&last, 1) == 1 && last == '\n';
}

}  // namespace

MeasurementArchive::MeasurementArchive(const WorkingFolders& folders, const platform::Clock& clock, EventLog& log,
                                       platform::Dialogs& dialogs, QWidget* dialogParent)
    : folders_(folders), clock_(clock), log_(log), dialogs_(dialogs), dialogParent_(dialogParent) {}

bool MeasurementArchive::AppendArchiveRecord(int address, int channelIndex, const QStringList& cells) {
    const QDate today = clock_.now().date();
    const QString folder = archiveFolder(folders_.dataPath(), address, today);
    if (!platform::fs::dirExists(folder) && !platform::fs::makePath(folder)) {
        fail(QStringLiteral("Невозможно создать каталог хранения архива ") + folder,
             QStringLiteral("Невозможно создать каталог хранения архива"));
        return false;
    }
    const QString name = archiveFileName(folders_.dataPath(), address, channelIndex + 1, today);
    QFile file(name);
    // An existing file that cannot be opened loses the record as loudly as a new one.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        fail(QStringLiteral("Невозможно создать файл архива ") + name, QStringLiteral("Невозможно создать файл архива"));
        return false;
    }
    QByteArray bytes;
    if (file.size() == 0) bytes = archiveHeaderLine();
    else if (!endsWithLineEnd(file)) bytes = "\r\n";
    bytes += archiveRecordLine(cells);
    // One write, so that a crash leaves at most a part of this last line.
    if (!file.seek(file.size()) || file.write(bytes) != bytes.size()) {
        fail(QStringLiteral("Невозможно записать в файл архива ") + name,
             QStringLiteral("Невозможно записать в файл архива"));
        return false;
    }
    return true;
}

MeasurementRows MeasurementArchive::LoadArchiveDay(int address, int channel) const {
    QByteArray bytes;
    if (!platform::fs::readFile(archiveFileName(folders_.dataPath(), address, channel, clock_.now().date()), bytes))
        return {};
    return MeasurementRows::fromArchiveText(platform::text::fromCp1251(bytes));
}

void MeasurementArchive::fail(const QString& logText, const QString& message) {
    log_.log(kLogError, logText);
    dialogs_.message(dialogParent_, QStringLiteral("VELDAR"), message, platform::Icon::Error);
}

}  // namespace veldar
