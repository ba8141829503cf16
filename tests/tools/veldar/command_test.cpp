// The veldar program itself: what it prints, the line on standard error and the exit status.
#include "support.h"

#include "configurator/image/default_settings.h"
#include "configurator/measure/archive_files.h"

#include "platform/registry/registry.h"
#include "platform/serial/port_map.h"
#include "platform/serial/posix_serial_port.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// status is -1 when the process did not exit normally. outBytes keeps stdout raw so the UTF-8 byte
// order mark can be checked.
struct Finished {
    int status = -1;
    QString out;
    QString err;
    QByteArray outBytes;
};

// The executable path comes from the VELDAR_PATH macro. stdout is read once into out so that both
// the decoded text and the raw bytes come from the same read.
Finished runVeldar(const QStringList& arguments, int timeoutMs = 30000) {
    QProcess p;
    p.start(QStringLiteral(VELDAR_PATH), arguments);
    p.waitForFinished(timeoutMs);
    const QByteArray out = p.readAllStandardOutput();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(out),
            QString::fromUtf8(p.readAllStandardError()), out};
}

// Each test gets a fresh temporary folder holding the built-in default settings as factory.bin.
// factory is initialised after dir because dir is declared first.
class Veldar : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& bytes) {
        return veldartest::writeFile(dir.filePath(name), bytes);
    }

    QTemporaryDir dir;
    QString factory = file(QStringLiteral("factory.bin"), veldar::builtInDefaultSettings());
};

}  // namespace

// The text form must name each block with its offset and size, and must show an empty table as
// "(no rows)". The JSON form must list 37 blocks, with the relay outputs at index 8 and the first
// instrumental error table at index 28.
TEST_F(Veldar, ShowPrintsEveryBlockAsTextOrJson) {
    const Finished text = runVeldar({QStringLiteral("image"), QStringLiteral("show"), factory});
    EXPECT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.err.isEmpty());
    EXPECT_TRUE(text.out.contains(QStringLiteral("== relay outputs (offset 11264, 128 bytes)\n")));
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("== calibration table, channel 1 (offset 0, 1408 bytes)\n")));
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("== gas pressure table (offset 28160, 1664 bytes)\n  (no rows)\n")));

    const Finished json = runVeldar(
        {QStringLiteral("image"), QStringLiteral("show"), QStringLiteral("--json"), factory});
    EXPECT_EQ(json.status, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    const QJsonArray blocks = root.value(QStringLiteral("blocks")).toArray();
    ASSERT_EQ(blocks.size(), 37);
    const QJsonObject relay = blocks.at(8).toObject();
    EXPECT_EQ(relay.value(QStringLiteral("name")).toString(), QStringLiteral("relay outputs"));
    const QJsonObject first = relay.value(QStringLiteral("fields")).toArray().at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("РЕЛЕ 1"));
    EXPECT_EQ(first.value(QStringLiteral("values")).toArray().at(1).toString(),
              QStringLiteral("Лог 1"));
    const QJsonObject instrumental = blocks.at(28).toObject();
    EXPECT_EQ(instrumental.value(QStringLiteral("name")).toString(),
              QStringLiteral("instrumental error table, channel 1"));
    EXPECT_EQ(instrumental.value(QStringLiteral("columns")).toArray().at(1).toString(),
              QStringLiteral("Погрешность, пФ"));
}

// The exit status doubles as the answer: 0 when the images match and stdout stays empty, 1 when
// they differ.
TEST_F(Veldar, DiffPrintsTheChangedFieldsAndSaysByItsStatusWhetherAnyDiffer) {
    const QString changed = file(QStringLiteral("changed.bin"), veldartest::imageWithRelay(2, 7));
    const Finished same =
        runVeldar({QStringLiteral("image"), QStringLiteral("diff"), factory, factory});
    EXPECT_EQ(same.status, 0);
    EXPECT_TRUE(same.out.isEmpty());
    const Finished differ =
        runVeldar({QStringLiteral("image"), QStringLiteral("diff"), factory, changed});
    EXPECT_EQ(differ.status, 1);
    EXPECT_TRUE(differ.out.startsWith(
        QStringLiteral("relay outputs: РЕЛЕ 2: Назанчение: Не используется. -> ")))
        << differ.out.toStdString();
    // Changing one relay must give exactly one output line.
    EXPECT_EQ(differ.out.count(QLatin1Char('\n')), 1);
}

// The status classes in the table are 2 for wrong usage or arguments, 3 for a port that cannot be
// opened, and 4 for a file or folder problem. The image size 29824 appears in the message for the
// 100-byte file.
TEST_F(Veldar, EachFaultIsOneLineOnStandardErrorWithItsOwnStatus) {
    const QString shortFile = file(QStringLiteral("short.bin"), QByteArray(100, '\xFF'));
    const QString notAFolder = file(QStringLiteral("plain"), "x");
    struct Case {
        QStringList arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{}, 2, "a command is needed"},
        {{"flash"}, 2, "no command \"flash\""},
        {{"image", "show"}, 2, "usage: veldar image show"},
        {{"image", "show", "--csv", factory}, 2, "unknown option --csv"},
        {{"image", "diff", factory}, 2, "usage: veldar image diff"},
        {{"image", "show", dir.filePath("missing.bin")}, 4, "missing.bin: no such file"},
        {{"image", "diff", factory, shortFile},
         4,
         "short.bin: not a settings image (100 bytes; an image has 29824)"},
        {{"backup", "--units", "101", "--out", dir.path()}, 2, "--port is needed"},
        {{"backup", "--port", "COM1", "--units", "101,99", "--out", dir.path()},
         2,
         "unit 99 is outside"},
        {{"backup", "--port", "COM1", "--units", "101,101", "--out", dir.path()},
         2,
         "unit 101 is listed twice"},
        {{"backup", "--port", "COM1", "--units", "1o1", "--out", dir.path()},
         2,
         "\"1o1\" is not a unit address"},
        {{"backup", "--port", "COM1", "--units", "101", "--out", dir.path(), "--baud", "1000"},
         2,
         "--baud takes"},
        {{"backup", "--port", "COM1", "--units", "101", "--out", notAFolder + "/out"},
         4,
         "cannot create the folder"},
        {{"backup", "--port", "/dev/no-such-tty", "--units", "101", "--out", dir.path()},
         3,
         "no such device"},
        {{"archive", "xls", notAFolder}, 2, "usage: veldar archive csv"},
        {{"archive", "csv", dir.filePath("missing.mes")}, 4, "missing.mes: no such file"},
        {{"archive", "csv", notAFolder}, 2, "the folders do not name the day"},
        {{"archive", "csv", notAFolder, "--date", "2013-13-01"},
         2,
         "--date needs a day as YYYY-MM-DD"},
    };
    for (const Case& c : cases) {
        const Finished run = runVeldar(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.join(' ').toStdString();
        // Every fault must start with "veldar: " and contain its case's phrase.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("veldar: ")) &&
                    run.err.contains(QString::fromUtf8(c.says)))
            << run.err.toStdString();
        // Exactly one newline means the fault is reported on a single line.
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
        // A failed run prints nothing on stdout.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(Veldar, ABackupThroughABusyPortIsRefused) {
    const veldartest::SimOnPty sim({QStringLiteral("--units"), QStringLiteral("101")});
    // The mapping is written under Registry::defaultRoot() rather than the temporary folder, and
    // the child process gets no registry path in its arguments.
    platform::Registry registry(platform::Registry::defaultRoot());
    platform::PortMap map(registry);
    map.setEntry(QStringLiteral("COM3"), sim.pty());
    platform::PosixSerialPortFactory ports(map);
    const auto holder = ports.create();
    // The port is opened here first so that veldar finds it taken. The error must name both COM3
    // and the pty it maps to.
    ASSERT_EQ(holder->open(QStringLiteral("COM3"), {}, {}), platform::PortError::None);
    const Finished run = runVeldar({QStringLiteral("backup"), QStringLiteral("--port"),
                                    QStringLiteral("COM3"), QStringLiteral("--units"),
                                    QStringLiteral("101"), QStringLiteral("--out"), dir.path()});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("COM3 (") + sim.pty() +
                                 QStringLiteral("): in use by another program")))
        << run.err.toStdString();
}

// The simulator serves only unit 101, so unit 130 never answers.
TEST_F(Veldar, ABackupWithASilentUnitSaysSoInItsStatusAndLeavesNoFile) {
    const veldartest::SimOnPty sim({QStringLiteral("--units"), QStringLiteral("101")});
    platform::Registry registry(platform::Registry::defaultRoot());
    platform::PortMap(registry).setEntry(QStringLiteral("COM2"), sim.pty());
    const QString out = dir.filePath(QStringLiteral("out"));
    const Finished run =
        runVeldar({QStringLiteral("backup"), QStringLiteral("--port"), QStringLiteral("COM2"),
                   QStringLiteral("--units"), QStringLiteral("130"), QStringLiteral("--out"), out});
    // A silent unit gives status 5, a per-unit line and a summary on stdout, one line on stderr,
    // and no file in the output folder.
    EXPECT_EQ(run.status, 5);
    EXPECT_EQ(run.out,
              QStringLiteral("TVR (130): no answer, nothing saved\n0 of 1 units saved in ") + out +
                  QLatin1Char('\n'));
    EXPECT_EQ(run.err, QStringLiteral("veldar: no answer from units 130\n"));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A file inside the archive folders takes its date from them. A file elsewhere needs --date, and
// that date prefixes its records.
TEST_F(Veldar, ArchiveCsvWritesTheDayTheFoldersNameOrTheOneGiven) {
    const QByteArray day =
        veldar::archiveHeaderLine() +
        veldar::archiveRecordLine(veldar::archiveCells({"00:00:05", "7", "1,5"}));
    const QString mes = veldar::archiveFileName(dir.path(), 101, 3, QDate(2013, 12, 9));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(mes).path()));
    veldartest::writeFile(mes, day);
    const QString elsewhere = file(QStringLiteral("day.mes"), day);
    struct Case {
        QStringList arguments;
        const char* record;
    };
    const Case cases[] = {
        {{"archive", "csv", mes}, "\r\n2013-12-09 00:00:05,7,1.5,"},
        {{"archive", "csv", elsewhere, "--date", "2014-01-02"}, "\r\n2014-01-02 00:00:05,7,1.5,"},
    };
    for (const Case& c : cases) {
        const Finished run = runVeldar(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        // The output must begin with the byte order mark encoded as UTF-8, followed by the header.
        EXPECT_TRUE(run.outBytes.startsWith(QStringLiteral("\uFEFFВремя,Адрес датчика,").toUtf8()))
            << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.record))) << run.out.toStdString();
    }
}
