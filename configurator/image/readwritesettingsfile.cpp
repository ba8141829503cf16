/*
 * Keeps each unit's settings image file in the settings folder, named by the unit's address. The
 * folder comes from a function asked on every call, so a change of working folder applies from the
 * next call on. A read copies a block out of the file, first creating the file with the default
 * content when it is missing. A write reads the whole file, lays the bytes in and replaces the
 * file. A backup renames the file into a stamped name in a subfolder. Failures go to both the
 * event log and an error box through `fail`.
 */
#include "readwritesettingsfile.h"

#include "default_settings.h"
#include "image_layout.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/folders.h"
#include "configurator/app/log_line.h"

#include "platform/fs/files.h"
#include "platform/timing/clock.h"
#include "platform/ui/dialogs.h"

#include <QFile>

namespace veldar {
namespace {

const QString kCaption = QStringLiteral("VELDAR");

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString settingsFileName(const QString& settingsFolder, int address) {
    return settingsFolder + QStringLiteral("/TVR") + QString::number(address) + QStringLiteral("_SETTINGS.BIN");
}

// The stamp is day_month_year__hour_minute_second, each two digits except the four-digit year.
// Copy 1 carries no number; later copies end in "_N".
QString backupFileName(const QString& settingsFolder, int address, const QDateTime& at, int copy) {
    const QDate d = at.date();
    const QTime t = at.time();
    const QString stamp = twoDigits(d.day()) + QLatin1Char('_') + twoDigits(d.month()) + QLatin1Char('_') +
                          QString::number(d.year()) + QStringLiteral("__") + twoDigits(t.hour()) + QLatin1Char('_') +
                          twoDigits(t.minute()) + QLatin1Char('_') + twoDigits(t.second());
    const QString again = copy > 1 ? QLatin1Char('_') + QString::number(copy) : QString();
    return settingsFolder + QLatin1Char('/') + kBackupFolderName + QStringLiteral("/TVR") + QString::number(address) +
           QStringLiteral("_SETTINGS_BACKUP(") + stamp + QLatin1Char(')') + again + QStringLiteral(".BIN");
}

// The lambda holds a reference to `folders`, so `folders` must outlive this object.
Readwritesettingsfile::Readwritesettingsfile(const WorkingFolders& folders, EventLog& log,
                                             platform::Dialogs& dialogs, const platform::Clock& clock,
                                             QWidget* dialogParent)
    : Readwritesettingsfile([&folders] { return folders.settingsPath(); }, log, dialogs, clock, dialogParent) {}

Readwritesettingsfile::Readwritesettingsfile(std::function<QString()> settingsFolder, EventLog& log,
                                             platform::Dialogs& dialogs, const platform::Clock& clock,
                                             QWidget* dialogParent)
    : settingsFolder_(std::move(settingsFolder)),
      log_(log),
      dialogs_(dialogs),
      clock_(clock),
      dialogParent_(dialogParent) {}

QString Readwritesettingsfile::fileName(int address) const {
    return settingsFileName(settingsFolder_(), address);
}

bool Readwritesettingsfile::exists(int address) const { return platform::fs::fileExists(fileName(address)); }

void Readwritesettingsfile::fail(const QString& logText, const QString& boxText) {
    log_.log(kLogError, logText);
    dialogs_.message(dialogParent_, kCaption, boxText, platform::Icon::Error);
}

bool Readwritesettingsfile::makeSettingsFolder() {
    const QString folder = settingsFolder_();
    // An existing folder is accepted as it is; otherwise makePath is asked to create it.
    if (platform::fs::dirExists(folder) || platform::fs::makePath(folder)) return true;
    fail(QStringLiteral("Невозможно создать каталог хранения настроек ") + folder,
         QStringLiteral("Невозможно создать каталог хранения настроек"));
    return false;
}

bool Readwritesettingsfile::ReadSettingsBlock(int address, int offset, QByteArray& buffer, int length) {
    const QString name = fileName(address);
    // A missing file is announced, then created from the defaults. If creation fails, nothing is
    // read, and `fail` has already reported why.
    if (!platform::fs::fileExists(name)) {
        dialogs_.message(dialogParent_, kCaption,
                         QStringLiteral("Файл с настройками ") + name +
                             QStringLiteral(" отсутствует. Сейчас будут загружены настройки по умолчанию."),
                         platform::Icon::Information);
        if (!CreateDefaultSettings(address)) return false;
    }
    QByteArray content;
    // Negative arguments or an unreadable file return false without any message.
    if (offset < 0 || length < 0 || !platform::fs::readFile(name, content)) return false;
    // A file shorter than offset + length refuses the read rather than returning fewer bytes.
    // Widening to qsizetype keeps the sum from overflowing int.
    if (content.size() < static_cast<qsizetype>(offset) + length) return false;
    buffer = content.mid(offset, length);
    return true;
}

bool Readwritesettingsfile::WriteSettingsBlock(int address, int offset, const QByteArray& bytes) {
    if (offset < 0 || !makeSettingsFolder()) return false;
    const QString name = fileName(address);
    // `existed` decides the failure message: "записать" for an existing file, "создать" for a new
    // one.
    const bool existed = platform::fs::fileExists(name);
    QByteArray content;
    QString why;
    if (existed && !platform::fs::readFile(name, content, &why)) {
        fail(QStringLiteral("Невозможно записать файл хранения настроек ") + name + QStringLiteral(": ") + why,
             QStringLiteral("Невозможно записать файл хранения настроек"));
        return false;
    }
    // What the file lacks (all of it when it is new, the tail of a short one) is the
    // default content, so that no block reads back as bytes nobody wrote.
    const QByteArray& defaults = builtInDefaultSettings();
    // If the defaults were 4096 bytes, a 100-byte file would get default bytes 100..4095 appended.
    // A file as long as the defaults, or longer, keeps all its own bytes.
    if (content.size() < defaults.size()) content += defaults.mid(content.size());
    const qsizetype end = static_cast<qsizetype>(offset) + bytes.size();
    // Anything past even the defaults' end is padded with 0xFF up to the end of the written block.
    if (content.size() < end) content += QByteArray(end - content.size(), '\xFF');
    // The content now reaches at least offset + size, so this overwrites in place without changing
    // the length.
    content.replace(offset, bytes.size(), bytes);
    if (platform::fs::replaceFile(name, content, &why)) return true;
    if (existed)
        fail(QStringLiteral("Невозможно записать файл хранения настроек ") + name + QStringLiteral(": ") + why,
             QStringLiteral("Невозможно записать файл хранения настроек"));
    else
        fail(QStringLiteral("Невозможно создать файл хранения настроек ") + name,
             QStringLiteral("Невозможно создать файл хранения настроек"));
    return false;
}

bool Readwritesettingsfile::CreateDefaultSettings(int address) {
    if (!makeSettingsFolder()) return false;
    const QString name = fileName(address);
    // Any existing file of that name is replaced with the defaults.
    if (platform::fs::replaceFile(name, builtInDefaultSettings())) return true;
    fail(QStringLiteral("Невозможно создать файл хранения настроек ") + name,
         QStringLiteral("Невозможно создать файл хранения настроек"));
    return false;
}

bool Readwritesettingsfile::BackupSettingsFile(int address) {
    // The time is taken once, so every numbered copy tried below shares the same stamp.
    const QDateTime at = clock_.now();
    const QString name = fileName(address);
    if (!platform::fs::fileExists(name)) return false;
    const QString folder = settingsFolder_() + QLatin1Char('/') + kBackupFolderName;
    if (!platform::fs::dirExists(folder) && !platform::fs::makePath(folder)) {
        fail(QStringLiteral("Невозможно создать каталог хранения резервных копий настроек") + name,
             QStringLiteral("Невозможно создать каталог хранения резервных копий настроек"));
        return false;
    }
    // A rename never replaces an earlier backup: a second one in the same second is numbered.
    for (int copy = 1;; ++copy) {
        const QString target = backupFileName(settingsFolder_(), address, at, copy);
        if (QFile::exists(target)) continue;
        if (QFile::rename(name, target)) return true;
        break;
    }
    fail(QStringLiteral("Невозможно переместить файл настроек ") + name +
             QStringLiteral(" в каталог резервных копий"),
         QStringLiteral("Невозможно переместить файл настроек в каталог резервных копий"));
    return false;
}

}  // namespace veldar
