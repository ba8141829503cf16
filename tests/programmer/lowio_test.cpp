// CLowIO against isp-sim on in-process wires, in virtual time.
#include "support/isp_bench.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace burnet;
using namespace burnettest;

namespace {

// The four names offered to the port scan in the tests that place the programmer on one of them.
const QStringList kFourPorts{QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                             QStringLiteral("COM4")};

}  // namespace

TEST(PortScan, ProgrammerAt38400OnCom3IsFoundAtAttempt11) {
    ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
    config.listenBaud = 38400;
    // The programmer listens at 38400 on COM3 of the four names.
    Bench b("m16", config, kFourPorts, QStringLiteral("COM3"));

    ASSERT_TRUE(b.io.FindProgrammer());
    ASSERT_EQ(b.ports.opens.size(), 11u);
    // Attempts run through all four names at each rate in turn, 115200, then 19200, then 38400, so
    // COM3 at 38400 is attempt 4 + 4 + 3 = 11.
    const int bauds[] = {115200, 19200, 38400};
    for (std::size_t i = 0; i < b.ports.opens.size(); ++i) {
        const auto& o = b.ports.opens[i];
        // i % 4 picks the name and i / 4 the rate; index 10, the last, is COM3 at 38400.
        EXPECT_EQ(o.name, QStringLiteral("COM%1").arg(i % 4 + 1)) << i;
        EXPECT_EQ(o.line.baud, bauds[i / 4]) << i;
        // Every attempt opens with DTR and RTS off and with the same time-outs.
        EXPECT_FALSE(o.line.dtr);
        EXPECT_FALSE(o.line.rts);
        EXPECT_EQ(o.timeouts.readIntervalMs, 100);
        EXPECT_EQ(o.timeouts.readTotalMultiplierMs, 50);
        EXPECT_EQ(o.timeouts.readTotalConstantMs, 4000);
        EXPECT_EQ(o.timeouts.writeTotalMultiplierMs, 500);
        EXPECT_EQ(o.timeouts.writeTotalConstantMs, 1500);
    }
    EXPECT_TRUE(b.io.isOpen());
    // The port stays open at the rate where the programmer answered.
    EXPECT_EQ(b.programmerWire->hostBaud(), 38400);
    // The programmer heard only the attempt at its own rate: synchronisation, identifier and
    // the auto-increment question.
    EXPECT_EQ(b.sent(), (QStringList{"ESC", "ESC", "ESC", "ESC", "S", "a"}));
    // The programmer's answer to 'a' leaves auto-increment on.
    EXPECT_TRUE(b.io.autoIncrement());
}

TEST(PortScan, AProgrammerOnCom5IsNeverFound) {
    // Only COM5 exists and the programmer sits there, but the scan never tries that name.
    Bench b("m16", ProgrammerConfig::inSystemProgrammer(), {QStringLiteral("COM5")}, QStringLiteral("COM5"));
    EXPECT_FALSE(b.io.FindProgrammer());
    EXPECT_FALSE(b.io.isOpen());
    // Five rounds over four names make 20 attempts, and none opened since none of those names
    // exists.
    ASSERT_EQ(b.ports.opens.size(), 20u);
    for (const auto& o : b.ports.opens) {
        EXPECT_NE(o.name, QStringLiteral("COM5"));
        EXPECT_FALSE(o.opened);
    }
    // The simulated programmer heard nothing at all.
    EXPECT_TRUE(b.isp.log().empty());
}

TEST(PortScan, OnlyASevenCharacterIdentifierBeginningWithKesCounts) {
    struct Case {
        QByteArray identifier;
        bool found;
    };
    // Only exactly seven characters beginning with upper-case KES are accepted; a shorter,
    // lower-case or shifted identifier fails.
    for (const Case& c : {Case{"KES-ISP", true}, Case{"KESBOOT", true}, Case{"KES-IS", false},
                          Case{"kes-isp", false}, Case{"XKES-IS", false}}) {
        ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
        config.identifier = c.identifier;
        Bench b("m16", config);
        EXPECT_EQ(b.io.FindProgrammer(), c.found) << c.identifier.constData();
        EXPECT_EQ(b.io.isOpen(), c.found) << c.identifier.constData();
        // Not found: all five attempts on the one port, both ways of asking, were made.
        if (!c.found) {
            // Counts only the attempts whose open succeeded.
            EXPECT_EQ(std::count_if(b.ports.opens.begin(), b.ports.opens.end(), [](const auto& o) { return o.opened; }), 5)
                << c.identifier.constData();
        }
    }
}

TEST(PortScan, AProgrammerInUpgradeModeAnswersOnlyTheProbe) {
    ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
    config.upgradeMode = true;
    config.listenBaud = 19200;
    // The programmer listens at 19200 on COM2.
    Bench b("m16", config, kFourPorts, QStringLiteral("COM2"));

    ASSERT_TRUE(b.io.FindProgrammer());
    // The second round at 19200 reached COM2 at attempt 6 without an answer; attempt 14 = 4 + 4 +
    // 4 + 2 is COM2 at 19200 again, where the probe is sent.
    ASSERT_EQ(b.ports.opens.size(), 14u);
    EXPECT_EQ(b.ports.opens.back().name, QStringLiteral("COM2"));
    EXPECT_EQ(b.ports.opens.back().line.baud, 19200);
    const QStringList heard = b.sent();
    const QStringList probe{"ESC", "ESC", "ESC", "ESC", "ESC", "ESC", "[KES-Tools-upgr]", "ESC", "a"};
    ASSERT_GE(heard.size(), probe.size());
    // Only the tail of what was heard is compared, since the earlier attempt at the same rate is
    // in the log too.
    EXPECT_EQ(heard.mid(heard.size() - probe.size()), probe);
    // Found through the probe, auto-increment stays off.
    EXPECT_FALSE(b.io.autoIncrement());
}

TEST(Identification, IdentifierVersionTypeAndAutoIncrement) {
    Bench b("m16");
    // find() leaves only later commands in the log, as the sent() check below shows.
    ASSERT_TRUE(b.find());
    QString id;
    char major = 0, minor = 0, type = 0;
    EXPECT_TRUE(b.io.ReadSoftwareId(id));
    EXPECT_EQ(id, QStringLiteral("KES-ISP"));
    EXPECT_TRUE(b.io.ReadSoftwareVersion(major, minor));
    // The version comes as two characters.
    EXPECT_EQ(major, '1');
    EXPECT_EQ(minor, '4');
    EXPECT_TRUE(b.io.ReadProgrammerType(type));
    EXPECT_EQ(type, 'S');
    EXPECT_TRUE(b.io.CheckAutoIncrement());
    EXPECT_EQ(b.sent(), (QStringList{"S", "V", "p", "a"}));

    Bench plain("m16", withoutBlockMode());
    ASSERT_TRUE(plain.find());
    // With block mode off in the programmer, auto-increment is not reported.
    EXPECT_FALSE(plain.io.autoIncrement());
}

TEST(Lists, DeviceListUpToTheZeroByte) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    // The answer is read up to its zero byte, which is not returned.
    EXPECT_EQ(b.io.ReadDeviceList(), QByteArray::fromHex("7674433830E1"));

    Bench none("m16", withoutDeviceList(3));
    ASSERT_TRUE(none.find());
    // A programmer without a device list yields an empty list.
    EXPECT_TRUE(none.io.ReadDeviceList().isEmpty());
}

// A list is whole at its zero byte (the block answer at its third byte); only an answer
// without its end waits the whole 400 ms, and never longer.
TEST(Lists, TheWaitEndsWithTheAnswerOrAfterFourHundredMilliseconds) {
    struct Case {
        const char* what;
        ProgrammerConfig config;
        char letter;
        std::int64_t atLeast;
        std::int64_t below;
    };
    ProgrammerConfig silent = ProgrammerConfig::inSystemProgrammer();
    silent.upgradeMode = true;  // answers '?' to everything but the probe
    const Case cases[] = {
        // 1 byte out, 5 ms turnaround, 7 bytes back: 5.7 ms.
        {"device list", ProgrammerConfig::inSystemProgrammer(), 't', 5, 7},
        {"empty device list", withoutDeviceList(3), 't', 5, 7},
        {"programmer types", withoutDeviceList(3, "PSV"), 'O', 5, 7},
        {"block size", ProgrammerConfig::inSystemProgrammer(), 'b', 5, 7},
        {"types not supported: '?' without a zero", withoutDeviceList(3, ""), 'O', 400, 401},
        {"no block mode: '?' alone", withoutBlockMode(), 'b', 400, 401},
        {"a device list that never ends", silent, 't', 400, 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bench b("m16", c.config);
        ASSERT_TRUE(b.io.FindProgrammer());
        // timed returns the virtual milliseconds the call took.
        const std::int64_t took = b.timed([&] {
            if (c.letter == 't') b.io.ReadDeviceList();
            if (c.letter == 'O') b.io.ReadProgrammerTypeList();
            if (c.letter == 'b') b.io.ReadBlockSupport();
        });
        // A complete answer ends the wait within 5 to 7 ms; an incomplete one waits 400 ms and not
        // past 401.
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
    }
}

TEST(Lists, ALongDeviceListIsReadIntoSixtyFourBytesAndTheRestIsFlushed) {
    ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
    config.deviceList.clear();
    // Seventy codes 1 to 70, none of them zero, so the list ends only at the zero byte after them.
    for (int code = 1; code <= 70; ++code) config.deviceList.append(static_cast<char>(code));
    Bench b("m16", config);
    ASSERT_TRUE(b.find());
    // Only 64 bytes fit the read.
    EXPECT_EQ(b.io.ReadDeviceList(), config.deviceList.left(64));
    // Six codes and the zero byte are still waiting when programming mode is entered.
    EXPECT_TRUE(b.io.EnterProgMode());
    // The flush of the seven leftover bytes shows as one "Flushing" message.
    EXPECT_EQ(b.dialogs.texts(), QStringList{"Flushing"});
}

TEST(Lists, ProgrammerTypesAndTheirSelection) {
    Bench b("m16", withoutDeviceList(3, "PSV"));
    ASSERT_TRUE(b.find());
    // O answers the types up to the zero byte.
    EXPECT_EQ(b.io.ReadProgrammerTypeList(), QByteArray("PSV"));
    EXPECT_EQ(b.io.ReadParamVersion(), 3);
    // Selecting sends 'o' with the type letter, 'P' being 0x50.
    EXPECT_TRUE(b.io.SelectProgrammerType('P'));
    char type = 0;
    EXPECT_TRUE(b.io.ReadProgrammerType(type));
    EXPECT_EQ(type, 'P');
    // 'W' is not among the types and is refused, though the command still goes out as "o 57".
    EXPECT_FALSE(b.io.SelectProgrammerType('W'));
    // The log shows each command letter followed by its argument bytes in hex.
    EXPECT_EQ(b.sent(), (QStringList{"O", "K", "o 50", "p", "o 57"}));

    Bench unsupported("m16", withoutDeviceList(1, ""));
    ASSERT_TRUE(unsupported.find());
    // A programmer without types answers '?', which is returned as it stands.
    EXPECT_EQ(unsupported.io.ReadProgrammerTypeList(), QByteArray("?"));
}

TEST(Lists, BlockSupportFromTheThreeByteAnswer) {
    struct Case {
        int programmerBlock;
        std::uint32_t blockSize;
    };
    // 0xFF00 is answered Y 0xFF 0x00, which means no block mode; 0 is answered '?'.
    for (const Case c : {Case{128, 128}, Case{256, 256}, Case{0xFF00, 0}, Case{0, 0}}) {
        ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
        // programmerBlock is the size the simulated programmer reports.
        config.blockSize = c.programmerBlock;
        Bench b("m16", config);
        ASSERT_TRUE(b.find());
        b.io.ReadBlockSupport();
        // blockSize is 0 both for '?' and for the answer Y FF 00.
        EXPECT_EQ(b.io.blockSize(), c.blockSize) << c.programmerBlock;
        // One 'b' goes out whatever the answer.
        EXPECT_EQ(b.sent(), QStringList{"b"});
    }
}

TEST(DeviceSelect, MessageLengthFollowsTheParameterBlockVersion) {
    struct Case {
        std::uint8_t answerToK;
        int length;
        int versionOnTheWire;
    };
    // row looks up the table row by name.
    const DeviceRow& m16 = row("ATmega16");
    // The answer to K is the parameter version; 7 goes out as 5 and gives 28 bytes.
    for (const Case c : {Case{0, 5, 0}, Case{1, 22, 1}, Case{3, 27, 3}, Case{7, 28, 5}}) {
        SCOPED_TRACE(c.answerToK);
        Bench b("m16", withoutDeviceList(c.answerToK));
        ASSERT_TRUE(b.find());
        const std::uint8_t version = b.io.ReadParamVersion();
        EXPECT_EQ(version, c.answerToK);
        // Drops what find wrote, so the takeWritten below gives only the select message.
        b.programmerWire->takeWritten();
        ASSERT_TRUE(b.io.SelectDevice(m16, version));
        const QByteArray message = b.programmerWire->takeWritten();
        EXPECT_EQ(message.size(), c.length);
        EXPECT_TRUE(message.startsWith(QByteArray::fromHex("1B1B1B54")));
        if (c.length >= 27) {
            // Byte 4 is the zero after the head and byte 5 the version.
            EXPECT_EQ(message[5], static_cast<char>(c.versionOnTheWire));
        }

        ASSERT_TRUE(b.isp.selection().has_value());
        const ispsim::DeviceSelection& s = *b.isp.selection();
        EXPECT_EQ(s.version, c.versionOnTheWire);
        EXPECT_EQ(s.deviceCode, 0x74);
        // The 5-byte plain select carries only the code, so sizes are checked on the programmer's
        // side only for the longer forms.
        if (c.length > 5) {
            EXPECT_EQ(s.flashSize, 16384u);
            EXPECT_EQ(s.eepromSize, 512);
            EXPECT_EQ(s.pageSize, 128);
            EXPECT_EQ(s.paramLong, m16.paramLong);
            EXPECT_EQ(s.paramWord, m16.paramWord);
        }
        if (c.length == 28) {
            EXPECT_EQ(s.tailByte, m16.tailByte);
        }
        EXPECT_EQ(b.io.deviceCode(), 0x74u);
        // The host keeps the sizes from the row whatever form went out, so even version 0 leaves
        // 16384 and 512.
        EXPECT_EQ(b.io.flashSize(), 16384u);
        EXPECT_EQ(b.io.eepromSize(), 512u);
        EXPECT_TRUE(b.io.wordAddressed());
    }
}

TEST(DeviceSelect, ARefusedSelectKeepsThePreviousDevice) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.SelectDevice(row("ATmega16"), 0));
    // Not in this programmer's device list: answered '?'.
    EXPECT_FALSE(b.io.SelectDevice(row("AT90S2313"), 0));
    // The refused row's code and size are not taken; the ATmega16 values stay.
    EXPECT_EQ(b.io.deviceCode(), 0x74u);
    EXPECT_EQ(b.io.flashSize(), 16384u);
}

TEST(DeviceSelect, AByteAddressedRowClearsTheWordFlag) {
    Bench b("89s52", withoutDeviceList(0));
    ASSERT_TRUE(b.find());
    // A fresh connection starts word-addressed.
    EXPECT_TRUE(b.io.wordAddressed());
    ASSERT_TRUE(b.io.SelectDevice(row("AT89S8252"), 0));
    // The AT89S8252 row is byte-addressed; its EEPROM size of 2048 is taken too.
    EXPECT_FALSE(b.io.wordAddressed());
    EXPECT_EQ(b.io.eepromSize(), 2048u);
}

TEST(ProgrammingMode, EnteredOnceUntilLeft) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    std::uint8_t fuse = 0;
    EXPECT_TRUE(b.io.EnterProgMode());
    // Already in programming mode: no second P goes out.
    EXPECT_TRUE(b.io.EnterProgMode());
    EXPECT_TRUE(b.io.ReadFuseBits(fuse));
    EXPECT_TRUE(b.io.inProgMode());
    EXPECT_TRUE(b.io.LeaveProgMode());
    EXPECT_FALSE(b.io.inProgMode());
    // Once left, the next command that needs the mode enters it again, P before F.
    EXPECT_TRUE(b.io.ReadFuseBits(fuse));
    EXPECT_EQ(b.sent(), (QStringList{"P", "F", "L", "P", "F"}));
    EXPECT_TRUE(b.dialogs.shown().empty());
}

TEST(ProgrammingMode, NoTargetShowsTheMessageAndLeaves) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    // The target no longer answers the entry.
    b.isp.setTargetPresent(false);
    EXPECT_FALSE(b.io.EnterProgMode());
    EXPECT_FALSE(b.io.inProgMode());
    // A failed entry is followed at once by L.
    EXPECT_EQ(b.sent(), (QStringList{"P", "L"}));
    ASSERT_EQ(b.dialogs.shown().size(), 1u);
    EXPECT_EQ(b.dialogs.shown()[0].text, QStringLiteral("Can't enter programming mode!"));
    EXPECT_EQ(b.dialogs.shown()[0].caption, QStringLiteral("Burnet"));

    // Every command that needs programming mode asks again, and fails.
    std::uint8_t lock = 0;
    // The read enters again, fails and leaves, so the lock command itself never goes out.
    EXPECT_FALSE(b.io.ReadLockBits(lock));
    EXPECT_EQ(b.sent(), (QStringList{"P", "L"}));
}

TEST(ProgrammingMode, StrayBytesAreFlushedFirst) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    // Two bytes nobody asked for arrive before the command.
    b.programmerWire->send(QByteArray("\x55\x66", 2));
    b.clock.advance(50);
    EXPECT_TRUE(b.io.EnterProgMode());
    // Flushing comes before P, so the fuse read afterwards gets the chip's 0xE1 and not a stray
    // byte.
    EXPECT_EQ(b.dialogs.texts(), QStringList{"Flushing"});
    EXPECT_EQ(b.sent(), QStringList{"P"});
    std::uint8_t fuse = 0;
    EXPECT_TRUE(b.io.ReadFuseBits(fuse));
    EXPECT_EQ(fuse, 0xE1);
}

TEST(ChipErase, ErasesInProgrammingModeAndLeavesOnlyWhereTheRowSaysSo) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.SelectDevice(row("ATmega16"), 0));
    b.isp.chip().presetFlash(0, QByteArray::fromHex("0C94"));
    // Drops the log so far, so the check below sees only the erase.
    b.sent();
    EXPECT_TRUE(b.io.ChipErase());
    EXPECT_EQ(b.sent(), (QStringList{"P", "e"}));
    EXPECT_TRUE(b.io.inProgMode());
    // The two preset bytes read 0xFF after the erase.
    EXPECT_EQ(b.isp.chip().flash().left(2), QByteArray(2, '\xFF'));

    Bench s8252("89s52", withoutDeviceList(0));
    ASSERT_TRUE(s8252.find());
    ASSERT_TRUE(s8252.io.SelectDevice(row("AT89S8252"), 0));
    s8252.sent();
    EXPECT_TRUE(s8252.io.ChipErase());
    // The AT89S8252 row asks to leave after erasing, so L follows e and the mode is off.
    EXPECT_EQ(s8252.sent(), (QStringList{"P", "e", "L"}));
    EXPECT_FALSE(s8252.io.inProgMode());
}

// The ATmega16 erases in 9 ms. An answer that comes sooner does not prove the chip done, so
// the rest of that time is waited; one that comes later needs no wait.
TEST(ChipErase, TheEraseTimeOfTheDataSheetIsGivenAnAnswerThatCameTooSoon) {
    struct Case {
        const char* what;
        bool answersWhenErased;
        int turnaroundMs;
        std::int64_t took;
    };
    const Case cases[] = {
        {"answered at once", false, 1, 9},
        {"answered after 5 ms", false, 5, 9},
        {"answered when erased", true, 1, 11},
        {"a slow line", false, 20, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
        // realisticTiming makes the simulator answer e only once the chip is erased.
        config.realisticTiming = c.answersWhenErased;
        Bench b("m16", config);
        b.programmerWire->setTurnaroundMs(c.turnaroundMs);
        ASSERT_TRUE(b.find());
        ASSERT_TRUE(b.io.SelectDevice(row("ATmega16"), 0));
        ASSERT_TRUE(b.io.EnterProgMode());
        // The erase alone is timed, after entering programming mode: an answer at 1 or 5 ms is
        // padded to 9, while one at 11 or 21 ms ends the call then.
        EXPECT_EQ(b.timed([&] { EXPECT_TRUE(b.io.ChipErase()); }), c.took);
    }
}

TEST(Memory, FlashWordsWithAndWithoutAnAddress) {
    Bench b("m16", withoutBlockMode());
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.SelectDevice(row("ATmega16"), 0));
    ASSERT_TRUE(b.io.EnterProgMode());
    b.sent();
    // The word address 0x0010 goes out, then the low byte with c and the high byte with C.
    EXPECT_TRUE(b.io.WriteProgramWord(0x0010, 0xBEEF, false));
    // The page write repeats the address and then sends m.
    EXPECT_TRUE(b.io.WritePage(0x0010, false));
    EXPECT_EQ(b.sent(), (QStringList{"A 00 10", "c EF", "C BE", "A 00 10", "m"}));
    // Word 0x10 is byte 0x20 in flash, low byte first.
    EXPECT_EQ(b.isp.chip().flash().mid(0x20, 2), QByteArray::fromHex("EFBE"));

    std::uint16_t word = 0;
    EXPECT_TRUE(b.io.ReadProgramWord(0x0010, false, word));
    EXPECT_EQ(word, 0xBEEF);
    // With the flag true no address goes out, and the read still gives 0xBEEF.
    EXPECT_TRUE(b.io.ReadProgramWord(0x0010, true, word));
    EXPECT_EQ(word, 0xBEEF);
    EXPECT_EQ(b.sent(), (QStringList{"A 00 10", "R", "R"}));
}

TEST(Memory, ByteAddressedFlashTakesOneByteACommand) {
    Bench b("89s52", withoutDeviceList(0));
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.SelectDevice(row("AT89S8252"), 0));
    ASSERT_TRUE(b.io.EnterProgMode());
    b.sent();
    // Byte-addressed flash: only the low byte goes out with c, at byte address 5.
    EXPECT_TRUE(b.io.WriteProgramWord(0x0005, 0x0012, false));
    std::uint16_t value = 0;
    EXPECT_TRUE(b.io.ReadProgramWord(0x0005, false, value));
    EXPECT_EQ(value, 0x12);
    EXPECT_EQ(b.sent(), (QStringList{"A 00 05", "c 12", "A 00 05", "R"}));
    EXPECT_EQ(b.isp.chip().flash()[5], '\x12');
}

TEST(Memory, EepromBytes) {
    Bench b("m16", withoutBlockMode());
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.EnterProgMode());
    b.sent();
    // D writes and d reads one EEPROM byte, each after its address.
    EXPECT_TRUE(b.io.WriteDataByte(3, 0x5A, false));
    std::uint8_t value = 0;
    EXPECT_TRUE(b.io.ReadDataByte(3, false, value));
    EXPECT_EQ(value, 0x5A);
    EXPECT_EQ(b.sent(), (QStringList{"A 00 03", "D 5A", "A 00 03", "d"}));
    EXPECT_EQ(b.isp.chip().eeprom()[3], '\x5A');
}

TEST(Memory, BlocksOfFlashAndEeprom) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.EnterProgMode());
    b.sent();
    const std::uint8_t code[] = {0x0C, 0x94, 0x2A, 0x00};
    EXPECT_TRUE(b.io.SetAddress(0x0040));
    // B carries the count as two bytes high first, then F (0x46) for flash or E (0x45) for EEPROM,
    // then the data.
    EXPECT_TRUE(b.io.BlockWrite(4, code, CLowIO::Memory::Flash));
    const std::uint8_t data[] = {0x11, 0x22, 0x33};
    EXPECT_TRUE(b.io.SetAddress(0x0010));
    EXPECT_TRUE(b.io.BlockWrite(3, data, CLowIO::Memory::Eeprom));
    EXPECT_EQ(b.sent(), (QStringList{"A 00 40", "B 00 04 46 0C 94 2A 00", "A 00 10", "B 00 03 45 11 22 33"}));
    // Word address 0x40 is byte 0x80 in flash, while EEPROM addresses are byte addresses.
    EXPECT_EQ(b.isp.chip().flash().mid(0x80, 4), QByteArray::fromHex("0C942A00"));
    EXPECT_EQ(b.isp.chip().eeprom().mid(0x10, 3), QByteArray::fromHex("112233"));

    std::uint8_t back[4] = {};
    EXPECT_TRUE(b.io.SetAddress(0x0040));
    // g asks for a block with the same count and memory letter, without data.
    EXPECT_TRUE(b.io.BlockRead(back, 4, CLowIO::Memory::Flash));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 4), QByteArray::fromHex("0C942A00"));
    EXPECT_TRUE(b.io.SetAddress(0x0010));
    EXPECT_TRUE(b.io.BlockRead(back, 3, CLowIO::Memory::Eeprom));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 3), QByteArray::fromHex("112233"));
    EXPECT_EQ(b.sent(), (QStringList{"A 00 40", "g 00 04 46", "A 00 10", "g 00 03 45"}));
}

// Writing 512 EEPROM bytes takes the chip 4.6 s, longer than any ordinary read time-out.
TEST(Memory, ASlowBlockWriteIsWaitedFor) {
    ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
    // Lets the programmer take blocks of 512 bytes.
    config.blockSize = 512;
    config.realisticTiming = true;
    Bench b("m128", config);
    ASSERT_TRUE(b.find());
    ASSERT_TRUE(b.io.EnterProgMode());
    ASSERT_TRUE(b.io.SetAddress(0));
    const QByteArray data(512, '\x42');
    const std::int64_t took = b.timed([&] {
        EXPECT_TRUE(b.io.BlockWrite(512, reinterpret_cast<const std::uint8_t*>(data.constData()), CLowIO::Memory::Eeprom));
    });
    // Longer than the 4000 + 50 × 1 ms limit of a one-byte read, yet the write succeeds.
    EXPECT_GT(took, 4000 + 50);
    EXPECT_EQ(b.isp.chip().eeprom().left(512), data);
    // The ordinary time-outs apply again afterwards.
    std::uint8_t fuse = 0;
    // A later one-byte read is answered within the ordinary limit.
    EXPECT_TRUE(b.io.ReadFuseBits(fuse));
}

TEST(TargetBytes, SignatureAndCalibration) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    std::array<std::uint8_t, 3> signature{};
    EXPECT_TRUE(b.io.ReadSignature(signature));
    EXPECT_EQ(signature, (std::array<std::uint8_t, 3>{0x03, 0x94, 0x1E}));
    std::uint8_t calibration = 0;
    EXPECT_TRUE(b.io.ReadCalibrationByte(calibration));
    EXPECT_EQ(calibration, 0xA8);
    // P goes out first, since both reads need programming mode.
    EXPECT_EQ(b.sent(), (QStringList{"P", "s", "h"}));

    // A boot loader answers h with '?' alone.
    Bench boot("m16", ProgrammerConfig::bootLoaderOf(part("m16")));
    ASSERT_TRUE(boot.find());
    EXPECT_FALSE(boot.io.ReadCalibrationByte(calibration));
}

TEST(TargetBytes, FuseAndLockBytesByLetter) {
    Bench b("m128");
    ASSERT_TRUE(b.find());
    std::uint8_t low = 0, high = 0, ext = 0, lock = 0;
    EXPECT_TRUE(b.io.ReadFuseBits(low));
    EXPECT_TRUE(b.io.ReadFuseHighBits(high));
    EXPECT_TRUE(b.io.ReadExtFuseBits(ext));
    EXPECT_TRUE(b.io.ReadLockBits(lock));
    EXPECT_EQ(low, 0xE1);
    EXPECT_EQ(high, 0x99);
    EXPECT_EQ(ext, 0xFD);
    EXPECT_EQ(lock, b.isp.chip().lock());
    EXPECT_TRUE(b.io.WriteFuseBits(0xE4));
    EXPECT_TRUE(b.io.WriteFuseHighBits(0x98));
    EXPECT_TRUE(b.io.WriteExtFuseBits(0xFF));
    EXPECT_TRUE(b.io.WriteLockBits(0xFC));
    // F, N, Q and r read the low, high and extended fuses and the lock bits; f, n, q and l write
    // them with the value.
    EXPECT_EQ(b.sent(), (QStringList{"P", "F", "N", "Q", "r", "f E4", "n 98", "q FF", "l FC"}));
    EXPECT_EQ(b.isp.chip().fuse(ispsim::Fuse::Low), 0xE4);
    EXPECT_EQ(b.isp.chip().fuse(ispsim::Fuse::High), 0x98);
    EXPECT_EQ(b.isp.chip().fuse(ispsim::Fuse::Extended), 0xFF);
    EXPECT_EQ(b.isp.chip().lockMode(), 3);
}

TEST(TargetBytes, RawInstructionsAndTheLeaveAfterTheLongOne) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    std::uint8_t result = 0;
    // ':' passes three instruction bytes and returns one result, staying in programming mode.
    EXPECT_TRUE(b.io.UniversalCommand(0x50, 0x00, 0x00, result));
    EXPECT_EQ(result, 0xE1);
    EXPECT_TRUE(b.io.inProgMode());
    // '.' passes four bytes and leaves programming mode afterwards, so L follows.
    EXPECT_TRUE(b.io.UniversalCommand4(0xAC, 0xA0, 0x00, 0xE4, result));
    EXPECT_FALSE(b.io.inProgMode());
    EXPECT_EQ(b.sent(), (QStringList{"P", ": 50 00 00", ". AC A0 00 E4", "L"}));
    EXPECT_EQ(b.isp.chip().fuse(ispsim::Fuse::Low), 0xE4);

    // A parallel programmer passes no instructions through: '?' alone.
    ProgrammerConfig parallel = ProgrammerConfig::inSystemProgrammer();
    parallel.type = 'P';
    Bench p("m16", parallel);
    ASSERT_TRUE(p.find());
    EXPECT_FALSE(p.io.UniversalCommand(0x50, 0x00, 0x00, result));
}

TEST(Lamps, AllOffThenTheOneForTheStatus) {
    struct Case {
        CLowIO::Status status;
        int lamp;
        const char* command;
    };
    Bench b("m16");
    ASSERT_TRUE(b.find());
    for (const Case c : {Case{CLowIO::Status::Busy, 2, "x 02"}, Case{CLowIO::Status::Passed, 1, "x 01"},
                         Case{CLowIO::Status::Failed, 0, "x 00"}}) {
        b.io.ShowStatus(c.status);
        // Each status first turns lamps 1, 2 and 0 off with y, then lights one with x; only that
        // lamp ends on, and each sent() holds just these four commands.
        EXPECT_EQ(b.sent(), (QStringList{"y 01", "y 02", "y 00", c.command}));
        for (int lamp = 0; lamp < 3; ++lamp) EXPECT_EQ(b.isp.lampOn(lamp), lamp == c.lamp) << c.command;
    }
}

TEST(Lamps, AProgrammerWithoutLampsDoesNotStopTheOperation) {
    ProgrammerConfig config = ProgrammerConfig::inSystemProgrammer();
    config.hasLamps = false;
    Bench b("m16", config);
    ASSERT_TRUE(b.find());
    b.io.ShowStatus(CLowIO::Status::Busy);
    // The same commands go out; their failure shows no message and does not stop programming.
    EXPECT_EQ(b.sent(), (QStringList{"y 01", "y 02", "y 00", "x 02"}));
    EXPECT_TRUE(b.io.EnterProgMode());
    std::uint8_t fuse = 0;
    EXPECT_TRUE(b.io.ReadFuseBits(fuse));
    EXPECT_TRUE(b.dialogs.shown().empty());
}

TEST(Failures, AProgrammerThatStopsAnsweringFailsEachCommandWithinTheTimeOut) {
    Bench b("m16");
    ASSERT_TRUE(b.find());
    // Detaching the device leaves every command unanswered.
    b.programmerWire->attach(nullptr);
    std::uint8_t fuse = 0;
    const std::int64_t took = b.timed([&] { EXPECT_FALSE(b.io.ReadFuseBits(fuse)); });
    // The read waits out the 4000 ms total time-out plus 50 ms for each awaited byte.
    EXPECT_GE(took, 4050);
    EXPECT_LE(took, 4100);
    // The failed entry leaves the mode off and, unlike a target that does not answer, shows no
    // message.
    EXPECT_FALSE(b.io.inProgMode());
    EXPECT_TRUE(b.dialogs.shown().empty());
}

TEST(Failures, WithoutAPortEveryCommandFailsAtOnce) {
    Bench b("m16", ProgrammerConfig::inSystemProgrammer(), {QStringLiteral("COM5")}, QStringLiteral("COM5"));
    ASSERT_FALSE(b.io.FindProgrammer());
    std::uint8_t value = 0;
    std::uint16_t word = 0;
    QString id;
    const std::int64_t took = b.timed([&] {
        EXPECT_FALSE(b.io.ReadSoftwareId(id));
        EXPECT_FALSE(b.io.SelectDevice(row("ATmega16"), 0));
        EXPECT_FALSE(b.io.EnterProgMode());
        EXPECT_FALSE(b.io.ChipErase());
        EXPECT_FALSE(b.io.ReadProgramWord(0, false, word));
        EXPECT_FALSE(b.io.ReadDataByte(0, true, value));
        EXPECT_TRUE(b.io.ReadDeviceList().isEmpty());
        EXPECT_EQ(b.io.ReadParamVersion(), 0);
        b.io.ShowStatus(CLowIO::Status::Failed);
    });
    // No port is open, so each command fails without waiting and no virtual time passes.
    EXPECT_EQ(took, 0);
    // No device code was ever taken.
    EXPECT_EQ(b.io.deviceCode(), 0u);
}
