// The memory transfers of CLowIO against isp-sim, command by command, in virtual time.
#include "support/isp_bench.h"

#include "programmer/app/hex_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace burnet;
using namespace burnettest;

namespace {

// Everything the progress bar was told.
class RecordingProgress : public ProgressControl {
public:
    // Each call is kept in order, so a test can look at the first range set.
    void setRange(int low, int high) override { ranges.emplace_back(low, high); }
    void setPosition(int position) override { positions.push_back(position); }

    // One entry per setRange call; more than one would mean the bar was reset mid-transfer.
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
};

// A block size of 0 makes CLowIO use its word or byte commands instead of blocks.
ProgrammerConfig withBlock(int size, ProgrammerConfig c = ProgrammerConfig::inSystemProgrammer()) {
    c.blockSize = size;
    return c;
}

ProgrammerConfig noAutoIncrement(ProgrammerConfig c) {
    c.autoIncrement = false;
    return c;
}

// Found, with the device selected and the command log cleared.
struct Target : Bench {
    // The constructor finds the programmer, reads its block support and selects the row. Then
    // sent() throws the log away, so that a later sent() shows only the transfer. The image is
    // flashSize bytes of 0xFF, which counts as erased.
    Target(const char* partId, const char* rowName, ProgrammerConfig config) : Bench(partId, std::move(config)) {
        EXPECT_TRUE(find());
        io.ReadBlockSupport();
        EXPECT_TRUE(io.SelectDevice(row(rowName), 0));
        sent();
        image.assign(row(rowName).flashSize, 0xFF);
    }
    // No bounds check: address plus size must lie within the row's flash size.
    void put(std::uint32_t address, const QByteArray& bytes) {
        std::copy(bytes.begin(), bytes.end(), image.begin() + address);
    }
    std::vector<std::uint8_t> image;
};

// A linear congruential sequence taken modulo 255 yields 0 to 254, so no byte is 0xFF and none is
// skipped as erased. The same seed gives the same bytes.
QByteArray pattern(int size, std::uint32_t seed) {
    QByteArray b(size, '\0');
    std::uint32_t x = seed;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = static_cast<char>((x >> 16) % 255);
    }
    return b;
}

QStringList repeated(const QString& text, int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) list << text;
    return list;
}

// A whole transfer: programming mode, address 0, these commands, programming mode left.
QStringList transfer(const QStringList& commands) { return QStringList{"P", "A 00 00"} + commands + QStringList{"L"}; }

// SkipEmptyParts drops the empty piece after the final CR LF.
QStringList hexLines(const QByteArray& text) { return QString::fromLatin1(text).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

// The HEX lines of a memory read back whole.
QStringList expectedHex(const QByteArray& memory) {
    QStringList lines;
    for (qsizetype line = 0; line < memory.size() / 16; ++line) {
        if (line % 4096 == 0) lines << QString::fromLatin1(HexSegmentRecord(static_cast<std::uint16_t>(line)).trimmed());
        const auto* data = reinterpret_cast<const std::uint8_t*>(memory.constData() + line * 16);
        lines << QString::fromLatin1(
            HexDataRecord(static_cast<std::uint16_t>(line * 16), std::span<const std::uint8_t, 16>(data, 16)).trimmed());
    }
    return lines << QStringLiteral(":00000001FF");
}

}  // namespace

// The third argument is the page size in bytes (256 for the ATmega128 below). Byte 0x105 is in
// word 0x82, so the block starts at byte 0x104 and carries 2 bytes, the erased 0xFF first. 46 is
// the flash letter 'F'.
TEST(ProgramFlash, ABlockCarriesOnlyTheWordsFromTheFirstToTheLastProgrammedByte) {
    Target t("m16", "ATmega16", withBlock(128));
    t.put(0x105, QByteArray("\x5A", 1));
    EXPECT_TRUE(t.io.ProgramFlash(t.image, 0x105, 128));
    EXPECT_EQ(t.sent(), (QStringList{"P", "A 00 00", "A 00 82", "B 00 02 46 FF 5A", "L"}));
    EXPECT_EQ(t.isp.chip().flash().mid(0x104, 2), QByteArray::fromHex("FF5A"));
}

// The ATmega128's 256-byte page holds two 128-byte blocks: the second follows on without an
// address; a page, or a block after an erased one, gets its own.
TEST(ProgramFlash, OneAddressAPageWhenAPageHoldsSeveralBlocks) {
    const QString block =
        QStringLiteral("B 00 80 46 ") + QString::fromLatin1(QByteArray(128, '\x5A').toHex(' ').toUpper());
    struct Case {
        bool autoIncrement;
        QStringList commands;
    };
    // Page 0 holds both blocks. Page 1 gets "A 00 80", the word address of byte 0x100. In page 2
    // the block at 0x200 is erased and skipped, so the block at 0x280 gets "A 01 40". Without
    // auto-increment, every block is addressed, 0x40 words apart.
    const Case cases[] = {
        {true, {"P", "A 00 00", block, block, "A 00 80", block, block, "A 01 40", block, "L"}},
        {false,
         {"P", "A 00 00", block, "A 00 40", block, "A 00 80", block, "A 00 C0", block, "A 01 40",
          block, "L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoIncrement);
        Target t("m128", "ATmega128", c.autoIncrement ? withBlock(128) : noAutoIncrement(withBlock(128)));
        t.put(0, QByteArray(0x200, '\x5A'));
        t.put(0x280, QByteArray(0x80, '\x5A'));
        // 0x2FF is the last byte of the third page.
        EXPECT_TRUE(t.io.ProgramFlash(t.image, 0x2FF, 256));
        EXPECT_EQ(t.sent(), c.commands);
        // The skipped block is left erased on the chip.
        const QByteArray written = QByteArray(0x200, '\x5A') + QByteArray(0x80, '\xFF') + QByteArray(0x80, '\x5A');
        EXPECT_EQ(t.isp.chip().flash().left(0x300), written);
    }
}

// The 8051 row counts addresses in bytes and has no pages (0). The block runs from byte 3 to byte
// 7, with the erased bytes between sent as FF.
TEST(ProgramFlash, AByteAddressedBlockStartsAtItsFirstProgrammedByte) {
    ProgrammerConfig config = withBlock(64, withoutDeviceList(0));
    Target t("89s52", "AT89S8252", config);
    t.put(3, QByteArray("\x13", 1));
    t.put(7, QByteArray("\x17", 1));
    EXPECT_TRUE(t.io.ProgramFlash(t.image, 7, 0));
    EXPECT_EQ(t.sent(), (QStringList{"P", "A 00 00", "A 00 03", "B 00 05 46 13 FF FF FF 17", "L"}));
    EXPECT_EQ(t.isp.chip().flash().left(8), QByteArray::fromHex("FFFFFF13FFFFFF17"));
}

// "c" and "C" load a word's low and high byte, and "m" writes the page at the address before it.
// The ATmega8's 64-byte page is 32 words. In the first case page 0 is skipped and only page 1
// (word 0x20) is written. In the third case word 0 needs no address after the transfer's "A 00
// 00".
TEST(ProgramFlash, WordModeSkipsErasedWordsAndClosesOnlyPagesItWroteInto) {
    struct Case {
        const char* what;
        bool autoIncrement;
        std::vector<std::pair<std::uint32_t, QByteArray>> data;
        std::uint32_t highest;
        QStringList commands;
    };
    const Case cases[] = {
        {"first page erased", true, {{0x40, QByteArray::fromHex("11223344")}}, 0x43,
         {"P", "A 00 00", "A 00 20", "c 11", "C 22", "c 33", "C 44", "A 00 20", "m", "L"}},
        {"first page erased, no auto-increment", false, {{0x40, QByteArray::fromHex("11223344")}}, 0x43,
         {"P", "A 00 00", "A 00 20", "c 11", "C 22", "A 00 21", "c 33", "C 44", "A 00 20", "m", "L"}},
        {"a full page, then a part of one", true,
         {{0x00, QByteArray::fromHex("0C94")}, {0x40, QByteArray::fromHex("5566")}}, 0x41,
         {"P", "A 00 00", "c 0C", "C 94", "A 00 00", "m", "A 00 20", "c 55", "C 66", "A 00 20", "m", "L"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A block size of 0 selects these word commands.
        ProgrammerConfig config = withBlock(0);
        config.autoIncrement = c.autoIncrement;
        Target t("m8", "ATmega8", config);
        for (const auto& [address, bytes] : c.data) t.put(address, bytes);
        EXPECT_TRUE(t.io.ProgramFlash(t.image, c.highest, 64));
        EXPECT_EQ(t.sent(), c.commands);
        for (const auto& [address, bytes] : c.data)
            EXPECT_EQ(t.isp.chip().flash().mid(address, bytes.size()), bytes);
    }
}

// With the boot-loader's configuration every word of a page that holds data is sent, FF FF
// included. Bytes 0x42 and 0x43 form word 0x21: low 0x34, high 0x12.
TEST(ProgramFlash, WholePageModeWritesEveryWordOfAPageThatHoldsData) {
    ProgrammerConfig config = withBlock(0, ProgrammerConfig::bootLoaderOf(part("m8")));
    Target t("m8", "ATmega8 BOOT", config);
    t.put(0x42, QByteArray::fromHex("3412"));
    EXPECT_TRUE(t.io.ProgramFlash(t.image, 0x43, 64));

    QStringList expected{"P", "A 00 00", "A 00 20"};
    for (int word = 0x20; word < 0x40; ++word)
        expected << (word == 0x21 ? QStringList{"c 34", "C 12"} : QStringList{"c FF", "C FF"});
    expected << "A 00 20" << "m" << "L";
    EXPECT_EQ(t.sent(), expected);
    EXPECT_EQ(t.isp.chip().flash().mid(0x40, 4), QByteArray::fromHex("FFFF3412"));
}

// A highest address of 0 sends nothing, not even "P", although byte 0 holds data. Nothing is left
// in programming mode afterwards.
TEST(ProgramFlash, AHighestAddressOfZeroTransfersNothing) {
    Target t("m16", "ATmega16", withBlock(128));
    t.put(0, QByteArray("\x42", 1));
    EXPECT_TRUE(t.io.ProgramFlash(t.image, 0, 128));
    EXPECT_TRUE(t.io.VerifyFlash(t.image, 0));
    EXPECT_TRUE(t.io.ProgramEeprom(t.image, 0));
    EXPECT_TRUE(t.io.VerifyEeprom(t.image, 0));
    EXPECT_TRUE(t.sent().isEmpty());
    EXPECT_FALSE(t.io.inProgMode());
}

// The answer to the second block write is lost. Sent are P, A 00 00, the first block, A 00 40 and
// the second block. No "L" follows, so the programmer stays in programming mode.
TEST(ProgramFlash, AFailedBlockWriteEndsTheTransferInProgrammingMode) {
    Target t("m16", "ATmega16", withBlock(128));
    LosingLine line(*t.programmerWire, t.isp, 'B', 2);
    const QByteArray code = pattern(0x200, 7);
    t.put(0, code);
    EXPECT_FALSE(t.io.ProgramFlash(t.image, 0x1FF, 128));
    const QStringList sent = t.sent();
    ASSERT_EQ(sent.size(), 5);
    EXPECT_EQ(sent.mid(0, 2), (QStringList{"P", "A 00 00"}));
    EXPECT_EQ(sent[3], QStringLiteral("A 00 40"));
    EXPECT_TRUE(sent[4].startsWith(QStringLiteral("B 00 80 46")));
    EXPECT_TRUE(t.io.inProgMode());
}

// On the ATmega16 each read fetches 0x100 bytes. At 0x200 the last byte comes in an even read of
// two. On the 8051, five bytes are read as four and then one.
TEST(VerifyFlash, BlockReadsAreEvenAndTheLastByteIsFetchedToo) {
    struct Case {
        const char* part;
        const char* row;
        ProgrammerConfig config;
        std::uint32_t highest;
        QStringList reads;
    };
    const Case cases[] = {
        {"m16", "ATmega16", withBlock(128), 0x1FF, {"g 01 00 46", "g 01 00 46"}},
        {"m16", "ATmega16", withBlock(128), 0x200, {"g 01 00 46", "g 01 00 46", "g 00 02 46"}},
        {"89s52", "AT89S8252", withBlock(64, withoutDeviceList(0)), 4, {"g 00 04 46", "g 00 01 46"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        Target t(c.part, c.row, c.config);
        // Seeding with the highest address varies the data between cases. The chip is preset to
        // the image, so verification passes.
        const QByteArray code = pattern(static_cast<int>(c.highest) + 1, c.highest);
        t.put(0, code);
        t.isp.chip().presetFlash(0, code);
        EXPECT_TRUE(t.io.VerifyFlash(t.image, c.highest));
        EXPECT_EQ(t.sent(), transfer(c.reads));
    }
}

// Byte 0x235 is zeroed. It is the odd, high byte of word 0x11A, so the chip word reads 0x005a. The
// byte-wise 8051 read shows four digits, the byte block read two.
TEST(Verify, TheFirstDifferenceIsShownWithTheAddressAndBothValues) {
    struct Case {
        const char* what;
        const char* part;
        const char* row;
        ProgrammerConfig config;
        bool eeprom;
        std::uint32_t highest;
        std::uint32_t differs;
        QString message;
    };
    const Case cases[] = {
        {"flash blocks, words", "m16", "ATmega16", withBlock(128), false, 0x3FF, 0x235,
         "   地址: 0x011a, 原始数据: 0x5a5a, 芯片数据: 0x005a"},
        {"flash words", "m16", "ATmega16", withBlock(0), false, 0x3FF, 0x235,
         "   地址: 0x011a, 原始数据: 0x5a5a, 芯片数据: 0x005a"},
        // The highest address is even: its byte comes in a request of its own.
        {"flash blocks, bytes", "89s52", "AT89S8252", withBlock(64, withoutDeviceList(0)), false, 0x100, 0x100,
         "   地址: 0x0100, 原始数据: 0x5a, 芯片数据: 0x00"},
        {"flash bytes", "89s52", "AT89S8252", withBlock(0, withoutDeviceList(0)), false, 0x100, 0x100,
         "   地址: 0x0100, 原始数据: 0x005a, 芯片数据: 0x0000"},
        {"EEPROM blocks", "m16", "ATmega16", withBlock(128), true, 0x1FF, 0x1FF,
         "   地址: 0x01ff, 原始数据: 0x5a, 芯片数据: 0x00"},
        {"EEPROM bytes", "m16", "ATmega16", noAutoIncrement(withBlock(0)), true, 0x1FF, 0x1FF,
         "   地址: 0x01ff, 原始数据: 0x5a, 芯片数据: 0x00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Target t(c.part, c.row, c.config);
        QByteArray data(static_cast<qsizetype>(c.highest) + 1, '\x5A');
        t.put(0, data);
        data[c.differs] = '\0';
        if (c.eeprom) {
            t.isp.chip().presetEeprom(0, data);
            EXPECT_FALSE(t.io.VerifyEeprom(t.image, c.highest));
        } else {
            t.isp.chip().presetFlash(0, data);
            EXPECT_FALSE(t.io.VerifyFlash(t.image, c.highest));
        }
        EXPECT_EQ(t.dialogs.texts(), QStringList{c.message});
        // After a difference the transfer does not end with "L".
        EXPECT_NE(t.sent().last(), QStringLiteral("L"));
    }
}

// The answer to the second read is lost. No box appears, so nothing was compared. The four
// commands are P, A 00 00 and two reads, the last one lost.
TEST(Verify, ALostBlockReadFailsWithoutComparingAnything) {
    for (char memory : {'F', 'E'}) {
        SCOPED_TRACE(memory);
        Target t("m16", "ATmega16", withBlock(128));
        LosingLine line(*t.programmerWire, t.isp, 'g', 2);
        t.put(0, pattern(0x200, 5));
        const bool ok = memory == 'F' ? t.io.VerifyFlash(t.image, 0x1FF) : t.io.VerifyEeprom(t.image, 0x1FF);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(t.dialogs.shown().empty());
        const QStringList sent = t.sent();
        EXPECT_EQ(sent.size(), 4);
        EXPECT_TRUE(sent.last().startsWith(QStringLiteral("g 01 00")));
    }
}

// 8192 bytes make 512 lines, plus the segment record and the end record: 514. Word by word, that
// is 4096 "R" commands.
TEST(ReadFlash, EightKilobytesWordByWordMakeOneSegmentRecordAndFiveHundredTwelveLines) {
    Target t("m8", "ATmega8", withBlock(0));
    const QByteArray flash = pattern(8192, 11);
    t.isp.chip().presetFlash(0, flash);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    burnet::HexRecordSink hex(out);
    EXPECT_TRUE(t.io.ReadFlash(hex));
    const QStringList lines = hexLines(out.data());
    ASSERT_EQ(lines.size(), 514);
    EXPECT_EQ(lines.first(), QStringLiteral(":020000020000FC"));
    EXPECT_EQ(lines, expectedHex(flash));
    EXPECT_EQ(t.sent(), transfer(repeated(QStringLiteral("R"), 4096)));
}

TEST(ReadFlash, OneHundredTwentyEightKilobytesInBlocksGetASecondSegmentRecord) {
    Target t("m128", "ATmega128", withBlock(256));
    const QByteArray flash = pattern(131072, 13);
    t.isp.chip().presetFlash(0, flash);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    burnet::HexRecordSink hex(out);
    EXPECT_TRUE(t.io.ReadFlash(hex));
    const QStringList lines = hexLines(out.data());
    ASSERT_EQ(lines.size(), 2 + 8192 + 1);
    EXPECT_EQ(lines[4097], QStringLiteral(":020000021000EC"));
    EXPECT_EQ(lines, expectedHex(flash));
    EXPECT_EQ(t.sent(), transfer(repeated(QStringLiteral("g 01 00 46"), 512)));
}

// The first two reads succeeded, yet nothing reaches the file.
TEST(ReadFlash, ALostBlockReadWritesNothing) {
    Target t("m16", "ATmega16", withBlock(128));
    LosingLine line(*t.programmerWire, t.isp, 'g', 3);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    burnet::HexRecordSink hex(out);
    EXPECT_FALSE(t.io.ReadFlash(hex));
    EXPECT_TRUE(out.data().isEmpty());
    EXPECT_TRUE(t.io.inProgMode());
}

// All rows use the "8515" part with 512 preset bytes. The expected file is cut to the row's EEPROM
// size, so reading past it would show. 45 is the EEPROM letter 'E'.
TEST(ReadEeprom, ReadsExactlyTheMemoryInBlocksOrByteByByte) {
    struct Case {
        const char* row;
        ProgrammerConfig config;
        QStringList reads;
    };
    const Case cases[] = {
        // 64 bytes: one request for exactly those, nothing beyond the memory.
        {"AT90S1200", withBlock(128, withoutDeviceList(0)), {"g 00 40 45"}},
        {"AT90S1200", withBlock(0, withoutDeviceList(0)), repeated(QStringLiteral("d"), 64)},
        {"AT90S8515", withBlock(128), {"g 01 00 45", "g 01 00 45"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Target t("8515", c.row, c.config);
        const QByteArray eeprom = pattern(512, 17);
        t.isp.chip().presetEeprom(0, eeprom);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        burnet::HexRecordSink hex(out);
        EXPECT_TRUE(t.io.ReadEeprom(hex));
        EXPECT_EQ(hexLines(out.data()), expectedHex(eeprom.left(static_cast<qsizetype>(row(c.row).eepromSize))));
        EXPECT_EQ(t.sent(), transfer(c.reads));
    }
}

TEST(ProgramEeprom, EveryByteUpToTheHighestIsWrittenErasedOnesToo) {
    struct Case {
        ProgrammerConfig config;
        QStringList writes;
    };
    // Bytes 0x100 to 0x104 end with erased FF bytes. The chip is preset to zeros there, so they
    // match only if they are really written.
    const QByteArray data = QByteArray(0x100, '\x5A') + QByteArray::fromHex("FF0102FF03");
    auto blockText = [&](int from, int n) {
        // The count goes high byte first, then low; toUpper matches the program's upper-case hex.
        QString text = QStringLiteral("B %1 %2 45").arg(n >> 8, 2, 16, QLatin1Char('0')).arg(n & 0xFF, 2, 16, QLatin1Char('0'));
        for (int i = 0; i < n; ++i) text += QStringLiteral(" %1").arg(static_cast<std::uint8_t>(data[from + i]), 2, 16, QLatin1Char('0'));
        return text.toUpper();
    };
    QStringList singly;
    for (char b : data) singly << QStringLiteral("D %1").arg(static_cast<std::uint8_t>(b), 2, 16, QLatin1Char('0')).toUpper();
    const Case cases[] = {
        // The address of the first block is the transfer's own: it is not sent twice.
        {withBlock(128), {blockText(0, 128), "A 00 80", blockText(128, 128), "A 01 00", blockText(256, 5)}},
        {withBlock(0), singly},
    };
    for (const Case& c : cases) {
        Target t("m16", "ATmega16", c.config);
        t.isp.chip().presetEeprom(0x100, QByteArray::fromHex("0000000000"));
        t.put(0, data);
        EXPECT_TRUE(t.io.ProgramEeprom(t.image, 0x104));
        EXPECT_EQ(t.sent(), transfer(c.writes));
        EXPECT_EQ(t.isp.chip().eeprom().left(0x105), data);
    }
}

// 0x1FFFF / 3 is 43690: within 16 bits unsigned.
TEST(Progress, TheRangeStaysWithinSixteenBitsAndEndsAtZero) {
    Target t("m128", "ATmega128", withBlock(256));
    RecordingProgress progress;
    t.io.setProgressControl(&progress);
    t.put(0, pattern(131072, 19));
    EXPECT_TRUE(t.io.ProgramFlash(t.image, 0x1FFFF, 256));
    ASSERT_EQ(progress.ranges.size(), 1u);
    // 131071 bytes in steps of 3.
    EXPECT_EQ(progress.ranges[0], std::make_pair(0, 0x1FFFF / 3));
    // The final position is left out: it is the reset to 0.
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end() - 1));
    EXPECT_EQ(progress.positions[progress.positions.size() - 2], 0x1FFFF / 3);
    EXPECT_EQ(progress.positions.back(), 0);

    // Only the recordings are cleared; io keeps the same progress object.
    progress = {};
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    burnet::HexRecordSink hex(out);
    EXPECT_TRUE(t.io.ReadEeprom(hex));
    // 4096 EEPROM bytes in steps of 16 give a range up to 256.
    EXPECT_EQ(progress.ranges[0], std::make_pair(0, 4096 / 16));
    EXPECT_EQ(progress.positions[progress.positions.size() - 2], 4096 / 16);
    EXPECT_EQ(progress.positions.back(), 0);
}
