#pragma once

#include "page_surroundings.h"

#include "configurator/image/signatures.h"
#include "configurator/protocol/window_hooks.h"

#include "platform/timing/timer.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace veldar {

struct Answer;

// A command family that moves tables of 128-byte pages between the program and a unit. Every
// request starts with the table's number (a table kind, a channel, a table number):
// - write: number, page, the page's 128 bytes; answered when the unit has it;
// - read: number, page; answered with number, page and the 128 bytes;
// - signature: number; answered with number and the unit's signature (high byte first).
struct PagedFamily {
    std::uint8_t writeCommand = 0;
    std::uint8_t readCommand = 0;
    std::uint8_t signatureCommand = 0;
    SignatureKind signature = SignatureKind::DensityTables;
    // Pages 1..pagesWritten go out on a write, 1..pagesRead are asked on a read.
    int pagesWritten = 0;
    int pagesRead = 0;
    // Write answers start with the table number, and one naming another table is not taken.
    bool writeAnswerNamesTable = false;
    // 0: each page goes through the general sender with its pause. Otherwise the pages are
    // framed once when the write starts, put into the sender's page array
    // (Sender::setPage, at most Sender::kPages) and sent without the pause, each this many
    // milliseconds after the answer to the one before (`pacingTimer`).
    int pacingMs = 0;
    // A read answer for the table being read that is too short for its page; "{address}" is
    // the unit that sent it. The read stops there and nothing changes.
    QString shortAnswerLog;
    QString shortAnswerMessage;
};

// The request of one page of a table write: `address`, `command`, then the table's number,
// the page number (1-based) and the page's 128 bytes of `block` (0xFF past its end), then
// the check byte.
QByteArray writePageFrame(std::uint8_t address, std::uint8_t command, int number, int page, const QByteArray& block);

// What a table of the family does when its transfer ends.
struct PagedTable {
    // All pages written; `last` is the answer to the last one.
    std::function<void(const Answer& last)> written;
    // All pages read: `block` holds them in page order (pagesRead × 128 bytes).
    std::function<void(const Answer& last, const QByteArray& block)> received;
};

// The one owner of a family's command codes: it sends the pages of one transfer at a time and
// hands the answers to the table being transferred, which the answers name by their number.
// Answers for another table or page, or with no transfer running, are not taken (the
// dispatcher has logged them). Progress moves by one with every page answered. While a
// transfer waits for an answer (or paces its next page) a new one is refused; once the
// general answer time-out has reported a missing answer, the transfer stays where it stopped
// until the next one starts cleanly.
class PagedTransfer {
public:
    static constexpr int kPageBytes = 128;

    // `progress.start` gets "Запись" or "Чтение" and the number of pages.
    PagedTransfer(PagedFamily family, const PageSurroundings& surroundings, ProgressDisplay progress);

    // Answers naming this number go to this table.
    void addTable(int number, PagedTable table);

    // Whether a new transfer may start now; when not, the user has been told why.
    bool ready();
    // Writes pages 1..pagesWritten of `block` (short blocks are filled with 0xFF) to the unit.
    // False when refused (see `ready`).
    bool write(int address, int number, const QByteArray& block);
    bool read(int address, int number);
    // Sets the family's signature register to the signature of `signedBytes` and asks the unit
    // for its own; the answer is compared as every page signature is.
    void checkSignature(int address, int number, const QByteArray& signedBytes);

    bool running() const { return direction_ != Direction::None; }
    // Running, and an answer or the next page is still to come.
    bool waiting() const;
    // The one-shot timer that paces a write (the page's `TimerSendNext…`).
    platform::Timer& pacingTimer() { return pacingTimer_; }

private:
    enum class Direction { None, Write, Read };

    void start(Direction direction, int address, int number);
    void sendWritePage();
    void sendReadPage();
    void writeAnswered(const Answer& answer);
    void readAnswered(const Answer& answer);
    void pacingTimerTimer();

    PagedFamily family_;
    PageSurroundings s_;
    ProgressDisplay progress_;
    std::map<int, PagedTable> tables_;
    platform::Timer pacingTimer_;

    Direction direction_ = Direction::None;
    int address_ = 0;
    int number_ = 0;
    // The page sent or asked last, 1-based.
    int page_ = 0;
    QByteArray block_;
};

}  // namespace veldar
