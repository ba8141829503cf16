// The event log on its own: line format, the file's bytes, folders and failures.
#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"

#include "platform/text/codepage.h"
#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/timing/virtual_scheduler.h"
#include "platform/ui/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace veldar;

namespace {

// Each test gets a fresh temporary folder and a clock that reads 09.12.2013 14:05:33 until the
// virtual scheduler is advanced, so every expected line can spell out its date and time; the log
// writes under the folder's data subfolder.
class Log : public ::testing::Test {
protected:
    void SetUp() override { log.setFolder(dir.path() + QStringLiteral("/data")); }

    // Reads the log file as raw bytes, giving an empty array when it cannot be opened, so a
    // missing file and an empty one compare the same.
    QByteArray file() const {
        QFile f(log.filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    platform::VirtualScheduler scheduler;
    platform::SchedulerClock clock{scheduler, QDateTime(QDate(2013, 12, 9), QTime(14, 5, 33))};
    platform::Locale locale = platform::Locale::russian();
    platform::ScriptedDialogs dialogs;
    EventLog log{clock, locale, dialogs};
};

}  // namespace

// The file gets the line in code page 1251 ending in CR LF, while the pane gets the same text as a
// QString with no line ending.
TEST_F(Log, ARussianMessageLineIsWrittenInWindows1251WithCrLf) {
    QStringList pane;
    log.setPane([&](const QString& line, int) { pane.append(line); });
    log.log(kLogMessage, QStringLiteral("Запуск программы."));
    const QByteArray expected = QByteArray("09.12.2013   14:05:33: ") + platform::text::toCp1251(QStringLiteral("[СООБЩЕНИЕ]")) +
                                "\t" + platform::text::toCp1251(QStringLiteral("Запуск программы.")) + "\r\n";
    EXPECT_EQ(file(), expected);
    EXPECT_EQ(pane, QStringList{QStringLiteral("09.12.2013   14:05:33: [СООБЩЕНИЕ]\tЗапуск программы.")});
}

// Kind 7 has no bracketed tag, so the line is just time and text. The hour is not zero-padded:
// 3:04:05 here against 14:05:33 in the fixture.
TEST_F(Log, TheKindDecidesThePrefix) {
    const QDateTime at(QDate(2024, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(logLine(kLogError, at, locale, QStringLiteral("x")), QStringLiteral("02.01.2024   3:04:05: [ОШИБКА]\tx"));
    EXPECT_EQ(logLine(kLogMessage, at, locale, QStringLiteral("x")), QStringLiteral("02.01.2024   3:04:05: [СООБЩЕНИЕ]\tx"));
    EXPECT_EQ(logLine(7, at, locale, QStringLiteral("x")), QStringLiteral("02.01.2024   3:04:05: x"));
}

TEST_F(Log, LinesAreAppendedAndTheClockMoves) {
    log.log(kLogMessage, QStringLiteral("one"));
    // Moving the virtual scheduler 2000 ms moves the stamp from 14:05:33 to 14:05:35; the lines
    // are compared after decoding from 1251.
    scheduler.advance(2000);
    log.log(kLogError, QStringLiteral("two"));
    EXPECT_EQ(platform::text::fromCp1251(file()),
              QStringLiteral("09.12.2013   14:05:33: [СООБЩЕНИЕ]\tone\r\n09.12.2013   14:05:35: [ОШИБКА]\ttwo\r\n"));
}

TEST_F(Log, AMissingFolderIsCreatedWithItsParents) {
    log.setFolder(dir.path() + QStringLiteral("/a/b/c"));
    log.log(kLogMessage, QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/a/b/c/Events.log")));
    // Creating the whole chain a/b/c is not a failure, so no box may appear.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(Log, ADeletedFileIsCreatedAgainByTheNextLine) {
    log.log(kLogMessage, QStringLiteral("first"));
    ASSERT_TRUE(QFile::remove(log.filePath()));
    log.log(kLogMessage, QStringLiteral("second"));
    EXPECT_TRUE(file().endsWith("second\r\n"));
    // The log does not keep the file open between lines, so the next line starts a new file rather
    // than writing to the deleted one.
    EXPECT_FALSE(file().contains("first"));
}

TEST_F(Log, AFolderThatCannotBeMadeIsReportedForEveryLineAndTheLineStaysInThePane) {
    // A plain file stands where the folder's parent should be, so no folder under it can ever be
    // made.
    QFile blocker(dir.path() + QStringLiteral("/plain-file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    log.setFolder(blocker.fileName() + QStringLiteral("/data"));
    int paneLines = 0;
    log.setPane([&](const QString&, int) { ++paneLines; });
    log.log(kLogMessage, QStringLiteral("a"));
    log.log(kLogError, QStringLiteral("b"));
    // Both lines still reach the pane, and the failure is shown again for the second line rather
    // than once.
    EXPECT_EQ(paneLines, 2);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Невозможно создать каталог хранения архива"));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("VELDAR"));
    EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Error);
}

TEST_F(Log, WithoutAFolderTheLinesGoToThePaneOnlyAndNothingIsReported) {
    // An empty folder means no file at all: the temporary folder must stay empty and no box may be
    // shown.
    log.setFolder(QString());
    QStringList pane;
    log.setPane([&](const QString& line, int) { pane << line; });
    log.log(kLogError, QStringLiteral("a"));
    EXPECT_EQ(pane.size(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(Log, AFileThatCannotBeCreatedIsReported) {
    // A folder made at the file's own path lets the folder step succeed and makes only the file
    // step fail, so the second message is the one checked.
    ASSERT_TRUE(QDir().mkpath(log.filePath()));  // a folder where the file should be
    log.log(kLogMessage, QStringLiteral("a"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Невозможно создать файл журнала"));
    EXPECT_EQ(dialogs.shown()[0].icon, platform::Icon::Error);
}

TEST_F(Log, HistoryIsTheFileAsLinesWithoutATrailingBlankLine) {
    // Before any line there is no file, so there is no history at all rather than an empty one.
    EXPECT_EQ(log.history(), std::nullopt);
    log.log(kLogMessage, QStringLiteral("один"));
    log.log(kLogError, QStringLiteral("два"));
    // CR LF in the file come back as LF, and the last line has no newline after it.
    EXPECT_EQ(log.history(), QStringLiteral("09.12.2013   14:05:33: [СООБЩЕНИЕ]\tодин\n"
                                            "09.12.2013   14:05:33: [ОШИБКА]\tдва"));
}

TEST_F(Log, AVeryLongFileShowsItsEndFromAWholeLine) {
    QDir().mkpath(log.folder());
    QFile f(log.filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray line = QByteArray(99, 'x') + "\r\n";
    // Writes 101-byte lines until more than kHistoryBytes + 1000 bytes are in the file, so the
    // history must be cut from its end.
    for (qint64 written = 0; written <= EventLog::kHistoryBytes + 1000; written += line.size()) f.write(line);
    f.write("last line\r\n");
    f.close();
    const QString history = *log.history();
    // The cut falls at a line boundary: the history starts with a complete line of 99 x's, not the
    // tail of one.
    EXPECT_TRUE(history.startsWith(QString(99, QLatin1Char('x')) + QLatin1Char('\n')));
    EXPECT_TRUE(history.endsWith(QStringLiteral("\nlast line")));
    EXPECT_LE(history.size(), EventLog::kHistoryBytes);
}
