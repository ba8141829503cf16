/*
 * Checks DeviceSelectMessage, which builds the bytes that select a device from a DeviceRow and a
 * parameter block version, and the helpers that turn a programmer's device codes, or its version
 * and type, into a sorted list of device rows and restore a saved choice in it. sampleRow gives
 * every field a distinct value, so kHead and kBody show where each byte must land. The choice
 * tests also check that every entry's row index points at a table row of the same name.
 */
#include "programmer/link/device_select.h"
#include "programmer/link/device_table.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace burnet;

namespace {

// Every field distinct, so a byte in the wrong place shows.
DeviceRow sampleRow() {
    // Starts value-initialised, so any field not set below is zero.
    DeviceRow r{};
    r.name = "sample";
    r.deviceCode = 0x42;
    r.flashSize = 0x00012345;
    r.eepromSize = 0x0ABC;
    r.pageSize = 0x0180;
    r.paramWord2 = 0xBEEF;
    r.paramBytes = 0x332211;
    r.paramLong = 0xA1B2C3D4;
    r.paramWord = 0x5566;
    r.tailByte = 0x77;
    return r;
}

// Every form starts with three ESC bytes and the letter T.
const QByteArray kHead = QByteArray::fromHex("1b1b1b54");
// Code, parameter bytes, page size, long, word (low first), flash size, EEPROM size.
const QByteArray kBody = QByteArray::fromHex("42" "112233" "0180" "a1b2c3d4" "6655" "00012345" "0abc");

}  // namespace

TEST(DeviceSelect, VersionZeroIsThePlainSelect) {
    // Version 0 sends only the head and the device code: 5 bytes.
    EXPECT_EQ(DeviceSelectMessage(sampleRow(), 0), QByteArray::fromHex("1b1b1b5442"));
}

TEST(DeviceSelect, VersionOneCarriesTheParameters) {
    const QByteArray m = DeviceSelectMessage(sampleRow(), 1);
    // 4 head bytes and 18 body bytes: code 1, parameter bytes 3, page size 2, long 4, word 2,
    // flash size 4, EEPROM size 2.
    EXPECT_EQ(m.size(), 22);
    EXPECT_EQ(m, kHead + kBody);
}

TEST(DeviceSelect, LongFormsByVersion) {
    struct Case {
        std::uint8_t version;
        int length;
        char versionByte;
    };
    // Versions 2 to 4 give 27 bytes and carry their own number; version 5 and above add the tail
    // byte for 28 and are all sent as 5.
    for (const Case c : {Case{2, 27, 2}, Case{3, 27, 3}, Case{4, 27, 4}, Case{5, 28, 5}, Case{7, 28, 5},
                         Case{0xFF, 28, 5}}) {
        SCOPED_TRACE(c.version);
        const QByteArray m = DeviceSelectMessage(sampleRow(), c.version);
        ASSERT_EQ(m.size(), c.length);
        QByteArray expected = kHead;
        // A zero and the version byte follow the head, then the body, then paramWord2 high byte
        // first and a zero.
        expected.append('\0').append(c.versionByte).append(kBody).append(QByteArray::fromHex("beef00"));
        if (c.length == 28) expected.append('\x77');
        EXPECT_EQ(m, expected);
    }
}

TEST(DeviceSelect, RealRowPlainSelectCarriesItsCode) {
    // The ATmega8 row carries code 0x76, which follows the head.
    EXPECT_EQ(DeviceSelectMessage(FindRowByName(QStringLiteral("ATmega8")), 0), QByteArray::fromHex("1b1b1b5476"));
}

namespace {

// Collects entry names in list order, so a comparison checks content and sort order together.
QStringList namesOf(const DeviceChoice& choice) {
    QStringList names;
    for (const DeviceListEntry& e : choice.entries) names << e.name;
    return names;
}

}  // namespace

TEST(DeviceChoice, TheProgrammersOwnListSortedWithTheSavedDeviceOrTheFirst) {
    struct Case {
        const char* what;
        QByteArray codes;
        QString saved;
        QStringList names;
        int selected;
    };
    // Seven codes, of which five name table rows.
    const QByteArray five = QByteArray::fromHex("7674E1433830FE");
    const QStringList fiveNames{"AT90S4433", "AT90S8515", "ATmega128", "ATmega16", "ATmega8"};
    const Case cases[] = {
        {"codes without a row are left out, names sort regardless of case", five, "", fiveNames, 0},
        {"the saved device", five, "ATmega16", fiveNames, 3},
        {"a saved name in another case", five, "atmega16", fiveNames, 0},
        {"a saved name that is no device", five, "NoSuchChip", fiveNames, 0},
        // Digits and blanks sort before letters: a part, its boot loader, its bigger sister.
        {"a family", QByteArray::fromHex("607461757236"), "ATmega161 BOOT",
         {"ATmega16", "ATmega16 BOOT", "ATmega161", "ATmega161 BOOT", "ATmega32"}, 3},
        {"one code", QByteArray::fromHex("75"), "ATmega16", {"ATmega16 BOOT"}, 0},
        {"no code with a row", QByteArray::fromHex("E1FE"), "ATmega16", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-empty code list is passed here, so the entries come from those codes.
        const DeviceChoice choice = ChooseDeviceRows(ProgrammerDevices{c.codes, 7, kSerialProgrammer}, c.saved);
        EXPECT_EQ(namesOf(choice), c.names);
        // selected indexes entries: the saved name's entry on an exact match, 0 when it misses or
        // differs in case, and -1 when the list is empty.
        EXPECT_EQ(choice.selected, c.selected);
        // Each entry's row index points at a table row with the same name.
        for (const DeviceListEntry& e : choice.entries)
            EXPECT_EQ(QString::fromLatin1(DeviceTable()[e.row].name), e.name);
    }
}

TEST(DeviceChoice, WithoutAListTheVersionAndTheProgrammerTypeChoose) {
    struct Case {
        const char* what;
        std::uint8_t version;
        std::uint8_t typeMask;
        QStringList offered;
        QStringList notOffered;
    };
    const Case cases[] = {
        {"parallel, version 1", 1, kParallelProgrammer, {"ATtiny11", "ATmega16"}, {"ATmega16 BOOT", "ATmega169"}},
        {"serial, version 0", 0, kSerialProgrammer, {"AT90S2313"}, {"ATtiny11", "ATmega16", "ATmega16 BOOT"}},
        {"no type named: every type's rows", 0, 0, {"ATtiny11", "AT90S2313"}, {"ATmega16"}},
        {"version 2", 2, kSerialProgrammer, {"ATmega169", "ATmega16"}, {"ATmega16 BOOT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty code list leaves the choice to the version and the type mask; a mask of 0
        // admits rows of every type.
        const ProgrammerDevices programmer{QByteArray(), c.version, c.typeMask};
        const QStringList names = namesOf(ChooseDeviceRows(programmer, QString()));
        for (const QString& name : c.offered) EXPECT_TRUE(names.contains(name)) << name.toStdString();
        for (const QString& name : c.notOffered) EXPECT_FALSE(names.contains(name)) << name.toStdString();
    }
}

TEST(DeviceChoice, TheSavedNameSelectsTheLastEntryWhoseFirstSixteenCharactersItIs) {
    // The first two names share their first sixteen characters, "AT90S1200 rev. A".
    const QStringList entries{"AT90S1200 rev. A", "AT90S1200 rev. AB", "ATmega16", "ATmega16 BOOT"};
    struct Case {
        QString saved;
        int entry;
    };
    const Case cases[] = {
        {"ATmega16", 2},
        {"ATmega16 BOOT", 3},
        {"AT90S1200 rev. A", 1},
        {"atmega16", -1},
        {"ATmega1", -1},
        {"a name that matches no device", -1},
        {"", -1},
    };
    // The comparison is exact and case-sensitive against at most the first sixteen characters of
    // each entry: "AT90S1200 rev. A" matches entries 0 and 1 and the last wins, "ATmega16" matches
    // entry 2 but not "ATmega16 BOOT", and a shorter prefix or an empty name matches none.
    for (const Case& c : cases) EXPECT_EQ(RestoredDeviceEntry(entries, c.saved), c.entry) << c.saved.toStdString();
}

