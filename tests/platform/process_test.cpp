/*
 * Tests startProgram's lookup order and error reporting by placing small shell scripts in two
 * temporary folders. One folder is made the current folder and the other is the only PATH entry. A
 * started program runs on its own, so each test finds out which copy ran by polling for a mark
 * file that the script writes. errnoName is checked separately for known and unknown codes.
 */
#include "platform/process/start_program.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

// Runs the test body in a temporary current folder with a chosen PATH.
class StartProgramTest : public ::testing::Test {
protected:
    // The current folder and PATH are process-wide, so they are saved here and put back in
    // TearDown to keep them from leaking into other tests.
    void SetUp() override {
        savedCwd_ = QDir::currentPath();
        savedPath_ = qgetenv("PATH");
        // cwd and bin are members built before SetUp runs, so their folders already exist here.
        QDir::setCurrent(cwd.path());
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override {
        QDir::setCurrent(savedCwd_);
        qputenv("PATH", savedPath_);
    }
    void writeFile(const QString& path, const QByteArray& content, QFile::Permissions perms) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // The permissions decide which error a start reports: kNoExec leads to EACCES, while kExec
        // lets the system try to run the file.
        f.setPermissions(perms);
    }
    QTemporaryDir cwd, bin;

private:
    QString savedCwd_;
    QByteArray savedPath_;
};

const QFile::Permissions kExec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const QFile::Permissions kNoExec = QFile::ReadOwner | QFile::WriteOwner;

}  // namespace

TEST_F(StartProgramTest, ReportsTheErrnoName) {
    // No file of that name exists in either folder yet, so the lookup fails with ENOENT.
    EXPECT_EQ(platform::startProgram(QStringLiteral("Burnet")).errorName, QStringLiteral("ENOENT"));
    writeFile(bin.filePath(QStringLiteral("Burnet")), "#!/bin/sh\n", kNoExec);
    EXPECT_EQ(platform::startProgram(QStringLiteral("Burnet")).errorName, QStringLiteral("EACCES"));
    // Executable bytes with neither a #! line nor a known binary format give ENOEXEC.
    writeFile(bin.filePath(QStringLiteral("Burnet")), "\x01\x02garbage", kExec);
    EXPECT_EQ(platform::startProgram(QStringLiteral("Burnet")).errorName, QStringLiteral("ENOEXEC"));
}

TEST_F(StartProgramTest, TheCurrentFolderComesBeforeThePath) {
    const QString mark = cwd.filePath(QStringLiteral("started"));
    // Both folders hold a program of the same name, and each writes a different word, so the mark
    // file shows which copy ran.
    writeFile(bin.filePath(QStringLiteral("Burnet")), "#!/bin/sh\necho path > " + mark.toLocal8Bit() + "\n", kExec);
    writeFile(cwd.filePath(QStringLiteral("Burnet")),
              "#!/bin/sh\necho \"cwd $0 $#\" > " + mark.toLocal8Bit() + "\n", kExec);
    const auto r = platform::startProgram(QStringLiteral("Burnet"));
    ASSERT_TRUE(r.started) << r.errorName.toStdString();
    // Polls for up to about two seconds because the program runs asynchronously. The extra 20 ms
    // wait lets the echo finish, since the shell creates the file before it writes to it.
    for (int i = 0; i < 200 && !QFile::exists(mark); ++i) QThread::msleep(10);
    QThread::msleep(20);
    QFile f(mark);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("cwd "));
}

// A folder given by the caller (beside the caller's own executable) is looked at after the
// current folder and before PATH.
TEST_F(StartProgramTest, GivenFoldersComeBetweenTheCurrentFolderAndThePath) {
    QTemporaryDir beside;
    const QString mark = cwd.filePath(QStringLiteral("started"));
    writeFile(bin.filePath(QStringLiteral("Burnet")), "#!/bin/sh\necho path > " + mark.toLocal8Bit() + "\n", kExec);
    writeFile(beside.filePath(QStringLiteral("Burnet")), "#!/bin/sh\necho beside > " + mark.toLocal8Bit() + "\n",
              kExec);
    // The empty braces come before the list of extra folders, which here holds only the beside
    // folder.
    ASSERT_TRUE(platform::startProgram(QStringLiteral("Burnet"), {}, {beside.path()}).started);
    for (int i = 0; i < 200 && !QFile::exists(mark); ++i) QThread::msleep(10);
    QThread::msleep(20);
    QFile f(mark);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("beside\n"));
}

TEST(ErrnoName, EveryCauseHasAName) {
    EXPECT_EQ(platform::errnoName(ENOMEM), QStringLiteral("ENOMEM"));
    EXPECT_EQ(platform::errnoName(EMFILE), QStringLiteral("EMFILE"));
    EXPECT_EQ(platform::errnoName(E2BIG), QStringLiteral("E2BIG"));
    // A code with no known name comes back as "errno" followed by the number.
    EXPECT_EQ(platform::errnoName(100000), QStringLiteral("errno 100000"));
}

TEST_F(StartProgramTest, FindsTheProgramAlongThePath) {
    const QString mark = cwd.filePath(QStringLiteral("started"));
    // touch is called by full path because PATH here holds only the test folder.
    writeFile(bin.filePath(QStringLiteral("Burnet")), "#!/bin/sh\n/usr/bin/touch " + mark.toLocal8Bit() + "\n", kExec);
    ASSERT_TRUE(platform::startProgram(QStringLiteral("Burnet")).started);
    for (int i = 0; i < 200 && !QFile::exists(mark); ++i) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(mark));
}
