/*
 * Checks the Intel HEX reader and writer: IsHexFile judges a file line by line and reports the
 * first bad line, LoadHex fills a MemoryImage and returns counts and the first error, and the
 * Hex*Record helpers build record lines that load back. The fixture reuses one QBuffer for every
 * text, so each file() call starts reading afresh, and load reallocates the image before each
 * parse. Bad records are counted but do not stop parsing, and extended address records set the
 * base for the data records after them.
 */
#include "programmer/app/hex_file.h"
#include "programmer/app/hex_writer.h"
#include "programmer/app/memory_image.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <array>
#include <numeric>

using namespace burnet;

namespace {

class HexFile : public ::testing::Test {
protected:
    // Closing first lets setData replace the contents; the returned reference is the same buffer
    // every time, so a later call rewinds an earlier one.
    QBuffer& file(const QByteArray& text) {
        buffer_.close();
        buffer_.setData(text);
        buffer_.open(QIODevice::ReadOnly);
        return buffer_;
    }
    HexLoadResult load(const QByteArray& text, std::size_t imageSize = 0x100) {
        // allocate sets the image size; LoadHex then erases and fills it.
        image.allocate(imageSize);
        return LoadHex(file(text), image);
    }
    // Copies n bytes from the image; address + n must stay within the allocated size.
    QByteArray at(std::size_t address, std::size_t n) const {
        return QByteArray(reinterpret_cast<const char*>(image.bytes.data() + address), static_cast<qsizetype>(n));
    }

    MemoryImage image;

private:
    QBuffer buffer_;
};

}  // namespace

TEST_F(HexFile, ValidityIsJudgedLineByLine) {
    struct Case {
        const char* name;
        QByteArray text;
        bool valid;
        int badLine;
    };
    // A colon and 254 zeros: 255 characters.
    const QByteArray longLine = ":" + QByteArray(254, '0');
    const Case cases[] = {
        {"records", ":0100000055AA\n:00000001FF\n", true, 0},
        {"leading white space", "  :0100000055AA\n\t:00000001FF", true, 0},
        {"CR LF line ends", ":0100000055AA\r\n:00000001FF\r\n", true, 0},
        {"lower case", ":0100000055aa\n", true, 0},
        {"blank line between records", ":0100000055AA\n\n:00000001FF\n", false, 2},
        {"line of blanks", ":0100000055AA\n   \n", false, 2},
        {"not a record", ":0100000055AA\nhello\n", false, 2},
        {"254 characters and the line end", longLine.chopped(1) + "\n", true, 0},
        // The line end is left over as a piece of its own, which is blank.
        {"255 characters and the line end", longLine + "\n", false, 1},
        {"longer line: the rest is judged alone", longLine + "00\n", false, 1},
    };
    for (const Case& c : cases) {
        int badLine = 0;
        // badLine is counted from 1 and stays 0 for a valid file; a line end after the last record
        // makes no blank line, but an empty or all-blank line between records is bad.
        EXPECT_EQ(IsHexFile(file(c.text), &badLine), c.valid) << c.name;
        EXPECT_EQ(badLine, c.badLine) << c.name;
    }
}

// The file comes in chunks of 64 KiB: a CR LF split between two of them is still one line
// end, so a line of 254 characters is still one piece.
TEST_F(HexFile, ALineEndAcrossTwoChunksIsOneLineEnd) {
    QByteArray text = " :0100000055AA\r\n";
    while (text.size() < 65281) text += ":0100000055AA\r\n";
    ASSERT_EQ(text.size(), 65281);
    text += ":" + QByteArray(253, '0') + "\r\n";
    ASSERT_EQ(text.indexOf('\r', 65281), 65535);
    EXPECT_TRUE(IsHexFile(file(text + ":00000001FF\r\n")));
    // One character more and the line end is a piece of its own, which is blank.
    text.insert(65282, '0');
    int badLine = 0;
    EXPECT_FALSE(IsHexFile(file(text), &badLine));
    EXPECT_EQ(badLine, 4353);
}

TEST_F(HexFile, DataRecordsFillTheImageAndTheHighestAddress) {
    // Four bytes at 0x10 and two at 0x20, then the end record.
    const HexLoadResult r = load(":0400100001020304E2\n:0200200055AADF\n:00000001FF\n");
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.dataBytes, 6u);
    EXPECT_EQ(at(0x10, 4), QByteArray::fromHex("01020304"));
    EXPECT_EQ(at(0x20, 2), QByteArray::fromHex("55AA"));
    // The gap between records keeps the erased value 0xFF.
    EXPECT_EQ(at(0x14, 12), QByteArray(12, '\xFF'));
    // highestAddress is the last byte written, 0x20 + 2 − 1, not one past it.
    EXPECT_EQ(image.highestAddress, 0x21u);
}

TEST_F(HexFile, LoadErasesWhatAnEarlierLoadLeft) {
    image.allocate(0x40);
    std::fill(image.bytes.begin(), image.bytes.end(), 0x00);
    image.highestAddress = 0x3F;
    // LoadHex itself erases the image to 0xFF and resets highestAddress; the image keeps its size
    // of 0x40.
    EXPECT_TRUE(LoadHex(file(":0100000055AA\n"), image).valid);
    EXPECT_EQ(at(0, 2), QByteArray::fromHex("55FF"));
    EXPECT_EQ(image.highestAddress, 0u);
}

TEST_F(HexFile, LowerCaseDigitsAreAccepted) {
    EXPECT_TRUE(load(":0400000001020304f2\n:01000400aB50\n").valid);
    EXPECT_EQ(at(0, 4), QByteArray::fromHex("01020304"));
    EXPECT_EQ(at(4, 1), QByteArray::fromHex("AB"));
}

TEST_F(HexFile, BytesPastTheImageAreDroppedButRaiseTheHighestAddress) {
    // Four bytes from 0x0E go into a 0x10-byte image: 0x0E and 0x0F are stored, 0x10 and 0x11 are
    // dropped, yet highestAddress reaches 0x11 and the image is not grown.
    const HexLoadResult r = load(":04000E0001020304E4\n", 0x10);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(at(0x0E, 2), QByteArray::fromHex("0102"));
    EXPECT_EQ(image.highestAddress, 0x11u);
    EXPECT_EQ(image.bytes.size(), 0x10u);
}

TEST_F(HexFile, ExtendedSegmentAddressMovesTheRecordsBeyond64K) {
    // A segment value of 0x1000 times 16 gives a base of 0x10000.
    EXPECT_TRUE(load(":020000021000EC\n:0400000001020304F2\n", 0x20000).valid);
    EXPECT_EQ(at(0x10000, 4), QByteArray::fromHex("01020304"));
    EXPECT_EQ(at(0, 4), QByteArray(4, '\xFF'));
    EXPECT_EQ(image.highestAddress, 0x10003u);
}

TEST_F(HexFile, AddressesRunOnPast64KWithoutWrapping) {
    // Four bytes from 0xFFFE run on to 0x10001 instead of wrapping to 0.
    EXPECT_TRUE(load(":04FFFE0001020304F5\n", 0x20000).valid);
    EXPECT_EQ(at(0xFFFE, 4), QByteArray::fromHex("01020304"));
    EXPECT_EQ(at(0, 2), QByteArray(2, '\xFF'));
    EXPECT_EQ(image.highestAddress, 0x10001u);
}

TEST_F(HexFile, AWrongChecksumStillLoadsTheBytesButMakesTheFileInvalid) {
    // The second record's checksum is wrong; its bytes still overwrite the 0x55 at address 0.
    const HexLoadResult r = load(":0100000055AA\n:0300000001020305\n");
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.badRecords, 1);
    EXPECT_EQ(r.firstBadLine, 2);
    EXPECT_EQ(r.firstError, HexRecordError::Checksum);
    EXPECT_EQ(at(0, 3), QByteArray::fromHex("010203"));
}

TEST_F(HexFile, ParsingGoesOnAfterABadRecord) {
    const HexLoadResult r = load("hello\n:0300000001020305\n:010010007778\n:0400000001\n");
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.badRecords, 3);
    EXPECT_EQ(r.firstBadLine, 1);
    EXPECT_EQ(r.firstError, HexRecordError::Syntax);
    EXPECT_EQ(at(0x10, 1), QByteArray::fromHex("77"));
    // The short fourth record raises highestAddress no further than the 0x10 of the third.
    EXPECT_EQ(image.highestAddress, 0x10u);
}

TEST_F(HexFile, OtherRecordTypesChangeNothing) {
    // Start addresses (03, 05), end of file (01) with data after it.
    const HexLoadResult r = load(":0400000312345678E5\n:04000005000000CD2A\n:00000001FF\n:0100000055AA\n", 0x20000);
    EXPECT_TRUE(r.valid);
    // Data after the end-of-file record still loads, so that record does not stop parsing.
    EXPECT_EQ(at(0, 1), QByteArray::fromHex("55"));
    // The 03 and 05 records place nothing, so the highest address is that of the single byte at 0.
    EXPECT_EQ(image.highestAddress, 0u);
}

// What many toolchains write beyond 64 KiB: an extended linear address record gives the upper
// 16 bits. Segment and linear records may be mixed; the last one applies.
TEST_F(HexFile, AnExtendedLinearAddressGivesTheUpperSixteenBits) {
    struct Case {
        const char* what;
        QByteArray records;
        std::uint32_t landsAt;
    };
    // Four bytes at offset 0, placed at whatever base the records before it set.
    const QByteArray data = ":0400000001020304F2\n";
    const Case cases[] = {
        {"linear 0001", ":020000040001F9\n", 0x10000},
        {"linear 0001 after segment 2000", ":020000022000DC\n:020000040001F9\n", 0x10000},
        {"segment 2000 after linear 0001", ":020000040001F9\n:020000022000DC\n", 0x20000},
        {"linear 0000 after segment 1000", ":020000021000EC\n:020000040000FA\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(load(c.records + data, 0x30000).valid);
        EXPECT_EQ(at(c.landsAt, 4), QByteArray::fromHex("01020304"));
        // highestAddress follows the base, ending 3 bytes past it.
        EXPECT_EQ(image.highestAddress, c.landsAt + 3);
    }
    // With an address field the record is bad and the previous base stays.
    const HexLoadResult r = load(":020000040001F9\n:020010040002E8\n" + data, 0x30000);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.firstError, HexRecordError::ExtendedAddress);
    EXPECT_EQ(at(0x10000, 4), QByteArray::fromHex("01020304"));
}

TEST_F(HexFile, ASegmentRecordWithAnAddressIsBadAndKeepsThePreviousBase) {
    // Segment 0x0010 sets base 0x100; the second record has address 0x0010, is bad, and leaves
    // that base for the data.
    const HexLoadResult r = load(":020000020010EC\n:020010021000DC\n:0100000055AA\n", 0x200);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.firstBadLine, 2);
    EXPECT_EQ(r.firstError, HexRecordError::ExtendedAddress);
    EXPECT_EQ(at(0x100, 1), QByteArray::fromHex("55"));
}

TEST_F(HexFile, ASegmentRecordWithAWrongChecksumIsBadButStillApplies) {
    // The checksum is off by one, yet segment 0x0010 still moves the data to 0x100.
    const HexLoadResult r = load(":020000020010ED\n:0100000055AA\n", 0x200);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.firstError, HexRecordError::Checksum);
    EXPECT_EQ(at(0x100, 1), QByteArray::fromHex("55"));
}

TEST_F(HexFile, AnEmptyDataRecordLeavesTheHighestAddressAlone) {
    // A zero-length data record at 0x8000 writes nothing and leaves highestAddress at 0x10.
    EXPECT_TRUE(load(":0100100055" "9A\n:0080000080\n").valid);
    EXPECT_EQ(image.highestAddress, 0x10u);
}

TEST_F(HexFile, TheHighestAddressNeverFallsBack) {
    // A later record at a lower address leaves highestAddress at 0x40.
    EXPECT_TRUE(load(":0100400055" "6A\n:0100000055AA\n").valid);
    EXPECT_EQ(image.highestAddress, 0x40u);
}

TEST(HexWriter, RecordsAreUpperCaseWithChecksumAndLineEnd) {
    // The checksum is the two's complement of the byte sum: 02 + 02 + 10 = 0x14, and 0x100 − 0x14
    // = 0xEC.
    EXPECT_EQ(HexSegmentRecord(0), QByteArray(":020000020000FC\r\n"));
    EXPECT_EQ(HexSegmentRecord(0x1000), QByteArray(":020000021000EC\r\n"));
    EXPECT_EQ(HexEndRecord(), QByteArray(":00000001FF\r\n"));
    std::array<std::uint8_t, 16> data{};
    std::iota(data.begin(), data.end(), std::uint8_t{0xF0});
    // The sum is 0x10 + 0x12 + 0x34 + 0x00 + (0xF0 to 0xFF, 3960) = 4046 = 0xFCE; 0x100 − 0xCE =
    // 0x32.
    EXPECT_EQ(HexDataRecord(0x1234, data), QByteArray(":10123400F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF32\r\n"));
    const std::array<std::uint8_t, 4> zeroSum{0x80, 0x40, 0x20, 0x20};
    // 0x80 + 0x40 + 0x20 + 0x20 = 0x100, whose low byte 0 gives checksum 0.
    EXPECT_EQ(HexChecksum(zeroSum), 0x00);
}

TEST_F(HexFile, WrittenRecordsLoadBack) {
    std::array<std::uint8_t, 16> low{}, high{};
    std::iota(low.begin(), low.end(), std::uint8_t{1});
    std::iota(high.begin(), high.end(), std::uint8_t{0x81});
    // Segment 0x1000 places offset 0xFFF0 at 0x1FFF0, so the last of the sixteen bytes lands at
    // 0x1FFFF.
    const QByteArray text = HexSegmentRecord(0) + HexDataRecord(0x0000, low) + HexSegmentRecord(0x1000) +
                            HexDataRecord(0xFFF0, high) + HexEndRecord();
    const HexLoadResult r = load(text, 0x20000);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(at(0, 16), QByteArray(reinterpret_cast<const char*>(low.data()), 16));
    EXPECT_EQ(at(0x1FFF0, 16), QByteArray(reinterpret_cast<const char*>(high.data()), 16));
    EXPECT_EQ(image.highestAddress, 0x1FFFFu);
}
