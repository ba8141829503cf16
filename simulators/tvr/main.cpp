// tvr-sim: virtual TVR units on a pseudo-terminal.
#include "installation.h"
#include "intel_hex.h"
#include "line.h"
#include "memory_map.h"
#include "options.h"

#include "platform/fs/files.h"
#include "platform/process/termination.h"
#include "platform/serial/pty_host.h"
#include "platform/timing/clock.h"
#include "platform/timing/qt_scheduler.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int failWith(const QString& message) {
    std::fprintf(stderr, "tvr-sim: %s\n", qPrintable(message));
    // Exit status 2 marks a command-line or setup failure; --help and a saved firmware end with 0.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    QString help;
    const std::optional<tvrsim::Options> options =
        tvrsim::parseOptions(app.arguments().mid(1), &error, &help);
    // parseOptions returns nothing both for --help, which fills help and leaves error empty, and
    // for a bad argument; only the second is a failure.
    if (!options) {
        if (!help.isEmpty()) {
            std::fputs(qPrintable(help), stdout);
            return 0;
        }
        return failWith(error + QStringLiteral("\n") + tvrsim::usageText());
    }
    // Saving firmware writes the image as Intel HEX and exits before any unit, log or pty is
    // created.
    if (!options->saveFirmwarePath.isEmpty()) {
        QString why;
        if (!platform::fs::replaceFile(options->saveFirmwarePath,
                                           tvrsim::intelHex(options->firmware().image()), &why))
            return failWith(QStringLiteral("%1: %2").arg(options->saveFirmwarePath, why));
        return 0;
    }
    platform::quitOnTerminationSignals();

    platform::QtScheduler scheduler;
    platform::SystemClock clock;
    tvrsim::Line line;
    line.reseed(options->seed);
    line.setFaults(options->faults);
    for (int address : options->addresses) {
        tvrsim::Unit& unit =
            line.add(tvrsim::makeUnit(static_cast<std::uint8_t>(address), scheduler, clock));
        // Every unit starts with the same firmware. A settings image then replaces its memory, and
        // setMemory refuses a file whose size is not memory::kSize.
        unit.setFirmware(options->firmware());
        if (const auto image = options->images.find(address); image != options->images.end()) {
            QByteArray bytes;
            QString why;
            if (!platform::fs::readFile(image->second, bytes, &why))
                return failWith(QStringLiteral("%1: %2").arg(image->second, why));
            if (!unit.setMemory(bytes))
                return failWith(QStringLiteral("%1: %2 bytes; a settings image has %3")
                                    .arg(image->second)
                                    .arg(bytes.size())
                                    .arg(tvrsim::memory::kSize));
        }
    }

    // parseOptions has checked that each address here was given with --units, so line.unit finds
    // the unit.
    for (const auto& [channel, status] : options->channelStatuses)
        line.unit(channel.first)->setChannelStatus(channel.second, status);

    QFile log;
    if (!options->logPath.isEmpty()) {
        log.setFileName(options->logPath);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return failWith(QStringLiteral("%1: %2").arg(options->logPath, log.errorString()));
        // The lambda captures log and clock by reference, and both live until app.exec returns.
        // Each line is flushed so that the file stays current while the simulator runs.
        line.setLog([&log, &clock](const QString& text) {
            log.write((clock.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz  ")) + text +
                       QLatin1Char('\n'))
                          .toUtf8());
            log.flush();
        });
    }

    // The folder of the link path is created before the pty host is asked to place the link there.
    if (!options->linkPath.isEmpty() &&
        !platform::fs::makePath(QFileInfo(options->linkPath).absolutePath()))
        return failWith(QStringLiteral("cannot create the folder of %1").arg(options->linkPath));
    platform::PtyHost host(&line, options->pacing);
    if (!host.open(options->linkPath, &error)) return failWith(error);
    // The slave path goes to stdout and is flushed at once, so a launching process can read it
    // before the event loop starts.
    std::printf("%s\n", qPrintable(host.slavePath()));
    std::fflush(stdout);
    return app.exec();
}
