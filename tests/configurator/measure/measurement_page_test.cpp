// The sensor page's current data and archive against tvr-sim: polling a channel, the grids,
// the archive files, lost answers, answers the page cannot use, midnight and the display
// modes.
#include "configurator/support/grid_helpers.h"
#include "configurator/support/page_app.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"
#include "configurator/app/navigation.h"
#include "configurator/app/settings.h"
#include "configurator/image/image_layout.h"
#include "configurator/link/frame.h"
#include "configurator/charts/trend_chart.h"
#include "configurator/measure/archive_files.h"
#include "configurator/measure/live_data.h"

#include "simulators/tvr/unit.h"

#include "platform/fs/files.h"
#include "platform/text/codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QLineSeries>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace veldar;
using pagetest::kUnit;
using pagetest::PageApp;
using pagetest::sensorNode;
using platform::text::fromCp1251;
using platform::text::toCp1251;

namespace {

// The box that comes up each time the sensor page is opened on a unit that answers CMD51.
const QString kPolled = QStringLiteral(
    "TVR ответил на сообщение CMD51. Для получения данных по каналу установите опцию \"Опрос канала\".");
// The box shown when a second answer in a row is lost.
const QString kStopped = QStringLiteral("TVR дважды не ответил на запрос данных по каналу (CMD52). Опрос TVR остановлен.");
// The log line for a first lost answer, after which the request is sent again; 616 is the line for
// a second loss, after which polling stops.
const QString kResent = QStringLiteral("[ОШИБКА]\tНет ответа от TVR (101)на сообщение CMD52. Сообщение отправлено повторно.");
const QString kGivenUp = QStringLiteral("[ОШИБКА]\tНет ответа от TVR (101)на сообщение CMD52. Опрос TVR остановлен.");
// The colour the state label takes when data has been received.
const QColor kLime(0, 255, 0);

// A full answer of channel 3 from sensor 5 with status 3, without the unit's time.
QByteArray statusThreeAnswer() {
    return QByteArray::fromHex("05" "03" "02" "000000" "3039" "0065" "0000" "03E8" "01E240" "12D687" "FFFF" "1450"
                               "00A3" "0640" "03EE" "FF9C" "007D" "0000" "8000" "7FFF" "0001" "FFFF" "4E20" "0F4240"
                               "04" "1388" "04B0" "0C30" "FFFF" "10E1");
}

// Unit 101 on the line, its archive in the test's data folder.
struct MeasureApp {
    // Writes kSensor as the first byte of channel 3's constants block. That is why rows polled
    // from the simulator show sensor 7, while answers built by hand here show 5.
    MeasureApp() {
        app.useDataFolder();
        app.startOnLine();
        app.setUnitBlock(image::constantsOffset(3), QByteArray(1, char(kSensor)));
    }
    static constexpr int kSensor = 7;

    QString dataFolder() const { return app.dataFolder(); }
    QString archiveFile(int channel, const QDate& day = QDate(2013, 12, 9)) const { return app.archiveFile(channel, day); }
    QByteArray archive(int channel, const QDate& day = QDate(2013, 12, 9)) const {
        QByteArray bytes;
        platform::fs::readFile(archiveFile(channel, day), bytes);
        return bytes;
    }

    // The CMD51 box has to be expected before every opening of the page, or the harness would meet
    // a box it did not expect.
    void openSensor(int channel = 3) {
        app.expectBox(kPolled);
        app.open(sensorNode(channel));
    }
    QCheckBox* pollBox() { return testsupport::find<QCheckBox>(&app.main(), QStringLiteral("chkChannelQueryEnabled")); }
    void poll() { app.click(QStringLiteral("chkChannelQueryEnabled")); }
    // Polls until the archive grid holds this many records, then switches polling off.
    void pollRecords(int n) {
        poll();
        ASSERT_TRUE(app.runUntil([&] { return records() >= n; }));
        app.click(QStringLiteral("chkChannelQueryEnabled"));
        // After polling is switched off, an answer already on its way may still come in, so the
        // clock runs on for 3 s before the count is checked.
        app.advance(3000);
        ASSERT_EQ(records(), n);
    }
    void sayAnswer(int address, const QByteArray& data) {
        // Puts a CMD52 frame on the line as if the unit had sent it, so the page gets answers the
        // simulator would never give.
        app.wire().send(wireText(requestFrame(static_cast<std::uint8_t>(address), 52, data)));
    }

    QTableView* grid(const char* name) { return testsupport::find<QTableView>(&app.main(), QString::fromLatin1(name)); }
    QStringList row(const char* name, int r) {
        QStringList cells;
        for (int c = 0; c < kMeasurementColumns; ++c) cells << gridtest::cellText(grid(name), r, c);
        return cells;
    }
    QStringList live() { return row("SystemSvodGrid", 0); }
    int records() {
        QTableView* g = grid("ChannelFullGrid1");
        const int rows = g->model()->rowCount();
        // An empty grid still shows one blank row, so a single row with an empty time counts as no
        // records.
        return rows == 1 && gridtest::cellText(g, 0, 0).isEmpty() ? 0 : rows;
    }
    QString state() { return app.text(QStringLiteral("lblChannelState")); }
    QColor stateColour() {
        return testsupport::find<QLabel>(&app.main(), QStringLiteral("lblChannelState"))->palette().color(QPalette::WindowText);
    }
    TrendChart& trend() { return *testsupport::find<TrendChart>(&app.main(), QStringLiteral("TrendChart")); }
    // Today's file of channel 3 holding these records.
    void putArchive(const QList<QStringList>& records) {
        QByteArray bytes = archiveHeaderLine();
        for (const QStringList& cells : records) bytes += archiveRecordLine(archiveCells(cells));
        app.putArchive(3, QDate(2013, 12, 9), bytes);
    }
    void trigger(const char* action) {
        app.main().findChild<QAction*>(QString::fromLatin1(action))->trigger();
    }
    // Counts the CMD52 requests to the unit whose channel byte is the channel minus one; for
    // channel 3 that byte is 2.
    int requests(int channel = 3) { return app.sent(kUnit, 52, QByteArray(1, char(channel - 1))); }

    PageApp app;
};

// The records of a file's bytes, each split into its fields.
QList<QStringList> fileRecords(const QByteArray& bytes) {
    QList<QStringList> out;
    const QStringList lines = fromCp1251(bytes).split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) out << lines[i].split(QLatin1Char('\t'));
    return out;
}

}  // namespace

TEST(ChannelPolling, EachAnswerIsShownAddedToTheArchiveGridAndAppendedToTodaysFile) {
    MeasureApp m;
    m.openSensor();
    EXPECT_EQ(m.records(), 0);
    // Before any answer the live row is blank and the archive grid has no records.
    EXPECT_EQ(m.live(), QStringList(kMeasurementColumns, QString()));
    m.poll();
    ASSERT_TRUE(m.app.runUntil([&] { return m.records() == 3; }));
    EXPECT_EQ(m.state(), QStringLiteral("Получены данные"));
    EXPECT_EQ(m.stateColour(), kLime);
    // The live row always repeats the newest archive record.
    EXPECT_EQ(m.live(), m.row("ChannelFullGrid1", 2));
    EXPECT_EQ(m.live()[1], QStringLiteral("7"));
    // Each answer is a fresh reading, so the first and third records differ.
    EXPECT_NE(m.row("ChannelFullGrid1", 0), m.row("ChannelFullGrid1", 2));

    const QByteArray file = m.archive(3);
    EXPECT_TRUE(file.startsWith(toCp1251(QStringLiteral("Время\tАдрес датчика\t"))));
    EXPECT_TRUE(file.contains(toCp1251(QStringLiteral("\tАЦП 2\t\t\t\r\n"))));
    // Four CRLFs are the title plus three records, and the bare LF count of 4 shows that no line
    // ends in LF alone.
    EXPECT_EQ(file.count("\r\n"), 4);
    EXPECT_EQ(file.count('\n'), 4);
    EXPECT_TRUE(file.endsWith("\t-\t-\t\r\n"));
    const QList<QStringList> records = fileRecords(file);
    ASSERT_EQ(records.size(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(records[r].mid(0, kMeasurementColumns), m.row("ChannelFullGrid1", r));
        EXPECT_EQ(records[r].mid(kMeasurementColumns), QStringList({QStringLiteral("-"), QStringLiteral("-"), QString()}));
    }
    // One request at a time, the next a second after each answer.
    EXPECT_LE(m.requests(), 4);
    // A run with no lost answers writes no CMD52 log lines.
    EXPECT_EQ(m.app.logLinesContaining(QStringLiteral("CMD52")), 0);
}

TEST(ChannelPolling, AStatusThreeAnswerWithoutTimeShowsThePcTimeAndIsArchivedAsShown) {
    MeasureApp m;
    m.openSensor();
    // Drops the unit's own answer, so the frame put on the line by hand is the only answer the
    // page gets.
    m.app.units({}).faults().dropNextAnswers(1);
    m.poll();
    m.app.advance(700);
    // Polling is switched off before the hand-made answer arrives; the answer is still taken
    // because its request is still waiting.
    m.app.click(QStringLiteral("chkChannelQueryEnabled"));
    m.sayAnswer(kUnit, statusThreeAnswer());
    m.app.advance(300);
    const QString pcTime = m.app.clock().now().time().toString(QStringLiteral("hh:mm:ss"));
    const QStringList expected = QStringList{pcTime, QStringLiteral("5 (Ош. 3)")} +
        QStringList{QStringLiteral("1234,5"), QStringLiteral("1,01"), QStringLiteral("0"), QStringLiteral("100"),
                    QStringLiteral("123,46"), QStringLiteral("1234,567"), QStringLiteral("65,535"), QStringLiteral("520"),
                    QStringLiteral("16,3"), QStringLiteral("1,6"), QStringLiteral("1,006"), QStringLiteral("-10"),
                    QStringLiteral("12,5"), QStringLiteral("0"), QStringLiteral("-3276,8"), QStringLiteral("3276,7"),
                    QStringLiteral("0,1"), QStringLiteral("-0,1"), QStringLiteral("20000"), QStringLiteral("1000000"),
                    QStringLiteral("4"), QStringLiteral("50"), QStringLiteral("120"), QStringLiteral("31,2"),
                    QStringLiteral("4321")};
    EXPECT_EQ(m.live(), expected);
    EXPECT_EQ(m.row("ChannelFullGrid1", 0), expected);
    EXPECT_EQ(m.archive(3).mid(archiveHeaderLine().size()),
              toCp1251(expected.join(QLatin1Char('\t')) + QStringLiteral("\t-\t-\t\r\n")));
    m.app.advance(5000);
    // Only the first request was ever sent, because polling was already off when the answer came.
    EXPECT_EQ(m.requests(), 1);
    EXPECT_EQ(m.app.logLinesContaining(QStringLiteral("CMD52")), 0);
}

// Bit 0x04 of the first byte of the common block decides whether the unit sends its time. The
// unit's clock is set 2 h 17 min ahead, so the shown time reveals which clock was used. Only hh:mm
// is compared, because the exact second of the answer is not known.
TEST(ChannelPolling, TheTimeIsTheUnitsWhenItsCalendarSendsItAndThePcsOtherwise) {
    for (const bool calendar : {true, false}) {
        SCOPED_TRACE(calendar ? "calendar on: 66 bytes" : "calendar off: 63 bytes");
        MeasureApp m;
        QByteArray common = m.app.unitBlock(image::kCommonOffset, 1);
        common[0] = static_cast<char>(calendar ? (common[0] | 0x04) : (common[0] & ~0x04));
        m.app.setUnitBlock(image::kCommonOffset, common);
        m.app.unit(kUnit).setClockNow(m.app.clock().now().addSecs(2 * 3600 + 17 * 60));
        m.openSensor();
        m.pollRecords(1);
        // pollRecords runs the clock on for 3 s after the record, so the time of receipt is now
        // minus 3000 ms.
        const QDateTime received = m.app.clock().now().addMSecs(-3000);
        const QDateTime shownAs = calendar ? received.addSecs(2 * 3600 + 17 * 60) : received;
        EXPECT_EQ(m.live()[0].left(5), shownAs.time().toString(QStringLiteral("hh:mm")));
    }
}

// Status answers keep polling going but are never archived. Statuses 1 and 9 leave the live row as
// it was. Statuses 2 and 4 fill it with the marked sensor and dashes, with status 4 showing "-" as
// the time and status 2 the full hh:mm:ss time.
TEST(ChannelPolling, StatusAnswersShowTheChannelsStateAndAreNotArchived) {
    struct Case {
        const char* what;
        int status;
        QString state;
        QColor colour;
        QString sensor;  // "" when the live row stays as it was
    };
    const std::vector<Case> cases = {
        {"waiting for the sensor", 1, QStringLiteral("Ожидание ответа от датчика"), Qt::white, QString()},
        {"no signal", 2, QStringLiteral("Нет сигнала"), QColor(255, 0, 0), QStringLiteral("7 (Ош. 2)")},
        {"not polled", tvrsim::Unit::kNotPolled, QStringLiteral("TVR не опрашивает канал"), Qt::white,
         QStringLiteral("7 (Ош. 4)")},
        {"a status without a meaning", 9, QStringLiteral("Нет опроса"), Qt::white, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasureApp m;
        m.openSensor();
        m.app.unit(kUnit).setChannelStatus(3, c.status);
        m.poll();
        m.app.advance(4000);
        EXPECT_TRUE(m.pollBox()->isChecked());
        // At least three requests in 4 s shows that polling goes on after status answers.
        EXPECT_GE(m.requests(), 3);
        EXPECT_EQ(m.state(), c.state);
        EXPECT_EQ(m.stateColour(), c.colour);
        EXPECT_EQ(m.live()[1], c.sensor);
        if (!c.sensor.isEmpty()) {
            EXPECT_EQ(m.live().mid(2), QStringList(25, QStringLiteral("-")));
        }
        if (c.status == tvrsim::Unit::kNotPolled) {
            EXPECT_EQ(m.live()[0], QStringLiteral("-"));
        }
        if (c.status == 2) {
            EXPECT_EQ(m.live()[0].size(), 8);
        }
        EXPECT_EQ(m.records(), 0);
        EXPECT_FALSE(platform::fs::fileExists(m.archiveFile(3)));
    }
}

// The first lost answer is resent at about 2 s (none logged at 1.9 s, one at 2.1 s). The second
// loss shows the error box, writes the give-up line, unticks the box and stops requests at 2.
// Starting again brings the count back to zero, so the next two losses again give one resend and
// one give-up: 4 requests in all.
TEST(ChannelPolling, TwoLostAnswersInARowStopPollingAndTheNextStartAllowsOneResendAgain) {
    MeasureApp m;
    m.openSensor();
    m.app.units({}).faults().dropNextAnswers(2);
    m.poll();
    m.app.advance(1900);
    EXPECT_EQ(m.app.logLinesContaining(kResent), 0);
    m.app.advance(200);
    EXPECT_EQ(m.app.logLinesContaining(kResent), 1);
    EXPECT_EQ(m.requests(), 2);
    m.app.expectBox(kStopped);
    m.app.advance(2500);
    EXPECT_EQ(m.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(m.app.logLinesContaining(kGivenUp), 1);
    EXPECT_FALSE(m.pollBox()->isChecked());
    EXPECT_EQ(m.state(), QStringLiteral("Нет опроса"));
    m.app.advance(5000);
    EXPECT_EQ(m.requests(), 2);

    m.app.units({}).faults().dropNextAnswers(2);
    m.app.expectBox(kStopped);
    m.poll();
    m.app.advance(5000);
    EXPECT_EQ(m.requests(), 4);
    EXPECT_EQ(m.app.logLinesContaining(kResent), 2);
    EXPECT_EQ(m.app.logLinesContaining(kGivenUp), 2);
}

// An answer that arrives between two losses clears the count, so each single loss only resends and
// polling never stops.
TEST(ChannelPolling, OneLostAnswerFollowedByAnAnswerKeepsPollingAndResetsTheCount) {
    MeasureApp m;
    m.openSensor();
    m.app.units({}).faults().dropNextAnswers(1);
    m.poll();
    ASSERT_TRUE(m.app.runUntil([&] { return m.records() == 1; }));
    EXPECT_EQ(m.app.logLinesContaining(kResent), 1);
    m.app.units({}).faults().dropNextAnswers(1);
    ASSERT_TRUE(m.app.runUntil([&] { return m.records() == 3; }));
    EXPECT_TRUE(m.pollBox()->isChecked());
    EXPECT_EQ(m.app.logLinesContaining(kResent), 2);
    EXPECT_EQ(m.app.logLinesContaining(kGivenUp), 0);
    EXPECT_EQ(m.state(), QStringLiteral("Получены данные"));
}

// The wrong channel (index 0), another unit (120) and a cut answer are all dropped and do not
// reset the answer timer. The resend still comes between 1.3 s and 2.3 s, just as if nothing had
// arrived, and only then does polling go on.
TEST(ChannelPolling, AnswersForAnotherUnitOrChannelAreIgnoredAndTheAnswerTimerRunsOn) {
    MeasureApp m;
    m.openSensor();
    m.app.units({}).faults().dropNextAnswers(1);
    m.poll();
    m.app.advance(700);
    QByteArray otherChannel = statusThreeAnswer();
    otherChannel[2] = char(0);
    m.sayAnswer(kUnit, otherChannel);
    m.sayAnswer(120, statusThreeAnswer());
    m.sayAnswer(kUnit, statusThreeAnswer().left(40));
    m.app.advance(600);
    EXPECT_EQ(m.records(), 0);
    EXPECT_EQ(m.state(), QStringLiteral("Нет опроса"));
    EXPECT_EQ(m.app.logLinesContaining(kResent), 0);
    m.app.advance(1000);
    EXPECT_EQ(m.app.logLinesContaining(kResent), 1);
    ASSERT_TRUE(m.app.runUntil([&] { return m.records() == 1; }));
    EXPECT_EQ(m.live()[1], QStringLiteral("7"));
}

// Opening another node stops polling at its next step: no more requests are sent and the box is
// unticked.
TEST(ChannelPolling, LeavingThePageEndsPollingAtItsNextStep) {
    MeasureApp m;
    m.openSensor();
    m.poll();
    ASSERT_TRUE(m.app.runUntil([&] { return m.records() == 1; }));
    m.app.open({QStringLiteral("Календарь")});
    const int sent = m.requests();
    m.app.advance(10000);
    EXPECT_EQ(m.requests(), sent);
    EXPECT_FALSE(m.pollBox()->isChecked());
}

// Reopening the page loads today's file into the grid, shows its last record as the live row and
// leaves polling off.
TEST(MeasurementArchive, ReopeningThePageShowsTheDaysRecordsAndTheLastOneLive) {
    MeasureApp m;
    m.openSensor();
    m.pollRecords(3);
    const QStringList third = m.row("ChannelFullGrid1", 2);
    m.app.open({});
    m.openSensor();
    EXPECT_EQ(m.records(), 3);
    EXPECT_EQ(m.row("ChannelFullGrid1", 2), third);
    EXPECT_EQ(m.live(), third);
    EXPECT_EQ(m.state(), QStringLiteral("Нет опроса"));
    EXPECT_FALSE(m.pollBox()->isChecked());

    // Another channel of the same unit has its own file in the same day folder.
    m.openSensor(4);
    EXPECT_EQ(m.records(), 0);
    m.pollRecords(1);
    EXPECT_EQ(fileRecords(m.archive(4)).size(), 1);
    EXPECT_EQ(fileRecords(m.archive(3)).size(), 3);
    EXPECT_EQ(QFileInfo(m.archiveFile(4)).path(), QFileInfo(m.archiveFile(3)).path());
}

// Starting at 23:59:53, polling runs past midnight until the next day's file has two records. That
// file begins with its own title line and sits in the day-10 folder.
TEST(MeasurementArchive, PollingAcrossMidnightStartsTheNextDaysFile) {
    MeasureApp m;
    m.app.setClock(QDateTime(QDate(2013, 12, 9), QTime(23, 59, 53)));
    m.openSensor();
    m.poll();
    const QDate nextDay(2013, 12, 10);
    ASSERT_TRUE(m.app.runUntil([&] { return fileRecords(m.archive(3, nextDay)).size() == 2; }));
    const int before = static_cast<int>(fileRecords(m.archive(3)).size());
    EXPECT_GE(before, 1);
    EXPECT_TRUE(m.archive(3, nextDay).startsWith(archiveHeaderLine()));
    EXPECT_EQ(m.archiveFile(3, nextDay),
              m.dataFolder() + QStringLiteral("/TVR(101)/2013/Декабрь/10/TVR(101) Измерения по каналу 3.mes"));
    // The grid keeps the evening's records until the page is opened again, and exports them
    // with the evening's date.
    EXPECT_EQ(m.records(), before + 2);
    m.app.click(QStringLiteral("chkChannelQueryEnabled"));
    m.app.advance(3000);
    const QString csv = m.app.folder() + QStringLiteral("/day.csv");
    m.app.dialogs().chooseFile(csv);
    m.app.expectBox(QStringLiteral("Данные сохранены в файл ") + csv);
    // Each exported row gets the day its records came from: the first `before` rows are dated the
    // 9th at 23:59:5x, and the rest the 10th at 00:00:0x.
    m.trigger("actArchiveToCsv");
    QByteArray bytes;
    ASSERT_TRUE(platform::fs::readFile(csv, bytes));
    const QList<QByteArray> lines = bytes.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1 + m.records());
    for (int r = 0; r < m.records(); ++r)
        EXPECT_TRUE(lines[r + 1].startsWith(r < before ? "2013-12-09 23:59:5" : "2013-12-10 00:00:0")) << lines[r + 1].toStdString();
    m.app.open({});
    m.openSensor();
    // After reopening, the grid holds only the new day's file.
    EXPECT_EQ(m.records(), static_cast<int>(fileRecords(m.archive(3, nextDay)).size()));
}

TEST(MeasurementArchive, AFolderOrFileThatCannotBeWrittenIsReportedForEveryRecordAndPollingGoesOn) {
    struct Case {
        const char* what;
        std::function<void(MeasureApp&)> spoil;
        QString log;
        QString box;
    };
    const std::vector<Case> cases = {
        {"the folder cannot be made",
         [](MeasureApp& m) {
             platform::fs::makePath(m.dataFolder());
             // A file named TVR(101) stands where the unit's folder must be made, so every record
             // fails to find its folder.
             platform::fs::replaceFile(m.dataFolder() + QStringLiteral("/TVR(101)"), "not a folder");
         },
         QStringLiteral("[ОШИБКА]\tНевозможно создать каталог хранения архива "),
         QStringLiteral("Невозможно создать каталог хранения архива")},
        {"the file cannot be opened",
         [](MeasureApp& m) { platform::fs::makePath(m.archiveFile(3)); },
         QStringLiteral("[ОШИБКА]\tНевозможно создать файл архива ") + QStringLiteral("%1"),
         QStringLiteral("Невозможно создать файл архива")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeasureApp m;
        c.spoil(m);
        m.openSensor();
        // Two records are polled and each one raises its own box, so the box is expected twice.
        m.app.expectBox(c.box);
        m.app.expectBox(c.box);
        m.pollRecords(2);
        // In the file case the log text ends with the archive file's path, filled in here for %1;
        // the folder case has no %1 and stays a prefix.
        EXPECT_EQ(m.app.logLinesContaining(QString(c.log).replace(QStringLiteral("%1"), m.archiveFile(3))), 2);
        EXPECT_EQ(m.app.lastBox().icon, platform::Icon::Error);
        // Writing fails for each record, yet the grid and the live row still take the answers.
        EXPECT_EQ(m.live(), m.row("ChannelFullGrid1", 1));
    }
}

TEST(MeasurementArchive, ALineCutShortByACrashIsLeftOutAndTheNextRecordStartsALineOfItsOwn) {
    MeasureApp m;
    m.openSensor();
    m.pollRecords(1);
    // Adds a line with no line end, as a crash in the middle of a write would leave it.
    ASSERT_TRUE(platform::fs::appendFile(m.archiveFile(3), "23:59:59\t1\t12"));
    m.app.open({});
    m.openSensor();
    // On reopening, the cut line is left out of the grid, which only shows whole lines.
    EXPECT_EQ(m.records(), 1);
    m.pollRecords(2);
    const QList<QStringList> records = fileRecords(m.archive(3));
    ASSERT_EQ(records.size(), 3);
    // The next record starts on a new line, so the fragment stays in the file as a record of three
    // fields.
    EXPECT_EQ(records[1], QStringList({QStringLiteral("23:59:59"), QStringLiteral("1"), QStringLiteral("12")}));
    EXPECT_EQ(records[2].mid(0, kMeasurementColumns), m.row("ChannelFullGrid1", 1));
}

// Shown columns are 100 wide and hidden ones have width 0 and are hidden, in both grids. "All" is
// the mode selected at start.
TEST(DisplayModes, EachModeShowsItsColumnsInBothGridsAtTheDefaultWidth) {
    MeasureApp m;
    m.openSensor();
    const std::vector<std::pair<const char*, DisplayMode>> modes = {
        {"rbShowPressure", DisplayMode::Pressure},
        {"rbShowCD", DisplayMode::CD},
        {"rbShowTemperature", DisplayMode::Temperature},
        {"rbShowVolumeWeightDensity", DisplayMode::VolumeWeightDensity},
        {"rbShowAll", DisplayMode::All},
    };
    EXPECT_TRUE(testsupport::find<QWidget>(&m.app.main(), QStringLiteral("rbShowAll"))->property("checked").toBool());
    for (const auto& [button, mode] : modes) {
        SCOPED_TRACE(button);
        m.app.click(QString::fromLatin1(button));
        for (const char* name : {"SystemSvodGrid", "ChannelFullGrid1"}) {
            QTableView* g = m.grid(name);
            for (int c = 0; c < kMeasurementColumns; ++c) {
                const bool shown = shownColumns(mode).test(static_cast<std::size_t>(c));
                EXPECT_EQ(g->isColumnHidden(c), !shown) << name << " column " << c;
                EXPECT_EQ(g->columnWidth(c), shown ? 100 : 0) << name << " column " << c;
            }
        }
    }
    // Only pressure and ADC 1 besides time and sensor address.
    m.app.click(QStringLiteral("rbShowPressure"));
    QStringList visible;
    for (int c = 0; c < kMeasurementColumns; ++c)
        if (!m.grid("SystemSvodGrid")->isColumnHidden(c))
            visible << m.grid("SystemSvodGrid")->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(visible, QStringList({QStringLiteral("Время"), QStringLiteral("Адрес датчика"),
                                    QStringLiteral("Давление, атм"), QStringLiteral("АЦП 1")}));
}

TEST(TrendChart, EachPolledAnswerIsAPointOfEveryColumnTheDisplayModeShows) {
    MeasureApp m;
    m.openSensor();
    m.pollRecords(3);
    TrendChart& trend = m.trend();
    int drawn = 0;
    for (int column = 2; column < kMeasurementColumns; ++column) {
        SCOPED_TRACE(column);
        QList<QPointF> expected;
        for (int r = 0; r < 3; ++r) {
            bool number = false;
            // Cells hold commas, so they are turned to points before parsing; a "-" does not parse
            // and gives no point.
            const double y = m.row("ChannelFullGrid1", r)[column].replace(',', '.').toDouble(&number);
            // Only y is compared, so x is left at 0.
            if (number) expected.append(QPointF(0, y));
        }
        const QList<QPointF> points = trend.points(column);
        ASSERT_EQ(points.size(), expected.size());
        for (qsizetype i = 0; i < points.size(); ++i) EXPECT_EQ(points[i].y(), expected[i].y());
        // With only three points the chart draws every point it holds.
        EXPECT_EQ(trend.drawn(column), points);
        EXPECT_TRUE(trend.legendEntry(column).isVisible());
        drawn += points.size() == 3 ? 1 : 0;
    }
    // Most value columns were numbers in all three answers, so more than ten columns have three
    // points.
    EXPECT_GT(drawn, 10);
    m.app.click(QStringLiteral("rbShowTemperature"));
    EXPECT_TRUE(trend.legendEntry(13).isVisible());
    EXPECT_TRUE(trend.legendEntry(19).isVisible());
    // After switching to temperature, only T1..T7 keep a visible legend entry.
    EXPECT_FALSE(trend.legendEntry(2).isVisible());
    EXPECT_FALSE(trend.legendEntry(20).isVisible());
}

TEST(TrendChart, OpeningThePageOnADaysArchiveDrawsTheWholeDayDecimatedKeepingItsExtremes) {
    MeasureApp m;
    QList<QStringList> records;
    // Six hours of one-second records, levels 1000 to 1006, with a single spike of 9999,5 at
    // second 12345.
    for (int s = 0; s < 6 * 3600; ++s) {
        const QString level = s == 12345 ? QStringLiteral("9999,5") : QString::number(1000 + s % 7);
        records.append({QTime(0, 0).addSecs(s).toString(QStringLiteral("HH:mm:ss")), QStringLiteral("7"), level});
    }
    m.putArchive(records);
    m.openSensor();
    const TrendChart& trend = m.trend();
    EXPECT_EQ(trend.points(2).size(), 6 * 3600);
    const QList<QPointF> drawn = trend.drawn(2);
    // All 21600 points are kept, but fewer than 1200 are drawn, and the spike must still be among
    // them.
    EXPECT_LT(drawn.size(), 1200);
    const auto top = std::max_element(drawn.begin(), drawn.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    EXPECT_EQ(top->y(), 9999.5);
    // Records built from three cells are padded with "-" in the file, so column 3 has no values.
    EXPECT_TRUE(trend.points(3).isEmpty());  // "-" is no value
}

TEST(ArchiveExport, TheDayAsCsvGivesKnownBytesAndTheTrendAPicture) {
    MeasureApp m;
    QStringList first(kMeasurementColumns, QStringLiteral("-"));
    first[0] = QStringLiteral("10:00:01");
    first[1] = QStringLiteral("7");
    first[2] = QStringLiteral("1234,5");
    first[26] = QStringLiteral("12");
    QStringList second = first;
    second[0] = QStringLiteral("10:00:02");
    second[1] = QStringLiteral("7 (Ош. 3)");
    second[2] = QStringLiteral("-0,25");
    m.putArchive({first, second});
    const QByteArray archive = m.archive(3);
    m.openSensor();

    const QString csv = m.app.folder() + QStringLiteral("/day.csv");
    m.app.dialogs().chooseFile(csv);
    m.app.expectBox(QStringLiteral("Данные сохранены в файл ") + csv);
    m.trigger("actArchiveToCsv");
    QByteArray bytes;
    ASSERT_TRUE(platform::fs::readFile(csv, bytes));
    // Between column 2 and column 26 lie 23 empty cells, the dashes written as empty fields, which
    // need 24 commas.
    const QString commas(24, QLatin1Char(','));
    const QString text =
        QStringLiteral("Время,Адрес датчика,Уровень S1,\"Абс. давление, атм\",\"Давление, атм\",V жидк. %,V жидк. м3,"
                       "m жидк.,m пара,Плотность жидк,Плотность пара,E жидк,E пара,T1,T2,T3,T4,T5,T6,T7,Период,АЦП 1,"
                       "Состав среды,СS1,СS2,СS3,АЦП 2\r\n") +
        QStringLiteral("2013-12-09 10:00:01,7,1234.5") + commas + QStringLiteral("12\r\n") +
        QStringLiteral("2013-12-09 10:00:02,7 (Ош. 3),-0.25") + commas + QStringLiteral("12\r\n");
    // The CSV starts with a UTF-8 byte order mark and ends each line with CRLF. Headers that
    // contain a comma are quoted, times are prefixed with the archive's date, and decimal commas
    // become points; the sensor cell with its error mark stays unquoted.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    // Exporting reads the archive and leaves the file as it was.
    EXPECT_EQ(m.archive(3), archive);

    const QString png = m.app.folder() + QStringLiteral("/trend");
    m.app.dialogs().chooseFile(png);
    // The chosen name has no extension, so ".png" is added, and the box names the file with it.
    m.app.expectBox(QStringLiteral("Данные сохранены в файл ") + png + QStringLiteral(".png"));
    m.trigger("actTrendToPng");
    ASSERT_TRUE(platform::fs::readFile(png + QStringLiteral(".png"), bytes));
    // The file must start with the PNG signature.
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
}
