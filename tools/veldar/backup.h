#pragma once

#include "recorded_dialogs.h"

#include "configurator/app/eventlog.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/image/signatures.h"
#include "configurator/image/whole_unit.h"
#include "configurator/link/comport.h"
#include "configurator/link/indicator.h"
#include "configurator/link/receive_path.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/answer_wait.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/serial/serial_port.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {
class Clock;
class Scheduler;
struct Locale;
}  // namespace platform

namespace veldar::cli {

// `veldar backup`: ConfigVELDAR's own link and whole-unit read without its windows. Each
// unit is read page by page (CMD87, the same pacing, time-outs and resends) and its settings
// image file is written whole into the folder only when every page has come.
class Backup {
public:
    struct Services {
        platform::Scheduler& scheduler;
        const platform::Clock& clock;
        const platform::Locale& locale;
        platform::SerialPortFactory& ports;
        // Lets time pass and answers arrive until `done` holds.
        std::function<void(const std::function<bool()>& done)> runUntil;
    };

    enum class Outcome { Saved, Silent, Unwritable };
    struct UnitResult {
        Outcome outcome = Outcome::Silent;
        // The file written, or why it could not be.
        QString detail;
    };

    Backup(const Services& services, const QString& folder);
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;

    // Opens the port by its program name (COM1) or device path; the reason when it fails.
    platform::PortError open(const QString& port, int baudRate);

    // Each page of the unit that has come in, as it comes (0..233).
    void setPageListener(std::function<void(int pages)> listener) {
        pageListener_ = std::move(listener);
    }
    // The event log lines the read writes (resends, give-ups), as ConfigVELDAR logs them.
    void setLogListener(std::function<void(const QString& line)> listener);

    // The general answer time-out, which only reports (ConfigVELDAR's "WaitAnsewer").
    void setWaitAnsewerSeconds(int seconds) { waitAnsewer_.timer().setInterval(seconds * 1000); }

    UnitResult read(int address);

private:
    Services services_;
    QString folder_;
    RecordedDialogs dialogs_;
    EventLog log_;
    Indicator tx_;
    Indicator rx_;
    Indicator crcFailed_;
    int current_ = 0;
    WaitSurroundings surroundings_;
    AnswerWait waitAnsewer_;
    ComPort port_;
    Sender sender_;
    Dispatcher dispatcher_;
    ReceivePath receivePath_;
    Readwritesettingsfile files_;
    SignatureRegisters registers_;
    SignatureAnswers signatures_;
    QByteArray imageBuffer_;
    WholeUnit wholeUnit_;
    std::function<void(int)> pageListener_;
    int pages_ = 0;
    bool finished_ = false;
    bool answered_ = false;
};

}  // namespace veldar::cli
