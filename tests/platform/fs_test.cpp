/*
 * Checks the file helpers against a real temporary folder: replaceFile swaps the whole content and
 * leaves only the target behind, even when the write fails part way, and it keeps or sets
 * permission bits. The tests also check that makePath, appendFile and the hidden-attribute calls
 * report failure through their return values. Tests that change process-wide state (the umask, the
 * file-size limit or a signal disposition) restore it before any assertion, so a failed
 * expectation cannot leak that state into later tests.
 */
#include "platform/fs/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = platform::fs;

TEST(Files, ReplaceWritesTheWholeFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TVR101_SETTINGS.BIN"));
    ASSERT_TRUE(fs::replaceFile(path, QByteArray(29824, '\xFF')));
    ASSERT_TRUE(fs::replaceFile(path, QByteArray(10, 'a')));
    QByteArray back;
    ASSERT_TRUE(fs::readFile(path, back));
    EXPECT_EQ(back, QByteArray(10, 'a'));
    // Hidden entries are counted too, so a leftover temporary file of any name would show up as a
    // second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(Files, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.bin"));
    ASSERT_TRUE(fs::replaceFile(path, QByteArray("old")));
    // A disk that fills up halfway: the file size limit cuts the write short, even for root.
    struct sigaction ignore {}, saved {};
    // Ignoring SIGXFSZ makes a write past the limit return a short write with an error instead of
    // killing the test process.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &saved);
    rlimit limit{}, savedLimit{};
    ::getrlimit(RLIMIT_FSIZE, &savedLimit);
    // A 100-byte soft limit lets the first bytes through and then cuts the 29824-byte write part
    // way.
    limit.rlim_cur = 100;
    // The hard limit stays unchanged so the saved soft limit can be put back afterwards; a lowered
    // hard limit could not be raised again without privilege.
    limit.rlim_max = savedLimit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    // Only this call runs under the lowered limit, because the limit is reset on the next line.
    const bool ok = fs::replaceFile(path, QByteArray(29824, '\xFF'), &error);
    ::setrlimit(RLIMIT_FSIZE, &savedLimit);
    ::sigaction(SIGXFSZ, &saved, nullptr);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    QByteArray back;
    ASSERT_TRUE(fs::readFile(path, back));
    EXPECT_EQ(back, QByteArray("old"));
    // Only the target name remains, so the temporary that the failed write used has been removed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.bin")});
}

TEST(Files, ReplaceKeepsTheFilePermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p"));
    ASSERT_TRUE(fs::replaceFile(path, QByteArray("1")));
    ::chmod(QFile::encodeName(path).constData(), 0600);
    // The second replace must carry the 0600 set on the old file over to the new one instead of
    // using default bits.
    ASSERT_TRUE(fs::replaceFile(path, QByteArray("2")));
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, MakePathCreatesMissingParents) {
    QTemporaryDir dir;
    // The nested name is non-ASCII, so the path must reach the file system intact.
    const QString deep = dir.filePath(QStringLiteral("a/b/Резервные копии настроек"));
    EXPECT_TRUE(fs::makePath(deep));
    EXPECT_TRUE(fs::dirExists(deep));
    // A second call on a folder that already exists still succeeds.
    EXPECT_TRUE(fs::makePath(deep));
    ASSERT_TRUE(fs::replaceFile(dir.filePath(QStringLiteral("file")), "x"));
    // A regular file standing where a parent folder should be makes makePath fail.
    EXPECT_FALSE(fs::makePath(dir.filePath(QStringLiteral("file/sub"))));
}

TEST(Files, AppendAddsAtTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.log"));
    ASSERT_TRUE(fs::appendFile(path, "one\r\n"));
    ASSERT_TRUE(fs::appendFile(path, "two\r\n"));
    QByteArray back;
    ASSERT_TRUE(fs::readFile(path, back));
    EXPECT_EQ(back, QByteArray("one\r\ntwo\r\n"));
    // appendFile does not create a missing parent folder, so this append fails.
    EXPECT_FALSE(fs::appendFile(dir.filePath(QStringLiteral("missing/x")), "y"));
}

TEST(Files, HiddenIsANoOpWhereTheFileSystemHasNoSuchAttribute) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Events.log"));
    ASSERT_TRUE(fs::appendFile(path, "x"));
    // On this file system setHidden reports success while isHidden stays false; only a missing
    // file makes setHidden fail.
    EXPECT_TRUE(fs::setHidden(path));
    EXPECT_FALSE(fs::isHidden(path));
    EXPECT_FALSE(fs::setHidden(dir.filePath(QStringLiteral("nothing"))));
}

TEST(Files, OwnerOnlyFilesAndFoldersCloseToOthersWhateverTheUmask) {
    QTemporaryDir dir;
    // With umask 0 the mask removes no bits, so any 0700 or 0600 result must come from the
    // OwnerOnly request.
    const mode_t saved = ::umask(0);
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    const bool made = fs::makePath(folder, fs::Access::OwnerOnly);
    const QString path = folder + QStringLiteral("/f");
    const bool written = fs::replaceFile(path, QByteArray("1"), nullptr, fs::Access::OwnerOnly);
    const bool shared = fs::replaceFile(dir.filePath(QStringLiteral("s")), QByteArray("1"));
    ::umask(saved);
    ASSERT_TRUE(made && written && shared);
    auto mode = [](const QString& p) {
        struct stat st {};
        ::stat(QFile::encodeName(p).constData(), &st);
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("a"))), 0700u);
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(path), 0600u);
    // The default access yields 0666 under umask 0, which shows that the default mode is left to
    // the umask.
    EXPECT_EQ(mode(dir.filePath(QStringLiteral("s"))), 0666u);
}
