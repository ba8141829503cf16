// The paged table transfer on its own: a command family nobody else owns, a scripted device
// in the unit's place, pacing and the general sender, answers it takes and answers it leaves.
#include "configurator/config/paged_transfer.h"

#include "configurator/link_support.h"
#include "configurator/support/units_app.h"
#include "support/qt_printers.h"

#include "configurator/app/mainform.h"
#include "configurator/image/signaturecrc.h"
#include "configurator/protocol/dispatcher.h"

#include <gtest/gtest.h>

#include <memory>

using namespace veldar;
using linktest::onWire;

namespace {

// The unit address shows up in log lines as "(101)". The three command numbers exist only in this
// family, so any answer to them can reach only the transfer.
constexpr int kUnit = 101;
constexpr int kTable = 7;
constexpr std::uint8_t kWrite = 200;
constexpr std::uint8_t kRead = 201;
constexpr std::uint8_t kSign = 202;

// Each int is cut to one char, so a CRC byte passed as an int ends up as that low byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) out.append(static_cast<char>(v));
    return out;
}

// A full page filled with 0x10 + number, so every page has its own fill and a swapped or repeated
// page changes the compared bytes.
QByteArray page(int number) { return QByteArray(PagedTransfer::kPageBytes, static_cast<char>(0x10 + number)); }

// A connected app with a family of three pages each way. The table number is the first byte of
// every write and read frame.
struct Transfer {
    explicit Transfer(int pacingMs) {
        app.startConnected();
        // Frames arrive at once; the test says when the unit answers.
        app.wire().setPacing(false);
        PagedFamily family;
        family.writeCommand = kWrite;
        family.readCommand = kRead;
        family.signatureCommand = kSign;
        family.signature = SignatureKind::DensityTables;
        family.pagesWritten = 3;
        family.pagesRead = 3;
        // Paced writes demand that the answer name the table. The unpaced test answers with empty
        // data, and that is still taken.
        family.writeAnswerNamesTable = pacingMs > 0;
        family.pacingMs = pacingMs;
        // The {address} placeholder is filled with the unit address, which the short-read test
        // expects as "(101)".
        family.shortAnswerLog = QStringLiteral("Неполный ответ TVR ({address})");
        family.shortAnswerMessage = QStringLiteral("Неполная страница");
        // The progress callbacks are recorded as text: the start as "caption range", each step as
        // "+", and the finish as "done".
        transfer = std::make_unique<PagedTransfer>(
            family, app.main().pageSurroundings(),
            ProgressDisplay{[this](const QString& caption, int range) {
                                progress << QStringLiteral("%1 %2").arg(caption).arg(range);
                            },
                            [this] { progress << QStringLiteral("+"); }, [this] { progress << QStringLiteral("done"); }});
        // On the final write answer the table records that answer's address. On a completed read
        // it receives the assembled block.
        transfer->addTable(kTable, PagedTable{[this](const Answer& last) { writtenBy = last.address; },
                                              [this](const Answer&, const QByteArray& block) { received = block; }});
    }
    // Counts exact frames the port has written, so 0 means not sent yet and 1 means sent once.
    int heard(int command, const QByteArray& data) {
        return static_cast<int>(app.wire().written().count(onWire(kUnit, command, data)));
    }
    // The unit answers, then virtual time runs ms milliseconds (one second by default).
    void say(int command, const QByteArray& data, int ms = 1000) {
        app.device().say(onWire(kUnit, command, data));
        app.advance(ms);
    }
    // The unit answers, and time runs until the answer has been taken.
    void answerTaken(int command, const QByteArray& data) {
        const auto before = progress.size();
        app.device().say(onWire(kUnit, command, data));
        // Steps one millisecond at a time, up to 1000, and stops right at the moment progress
        // grows. The pause that follows can then be measured from that exact moment.
        ASSERT_TRUE(app.scheduler().advanceUntil([&] { return progress.size() > before; }, 1000, 1));
    }

    unitstest::UnitsApp app;
    std::unique_ptr<PagedTransfer> transfer;
    QStringList progress;
    int writtenBy = 0;
    QByteArray received;
};

}  // namespace

// Two full pages plus 100 bytes. The last frame carries the table, page 3, the 100 bytes and 28
// bytes of 0xFF padding to a full 128. Page 2 must not go out 49 ms after the answer and must go
// out at 50.
TEST(PagedTransfer, APacedWriteSendsPrebuiltPagesEachAfterThePauseThatFollowsAnAnswer) {
    Transfer t(50);
    const QByteArray block = page(1) + page(2) + page(3).left(100);
    const QByteArray page3 = bytes({kTable, 3}) + page(3).left(100) + QByteArray(28, char(0xFF));
    const std::int64_t started = t.app.scheduler().now();
    t.transfer->write(kUnit, kTable, block);
    EXPECT_EQ(t.app.scheduler().now(), started) << "no pause before a prebuilt page";
    EXPECT_EQ(t.heard(kWrite, bytes({kTable, 1}) + page(1)), 1);
    t.answerTaken(kWrite, bytes({kTable}));
    t.app.advance(49);
    EXPECT_EQ(t.heard(kWrite, bytes({kTable, 2}) + page(2)), 0) << "before the pause has passed";
    t.app.advance(1);
    EXPECT_EQ(t.heard(kWrite, bytes({kTable, 2}) + page(2)), 1);
    // Table 8 is named, so this answer is ignored.
    t.say(kWrite, bytes({kTable + 1}));
    EXPECT_EQ(t.heard(kWrite, page3), 0) << "an answer naming another table is not taken";
    t.say(kWrite, bytes({kTable}));
    EXPECT_EQ(t.heard(kWrite, page3), 1);
    // The table hears nothing until page 3 is answered.
    EXPECT_EQ(t.writtenBy, 0);
    t.say(kWrite, bytes({kTable}));
    EXPECT_EQ(t.writtenBy, kUnit);
    EXPECT_FALSE(t.transfer->running());
    // The caption carries the page count, there is one "+" per answered page, then "done".
    EXPECT_EQ(t.progress, (QStringList{"Запись 3", "+", "+", "+", "done"}));
    // An answer after the transfer ended adds no progress.
    t.say(kWrite, bytes({kTable}));
    EXPECT_EQ(t.progress.size(), 5) << "no transfer, nothing taken";
}

// A request carries the table and page number. An answer repeats both and then the page. A
// repeated page 1 and table 8's page 2 are ignored. Bytes after a full page are dropped; the block
// is exactly the three pages joined.
TEST(PagedTransfer, AReadAsksPageAfterPageAndHandsTheTableItsBlock) {
    Transfer t(0);
    t.transfer->read(kUnit, kTable);
    EXPECT_EQ(t.heard(kRead, bytes({kTable, 1})), 1);
    t.say(kRead, bytes({kTable, 1}) + page(1));
    EXPECT_EQ(t.heard(kRead, bytes({kTable, 2})), 1);
    t.say(kRead, bytes({kTable, 1}) + page(1));
    t.say(kRead, bytes({kTable + 1, 2}) + page(2));
    EXPECT_EQ(t.heard(kRead, bytes({kTable, 3})), 0) << "another page or another table is not taken";
    t.say(kRead, bytes({kTable, 2}) + page(2) + QByteArray(3, 'x'));
    EXPECT_EQ(t.heard(kRead, bytes({kTable, 3})), 1);
    t.say(kRead, bytes({kTable, 3}) + page(3));
    EXPECT_EQ(t.received, page(1) + page(2) + page(3));
    EXPECT_EQ(t.progress, (QStringList{"Чтение 3", "+", "+", "+", "done"}));
}

TEST(PagedTransfer, AReadAnswerTooShortForItsPageStopsTheReadAndChangesNothing) {
    // Three short answers: page 2 one byte short, only the table byte, and nothing at all.
    for (const QByteArray& data : {bytes({kTable, 2}) + page(2).left(127), bytes({kTable}), QByteArray()}) {
        Transfer t(0);
        t.transfer->read(kUnit, kTable);
        t.say(kRead, bytes({kTable, 1}) + page(1));
        t.app.expectBox(QStringLiteral("Неполная страница"));
        t.say(kRead, data);
        EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Error);
        // Each short answer must stop the read with an error box, one log line and a closing
        // "done". Later pages are not taken and no block is delivered.
        EXPECT_EQ(t.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tНеполный ответ TVR (101)")), 1);
        EXPECT_FALSE(t.transfer->running());
        EXPECT_EQ(t.progress.last(), QStringLiteral("done"));
        t.say(kRead, bytes({kTable, 2}) + page(2));
        t.say(kRead, bytes({kTable, 3}) + page(3));
        EXPECT_TRUE(t.received.isEmpty());
        EXPECT_EQ(t.heard(kRead, bytes({kTable, 3})), 0);
    }
}

// While a read waits, a write is refused with a warning, sends nothing and starts no progress.
// After the 60 s wait is logged, running() still reports true, yet a new write is accepted. A late
// answer to the abandoned read is ignored.
TEST(PagedTransfer, ASecondTransferIsRefusedWhileTheFirstWaitsAndStartsCleanlyOnceTheTimeOutHasReported) {
    Transfer t(0);
    const QString refusal = QStringLiteral("Обмен таблицей с TVR еще не закончен. Дождитесь его окончания.");
    ASSERT_TRUE(t.transfer->read(kUnit, kTable));
    t.app.expectBox(refusal);
    EXPECT_FALSE(t.transfer->write(kUnit, kTable, page(1) + page(2) + page(3)));
    EXPECT_EQ(t.app.lastBox().icon, platform::Icon::Warning);
    EXPECT_EQ(t.heard(kWrite, bytes({kTable, 1}) + page(1)), 0);
    EXPECT_EQ(t.progress, (QStringList{"Чтение 3"}));

    t.app.advance(60000);
    EXPECT_EQ(t.app.logLinesContaining(QStringLiteral("Истек интервал ожидания ответа от TVR")), 1);
    EXPECT_TRUE(t.transfer->running()) << "the read stays where it stopped";
    ASSERT_TRUE(t.transfer->write(kUnit, kTable, page(1) + page(2) + page(3)));
    t.say(kRead, bytes({kTable, 1}) + page(1));
    EXPECT_EQ(t.heard(kRead, bytes({kTable, 2})), 0) << "the late answer of the given-up read is not taken";
    // Unpaced writes send each page as soon as the previous one is answered, even by an empty
    // answer.
    for (int p = 1; p <= 3; ++p) {
        EXPECT_EQ(t.heard(kWrite, bytes({kTable, p}) + page(p)), 1) << "unpaced, through the general sender: " << p;
        t.say(kWrite, QByteArray());
    }
    EXPECT_EQ(t.writtenBy, kUnit);
    EXPECT_EQ(t.progress, (QStringList{"Чтение 3", "Запись 3", "+", "+", "+", "done"}));
}

// The request names only the table. The answer is the table, then the CRC's high byte and low
// byte. Equality with SignatureCrc over the local bytes gives the match box and log line.
TEST(PagedTransfer, TheSignatureIsComparedAsEveryPageSignatureIs) {
    Transfer t(0);
    const QByteArray table = page(1) + page(2);
    const std::uint16_t crc = SignatureCrc(table);
    t.transfer->checkSignature(kUnit, kTable, table);
    EXPECT_EQ(t.heard(kSign, bytes({kTable})), 1);
    t.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    t.say(kSign, bytes({kTable, crc >> 8, crc & 0xFF}));
    EXPECT_EQ(t.app.logLinesContaining(QStringLiteral("Совпадение сигнатур таблицы плотности TVR (101)")), 1);
}
