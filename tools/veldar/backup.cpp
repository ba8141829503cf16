/*
 * Reads one unit at a time over a serial port with no windows. The constructor wires the port,
 * sender, receive path, dispatcher, answer wait and file writer into a WholeUnit, and read()
 * starts the read and runs the caller's event loop until a search hook sets finished_. Errors the
 * read would show as dialogs are recorded in dialogs_, which read() clears first. Pages are
 * counted through the progress display's page hook. The wait surroundings and WholeUnit lambdas
 * share current_, so it must be set before startRead.
 */
#include "backup.h"

#include "configurator/protocol/answer_waits.h"

namespace veldar::cli {
namespace {
// The lamps of the program's status bar, kept for their timing; nothing shows them.
constexpr int kTxLampMs = 100;
constexpr int kRxLampMs = 100;
constexpr int kCrcLampMs = 500;
}  // namespace

Backup::Backup(const Services& services, const QString& folder)
    : services_(services),
      folder_(folder),
      log_(services.clock, services.locale, dialogs_),
      tx_({}, services.scheduler, kTxLampMs),
      rx_({}, services.scheduler, kRxLampMs),
      crcFailed_({}, services.scheduler, kCrcLampMs),
      surroundings_{log_, dialogs_, nullptr, [this] { return std::optional<int>(current_); },
                    [] {}},
      waitAnsewer_(waits::kGeneral, services.scheduler, surroundings_),
      port_(services.ports, dialogs_, tx_, nullptr),
      sender_(port_, services.scheduler, waitAnsewer_.timer(), log_, dialogs_, nullptr),
      dispatcher_(log_, waitAnsewer_.timer(), crcFailed_, [] { return QString(); }),
      receivePath_(port_, services.scheduler, rx_, crcFailed_,
                   [this](const QByteArray& line) { dispatcher_.dispatch(line); }),
      files_([this] { return folder_; }, log_, dialogs_, services.clock, nullptr),
      signatures_(registers_, log_, dialogs_, nullptr),
      wholeUnit_(WholeUnit::Parts{sender_, dispatcher_, receivePath_, WindowHold{[] {}, [] {}},
                                  [this] { return std::optional<int>(current_); }, files_,
                                  signatures_, imageBuffer_,
                                  ProgressDisplay{[](const QString&, int) {},
                                                  [this] {
                                                      // Counts pages within one read; read() resets pages_
                                                      // to 0, so the listener is given 1, 2, … afresh for
                                                      // each unit.
                                                      ++pages_;
                                                      if (pageListener_) pageListener_(pages_);
                                                  },
                                                  [] {}},
                                  log_, dialogs_, services.scheduler, surroundings_, nullptr}) {
    // The read is started here and ends here, as when the search reads a unit it has found.
    wholeUnit_.setSearch({[] { return true; },
                          [this](int) {
                              // This hook marks the unit as answered and the read over; the next
                              // one only ends the read, leaving answered_ false so read() reports
                              // Silent.
                              answered_ = true;
                              finished_ = true;
                          },
                          [this] { finished_ = true; }});
}

platform::PortError Backup::open(const QString& port, int baudRate) {
    port_.open(port, baudRate);
    return port_.openError();
}

void Backup::setLogListener(std::function<void(const QString& line)> listener) {
    log_.setPane([listener = std::move(listener)](const QString& line, int) { listener(line); });
}

Backup::UnitResult Backup::read(int address) {
    // Set first: the lambdas given to the wait surroundings and WholeUnit read current_ when they
    // ask which unit is being read.
    current_ = address;
    pages_ = 0;
    finished_ = false;
    answered_ = false;
    // Without this, errors left from the previous unit would turn this unit into Silent or
    // Unwritable.
    dialogs_.clear();
    wholeUnit_.startRead(address, WholeUnit::kReadRange);
    // Blocks until one of the search hooks set in the constructor marks the read finished.
    services_.runUntil([this] { return finished_; });
    // A unit that never answered reports the first recorded error as its detail, or an empty
    // detail when none was recorded.
    if (!answered_) return {Outcome::Silent, dialogs_.errors().value(0)};
    // The file is written whole when the last page has come; a failure has been shown.
    if (!dialogs_.errors().isEmpty())
        return {Outcome::Unwritable, files_.fileName(address) + QStringLiteral(": ") +
                                         dialogs_.errors().join(QStringLiteral("; "))};
    // On success the detail is only the file name, which the command prints after "saved".
    return {Outcome::Saved, files_.fileName(address)};
}

}  // namespace veldar::cli
