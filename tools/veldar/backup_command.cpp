/*
 * Runs `veldar backup`. It parses the options, checks the unit list and baud rate, creates the
 * output folder and opens the port, then reads each listed unit in turn with one Backup and prints
 * one line per unit. When --baud is absent, the rate comes from what ConfigVELDAR stored in the
 * registry; the answer time-out always does. Argument faults return before the port is opened, and
 * a port fault ends the command before any unit is read. After the loop, unwritten files take
 * precedence over silent units in the exit status.
 */
#include "backup.h"
#include "commands.h"
#include "exit_status.h"
#include "unit_list.h"

#include "configurator/app/settings.h"
#include "configurator/link/line_parameters.h"

#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "platform/serial/port_map.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/timing/qt_scheduler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

#include <unistd.h>

namespace veldar::cli {
namespace {

// A value of ConfigVELDAR's settings, read without creating its key.
QString stored(const platform::Registry& registry, const QString& name) {
    // A value that is not stored reads as an empty string.
    return registry.readString(Settings::kKey, name).value_or(QString());
}

// The rate ConfigVELDAR opens its port with, unless the command names one.
std::optional<int> baudRate(const QCommandLineParser& parser, const QCommandLineOption& option,
                            const platform::Registry& registry) {
    // Without --baud, the stored setting is turned into an index of kBaudRates rather than checked
    // against the list of rates.
    if (!parser.isSet(option))
        return kBaudRates[static_cast<std::size_t>(
            baudIndexOf(stored(registry, Settings::kBaudRate)))];
    bool ok = false;
    const int rate = parser.value(option).toInt(&ok);
    // A given rate must parse as a whole number and equal one of kBaudRates; "9600" passes, while
    // "9600.0" or "9601" give nullopt and the caller's list of rates.
    if (!ok || std::find(kBaudRates.begin(), kBaudRates.end(), rate) == kBaudRates.end())
        return std::nullopt;
    return rate;
}

QString portProblem(platform::PortError error, const QString& port, const QString& device) {
    // The device path is shown beside the port name only when it is known and differs, e.g. "COM1
    // (/dev/ttyS0)"; otherwise the message starts with the port name alone.
    const QString named = device.isEmpty() || device == port
                              ? port
                              : port + QStringLiteral(" (") + device + QLatin1Char(')');
    switch (error) {
        case platform::PortError::NotFound:
            // With no mapped device, the port name itself did not resolve; with one, the mapped
            // device is missing.
            return device.isEmpty() ? port + QStringLiteral(": no serial device for this port")
                                    : named + QStringLiteral(": no such device");
        case platform::PortError::Busy:
            return named +
                   QStringLiteral(": in use by another program, or not accessible to this user");
        default:
            return named + QStringLiteral(": cannot be opened (") +
                   QString::fromLatin1(portErrorName(error)) + QLatin1Char(')');
    }
}

}  // namespace

int backupCommand(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port"),
                                  QStringLiteral("COM1"));
    const QCommandLineOption units(QStringLiteral("units"), QStringLiteral("units"),
                                   QStringLiteral("101,121"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("folder"),
                                 QStringLiteral("DIR"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("rate"),
                                  QStringLiteral("9600"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("log lines"));
    parser.addOptions({port, units, out, baud, verbose});
    // QCommandLineParser takes its first argument as the program name, so one is put in front of
    // the subcommand's arguments.
    if (!parser.parse(QStringList{QStringLiteral("veldar")} + arguments))
        return fail(kBadArguments, parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(
            kBadArguments,
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    // --port, --units and --out have no defaults; the first one missing is reported by its option
    // name.
    for (const auto* needed : {&port, &units, &out})
        if (!parser.isSet(*needed))
            return fail(
                kBadArguments,
                QStringLiteral("--%1 is needed (veldar --help)").arg(needed->names().first()));
    const auto list = parseUnitList(parser.value(units));
    // parseUnitList gives either the addresses or the reason they do not parse, so past this line
    // the list is known to hold addresses.
    if (const auto* why = std::get_if<QString>(&list)) return fail(kBadArguments, *why);

    platform::Registry registry(platform::Registry::defaultRoot());
    const auto rate = baudRate(parser, baud, registry);
    if (!rate)
        return fail(kBadArguments,
                    QStringLiteral("--baud takes one of 1200, 2400, 4800, 9600, 19200, 38400, "
                                   "57600, 115200"));
    const QString folder = parser.value(out);
    // The folder is created before the port is opened, so a folder that cannot be made fails
    // before any unit is read.
    if (!platform::fs::makePath(folder))
        return fail(kFileProblem, folder + QStringLiteral(": cannot create the folder"));

    platform::PortMap portMap(registry);
    platform::PosixSerialPortFactory ports(portMap);
    platform::QtScheduler scheduler;
    platform::SystemClock clock;
    const platform::Locale locale = platform::Locale::fromEnvironment();
    Backup backup({scheduler, clock, locale, ports,
                   [](const std::function<bool()>& done) {
                       // Pumps Qt events, blocking until more arrive, until the read's done check
                       // holds; serial data and scheduler timers are delivered through this loop.
                       while (!done())
                           QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                   }},
                  folder);
    // A stored time-out that does not parse falls back to kDefaultWaitAnsewerSeconds.
    backup.setWaitAnsewerSeconds(waitAnsewerSeconds(stored(registry, Settings::kWaitAnsewer))
                                     .value_or(kDefaultWaitAnsewerSeconds));
    // On failure, the message names both the given port and the device the port map resolves it
    // to.
    if (const auto error = backup.open(parser.value(port), *rate);
        error != platform::PortError::None)
        return fail(kPortUnavailable,
                    portProblem(error, parser.value(port), portMap.devicePath(parser.value(port))));

    QTextStream stdOut(stdout);
    // --verbose sends the event log lines to standard error, leaving standard output to the result
    // lines.
    if (parser.isSet(verbose))
        backup.setLogListener([](const QString& line) { QTextStream(stderr) << line << '\n'; });
    // Progress is redrawn with carriage returns, so it is drawn only when standard output is a
    // terminal; redirected output gets only the result lines.
    const bool live = ::isatty(STDOUT_FILENO) == 1;
    QStringList silent;
    QStringList unwritten;
    const QList<int> addresses = std::get<QList<int>>(list);
    for (int address : addresses) {
        const QString unit = QStringLiteral("TVR (%1)").arg(address);
        if (live)
            backup.setPageListener([&](int pages) {
                stdOut << '\r' << unit << ": page " << pages << " of " << WholeUnit::kReadRange
                       << Qt::flush;
            });
        const Backup::UnitResult result = backup.read(address);
        // The page count goes, whatever its length.
        if (live) stdOut << "\r\x1b[K";
        // Only Saved counts towards success; the other outcomes record the address for the closing
        // summary and exit status.
        switch (result.outcome) {
            case Backup::Outcome::Saved:
                stdOut << unit << ": saved " << result.detail << '\n';
                break;
            case Backup::Outcome::Silent:
                stdOut << unit << ": no answer, nothing saved\n";
                silent << QString::number(address);
                break;
            case Backup::Outcome::Unwritable:
                stdOut << unit << ": read, but the file was not written: " << result.detail << '\n';
                unwritten << QString::number(address);
                break;
        }
        stdOut.flush();
    }
    // Saved units are those neither silent nor unwritten; e.g. 5 addresses with 1 silent and 1
    // unwritten give 3.
    const int saved = static_cast<int>(addresses.size() - silent.size() - unwritten.size());
    stdOut << saved << " of " << addresses.size() << " units saved in " << folder << '\n';
    stdOut.flush();
    // A file problem outranks a silent unit: with both, status 4 is returned, and the silent units
    // appear only in the per-unit lines.
    if (!unwritten.isEmpty())
        return fail(kFileProblem, QStringLiteral("settings files not written for units ") +
                                      unwritten.join(QLatin1Char(',')));
    if (!silent.isEmpty())
        return fail(kUnitSilent,
                    QStringLiteral("no answer from units ") + silent.join(QLatin1Char(',')));
    return kSuccess;
}

}  // namespace veldar::cli
