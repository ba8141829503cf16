/*
 * Runs one paged table transfer at a time. A write or a read starts at page 1, and each later page
 * goes out only from the handler of the previous page's answer, which the dispatcher routes here
 * by command code. The direction, table number, page and unit address are members shared by the
 * send methods and the answer handlers. When the last page is answered, the direction is cleared
 * before the table's callback runs, so that callback may start another transfer.
 */
#include "paged_transfer.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/image/signaturecrc.h"
#include "configurator/link/frame.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/ui/dialogs.h"

namespace veldar {
namespace {

// Every request and every read answer begins with these two bytes, so the page data of a read
// answer starts at offset 2.
constexpr int kHeaderBytes = 2;  // number, page

std::uint8_t byteAt(const QByteArray& data, int at) { return static_cast<std::uint8_t>(data[at]); }

}  // namespace

// Only the low byte of number and page is kept. Page p carries bytes (p−1)·128 up to p·128 of
// block. For example, a 300-byte block gives page 3 its last 44 bytes, followed by 84 bytes of
// 0xFF.
QByteArray writePageFrame(std::uint8_t address, std::uint8_t command, int number, int page, const QByteArray& block) {
    QByteArray data;
    data.append(static_cast<char>(number));
    data.append(static_cast<char>(page));
    data.append(block.mid((page - 1) * PagedTransfer::kPageBytes, PagedTransfer::kPageBytes)
                    .leftJustified(PagedTransfer::kPageBytes, char(0xFF)));
    return requestFrame(address, command, data);
}

PagedTransfer::PagedTransfer(PagedFamily family, const PageSurroundings& surroundings, ProgressDisplay progress)
    : family_(std::move(family)),
      s_(surroundings),
      progress_(std::move(progress)),
      pacingTimer_(surroundings.scheduler, family_.pacingMs, [this] { pacingTimerTimer(); }) {
    s_.dispatcher.route(family_.writeCommand, [this](const Answer& a) { writeAnswered(a); });
    s_.dispatcher.route(family_.readCommand, [this](const Answer& a) { readAnswered(a); });
    routeSignatureAnswers(s_.dispatcher, family_.signatureCommand, family_.signature, s_.signatureAnswers);
}

void PagedTransfer::addTable(int number, PagedTable table) { tables_[number] = std::move(table); }

// A transfer that is running but is neither pacing nor awaited by the sender does not count as
// waiting, so ready lets a new transfer replace it.
bool PagedTransfer::waiting() const {
    return running() && (pacingTimer_.enabled() || s_.sender.answerAwaited());
}

bool PagedTransfer::ready() {
    if (!waiting()) return true;
    s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR"),
                       QStringLiteral("Обмен таблицей с TVR еще не закончен. Дождитесь его окончания."),
                       platform::Icon::Warning);
    return false;
}

bool PagedTransfer::write(int address, int number, const QByteArray& block) {
    if (!ready()) return false;
    start(Direction::Write, address, number);
    block_ = block;
    progress_.start(QStringLiteral("Запись"), family_.pagesWritten);
    // With pacing, every page is framed now into sender slots 0..pagesWritten−1. sendWritePage
    // then sends slot page−1 instead of framing the page again.
    if (family_.pacingMs > 0) {
        for (int page = 1; page <= family_.pagesWritten; ++page)
            s_.sender.setPage(page - 1, writePageFrame(static_cast<std::uint8_t>(address), family_.writeCommand,
                                                       number, page, block_));
    }
    page_ = 1;
    sendWritePage();
    return true;
}

bool PagedTransfer::read(int address, int number) {
    if (!ready()) return false;
    start(Direction::Read, address, number);
    block_.clear();
    progress_.start(QStringLiteral("Чтение"), family_.pagesRead);
    page_ = 1;
    sendReadPage();
    return true;
}

void PagedTransfer::checkSignature(int address, int number, const QByteArray& signedBytes) {
    s_.registers.set(family_.signature, SignatureCrc(signedBytes));
    s_.sender.sendRequest(static_cast<std::uint8_t>(address), family_.signatureCommand, static_cast<std::uint8_t>(number));
}

void PagedTransfer::start(Direction direction, int address, int number) {
    // A transfer whose answer never came is given up for the new one.
    pacingTimer_.stop();
    direction_ = direction;
    address_ = address;
    number_ = number;
}

void PagedTransfer::sendWritePage() {
    if (family_.pacingMs > 0)
        s_.sender.sendPage(page_ - 1);
    else
        s_.sender.send(writePageFrame(static_cast<std::uint8_t>(address_), family_.writeCommand, number_, page_, block_));
}

void PagedTransfer::sendReadPage() {
    QByteArray data;
    data.append(static_cast<char>(number_));
    data.append(static_cast<char>(page_));
    s_.sender.sendRequest(static_cast<std::uint8_t>(address_), family_.readCommand, data);
}

void PagedTransfer::writeAnswered(const Answer& answer) {
    // While the pacing timer runs, page_ has already moved on, so an answer arriving then is
    // dropped rather than counted twice.
    if (direction_ != Direction::Write || pacingTimer_.enabled()) return;
    const QByteArray data = answer.data();
    if (family_.writeAnswerNamesTable && (data.isEmpty() || byteAt(data, 0) != number_)) return;
    progress_.advance();
    // Follow-up requests go to the unit that answered.
    address_ = answer.address;
    if (page_ < family_.pagesWritten) {
        ++page_;
        if (family_.pacingMs > 0)
            pacingTimer_.start();
        else
            sendWritePage();
        return;
    }
    const auto table = tables_.find(number_);
    // Cleared before the callback so that running() is false and the callback may start the next
    // transfer.
    direction_ = Direction::None;
    if (table != tables_.end() && table->second.written) table->second.written(answer);
    progress_.close();
}

void PagedTransfer::pacingTimerTimer() {
    // Stopped first so that enabled() reads false once the page is on its way. A write that has
    // ended meanwhile sends nothing.
    pacingTimer_.stop();
    if (direction_ == Direction::Write) sendWritePage();
}

void PagedTransfer::readAnswered(const Answer& answer) {
    if (direction_ != Direction::Read) return;
    const QByteArray data = answer.data();
    const bool ours = data.size() >= kHeaderBytes && byteAt(data, 0) == number_ && byteAt(data, 1) == page_;
    // A header that names another table or page is dropped. Answers of 0 or 1 byte are not
    // dropped: they fall into the short-answer case below.
    if (data.size() >= kHeaderBytes && !ours) return;
    // Fewer than 130 bytes (2 header bytes + 128) cannot hold the page. The read stops, the pages
    // gathered so far are never handed on, and "{address}" becomes the answering unit.
    if (data.size() < kHeaderBytes + kPageBytes) {
        const QString address = QString::number(answer.address);
        direction_ = Direction::None;
        progress_.close();
        s_.log.log(kLogError, QString(family_.shortAnswerLog).replace(QStringLiteral("{address}"), address));
        s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR"),
                           QString(family_.shortAnswerMessage).replace(QStringLiteral("{address}"), address),
                           platform::Icon::Error);
        return;
    }
    progress_.advance();
    block_.append(data.mid(kHeaderBytes, kPageBytes));
    address_ = answer.address;
    if (page_ < family_.pagesRead) {
        ++page_;
        sendReadPage();
        return;
    }
    const auto table = tables_.find(number_);
    // Copied because the callback may start a new read, which clears block_.
    const QByteArray block = block_;
    // The progress stays while the table tells the user and asks what to do with the block.
    direction_ = Direction::None;
    if (table != tables_.end() && table->second.received) table->second.received(answer, block);
    progress_.close();
}

}  // namespace veldar
