// `veldar backup` as the command runs it, with the program's timers in virtual time beside
// tvr-sim on a real pty: each unit is read whole into its file, a silent unit leaves no file
// and does not stop the others, and a file that cannot be written is reported.
#include "support.h"

#include "tools/veldar/backup.h"

#include "configurator/image/image_layout.h"

#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/serial/port_map.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/timing/virtual_scheduler.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace veldar::cli;
using veldartest::SimOnPty;

namespace {

class BackupFromSim : public ::testing::Test {
protected:
    // Units 101 and 121 have images of their own, so that a file from the wrong unit shows.
    void startSim(const QList<int>& units) {
        relay101 = veldartest::imageWithRelay(1, 7);
        relay121 = veldartest::imageWithRelay(8, 3);
        QStringList arguments{QStringLiteral("--units")};
        QStringList addresses;
        for (int address : units) {
            addresses << QString::number(address);
            const QString file =
                veldartest::writeFile(dir.filePath(QStringLiteral("%1.bin").arg(address)),
                                      address == 101 ? relay101 : relay121);
            arguments << QStringLiteral("--image")
                      << QStringLiteral("%1=%2").arg(address).arg(file);
        }
        arguments.insert(1, addresses.join(QLatin1Char(',')));
        sim = std::make_unique<SimOnPty>(arguments);
        ASSERT_TRUE(sim->pty().startsWith(QLatin1String("/dev/"))) << sim->pty().toStdString();
        portMap.setEntry(QStringLiteral("COM1"), sim->pty());
        ASSERT_EQ(backup.open(QStringLiteral("COM1"), 9600), platform::PortError::None);
    }
    QByteArray saved(int address) const {
        QByteArray bytes;
        platform::fs::readFile(out + QStringLiteral("/TVR%1_SETTINGS.BIN").arg(address), bytes);
        return bytes;
    }

    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("backup"));
    platform::Registry registry{dir.filePath(QStringLiteral("registry"))};
    platform::PortMap portMap{registry};
    platform::PosixSerialPortFactory ports{portMap};
    platform::VirtualScheduler scheduler;
    platform::SchedulerClock clock{scheduler, QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    platform::Locale locale = platform::Locale::russian();
    // The port's readiness comes through the event loop; the program's time runs faster
    // than the clock on the wall, but never so fast that a real answer misses its wait.
    Backup backup{{scheduler, clock, locale, ports,
                   [this](const std::function<bool()>& done) {
                       QElapsedTimer wall;
                       wall.start();
                       while (!done() && wall.elapsed() < 60000) {
                           QCoreApplication::processEvents();
                           scheduler.advance(2);
                           QThread::usleep(500);
                       }
                   }},
                  out};
    std::unique_ptr<SimOnPty> sim;
    QByteArray relay101;
    QByteArray relay121;
};

}  // namespace

TEST_F(BackupFromSim, TwoUnitsAreReadWholeIntoTheirFiles) {
    startSim({101, 121});
    int pages = 0;
    backup.setPageListener([&](int n) { pages = n; });
    for (int address : {101, 121}) {
        const Backup::UnitResult result = backup.read(address);
        EXPECT_EQ(result.outcome, Backup::Outcome::Saved) << address << result.detail.toStdString();
        EXPECT_EQ(pages, veldar::image::kPages);
    }
    EXPECT_EQ(saved(101), relay101);
    EXPECT_EQ(saved(121), relay121);
    // Nothing but the two files: no temporary left behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("TVR101_SETTINGS.BIN"),
                           QStringLiteral("TVR121_SETTINGS.BIN")}));
}

TEST_F(BackupFromSim, ASilentUnitLeavesNoFileAndTheNextUnitIsStillSaved) {
    startSim({101});
    QStringList log;
    backup.setLogListener([&](const QString& line) { log << line; });
    EXPECT_EQ(backup.read(121).outcome, Backup::Outcome::Silent);
    EXPECT_EQ(
        log.filter(QStringLiteral("на сообщение CMD87. Сообщение отправлено повторно.")).size(), 2);
    EXPECT_EQ(backup.read(101).outcome, Backup::Outcome::Saved);
    EXPECT_TRUE(saved(121).isEmpty());
    EXPECT_EQ(saved(101), relay101);
}

TEST_F(BackupFromSim, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    startSim({101});
    ASSERT_TRUE(
        QDir().mkpath(out + QStringLiteral("/TVR101_SETTINGS.BIN")));  // a folder in its place
    const Backup::UnitResult result = backup.read(101);
    EXPECT_EQ(result.outcome, Backup::Outcome::Unwritable);
    EXPECT_FALSE(result.detail.isEmpty());
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{});
}
