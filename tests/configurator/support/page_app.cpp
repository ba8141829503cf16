/*
 * Adds to UnitsApp the fixed unit kUnit and its exchanges. The constructor writes the unit's
 * default settings image file. Opening a node or pressing a control is followed by kExchangeMs of
 * virtual time, so the request, the unit's answer and its handling are over before the test looks.
 * Blocks of the file or of the unit's memory are read and written by offset and size, and archive
 * files are placed under the data folder with the program's own file naming.
 */
#include "page_app.h"

#include "configurator/app/mainform.h"
#include "configurator/app/navigation.h"
#include "configurator/app/settings.h"
#include "configurator/link/frame.h"
#include "configurator/measure/archive_files.h"

#include "platform/fs/files.h"

#include <QFileInfo>

namespace pagetest {

QStringList sensorNode(int channel) {
    return {QStringLiteral("Измерительные каналы"), QStringLiteral("Канал %1").arg(channel), QStringLiteral("Датчик VLK")};
}

// With no content given, the built-in default settings are written, and they are there before
// start() reads them.
PageApp::PageApp() { putSettingsFile(kUnit); }

void PageApp::startOnLine() { startWithUnits({kUnit}); }

void PageApp::open(const QStringList& belowUnit) {
    // choose takes a path below VELDAR, so the unit's own caption is put in front.
    choose(QStringList{veldar::unitCaption(kUnit)} + belowUnit);
    advance(kExchangeMs);
}

void PageApp::press(const QString& name) {
    click(name);
    advance(kExchangeMs);
}

QByteArray PageApp::fileBlock(int offset, int size) const { return settingsFileContent(kUnit).mid(offset, size); }

// mid gives fewer bytes when the block runs past the end of the memory.
QByteArray PageApp::unitBlock(int offset, int size) { return unit(kUnit).memory().mid(offset, size); }

void PageApp::setUnitBlock(int offset, const QByteArray& bytes) {
    // The whole memory is read, the block overwritten in place at offset and written back; a
    // refused setMemory fails the test and returns from this helper.
    QByteArray memory = unit(kUnit).memory();
    memory.replace(offset, bytes.size(), bytes);
    ASSERT_TRUE(unit(kUnit).setMemory(memory));
}

void PageApp::inject(int address, int command, const QByteArray& data) {
    // The frame is built and put in wire text exactly as the program builds a request, with the
    // address and command cut to one byte each.
    wire().send(veldar::wireText(
        veldar::requestFrame(static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(command), data)));
    advance(kExchangeMs);
}

QString PageApp::dataFolder() const { return folder() + QStringLiteral("/data"); }

void PageApp::useDataFolder() { setSetting(veldar::Settings::kDataPath, dataFolder()); }

QString PageApp::archiveFile(int channel, const QDate& day) const {
    return veldar::archiveFileName(dataFolder(), kUnit, channel, day);
}

void PageApp::putArchive(int channel, const QDate& day, const QByteArray& bytes) {
    ASSERT_TRUE(platform::fs::makePath(QFileInfo(archiveFile(channel, day)).path()));
    ASSERT_TRUE(platform::fs::replaceFile(archiveFile(channel, day), bytes));
}

}  // namespace pagetest
