// The six operations of Burnet's window against isp-sim: prompts, status line, lamps,
// messages, and what ends up in the chip and in the files.
#include "support/burnet_under_test.h"
#include "support/isp_bench.h"

#include "programmer/app/enciphered_image.h"
#include "programmer/app/programmerdlg.h"

#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace burnet;
using namespace burnettest;
using platform::Answer;

namespace {

const QString kDevice = QStringLiteral("Device");
const QString kName = QStringLiteral("名称");
// The trailing spaces and the line break are part of the expected text and must match exactly; the
// verify prompt below differs only in its verb.
const QString kFlashTooBigToWrite = QStringLiteral("文件中数据的大小不适合写入该 Flash.  \n是否写入所适合的那部分数据?            ");
const QString kFlashTooBigToVerify = QStringLiteral("文件中数据的大小不适合写入该 Flash.  \n是否校验所适合的那部分数据?           ");
const QString kEntersBoot = QStringLiteral("Code enters BOOT area. Proceed??");
const QString kTruncate = QStringLiteral("Truncate at BOOT limit ??");
const QString kProgrammedAndVerified = QStringLiteral("擦除芯片...      编程...       检验...     OK");

// Burnet on an ATmega16 behind an in-system programmer, started, the log cleared.
struct Mega16 : BurnetUnderTest {
    // The device name is saved before start, so the window finds it during start-up.
    explicit Mega16(ispsim::ProgrammerConfig config = ispsim::ProgrammerConfig::inSystemProgrammer(),
                    const char* device = "ATmega16", const char* partId = "m16")
        : BurnetUnderTest(partId, std::move(config)) {
        saveValue(kDevice, kName, QString::fromLatin1(device));
    }
    // Draining the log here means each test sees only the commands it causes.
    bool started() {
        const bool ok = start();
        sent();
        return ok;
    }
};

// Each int is cut to its low eight bits, so values 0..255 give the expected bytes.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) b.append(static_cast<char>(v));
    return b;
}

}  // namespace

// For each of the six buttons, a cancelled file dialog must leave everything untouched: nothing
// sent, no message box, exactly one file request, both text fields blank, no file name saved under
// the "文件" section (the store gives back "<missing>"), and the button still enabled.
TEST(Operations, CancellingTheBrowseDialogDoesNothing) {
    for (int button : {1001, 1002, 1021, 1020, 1022, 1019}) {
        SCOPED_TRACE(button);
        Mega16 b;
        ASSERT_TRUE(b.started());
        b.chooseFile(std::nullopt);
        b.click(button);
        EXPECT_TRUE(b.sent().isEmpty());
        EXPECT_TRUE(b.dialogs().shown().empty());
        EXPECT_EQ(b.dialogs().fileRequests().size(), 1u);
        EXPECT_EQ(b.text(1016), QString());
        EXPECT_EQ(b.text(1018), QString());
        EXPECT_EQ(b.savedValue(QStringLiteral("文件"), kName), QStringLiteral("<missing>"));
        EXPECT_TRUE(b.enabled(button));
    }
}

// Round trip on the whole 16384-byte flash and 512-byte EEPROM: write, verify, read back, and
// compare the read-back files with the originals byte for byte.
TEST(Operations, ProgramVerifyAndReadFlashAndEepromGiveBackTheFilesThatWentIn) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    const QByteArray flash = pattern(16384, 1);
    const QByteArray eeprom = pattern(512, 2);
    b.writeFile(QStringLiteral("flash.hex"), hexOfMemory(flash));
    b.writeFile(QStringLiteral("eeprom.eep"), hexOfMemory(eeprom));

    b.browseTo(QStringLiteral("flash.hex"));
    b.click(1001);
    // After clicking 1001, the chip's flash must equal the file's bytes, so 1001 is checked here
    // as the program-and-verify button.
    EXPECT_EQ(b.text(1016), kProgrammedAndVerified);
    EXPECT_EQ(b.isp().chip().flash(), flash);
    EXPECT_TRUE(b.isp().lampOn(1));
    EXPECT_FALSE(b.isp().lampOn(2));
    // sent() drains the command log, so everything counted after this point comes from verify and
    // read alone.
    const QStringList programmed = b.sent();
    // The first seven commands of a programming run must come in this order: four "y"/"x" lines,
    // then "T 74", "P" and "e".
    EXPECT_EQ(programmed.mid(0, 4), (QStringList{"y 01", "y 02", "y 00", "x 02"}));
    EXPECT_EQ(programmed.mid(4, 3), (QStringList{"T 74", "P", "e"}));

    b.click(1002);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     OK"));
    b.browseTo(QStringLiteral("flash-back.hex"));
    b.click(1021);
    EXPECT_EQ(b.text(1016), QStringLiteral("读取 Flash...   OK"));
    // Reading writes a new file, so equal files also mean the read used the same hex layout as the
    // original.
    EXPECT_EQ(b.readFile(QStringLiteral("flash-back.hex")), b.readFile(QStringLiteral("flash.hex")));
    // Read flash selects the device twice.
    EXPECT_EQ(b.sent().filter(QStringLiteral("T 74")).size(), 3);

    // The EEPROM half repeats the pattern with 1020 (write and verify), 1022 (verify) and 1019
    // (read).
    b.browseTo(QStringLiteral("eeprom.eep"));
    b.click(1020);
    EXPECT_EQ(b.text(1016), QStringLiteral("写入 EEPROM...       检验...     OK"));
    EXPECT_EQ(b.isp().chip().eeprom(), eeprom);
    b.click(1022);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 EEPROM...     OK"));
    b.browseTo(QStringLiteral("eeprom-back.eep"));
    b.click(1019);
    EXPECT_EQ(b.text(1016), QStringLiteral("读取 EEPROM   ...OK"));
    EXPECT_EQ(b.readFile(QStringLiteral("eeprom-back.eep")), b.readFile(QStringLiteral("eeprom.eep")));
    // No message box may appear anywhere in a successful round.
    EXPECT_TRUE(b.dialogs().shown().empty());

    // The status line clears itself after the help time-out.
    b.advance(2999);
    EXPECT_EQ(b.text(1016), QStringLiteral("读取 EEPROM   ...OK"));
    b.advance(1);
    EXPECT_EQ(b.text(1016), QString());
    EXPECT_EQ(b.window().findChild<QProgressBar*>(QStringLiteral("1014"))->value(), 0);
}

// Setting "校验 Flash  " to 0 drops the verify step from programming, and HelpTimeOut 500 shortens
// how long the status line stays.
TEST(Operations, TheSettingsChooseVerifyingAndHowLongTheStatusStays) {
    Mega16 b;
    b.setSetting(QStringLiteral("校验 Flash  "), 0);
    b.setSetting(QStringLiteral("HelpTimeOut"), 500);
    ASSERT_TRUE(b.started());
    b.writeFile(QStringLiteral("code.hex"), hexFile({{0, pattern(300, 4)}}));
    b.browseTo(QStringLiteral("code.hex"));
    b.click(1001);
    EXPECT_EQ(b.text(1016), QStringLiteral("擦除芯片...      编程...       OK"));
    // Without verifying, no "g " command may be sent at all.
    EXPECT_TRUE(b.sent().filter(QStringLiteral("g ")).isEmpty());
    b.advance(499);
    EXPECT_FALSE(b.text(1016).isEmpty());
    b.advance(1);
    EXPECT_TRUE(b.text(1016).isEmpty());
}

// The ATmega16 flash is 0x4000 bytes, so of three bytes at 0x3FFE only 0x3FFE and 0x3FFF fit and
// the byte at 0x4000 does not.
TEST(Operations, AFileReachingTheFlashSizeAsksAndWritesWhatFits) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    b.writeFile(QStringLiteral("big.hex"), hexFile({{0x3FFE, bytes({0xAA, 0xBB, 0xCC})}}));
    b.browseTo(QStringLiteral("big.hex"));

    // Answering No must stop before any command is sent, and the prompt carries the question icon.
    b.answer(kFlashTooBigToWrite, Answer::No);
    b.click(1001);
    EXPECT_TRUE(b.sent().isEmpty());
    EXPECT_EQ(b.dialogs().shown().back().icon, platform::Icon::Question);

    b.answer(kFlashTooBigToWrite, Answer::Yes);
    b.click(1001);
    EXPECT_EQ(b.text(1016), kProgrammedAndVerified);
    EXPECT_EQ(b.isp().chip().flash().right(2), bytes({0xAA, 0xBB}));
    // The one block written at the top holds just the two bytes that fit, AA and BB.
    EXPECT_TRUE(b.sent().contains(QStringLiteral("B 00 02 46 AA BB")));

    // Verifying the same file asks a prompt of its own, worded for verifying.
    b.answer(kFlashTooBigToVerify, Answer::Yes);
    b.click(1002);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     OK"));
}

TEST(Operations, CodeReachingTheBootSectionAsksAndCanBeTruncatedBelowIt) {
    // Each case gives the last byte of code starting at 0x3B00, the answers to queue for the boot
    // prompts, the expected status, and the last flash address that should hold code, with 0
    // meaning nothing written.
    struct Case {
        const char* what;
        std::uint32_t lastByte;
        std::vector<std::pair<QString, Answer>> answers;
        QString status;
        std::uint32_t programmedUpTo;  // 0: nothing
    };
    const Case cases[] = {
        {"into the section, truncated", 0x3C10, {{kEntersBoot, Answer::Yes}, {kTruncate, Answer::Yes}},
         kProgrammedAndVerified, 0x3BFF},
        {"into the section, cancelled", 0x3C10, {{kEntersBoot, Answer::No}},
         QStringLiteral("擦除芯片...      编程...       Canceled"), 0},
        {"up to the section", 0x3BFF, {}, kProgrammedAndVerified, 0x3BFF},
        {"on its first byte, truncated", 0x3C00, {{kEntersBoot, Answer::Yes}, {kTruncate, Answer::Yes}},
         kProgrammedAndVerified, 0x3BFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The boot loader's section: 512 words (BOOTSZ = 01), from 0x3C00 on.
        Mega16 b(ispsim::ProgrammerConfig::bootLoaderOf(*ispsim::findPart(QStringLiteral("m16"))), "ATmega16 BOOT");
        // The high fuse is set before start so that the boot section the program finds begins at
        // 0x3C00.
        b.isp().chip().setFuse(ispsim::Fuse::High, 0x9B);
        ASSERT_TRUE(b.started());
        // The code length is lastByte - 0x3B00 + 1; for 0x3C10 that is 0x111 bytes, covering
        // 0x3B00 through 0x3C10 and reaching 0x11 bytes into the section.
        const QByteArray code = pattern(static_cast<int>(c.lastByte) - 0x3B00 + 1, 5);
        b.writeFile(QStringLiteral("boot.hex"), hexFile({{0x3B00, code}}));
        b.browseTo(QStringLiteral("boot.hex"));
        // Answers are queued before the click; the "up to the section" case queues none, since
        // code ending at 0x3BFF must raise no prompt.
        for (const auto& [text, answer] : c.answers) b.answer(text, answer);
        b.click(1001);
        EXPECT_EQ(b.text(1016), c.status);
        // The boot prompts are shown without an icon.
        for (const auto& shown : b.dialogs().shown()) EXPECT_EQ(shown.icon, platform::Icon::None);
        const QStringList heard = b.sent();
        // Whether the run is truncated or cancelled, an "N" must have been sent, and it must be
        // followed at once by "L".
        const qsizetype fuse = heard.indexOf(QStringLiteral("N"));
        ASSERT_GE(fuse, 0);
        EXPECT_EQ(heard[fuse + 1], QStringLiteral("L"));
        const QByteArray flash = b.isp().chip().flash();
        // When cancelled, lamp 0 is lit and 0x3B00..0x3BFF reads back as erased 0xFF, even though
        // the status shows the erase and programming steps.
        if (c.programmedUpTo == 0) {
            EXPECT_TRUE(b.isp().lampOn(0));
            EXPECT_EQ(flash.mid(0x3B00, 0x100), QByteArray(0x100, '\xFF'));
        } else {
            // When truncated, the flash holds the code up to 0x3BFF and the 0x4000 - 0x3C00 =
            // 0x400 bytes from the section on stay 0xFF.
            EXPECT_EQ(flash.mid(0x3B00, static_cast<int>(c.programmedUpTo) - 0x3B00 + 1),
                      code.left(static_cast<int>(c.programmedUpTo) - 0x3B00 + 1));
            EXPECT_EQ(flash.mid(0x3C00), QByteArray(0x400, '\xFF'));
        }
    }
}

TEST(Operations, AnEncipheredImageIsProgrammedAloneAndLocked) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    // An earlier file leaves its bytes in the image.
    const QByteArray earlier = bytes({0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77});
    // The chip and the earlier file hold the same eight bytes, so the verify below passes and the
    // image is left holding them.
    b.isp().chip().presetFlash(0, earlier);
    b.writeFile(QStringLiteral("earlier.hex"), hexFile({{0, earlier}}));
    b.browseTo(QStringLiteral("earlier.hex"));
    b.click(1002);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     OK"));

    // The enciphered file carries only three bytes; programming it must not bring back the earlier
    // file's bytes 3..7, which read back as 0xFF.
    b.writeFile(QStringLiteral("unit.ebn"), EncipherImage(bytes({0xA0, 0xA1, 0xA2})));
    b.browseTo(QStringLiteral("unit.ebn"));
    // The log is drained so that the checks below see only the programming run.
    b.sent();
    b.click(1001);
    EXPECT_EQ(b.text(1016), kProgrammedAndVerified);
    EXPECT_EQ(b.isp().chip().flash().left(8), bytes({0xA0, 0xA1, 0xA2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    const QStringList heard = b.sent();
    // The three bytes go out in one four-byte block padded with FF.
    EXPECT_TRUE(heard.contains(QStringLiteral("B 00 04 46 A0 A1 A2 FF")));
    const qsizetype lock = heard.indexOf(QStringLiteral("l F9"));
    ASSERT_GE(lock, 0);
    // "l F9" must sit directly between "P" and "L".
    EXPECT_EQ(heard.mid(lock - 1, 3), (QStringList{"P", "l F9", "L"}));
}

TEST(Operations, FailuresAreReportedInTheStatusLineAndByMessage) {
    const QByteArray flash = pattern(0x1000, 6);
    const QByteArray eeprom = pattern(0x200, 8);
    // Each case loses one answer to the command letter lostLetter, at count lostAnswer, and gives
    // the button to click, the message box expected (empty for none), the status text, and whether
    // that text clears after the time-out.
    struct Case {
        const char* what;
        ispsim::ProgrammerConfig config;
        QByteArray memory;
        char lostLetter;
        int lostAnswer;
        int button;
        QString box;
        QString status;
        bool cleared;
    };
    const Case cases[] = {
        {"erase", ispsim::ProgrammerConfig::inSystemProgrammer(), flash, 'e', 1, 1001, QString(),
         QStringLiteral("擦除失败    "), true},
        {"flash program", ispsim::ProgrammerConfig::inSystemProgrammer(), flash, 'B', 20, 1001,
         QStringLiteral("编程失败          "), QStringLiteral("擦除芯片...      编程...       失败  "), false},
        // A lost block read fails the verify without a comparison to show.
        {"flash verify", ispsim::ProgrammerConfig::inSystemProgrammer(), flash, 'g', 5, 1002, QString(),
         QStringLiteral("校验 Flash...     失败  "), false},
        {"EEPROM program", withoutBlockMode(), eeprom, 'D', 20, 1020, QStringLiteral("EEPROM 编程失败         "),
         QStringLiteral("写入 EEPROM...       失败  "), true},
        // A byte read that failed is shown as read 0.
        {"EEPROM verify", withoutBlockMode(), eeprom, 'd', 20, 1020,
         QString::asprintf("   地址: 0x0013, 原始数据: 0x%02x, 芯片数据: 0x00", static_cast<std::uint8_t>(eeprom[19])),
         QStringLiteral("写入 EEPROM...       检验...     失败  "), true},
        {"flash read", withoutBlockMode(), flash, 'R', 20, 1021, QStringLiteral("读取失败   "),
         QStringLiteral("读取 Flash...   失败  "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mega16 b(c.config);
        LosingLine line(b.wire(), b.isp(), c.lostLetter, c.lostAnswer);
        ASSERT_TRUE(b.started());
        const QByteArray file = hexFile({{0, c.memory}});
        b.writeFile(QStringLiteral("data.hex"), file);
        // The flash is preset to the flash pattern in every case, so a flash verify compares equal
        // data and can only fail through the lost answer.
        b.isp().chip().presetFlash(0, flash);
        b.browseTo(QStringLiteral("data.hex"));
        // Reading into data.hex, which already exists, must get past the overwrite prompt before
        // the read can fail.
        if (c.button == 1021) b.answer(QStringLiteral("这个文件已经存在"), Answer::Yes);
        if (!c.box.isEmpty()) b.expectBox(c.box);
        b.click(c.button);
        EXPECT_EQ(b.text(1016), c.status);
        // Every failure ends with the button enabled again and "L" as the last command sent.
        EXPECT_TRUE(b.enabled(c.button));
        // The failed lamp, but where the erase failed (the operation had not begun).
        EXPECT_EQ(b.isp().lampOn(0), c.lostLetter != 'e');
        EXPECT_EQ(b.sent().last(), QStringLiteral("L"));
        b.advance(3000);
        // Erase and EEPROM failures clear after 3000 ms; flash program, verify and read failures
        // keep their text.
        EXPECT_EQ(b.text(1016).isEmpty(), c.cleared);
        // A read that failed leaves the file as it was.
        EXPECT_EQ(b.readFile(QStringLiteral("data.hex")), file);
    }
}

TEST(Operations, AVerifyDifferenceIsShownAndTheStatusKeepsTheFailure) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    b.writeFile(QStringLiteral("code.hex"), hexFile({{0x100, bytes({0x0C, 0x94, 0x2A, 0x00})}}));
    b.isp().chip().presetFlash(0x100, bytes({0x0C, 0x94, 0x2B, 0x00}));
    b.browseTo(QStringLiteral("code.hex"));
    // The differing byte lies at file offset 0x102, which is word address 0x102 / 2 = 0x81; the
    // box shows the word as 0x002a against 0x002b.
    b.expectBox(QStringLiteral("   地址: 0x0081, 原始数据: 0x002a, 芯片数据: 0x002b"));
    b.click(1002);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     失败  "));
    EXPECT_TRUE(b.isp().lampOn(0));
    // Even 60000 ms later the failure text stays.
    b.advance(60000);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     失败  "));
}

TEST(Operations, ReadingAsksBeforeItReplacesAFile) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    const QString out = b.writeFile(QStringLiteral("out.hex"), "keep me");
    b.browseTo(QStringLiteral("out.hex"));
    // The full prompt begins with the file's path; answering No must leave the file as it was and
    // send nothing.
    b.answer(out + QStringLiteral("\n这个文件已经存在.        \n覆盖这个文件吗?       "), Answer::No);
    b.click(1021);
    EXPECT_EQ(b.readFile(QStringLiteral("out.hex")), QByteArray("keep me"));
    EXPECT_TRUE(b.sent().isEmpty());

    // This answer is keyed by only a fragment of the same prompt, and reading the EEPROM then
    // replaces the file with the chip's EEPROM as hex.
    b.answer(QStringLiteral("这个文件已经存在"), Answer::Yes);
    b.click(1019);
    EXPECT_EQ(b.readFile(QStringLiteral("out.hex")), hexOfMemory(b.isp().chip().eeprom()));
}

TEST(Operations, FileProblemsStopBeforeTheProgrammerIsAsked) {
    Mega16 b;
    ASSERT_TRUE(b.started());
    b.writeFile(QStringLiteral("notes.txt"), "firmware 1.2\r\n");
    b.writeFile(QStringLiteral("bad.hex"), ":0300000001020305\r\n:00000001FF\r\n");

    b.browseTo(QStringLiteral("notes.txt"));
    // A text file is refused as not Intel HEX, and a bad checksum asks whether to go on; answering
    // No stops there.
    b.expectBox(QStringLiteral("您指定的文件不是一个有效的 Intel HEX 格式文件!  "));
    b.click(1001);

    b.browseTo(QStringLiteral("bad.hex"));
    b.answer(QStringLiteral("Checksum not valid in Intel HEX file\nProceed?"), Answer::No);
    b.click(1002);

    // For a file that does not exist, 1001 reports it cannot read the file and 1022 that it cannot
    // open it.
    b.browseTo(QStringLiteral("missing.hex"));
    b.expectBox(QStringLiteral("不能读取输入文件         "));
    b.click(1001);
    b.expectBox(QStringLiteral("不能打开输入文件         "));
    b.click(1022);
    const std::int64_t before = b.scheduler().now();
    // Writing the EEPROM from a missing file shows "没有EEPROM文件" in the status line and takes
    // exactly 1000 ms of scheduler time.
    b.click(1020);
    EXPECT_EQ(b.text(1016), QStringLiteral("没有EEPROM文件"));
    EXPECT_EQ(b.scheduler().now() - before, 1000);

    // The name is browsed to first and the file created afterwards; content that is not enciphered
    // still fails to read.
    b.browseTo(QStringLiteral("broken.ebn"));
    b.writeFile(QStringLiteral("broken.ebn"), "not enciphered");
    b.expectBox(QStringLiteral("不能读取输入文件         "));
    b.click(1001);
    // None of these file problems may send a single command.
    EXPECT_TRUE(b.sent().isEmpty());
}

// Such a file used to erase the chip, write nothing and end in "OK".
TEST(Operations, AFileWithoutDataIsRefusedBeforeTheChipIsTouched) {
    const QString kNoData = QStringLiteral("您指定的 Intel HEX 文件中没有数据!  ");
    struct Case {
        const char* file;
        QByteArray text;
    };
    // The three files are fully empty, an end record alone, and an extended address record plus a
    // zero-length data record plus the end record; each of them carries no data bytes.
    const Case cases[] = {
        {"empty.hex", ""},
        {"end.hex", ":00000001FF\r\n"},
        {"no-data.hex", ":020000040001F9\r\n:0000000000\r\n:00000001FF\r\n"},
    };
    for (const Case& c : cases) {
        for (int button : {1001, 1002, 1020, 1022}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(c.file)).arg(button).toStdString());
            Mega16 b;
            ASSERT_TRUE(b.started());
            // The preset first two flash bytes must survive, which shows that no erase happened.
            b.isp().chip().presetFlash(0, bytes({0x0C, 0x94}));
            b.writeFile(QString::fromLatin1(c.file), c.text);
            b.browseTo(QString::fromLatin1(c.file));
            b.expectBox(kNoData);
            b.click(button);
            EXPECT_TRUE(b.sent().isEmpty());
            EXPECT_EQ(b.text(1016), QString());
            EXPECT_EQ(b.isp().chip().flash().left(2), bytes({0x0C, 0x94}));
        }
    }
}

// What a toolchain that addresses the upper 64 KiB with extended linear address records
// writes: srec_cat's Intel output. Its upper half used to be written over its lower half.
TEST(Operations, A128KiBImageWithLinearAddressesProgramsAndVerifiesOnAnAtmega128) {
    const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    ASSERT_FALSE(srecCat.isEmpty()) << "srec_cat is not installed (scripts/deps.sh installs it)";
    Mega16 b(ispsim::ProgrammerConfig::inSystemProgrammer(), "ATmega128", "m128");
    ASSERT_TRUE(b.started());
    // The image is 0x20000 bytes (128 KiB), which srec_cat must split using an extended linear
    // address record for the upper 64 KiB.
    const QByteArray image = pattern(0x20000, 12);
    b.writeFile(QStringLiteral("image.bin"), image);
    QProcess convert;
    convert.start(srecCat, {b.path(QStringLiteral("image.bin")), QStringLiteral("-binary"), QStringLiteral("-o"),
                            b.path(QStringLiteral("image.hex")), QStringLiteral("-intel")});
    ASSERT_TRUE(convert.waitForFinished(30000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    // The record selecting the upper 64 KiB must be present; otherwise the test would not cover
    // that case.
    ASSERT_TRUE(b.readFile(QStringLiteral("image.hex")).contains(":020000040001F9"));

    b.browseTo(QStringLiteral("image.hex"));
    b.click(1001);
    EXPECT_EQ(b.text(1016), kProgrammedAndVerified);
    // The first 16 bytes of the upper half are compared before the whole image, so a write over
    // the lower half shows up as a failure here.
    EXPECT_EQ(b.isp().chip().flash().mid(0x10000, 16), image.mid(0x10000, 16));
    EXPECT_EQ(b.isp().chip().flash(), image);
    b.click(1002);
    EXPECT_EQ(b.text(1016), QStringLiteral("校验 Flash...     OK"));
}

TEST(Operations, IgnoringChecksumsProgramsABadRecordWithoutAsking) {
    Mega16 b;
    // With "Ignore Checksum" set to 1, the same bad record that asks in the file-problem test is
    // programmed without any prompt.
    b.setSetting(QStringLiteral("Ignore Checksum"), 1);
    ASSERT_TRUE(b.started());
    b.writeFile(QStringLiteral("bad.hex"), ":0300000001020305\r\n:00000001FF\r\n");
    b.browseTo(QStringLiteral("bad.hex"));
    b.click(1001);
    EXPECT_EQ(b.text(1016), kProgrammedAndVerified);
    EXPECT_EQ(b.isp().chip().flash().left(3), bytes({0x01, 0x02, 0x03}));
}

TEST(Operations, WithoutASelectedDeviceNothingIsTransferred) {
    ispsim::ProgrammerConfig config = ispsim::ProgrammerConfig::inSystemProgrammer();
    // The device list holds one code that has no row, so the device combo 1003 stays empty.
    config.deviceList = QByteArray::fromHex("E1");  // a code without a row
    Mega16 b(config);
    ASSERT_TRUE(b.started());
    EXPECT_TRUE(b.entries(1003).isEmpty());
    b.writeFile(QStringLiteral("code.hex"), hexFile({{0, pattern(16, 7)}}));
    b.browseTo(QStringLiteral("code.hex"));
    // Program, verify and read each show the no-device box once, and nothing is sent.
    for (int button : {1001, 1002, 1021}) {
        b.expectBox(QStringLiteral("错误:没有选择目标芯片!      "));
        b.click(button);
    }
    EXPECT_TRUE(b.sent().isEmpty());
}
