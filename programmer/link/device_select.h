#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace burnet {

struct DeviceRow;

// The device-select message for a programmer of parameter-block version `paramVersion`
// (the answer to `K`, or 0 when the programmer supplied its own device list): 5 bytes for
// version 0, 22 for version 1, 27 for versions 2 to 4 and 28 from version 5 on.
QByteArray DeviceSelectMessage(const DeviceRow& row, std::uint8_t paramVersion);

// What the programmer said about the devices it takes: its own list of device codes, or
// else its parameter-block version and the mask of the programmer type chosen (0 when it
// named no type).
struct ProgrammerDevices {
    QByteArray codes;
    std::uint8_t paramVersion = 0;
    std::uint8_t typeMask = 0;
};

struct DeviceListEntry {
    QString name;
    std::size_t row;  // index into DeviceTable()
};

// The device list as the window shows it, and the entry to select (-1: the list is empty).
struct DeviceChoice {
    std::vector<DeviceListEntry> entries;
    int selected = -1;
};

// The rows offered, sorted by name, and the saved device chosen again, or else the first.
// A programmer's own list offers the rows of its codes (codes without a row are left out);
// otherwise the rows its version and programmer type allow, every type's when it named none.
DeviceChoice ChooseDeviceRows(const ProgrammerDevices& programmer, const QString& savedName);

// The entry the saved device name selects: the last whose first 16 characters equal the name;
// -1 when none does.
int RestoredDeviceEntry(const QStringList& entries, const QString& savedName);

}  // namespace burnet
