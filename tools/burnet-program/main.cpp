// burnet-program --port PATH --device NAME [--read] FILE.hex
// Erases the chip, programs the flash from an Intel HEX file and verifies it, the way
// Burnet's "编程" button does, through the programmer on PATH (a serial device or a
// simulator's pty); with --read, reads the whole flash into the file instead, as "读取"
// does. Boxes the routines would show are printed instead.
#include "programmer/app/hex_file.h"
#include "programmer/app/hex_writer.h"
#include "programmer/app/memory_image.h"
#include "programmer/link/device_table.h"
#include "programmer/link/lowio.h"

#include "platform/registry/registry.h"
#include "platform/serial/port_map.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/timing/qt_scheduler.h"
#include "platform/ui/dialogs.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "burnet-program: %s\n", qPrintable(text));
    return 1;
}

// Prints what would be a message box; questions are answered No.
class ConsoleDialogs : public platform::Dialogs {
public:
    // Every file picker answers as if it were cancelled, since nothing on a console can choose a
    // file.
    std::optional<QString> openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> browseFolder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFileOrNew(QWidget*, const QString&, const QString&, const QString&,
                                         const QString&) override {
        return {};
    }

protected:
    platform::Answer showMessage(QWidget*, const QString& caption, const QString& text, platform::Icon,
                                 platform::Buttons buttons) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        // A box offering only Ok is acknowledged; any box with other buttons is answered No, so a
        // question is always declined.
        return buttons == platform::Buttons::Ok ? platform::Answer::Ok : platform::Answer::No;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Erases the chip, programs the flash from an Intel HEX file and verifies it, as Burnet's \"编程\" does;\n"
        "with --read, reads the whole flash into the file instead."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("the programmer's serial device"),
                                  QStringLiteral("PATH"));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("the target, as Burnet's device list names it"), QStringLiteral("NAME"));
    const QCommandLineOption read(QStringLiteral("read"), QStringLiteral("read the flash into FILE instead"));
    parser.addOptions({port, device, read});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Intel HEX file"));
    parser.process(app);
    // The port, the device and exactly one file are required in both modes.
    if (!parser.isSet(port) || !parser.isSet(device) || parser.positionalArguments().size() != 1)
        return fail(QStringLiteral("usage: burnet-program --port PATH --device NAME [--read] FILE.hex"));

    // An unknown name yields the table's end row rather than failing, which isEnd detects.
    const burnet::DeviceRow& row = burnet::FindRowByName(parser.value(device));
    if (row.isEnd()) return fail(QStringLiteral("no device named \"%1\"").arg(parser.value(device)));
    const QString fileName = parser.positionalArguments().first();
    burnet::MemoryImage image;
    // The buffer is sized to the device's flash in both modes. Only programming fills it from the
    // file, so a hex file that reaches beyond the flash has no room.
    image.allocate(row.flashSize);
    if (!parser.isSet(read)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return fail(fileName + QStringLiteral(": ") + file.errorString());
        if (!burnet::IsHexFile(file)) return fail(fileName + QStringLiteral(" is not a valid Intel HEX file"));
        const burnet::HexLoadResult loaded = burnet::LoadHex(file, image);
        if (!loaded.valid) return fail(fileName + QStringLiteral(" is not a valid Intel HEX file"));
        if (loaded.dataBytes == 0) return fail(fileName + QStringLiteral(" holds no data"));
    }

    // The device is COM1 for the port scan, in a registry of this run's own.
    QTemporaryDir registryDir;
    // The temporary directory is removed when main returns, so the port mapping written here never
    // reaches a shared registry.
    platform::Registry registry(registryDir.path());
    platform::PortMap portMap(registry);
    // The programmer's scan looks for COM1, which this mapping points at the given device or pty.
    portMap.setEntry(QStringLiteral("COM1"), parser.value(port));
    platform::PosixSerialPortFactory ports(portMap);
    platform::QtScheduler scheduler;
    ConsoleDialogs dialogs;
    burnet::CLowIO io(ports, scheduler, dialogs);

    if (!io.FindProgrammer()) return fail(QStringLiteral("no programmer on ") + parser.value(port));
    // The parameter version is read only when the programmer reports no device list; otherwise 0
    // is passed to SelectDevice.
    const std::uint8_t version = io.ReadDeviceList().isEmpty() ? io.ReadParamVersion() : 0;
    // Block support is read before the device is selected, in the same order the programmer is
    // queried above.
    io.ReadBlockSupport();
    if (!io.SelectDevice(row, version)) return fail(QStringLiteral("the programmer does not take the device"));
    io.ShowStatus(burnet::CLowIO::Status::Busy);
    bool ok = false;
    // In read mode the report counts the whole flash; programming replaces this with the span
    // actually written.
    std::uint32_t bytes = row.flashSize;
    if (parser.isSet(read)) {
        // The file is replaced only by a complete read.
        QSaveFile out(fileName);
        if (!out.open(QIODevice::WriteOnly)) return fail(fileName + QStringLiteral(": ") + out.errorString());
        burnet::HexRecordSink hex(out);
        ok = io.ReadFlash(hex) && out.commit();
    } else {
        // Clamps to the flash so the last address is never past the chip. With a flash of 0x8000
        // and a file reaching 0x9000, programming stops at 0x7FFF, and 32768 bytes are reported.
        const std::uint32_t highest = std::min(image.highestAddress, row.flashSize - 1);
        bytes = highest + 1;
        // Erase, program and verify run in order and stop at the first step that fails.
        ok = io.ChipErase() && io.ProgramFlash(image.bytes, highest, row.pageSize) &&
             io.VerifyFlash(image.bytes, highest);
    }
    io.ShowStatus(ok ? burnet::CLowIO::Status::Passed : burnet::CLowIO::Status::Failed);
    if (!ok) {
        // Only a failure leaves programming mode here explicitly before exiting with status 1.
        io.LeaveProgMode();
        return fail(parser.isSet(read) ? QStringLiteral("reading failed") : QStringLiteral("programming failed"));
    }
    std::printf(parser.isSet(read) ? "%s: %u bytes read\n" : "%s: %u bytes programmed and verified\n", row.name, bytes);
    return 0;
}
