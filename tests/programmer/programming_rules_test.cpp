/*
 * Checks three programming rules, each against a table of cases: how a file path is shortened to a
 * number of characters, how many words the boot section has for a size rule and high fuse byte,
 * and from which highest address a transfer enters that section. Each failing check reports its
 * input.
 */
#include "programmer/app/programming_rules.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace burnet;

// The cases trace the rule: 39 characters drop "anna" for "..." (6+3+9+4+8+9 = 39), and 30 drops
// "firmware" as well. At 17 not even "/home/.../unit.hex" (18) fits, so only the file name is
// shown, even when it is longer than the limit.
TEST(AbbreviatePath, KeepsTheRootAndFirstFolderAndAsMuchOfTheEndAsFits) {
    struct Case {
        QString path;
        int chars;
        QString shown;
    };
    const Case cases[] = {
        {"/home/anna/fw/unit.hex", 29, "/home/anna/fw/unit.hex"},
        {"/home/anna/firmware/tvr/release/unit.hex", 40, "/home/anna/firmware/tvr/release/unit.hex"},
        {"/home/anna/firmware/tvr/release/unit.hex", 39, "/home/.../firmware/tvr/release/unit.hex"},
        {"/home/anna/firmware/tvr/release/unit.hex", 30, "/home/.../tvr/release/unit.hex"},
        {"/home/anna/firmware/tvr/release/unit.hex", 18, "/home/.../unit.hex"},
        // Not even the file name fits after the root: the file name alone.
        {"/home/anna/firmware/tvr/release/unit.hex", 17, "unit.hex"},
        {"/home/anna/firmware/tvr/release/a-very-long-file-name.hex", 20, "a-very-long-file-name.hex"},
        // Nothing between the first folder and the file to leave out.
        {"/home/a-long-file-name.hex", 10, "a-long-file-name.hex"},
        {"C:\\Work\\VELDAR\\firmware\\tvr\\unit.hex", 29, "C:\\Work\\...\\tvr\\unit.hex"},
        {"\\\\server\\share\\firmware\\tvr\\unit.hex", 31, "\\\\server\\share\\...\\tvr\\unit.hex"},
    };
    // The path and the width are streamed so that a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(AbbreviatePath(c.path, c.chars), c.shown) << c.path.toStdString() << " " << c.chars;
}

// Within one rule, fuse values two apart halve the size: 0x99, 0x9B, 0x9D and 0xFF give 1024, 512,
// 256 and 128. For FuseHighMax4096, 0x02 is one step, so 2048. Fixed512 ignores the fuse and None
// gives 0.
TEST(BootArea, TheFuseBitsHalveTheLargestSection) {
    struct Case {
        BootSizeRule rule;
        std::uint8_t fuseHigh;
        std::uint32_t words;
    };
    const Case cases[] = {
        {BootSizeRule::FuseHighMax1024, 0x99, 1024}, {BootSizeRule::FuseHighMax1024, 0x9B, 512},
        {BootSizeRule::FuseHighMax1024, 0x9D, 256},  {BootSizeRule::FuseHighMax1024, 0xFF, 128},
        {BootSizeRule::FuseHighMax2048, 0x00, 2048}, {BootSizeRule::FuseHighMax4096, 0x02, 2048},
        {BootSizeRule::Fixed512, 0xFF, 512},         {BootSizeRule::None, 0x00, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BootSectionWords(c.rule, c.fuseHigh), c.words) << int(c.fuseHigh);
    // BootSizeFromFuses says whether a rule reads the fuse at all.
    EXPECT_TRUE(BootSizeFromFuses(BootSizeRule::FuseHighMax2048));
    EXPECT_FALSE(BootSizeFromFuses(BootSizeRule::Fixed512));
}

TEST(BootArea, ATransferEndingOnTheSectionsFirstByteEntersIt) {
    // 16 KiB with a 512-word section: the section starts at 0x3C00.
    struct Case {
        std::uint32_t highest;
        bool enters;
    };
    // 512 words are 0x400 bytes, so the section starts at 0x4000 - 0x400 = 0x3C00. Its first byte
    // already enters it, and its last byte before it does not.
    for (const Case c : {Case{0x3BFF, false}, Case{0x3C00, true}, Case{0x3C10, true}, Case{0x4000, true}})
        EXPECT_EQ(EntersBootArea(0x4000, 512, c.highest), c.enters) << c.highest;
    // The limit is the last byte below the section: 0x3C00 - 1.
    EXPECT_EQ(BootLimit(0x4000, 512), 0x3BFFu);
    // With no boot section, not even the top byte enters one.
    EXPECT_FALSE(EntersBootArea(0x4000, 0, 0x3FFF));
}
