/*
 * Builds the device-select message that tells the programmer which chip it is working on, and the
 * device list the window offers. The message always starts with three escapes and 'T'. Version 0
 * then sends the code alone, version 1 the shared parameter block, and later versions a longer
 * form. For example, version 3 gives 4 + 1 + 1 + 18 + 2 + 1 = 27 bytes. ChooseDeviceRows takes
 * rows either from the programmer's own code list or from the version and type filter. It sorts
 * them and then reselects the saved name through RestoredDeviceEntry.
 */
#include "device_select.h"

#include "device_table.h"

#include <algorithm>

namespace burnet {

namespace {

constexpr char kEsc = 0x1B;
constexpr int kSavedNameChars = 16;

void appendByte(QByteArray& m, std::uint32_t v) { m.append(static_cast<char>(v & 0xFF)); }

void appendBigEndian16(QByteArray& m, std::uint32_t v) {
    appendByte(m, v >> 8);
    appendByte(m, v);
}

void appendBigEndian32(QByteArray& m, std::uint32_t v) {
    appendBigEndian16(m, v >> 16);
    appendBigEndian16(m, v);
}

// Code, parameters and sizes, common to the long forms.
void appendParameters(QByteArray& m, const DeviceRow& row) {
    // Only the low byte of the device code goes out, because appendByte masks each value to eight
    // bits.
    appendByte(m, row.deviceCode);
    // The three poll bytes go lowest first, unlike the big-endian sizes around them.
    appendByte(m, row.paramBytes);
    appendByte(m, row.paramBytes >> 8);
    appendByte(m, row.paramBytes >> 16);
    appendBigEndian16(m, row.pageSize);
    appendBigEndian32(m, row.paramLong);
    appendByte(m, row.paramWord);  // low byte first
    appendByte(m, row.paramWord >> 8);
    appendBigEndian32(m, row.flashSize);
    appendBigEndian16(m, row.eepromSize);
}

}  // namespace

QByteArray DeviceSelectMessage(const DeviceRow& row, std::uint8_t paramVersion) {
    QByteArray m;
    m.append(kEsc).append(kEsc).append(kEsc).append('T');
    if (paramVersion == 0) {
        appendByte(m, row.deviceCode);
        return m;
    }
    if (paramVersion == 1) {
        appendParameters(m, row);
        return m;
    }
    appendByte(m, 0x00);
    // The version byte is capped at 5. A programmer reporting version 9 is told 5 but still gets
    // the tail byte, since that test uses the real version.
    appendByte(m, std::min<std::uint8_t>(paramVersion, 5));
    appendParameters(m, row);
    appendBigEndian16(m, row.paramWord2);
    appendByte(m, 0x00);
    if (paramVersion >= 5) appendByte(m, row.tailByte);
    return m;
}

namespace {

std::vector<const DeviceRow*> offeredRows(const ProgrammerDevices& programmer) {
    if (programmer.codes.isEmpty()) {
        // A zero mask means the programmer named no type, so both type bits are used and rows for
        // either type are offered.
        const std::uint8_t mask = programmer.typeMask ? programmer.typeMask : kParallelProgrammer | kSerialProgrammer;
        return RowsForProgrammer(programmer.paramVersion, mask);
    }
    std::vector<const DeviceRow*> rows;
    for (char code : programmer.codes)
        if (const DeviceRow* row = FindRowByCode(static_cast<std::uint8_t>(code))) rows.push_back(row);
    return rows;
}

}  // namespace

DeviceChoice ChooseDeviceRows(const ProgrammerDevices& programmer, const QString& savedName) {
    DeviceChoice choice;
    // Each entry stores its row as the distance from the table's first row.
    const DeviceRow* const first = DeviceTable().data();
    for (const DeviceRow* row : offeredRows(programmer))
        choice.entries.push_back(
            DeviceListEntry{QString::fromLatin1(row->name), static_cast<std::size_t>(row - first)});
    // The list sorts regardless of case.
    std::stable_sort(choice.entries.begin(), choice.entries.end(),
                     [](const DeviceListEntry& a, const DeviceListEntry& b) {
                         // The sort is stable, so names that differ only in case keep their
                         // offered order.
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
    // An empty list keeps the selection at -1.
    if (choice.entries.empty()) return choice;
    QStringList names;
    for (const DeviceListEntry& e : choice.entries) names << e.name;
    // When the saved name matches no entry (-1), the first entry is selected.
    choice.selected = std::max(RestoredDeviceEntry(names, savedName), 0);
    return choice;
}

int RestoredDeviceEntry(const QStringList& entries, const QString& savedName) {
    int found = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].left(kSavedNameChars) == savedName) found = static_cast<int>(i);
    return found;
}

}  // namespace burnet
