/*
 * Runs one parameterized suite over every page that edits, writes, reads and signs a block on a
 * unit over a simulated line. OnThePage starts the program on the line, scripts the boxes the page
 * shows on opening and opens it. Each test scripts its answers and expected boxes before pressing
 * a button, because the dialogs are strict. Afterwards the tests compare the file's block, the
 * unit's block, the write frames counted on the wire and the signature box; keptTail gives what a
 * kept read must leave after the unit's part.
 */
#include "block_page_suite.h"

#include "configurator/app/navigation.h"
#include "configurator/image/default_settings.h"

namespace pagetest {
namespace {

// These are the two boxes the signature button can show; a test expects one of them before
// pressing it.
const QString kMatch = QStringLiteral("Сигнатура совпадает");
const QString kMismatch = QStringLiteral("Сигнатура не совпадает");
// The general answer time-out's line: all a block exchange says of an answer that never came.
const QString kNoAnswer = QStringLiteral("Истек интервал ожидания ответа от TVR");

// The file's block after the unit's part once a read of `lineSize` bytes is kept.
QByteArray keptTail(const BlockPageCase& c, const QByteArray& fileBefore, qsizetype lineSize) {
    // E.g. with a 64-byte file block and a 10-byte unit part, the 54 bytes after it stay as they
    // were, or all become 0xFF for a page that fills them.
    const QByteArray held = fileBefore.mid(lineSize);
    return c.fillsAfterLine ? QByteArray(held.size(), '\xFF') : held;
}

// The unit on the line and its page open.
struct OnThePage {
    // The case is held by reference, so it must outlive this object. The unit is put on the line
    // before the page is opened.
    explicit OnThePage(const BlockPageCase& page) : c(page) {
        app.startOnLine();
        open();
    }
    void open() {
        // The opening boxes are scripted before the node is opened, so the strict dialogs accept
        // them.
        for (const QString& box : c.openBoxes) app.expectBox(box);
        app.open(c.node);
        if (c.showBlock) c.showBlock(app);
    }
    QByteArray file() const { return app.fileBlock(c.fileOffset, c.fileSize); }
    // The unit's block, as long as the part of the file's block it holds.
    QByteArray unit(const QByteArray& fileBlock) {
        // The unit's copy is read as long as the onLine part of the given file block, so the two
        // compare byte for byte.
        return app.unitBlock(c.fileOffset, static_cast<int>(c.onLine(fileBlock).size()));
    }
    int writes() {
        // Counts the sent frames that contain ':' + unit address in upper-case hex + command as
        // two upper-case hex digits; e.g. command 6 gives a pattern ending in "06". A single write
        // shows here as 1.
        return static_cast<int>(app.wire().written().count(
            QByteArray(":") + QByteArray::number(kUnit, 16).toUpper() +
            QByteArray::number(c.writeCommand, 16).toUpper().rightJustified(2, '0')));
    }
    void write() {
        // The confirmation answer and the done box are queued before the press that runs the
        // exchange.
        app.answerBox(c.writeQuestion, platform::Answer::Yes);
        app.expectBox(c.writtenMessage);
        app.press(c.writeButton);
    }
    void read(platform::Answer keep) {
        // Some pages ask before reading; an empty readQuestion means nothing is scripted for that.
        if (!c.readQuestion.isEmpty()) app.answerBox(c.readQuestion, platform::Answer::Yes);
        app.expectBox(c.receivedMessage);
        // The keep question follows the received box, and its answer decides whether the file
        // takes the unit's block.
        app.answerBox(c.keepQuestion, keep);
        app.press(c.readButton);
    }
    void signature(const QString& expected) {
        app.expectBox(expected);
        app.press(c.signatureButton);
    }

    const BlockPageCase& c;
    PageApp app;
};

}  // namespace

std::string blockPageName(const ::testing::TestParamInfo<BlockPageCase>& info) { return info.param.name; }

void PrintTo(const BlockPageCase& c, std::ostream* os) { *os << c.name; }

TEST_P(BlockPage, NoToTheWriteQuestionSavesAndSendsNothing) {
    OnThePage p(GetParam());
    const QByteArray before = p.app.settingsFileContent(kUnit);
    GetParam().editField(p.app);
    // Answering No stops the write before anything is saved or sent.
    p.app.answerBox(GetParam().writeQuestion, platform::Answer::No);
    p.app.press(GetParam().writeButton);
    EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
    EXPECT_EQ(p.writes(), 0);
}

TEST_P(BlockPage, AWrittenBlockIsTheFilesAndTheUnitsAndItsSignatureMatchesUntilAnEdit) {
    OnThePage p(GetParam());
    GetParam().editField(p.app);
    p.write();
    const QByteArray file = p.file();
    // The saved block must differ from the built-in defaults, or the edit never reached the file.
    EXPECT_NE(file, veldar::builtInDefaultSettings().mid(GetParam().fileOffset, GetParam().fileSize))
        << "the edit was not saved";
    EXPECT_EQ(p.unit(file), GetParam().onLine(file));
    EXPECT_EQ(p.writes(), 1);
    p.signature(kMatch);
    // An edit that is not written makes the page differ from the unit, so the signature check now
    // reports a mismatch.
    GetParam().editField(p.app);
    p.signature(kMismatch);
}

TEST_P(BlockPage, AReadKeptStoresExactlyWhatTheUnitSentAndKeepsTheRestOfTheFilesBlock) {
    OnThePage p(GetParam());
    const QByteArray before = p.file();
    p.app.setUnitBlock(GetParam().fileOffset, GetParam().otherBlock);
    p.read(platform::Answer::Yes);
    const QByteArray kept = p.file();
    const QByteArray line = GetParam().onLine(kept);
    // Only the unit's part of the kept block must equal the start of otherBlock. otherBlock
    // carries bytes the page has no field for, so this also checks that those bytes survive.
    EXPECT_EQ(line, GetParam().otherBlock.left(line.size()));
    EXPECT_EQ(kept.mid(line.size()), keptTail(GetParam(), before, line.size()));
    p.signature(kMatch);
}

TEST_P(BlockPage, AReadNotKeptLeavesTheFileAndThePageShowsItAgain) {
    OnThePage p(GetParam());
    const QByteArray before = p.app.settingsFileContent(kUnit);
    p.app.setUnitBlock(GetParam().fileOffset, GetParam().otherBlock);
    p.read(platform::Answer::No);
    EXPECT_EQ(p.app.settingsFileContent(kUnit), before);
    // What the page shows goes back to the unit unchanged.
    p.write();
    // The unit then holds the unit's part of the file's old block: after a refused keep, the page
    // shows the file again, not what was read.
    const QByteArray file = before.mid(GetParam().fileOffset, GetParam().fileSize);
    EXPECT_EQ(p.unit(file), GetParam().onLine(file));
}

TEST_P(BlockPage, AfterAWholeUnitReadThePageMatchesTheUnit) {
    OnThePage p(GetParam());
    p.app.setUnitBlock(GetParam().fileOffset, GetParam().otherBlock);
    p.app.choose({veldar::unitCaption(kUnit)});
    p.app.advance(kExchangeMs);
    p.app.answerBox(QStringLiteral("Прочитать все настройки из блока TVR?"), platform::Answer::Yes);
    p.app.expectBox(QStringLiteral("Настройки считаны и сохранены в файл."));
    p.app.click(QStringLiteral("btnReadAllSettingsTVR"));
    // 233 image pages, each after the sender's pause.
    ASSERT_TRUE(p.app.runUntil([&] { return p.app.windowReleased(); }, 300000));
    // Reopening the page shows the freshly read file block, and the signature check must find it
    // equal to the unit's.
    p.open();
    p.signature(kMatch);
}

// Each exchange on a line that loses and damages answers either ends as on a clean line or is
// reported unanswered; then the file holds what the page saved (a write) or what it held (a
// read), and the unit its old block or the new one, never anything else.
TEST_P(BlockPage, OnALossyLineEachExchangeEndsRightOrIsReportedUnanswered) {
    const BlockPageCase& c = GetParam();
    OnThePage p(c);
    // Non-strict dialogs let a lost answer show boxes that were not scripted without failing the
    // test. The received box answers the coming keep question with Yes each time.
    p.app.dialogs().setStrict(false);
    p.app.dialogs().setOnShown([&](const platform::ScriptedDialogs::Shown& box) {
        if (box.text == c.receivedMessage) p.app.answerBox(c.keepQuestion, platform::Answer::Yes);
    });
    const QByteArray defaults = veldar::builtInDefaultSettings().mid(c.fileOffset, c.fileSize);
    int unanswered = 0;
    int done = 0;
    // Waits up to 120000 ms for either the expected box or a new time-out line in the log. The
    // exchange counts as done only when no time-out line was added, whatever boxes were shown.
    auto finished = [&](const QString& message, int timeOutsBefore) {
        const auto shownBefore = p.app.dialogs().shown().size();
        EXPECT_TRUE(p.app.runUntil([&] {
            return p.app.boxShownSince(shownBefore, message) || p.app.logLinesContaining(kNoAnswer) > timeOutsBefore;
        }, 120000));
        const bool ok = p.app.logLinesContaining(kNoAnswer) == timeOutsBefore;
        (ok ? done : unanswered) += 1;
        return ok;
    };
    // Forty seeds give forty patterns of loss. Odd seeds put otherBlock in the unit and even ones
    // the unit's part of the defaults, so reads alternate between new and unchanged data.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        p.app.lossyLine(seed);
        // A read of a block unlike the file's ...
        const QByteArray unitBefore = seed % 2 ? c.otherBlock : c.onLine(defaults);
        p.app.setUnitBlock(c.fileOffset, unitBefore);
        const QByteArray fileBefore = p.file();
        if (!c.readQuestion.isEmpty()) p.app.answerBox(c.readQuestion, platform::Answer::Yes);
        int timeOuts = p.app.logLinesContaining(kNoAnswer);
        p.app.click(c.readButton);
        if (finished(c.keepQuestion, timeOuts)) {
            const QByteArray line = c.onLine(p.file());
            EXPECT_EQ(line, unitBefore.left(line.size()));
            EXPECT_EQ(p.file().mid(line.size()), keptTail(c, fileBefore, line.size()));
        } else {
            // An unanswered read leaves the file's block untouched.
            EXPECT_EQ(p.file(), fileBefore);
        }
        // ... then a write of the page after an edit.
        c.editField(p.app);
        // The unit's block before the write, cut to the unit's part; a lost write may leave the
        // unit holding this.
        const QByteArray unitNow = p.unit(p.file());
        p.app.answerBox(c.writeQuestion, platform::Answer::Yes);
        timeOuts = p.app.logLinesContaining(kNoAnswer);
        p.app.click(c.writeButton);
        const bool written = finished(c.writtenMessage, timeOuts);
        const QByteArray saved = p.file();
        const QByteArray unitAfter = p.unit(saved);
        if (written)
            EXPECT_EQ(unitAfter, c.onLine(saved));
        else
            EXPECT_TRUE(unitAfter == c.onLine(saved) || unitAfter == unitNow);
        // Every scripted answer must be used up, so none carries over into the next seed.
        EXPECT_EQ(p.app.dialogs().unansweredScript(), 0u);
    }
    // Both outcomes must occur, which shows that the loop really ran on a lossy line.
    EXPECT_GT(done, 0);
    EXPECT_GT(unanswered, 0) << "the line lost no answer: the faults are not in force";
    // Back on a clean, strict line, the page must still write and its signature must match.
    p.app.cleanLine();
    p.app.dialogs().setOnShown({});
    p.app.dialogs().setStrict(true);
    c.editField(p.app);
    p.write();
    p.signature(kMatch);
}

TEST_P(BlockPage, TheUnitRefusingTheWriteIsToldAndTheWriteIsNotReportedDone) {
    // Cases without a refuse hook are skipped rather than failed.
    if (!GetParam().refuse) GTEST_SKIP() << "the unit has no refusal for this block";
    OnThePage p(GetParam());
    GetParam().refuse(p.app.unit(kUnit));
    p.app.answerBox(GetParam().writeQuestion, platform::Answer::Yes);
    p.app.expectBox(GetParam().refusalMessage);
    p.app.press(GetParam().writeButton);
    // The refusal is shown with the error icon, and the written box never appears.
    EXPECT_EQ(p.app.lastBox().icon, platform::Icon::Error);
    EXPECT_FALSE(p.app.dialogs().wasShown(GetParam().writtenMessage));
}

}  // namespace pagetest
