// The sensor page against tvr-sim: opening it, "Запись", "Чтение", "Проверка сигнатур", the
// unit's refusal, answers the program cannot take, and CMD51 when the page opens.
#include "configurator/link_support.h"
#include "configurator/support/block_page_suite.h"
#include "configurator/support/units_app.h"
#include "support/widgets.h"

#include "configurator/app/mainform.h"
#include "configurator/app/sensor_page.h"
#include "configurator/app/settings.h"
#include "configurator/config/constant_rows.h"
#include "configurator/image/image_layout.h"
#include "configurator/image/signaturecrc.h"
#include "configurator/measure/channel_polling.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace veldar;
using unitstest::UnitsApp;

namespace {

// Tree path to channel 3's sensor page. `kBlock3` is where that channel's block lies in the image.
const QStringList kSensor3 = {QStringLiteral("TVR (101)"), QStringLiteral("Измерительные каналы"),
                              QStringLiteral("Канал 3"), QStringLiteral("Датчик VLK")};
const int kBlock3 = image::constantsOffset(3);
// The channel byte leading CMD53, CMD54 and CMD55 data: channel 3 is sent as 2.
const QByteArray kChannel3(1, char(2));

// Box shown after the CMD51 answer. Tests queue it before the page opens.
const QString kPolled = QStringLiteral(
    "TVR ответил на сообщение CMD51. Для получения данных по каналу установите опцию \"Опрос канала\".");
const QString kWriteQuestion = QStringLiteral("Записать константы канала в TVR?");
const QString kWritten = QStringLiteral("Запись констант канала завершена");
const QString kReceived = QStringLiteral("Блок констант канала получен от TVR");
const QString kKeepQuestion = QStringLiteral("Сохранить константы в файле?");
const QString kReadFormat = QStringLiteral(
    "Конфигуратор не поддерживает формат полученного от TVR сообщения CMD54. Возможно TVR использует прошивку не "
    "совместимую с данным конфигуратором.");
const QString kRefused = QStringLiteral(
    "TVR не поддерживает данный формат CMD53. Возможно TVR использует прошивку не совместимую с данным "
    "конфигуратором.");
// Long enough for a request with its pause, the answer and its handling.
constexpr int kExchangeMs = 2000;

// A block unlike the default one: another regime and liquid, other values everywhere, and
// values without a row that the page cannot keep.
QByteArray otherBlock() {
    // The hex gives 84 bytes. Followed by 44 bytes of 0xFF, they fill the file's block in the
    // tests below.
    QByteArray b = QByteArray::fromHex(
        "651B5891030186A00DAC00320DAC0DAC0DAC086B086B086B0B8606A4"
        "03840000000000000ADC157D272703B686C500C807080002001E0001"
        "0A01FFFB001202E4002D003C00001D240000009F0064096009C400C8");
    // Byte 3 is read as the regime, as the test with 0x55 shows; byte 4 is set to 11. The page
    // shows this block as "Одноэлектродный датчик VLK-2R" and "Бутан".
    b[3] = char(0x91);
    b[4] = char(11);
    return b;
}

// Rows whose label is hidden, in ascending order.
std::vector<int> hiddenRows(ConstantRows& rows) {
    std::vector<int> hidden;
    for (int row = 0; row < kConstantRows; ++row)
        if (rows.label(row)->isHidden()) hidden.push_back(row);
    return hidden;
}

// Unit 101 on the line with the default settings image file, before the sensor page opens.
struct SensorPageApp {
    // Stores the default image file for unit 101; starting the program is left to each test.
    SensorPageApp() { app.putSettingsFile(101); }

    // The polling box is queued before choosing the page, because CMD51 goes out when the page
    // opens and its answer arrives within `kExchangeMs`.
    void openSensorPage() {
        app.expectBox(kPolled);
        app.choose(kSensor3);
        app.advance(kExchangeMs);
    }
    ConstantRows& rows() { return *app.page<veldar::SensorPage>().constantRows(); }
    QString row(int r) { return rows().edit(r)->text(); }
    // Clears the edit by selecting all and deleting, then types key by key so the edit reacts as
    // it does to a user. `toLatin1` limits the text to Latin-1.
    void typeRow(int r, const QString& text) {
        QLineEdit* edit = rows().edit(r);
        edit->setFocus();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text.toLatin1().constData());
    }
    void click(const char* button) {
        app.click(QString::fromLatin1(button));
        app.advance(kExchangeMs);
    }
    // The file's block for channel 3, `kBlockSize` bytes, against the `kChannelConstantsBytes` the
    // unit holds.
    QByteArray fileBlock() { return app.settingsFileContent(101).mid(kBlock3, image::kBlockSize); }
    QByteArray unitBlock() { return app.unit(101).memory().mid(kBlock3, kChannelConstantsBytes); }
    // The unit's whole memory is copied, patched at `kBlock3` and put back; a failing `setMemory`
    // stops the test.
    void setUnitBlock(const QByteArray& block) {
        QByteArray memory = app.unit(101).memory();
        memory.replace(kBlock3, block.size(), block);
        ASSERT_TRUE(app.unit(101).setMemory(memory));
    }
    // The block the page shows over `base`, as the file keeps it.
    QByteArray pageBlock(const QByteArray& base) {
        return encodeChannelConstants(rows().texts(), app.main().decimalSeparator(), base).bytes +
               QByteArray(44, char(0xFF));
    }

    UnitsApp app;
};

// The same unit answering through the rows of `SensorPageApp`, started and on its page.
struct SensorOnLine : SensorPageApp {
    // The page is opened and CMD51 answered before each test body runs.
    SensorOnLine() {
        app.startWithUnits({101});
        openSensorPage();
    }
};

}  // namespace

// Between choosing the page and advancing time, the window stays held while CMD51 is under way.
TEST(SensorPage, OpeningLoadsTheFileAndMakesTheUnitPollThatChannelOnly) {
    SensorPageApp s;
    s.app.startWithUnits({101});
    s.app.expectBox(kPolled);
    s.app.choose(kSensor3);
    EXPECT_FALSE(s.app.windowReleased());
    EXPECT_EQ(s.app.shownPage(), QStringLiteral("PanelSensorSettings"));
    // Row 8 shows 215,5, with a comma as the decimal separator.
    EXPECT_EQ(s.row(8), QStringLiteral("215,5"));
    EXPECT_EQ(s.row(kRegimeRow), QStringLiteral("Одноэлектродный датчик VLK-2R с датчиком давления"));
    EXPECT_EQ(s.row(kLiquidRow), QStringLiteral("Пропан"));
    EXPECT_EQ(hiddenRows(s.rows()), (std::vector<int>{11, 13, 24}));

    s.app.advance(kExchangeMs);
    EXPECT_TRUE(s.app.windowReleased());
    // CMD51 data 0x04 is bit 2, which is channel 3 alone.
    EXPECT_EQ(s.app.sent(101, 51, QByteArray(1, char(0x04))), 1);
    EXPECT_EQ(s.app.unit(101).pollingMask(), 0x04);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tTVR ответил на сообщение CMD51. TVR опрашивает канал  3 ")), 1);
    EXPECT_EQ(s.app.text(QStringLiteral("lblStatusChannel3")), QStringLiteral("Канал 3 - опрос включен"));
    EXPECT_EQ(s.app.text(QStringLiteral("lblStatusChannel4")), QStringLiteral("Канал 4 - опрос выключен"));
    EXPECT_EQ(s.app.text(QStringLiteral("lblChannelState")), QStringLiteral("Нет опроса"));
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Information);
}

TEST(SensorPage, AnUnansweredCMD51IsGivenUpAfterTwoSecondsAndReleasesTheWindow) {
    SensorPageApp s;
    s.app.startWithUnits({101});
    // Drops the unit's answer to the CMD51 that opening the page sends.
    s.app.units({}).faults().dropNextAnswers(1);
    s.app.choose(kSensor3);
    // At 1.5 s the program is still waiting. By 2.5 s it has given up, shown the box and released
    // the window.
    s.app.advance(1500);
    EXPECT_FALSE(s.app.windowReleased());
    s.app.expectBox(QStringLiteral("TVR не ответил на сообщение CMD51. Проверьте линию связи."));
    s.app.advance(1000);
    EXPECT_TRUE(s.app.windowReleased());
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("[ОШИБКА]\tTVR не ответил на сообщение CMD51")), 1);
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(s.app.sent(101, 51, QByteArray(1, char(0x04))), 1);
    EXPECT_EQ(s.row(8), QStringLiteral("215,5"));
}

TEST(SensorPage, OfflineTheFileIsShownAndNothingIsSent) {
    SensorPageApp s;
    s.app.setSetting(Settings::kOffline, QStringLiteral("Y"));
    s.app.startWithUnits({101});
    // Whatever startup wrote is taken as the baseline, so any send caused by opening the page
    // would show.
    const QByteArray before = s.app.wire().written();
    s.app.choose(kSensor3);
    s.app.advance(kExchangeMs);
    EXPECT_TRUE(s.app.windowReleased());
    EXPECT_EQ(s.app.wire().written(), before);
    // Row 0 comes from the file, where the default image gives "0".
    EXPECT_EQ(s.row(0), QStringLiteral("0"));
}

TEST(SensorPage, WritingSavesSendsAndThenTheSignatureMatches) {
    SensorOnLine s;
    const QByteArray before = s.fileBlock();
    // The page signs what the file holds, values without a row included.
    s.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    s.click("btnCheckSignatures");

    // The test expects byte 0 to hold 44, which is 300 mod 256, and bytes 58..59 to hold FF FB,
    // which is -5 as a 16-bit two's complement value.
    s.typeRow(0, QStringLiteral("300"));
    s.typeRow(16, QStringLiteral("-5"));
    s.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    s.app.expectBox(kWritten);
    s.click("btnWriteConstToBO");
    const QByteArray saved = s.fileBlock();
    // The saved block is the page encoded over the block from before, so bytes without a row keep
    // their old values.
    EXPECT_EQ(saved, s.pageBlock(before));
    EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), 44);
    EXPECT_EQ(saved.mid(58, 2), QByteArray::fromHex("FFFB"));
    EXPECT_EQ(s.unitBlock(), saved.left(kChannelConstantsBytes));
    // CMD53 carries the channel byte followed by the 84 bytes, sent once.
    EXPECT_EQ(s.app.sent(101, 53, kChannel3 + saved.left(kChannelConstantsBytes)), 1);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПрошла запись констант канала 3 TVR (101)")), 1);
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Information);

    s.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    s.click("btnCheckSignatures");
    // The count covers both signature presses, each sending one CMD55.
    EXPECT_EQ(s.app.sent(101, 55, kChannel3), 2);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("Совпадение сигнатур настроек канала 3 TVR (101)")), 2);
}

TEST(SensorPage, NoToTheWriteQuestionSavesAndSendsNothing) {
    SensorOnLine s;
    const QByteArray file = s.app.settingsFileContent(101);
    s.typeRow(0, QStringLiteral("7"));
    s.app.answerBox(kWriteQuestion, platform::Answer::No);
    s.click("btnWriteConstToBO");
    EXPECT_EQ(s.app.settingsFileContent(101), file);
    // With No, nothing of a write reaches the wire.
    EXPECT_EQ(s.app.wire().written().count(":6535"), 0);
}

TEST(SensorPage, ARowThatIsNotANumberStopsWriteAndSignatureBeforeAnythingIsSavedOrSent) {
    SensorOnLine s;
    const QByteArray file = s.app.settingsFileContent(101);
    const QByteArray written = s.app.wire().written();
    // Row 8 parses with a comma, but "2,5x" is not a number.
    s.typeRow(8, QStringLiteral("2,5x"));
    const QString notANumber = QStringLiteral("Значение \"2,5x\" в строке \"CK1, парамерт платы\" не является числом.");
    s.app.expectBox(notANumber);
    s.click("btnWriteConstToBO");
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Error);
    s.app.expectBox(notANumber);
    s.click("btnCheckSignatures");
    // Both presses stop at the box, so the file and the wire stay as they were.
    EXPECT_EQ(s.app.settingsFileContent(101), file);
    EXPECT_EQ(s.app.wire().written(), written);
}

TEST(SensorPage, AReadBlockKeptGoesIntoTheFileExactlyAsTheUnitSentIt) {
    SensorOnLine s;
    s.setUnitBlock(otherBlock());
    s.app.expectBox(kReceived);
    s.app.answerBox(kKeepQuestion, platform::Answer::Yes);
    s.click("btnReadConstFromBO");
    // CMD54 carries only the channel byte.
    EXPECT_EQ(s.app.sent(101, 54, kChannel3), 1);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("[СООБЩЕНИЕ]\tПолучены константы канала 3 TVR (101)")), 1);
    // Byte 0 of `otherBlock`, 0x65, shows as 101, and bytes 58..59 show as -5.
    EXPECT_EQ(s.row(0), QStringLiteral("101"));
    EXPECT_EQ(s.row(kRegimeRow), QStringLiteral("Одноэлектродный датчик VLK-2R"));
    EXPECT_EQ(s.row(kLiquidRow), QStringLiteral("Бутан"));
    EXPECT_EQ(s.row(16), QStringLiteral("-5"));
    // The layout follows the regime that was read.
    EXPECT_EQ(hiddenRows(s.rows()), (std::vector<int>{11, 13, 14, 15, 16, 20, 24}));
    EXPECT_EQ(s.fileBlock(), otherBlock() + QByteArray(44, char(0xFF)));
    // Re-encoding the page over the kept block gives that block again, so the page and the file
    // agree.
    EXPECT_EQ(s.fileBlock(), s.pageBlock(s.fileBlock()));
}

TEST(SensorPage, AReadBlockNotKeptLeavesTheFileAndThePageShowsItAgain) {
    SensorOnLine s;
    const QByteArray file = s.app.settingsFileContent(101);
    s.setUnitBlock(otherBlock());
    s.app.expectBox(kReceived);
    s.app.answerBox(kKeepQuestion, platform::Answer::No);
    s.click("btnReadConstFromBO");
    // With No the file stays as it was, and the page is filled from the file again, default regime
    // layout included.
    EXPECT_EQ(s.app.settingsFileContent(101), file);
    EXPECT_EQ(s.row(0), QStringLiteral("0"));
    EXPECT_EQ(s.row(kRegimeRow), QStringLiteral("Одноэлектродный датчик VLK-2R с датчиком давления"));
    EXPECT_EQ(hiddenRows(s.rows()), (std::vector<int>{11, 13, 24}));
}

TEST(SensorPage, TheUnitRefusingTheFormatIsToldAndTheWriteIsNotReportedDone) {
    SensorOnLine s;
    // The simulated unit refuses CMD53. Its answer, command 181, is logged once.
    s.app.unit(101).setRefusesConstants(true);
    s.app.answerBox(kWriteQuestion, platform::Answer::Yes);
    s.app.expectBox(kRefused);
    s.click("btnWriteConstToBO");
    EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Error);
    EXPECT_EQ(s.app.logLinesContaining(linktest::answered(101, 181)), 1);
    // No success line is logged for the write.
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("Прошла запись констант")), 0);
}

TEST(SensorPage, AnUnknownRegimeReadAfterTheDensityMeterShowsTheFirstTwentyOneRowsAndLeavesTheRest) {
    SensorOnLine s;
    // Byte 3 is set to 0x55, a regime the page has no name for.
    QByteArray unknown = otherBlock();
    unknown[3] = char(0x55);
    s.setUnitBlock(unknown);
    testsupport::click(s.rows().edit(kRegimeRow));
    QWidget* dialog = s.app.window(QStringLiteral("TfrmSetSensorRegime"));
    s.app.click(QStringLiteral("rbPlotnomer"), dialog);
    s.app.click(QStringLiteral("btnOk"), dialog);
    // The density meter layout is set first, with 15 rows hidden.
    EXPECT_EQ(hiddenRows(s.rows()).size(), 15u);

    s.app.expectBox(kReceived);
    s.app.answerBox(kKeepQuestion, platform::Answer::Yes);
    s.click("btnReadConstFromBO");
    EXPECT_EQ(s.row(kRegimeRow), QStringLiteral("Режим работы неопределен"));
    // After reading the undetermined regime, rows 0..20 sit in their own slots and rows 21..23 are
    // hidden. Row 24 stays where the density meter layout put it, in slot 9.
    EXPECT_EQ(hiddenRows(s.rows()), (std::vector<int>{21, 22, 23}));
    for (int row = 0; row <= 20; ++row) EXPECT_EQ(s.rows().edit(row)->y(), 13 + 24 * row) << row;
    EXPECT_EQ(s.rows().edit(24)->y(), 13 + 24 * 9);
    // Kept as the unit sent it: a regime the program does not know stays.
    EXPECT_EQ(s.fileBlock()[3], char(0x55));
}

namespace {

// A scripted device in the unit's place, to say what tvr-sim never says.
struct SensorOnRecordingLine : SensorPageApp {
    // A connected start with a scripted device in place of tvr-sim, so the test plays the unit's
    // answers. Here it plays CMD51 with mask 0x04 for the page opening.
    SensorOnRecordingLine() {
        app.startConnected();
        app.choose(kSensor3);
        app.expectBox(kPolled);
        say(51, QByteArray(1, char(0x04)));
    }
    // Plays one answer framed for unit 101 and gives the program `kExchangeMs` to handle it.
    void say(int command, const QByteArray& data) {
        app.device().say(linktest::onWire(101, command, data));
        app.advance(kExchangeMs);
    }
};

}  // namespace

TEST(SensorPage, ReadAnswersOfAnotherLengthOrForAChannelThatDoesNotExistAreNotTaken) {
    SensorOnRecordingLine s;
    const QByteArray file = s.app.settingsFileContent(101);
    // One read press; each answer injected below must be turned away.
    s.app.click(QStringLiteral("btnReadConstFromBO"));
    const struct {
        const char* label;
        QByteArray data;
    } cases[] = {
        {"87 bytes", kChannel3 + otherBlock().left(83)},
        {"89 bytes", kChannel3 + otherBlock() + QByteArray(1, '\0')},
        {"channel 9", QByteArray(1, char(8)) + otherBlock()},
        {"channel 256", QByteArray(1, char(0xFF)) + otherBlock()},
    };
    // Each rejected answer gives the format box with an error icon and leaves row 0 at the file's
    // "0". The cases are one byte short or one byte long of the channel byte plus 84 bytes, and
    // channel bytes 8 and 0xFF.
    for (const auto& c : cases) {
        s.app.expectBox(kReadFormat);
        s.say(54, c.data);
        EXPECT_EQ(s.app.lastBox().icon, platform::Icon::Error) << c.label;
        EXPECT_EQ(s.row(0), QStringLiteral("0")) << c.label;
    }
    // Nothing reached the file and no receipt was logged.
    EXPECT_EQ(s.app.settingsFileContent(101), file);
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("Получены константы канала")), 0);
}

TEST(SensorPage, ARefusalWithAnotherReasonIsOnlyLogged) {
    SensorOnRecordingLine s;
    const auto boxes = s.app.dialogs().shown().size();
    // CMD181 is played with reason 0x21 and then with no data. Neither brings up a box, and both
    // are logged.
    s.say(181, QByteArray(1, char(0x21)));
    s.say(181, QByteArray());
    EXPECT_EQ(s.app.dialogs().shown().size(), boxes);
    EXPECT_EQ(s.app.logLinesContaining(linktest::answered(101, 181)), 2);
}

// Channel byte 4 names channel 5, although channel 3's page asked. The block lands at channel 5's
// offset and the rest of the file is unchanged.
TEST(SensorPage, AKeptBlockGoesToTheChannelTheAnswerNames) {
    SensorOnRecordingLine s;
    const QByteArray file = s.app.settingsFileContent(101);
    s.app.click(QStringLiteral("btnReadConstFromBO"));
    s.app.expectBox(kReceived);
    s.app.answerBox(kKeepQuestion, platform::Answer::Yes);
    s.say(54, QByteArray(1, char(4)) + otherBlock());
    const QByteArray kept = s.app.settingsFileContent(101);
    EXPECT_EQ(kept.mid(image::constantsOffset(5), image::kBlockSize), otherBlock() + QByteArray(44, char(0xFF)));
    EXPECT_EQ(kept.left(image::constantsOffset(5)), file.left(image::constantsOffset(5)));
    EXPECT_EQ(kept.mid(image::constantsOffset(6)), file.mid(image::constantsOffset(6)));
}

TEST(SensorPage, OpeningThePageSetsTheSignatureItIsComparedWith) {
    SensorOnRecordingLine s;
    const QByteArray page =
        encodeChannelConstants(s.rows().texts(), s.app.main().decimalSeparator(), s.fileBlock()).bytes;
    // The same CRC the page computes over its encoded rows, which were taken from the file when
    // the page opened.
    const std::uint16_t signature = SignatureCrc(page);
    s.app.expectBox(QStringLiteral("Сигнатура совпадает"));
    // CMD55 answer: the channel byte, then the CRC's high byte, then its low byte.
    s.say(55, kChannel3 + QByteArray(1, char(signature >> 8)) + QByteArray(1, char(signature & 0xFF)));
    EXPECT_EQ(s.app.logLinesContaining(QStringLiteral("Совпадение сигнатур настроек канала 3 TVR (101)")), 1);
}

TEST(ChannelPollingText, TheAnswerNamesEveryPolledChannel) {
    // Each set bit names a channel, bit 0 being channel 1: 0x05 lists channels 1 and 3, 0x80 lists
    // channel 8, and 0 gives the no-polling text. The spacing is part of the expected text.
    EXPECT_EQ(pollingAnswerLogText(0), QStringLiteral("TVR ответил на сообщение CMD51. TVR не опрашивает имерительные каналы "));
    EXPECT_EQ(pollingAnswerLogText(0x05), QStringLiteral("TVR ответил на сообщение CMD51. TVR опрашивает канал  1  3 "));
    EXPECT_EQ(pollingAnswerLogText(0x80), QStringLiteral("TVR ответил на сообщение CMD51. TVR опрашивает канал  8 "));
}

namespace {

// `BlockPage` parameters for channel 3's constants. Opening the page sends CMD51, so its box is
// listed in `openBoxes`.
pagetest::BlockPageCase sensorConstants() {
    pagetest::BlockPageCase c;
    c.name = "SensorConstants";
    c.node = {QStringLiteral("Измерительные каналы"), QStringLiteral("Канал 3"), QStringLiteral("Датчик VLK")};
    c.openBoxes = {kPolled};
    c.writeButton = QStringLiteral("btnWriteConstToBO");
    c.readButton = QStringLiteral("btnReadConstFromBO");
    c.signatureButton = QStringLiteral("btnCheckSignatures");
    c.writeCommand = 53;
    c.fileOffset = kBlock3;
    c.fileSize = image::kBlockSize;
    // On line, the unit holds the first `kChannelConstantsBytes` of the file's block.
    c.onLine = [](const QByteArray& fileBlock) { return fileBlock.left(kChannelConstantsBytes); };
    c.writeQuestion = kWriteQuestion;
    c.writtenMessage = kWritten;
    c.receivedMessage = kReceived;
    c.keepQuestion = kKeepQuestion;
    c.otherBlock = otherBlock();
    // Toggles the address row between 7 and 8, so each call changes the page.
    c.editField = [](pagetest::PageApp& app) {
        QLineEdit* edit = app.page<SensorPage>().constantRows()->edit(kAddressRow);
        const QString next = edit->text() == QStringLiteral("7") ? QStringLiteral("8") : QStringLiteral("7");
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, next);
    };
    // Makes the simulated unit refuse CMD53; the suite expects `kRefused` when this happens.
    c.refuse = [](tvrsim::Unit& unit) { unit.setRefusesConstants(true); };
    c.refusalMessage = kRefused;
    return c;
}

}  // namespace

namespace pagetest {
// Runs every `BlockPage` test once with this case.
INSTANTIATE_TEST_SUITE_P(SensorConstants, BlockPage, ::testing::Values(sensorConstants()), blockPageName);
}
