/*
 * Carries one settings block between a page, the unit's settings image file and the unit. The
 * constructor fills in defaults for the descriptor's optional functions and registers routes with
 * the dispatcher for the write, refusal, read and signature answers. `base_` is shared by every
 * path: `load`, `save` and `received` set it, and `encode` lays the page's fields over it. A write
 * goes page → file → unit. A read answer goes unit → page, and the user then chooses to save it to
 * the file or reload the page from the file.
 */
#include "block_exchange.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/image/signaturecrc.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/ui/dialogs.h"

namespace veldar {
namespace {

// Per-channel blocks use channels 1..8. `received` refuses any answer whose channel byte gives a
// larger number.
constexpr int kChannels = 8;
// A refusal answer arrives under the write command plus this offset.
constexpr std::uint8_t kRefusal = 128;
const QString kCaption = QStringLiteral("VELDAR");

}  // namespace

// `QByteArray::left` returns the whole block when it is shorter than `bytes`.
std::function<QByteArray(const QByteArray&)> BlockExchange::leading(int bytes) {
    return [bytes](const QByteArray& fileBlock) { return fileBlock.left(bytes); };
}

// For example, `exactly(16)` takes a 16-byte answer whole and refuses a 15- or 17-byte one.
std::function<std::optional<QByteArray>(const QByteArray&)> BlockExchange::exactly(int bytes) {
    return [bytes](const QByteArray& data) {
        return data.size() == bytes ? std::optional<QByteArray>(data) : std::nullopt;
    };
}

// For example, `atLeast(16)` on 20 bytes yields the first 16 and refuses 15.
std::function<std::optional<QByteArray>(const QByteArray&)> BlockExchange::atLeast(int bytes) {
    return [bytes](const QByteArray& data) {
        return data.size() >= bytes ? std::optional<QByteArray>(data.left(bytes)) : std::nullopt;
    };
}

// The routes capture `this`, so the exchange must stay at its address for as long as the
// dispatcher can deliver answers to it.
BlockExchange::BlockExchange(BlockDescriptor block, BlockCodec codec, const PageSurroundings& surroundings)
    : block_(std::move(block)), codec_(std::move(codec)), s_(surroundings) {
    // Without a `lineBlock`, the whole file block goes on the line and is signed. Without a
    // `takeAnswer`, any read answer is taken as it is.
    if (!block_.lineBlock) block_.lineBlock = [](const QByteArray& fileBlock) { return fileBlock; };
    if (!block_.takeAnswer) block_.takeAnswer = [](const QByteArray& data) { return std::optional<QByteArray>(data); };
    s_.dispatcher.route(block_.writeCommand, [this](const Answer& a) { written(a); });
    // The refusal route is registered only when a refusal is described, so `refused` can always
    // dereference `block_.refusal`.
    if (block_.refusal)
        s_.dispatcher.route(static_cast<std::uint8_t>(block_.writeCommand + kRefusal),
                            [this](const Answer& a) { refused(a); });
    s_.dispatcher.route(block_.readCommand, [this](const Answer& a) { received(a); });
    routeSignatureAnswers(s_.dispatcher, block_.signatureCommand, block_.signature, s_.signatureAnswers);
}

bool BlockExchange::load(int address, int channel) {
    QByteArray block;
    if (!s_.file.ReadSettingsBlock(address, block_.fileOffset(channel), block, block_.fileSize)) return false;
    // `base_` is set before decoding so that the next `encode` lays the page's fields over these
    // file bytes. On a failed read, both `base_` and the page stay as they were.
    base_ = block;
    codec_.decode(block);
    // The signature is computed from the page as re-encoded over the new base. When `encode`
    // yields nothing, nothing is signed, but the load still succeeds.
    if (block_.signsOnLoad)
        if (const auto encoded = encode()) sign(*encoded);
    return true;
}

void BlockExchange::write() {
    const auto at = target();
    if (!at) return;
    const auto block = encode();
    if (!block) return;
    // Signing happens before the question, so the signature register follows the page even when
    // the user then answers No.
    if (block_.signsOnWrite) sign(*block);
    if (!ask(block_.writeQuestion)) return;
    // A failed save stops the write only when `saveFailureLog` is set. Otherwise the block is
    // still sent.
    if (!save(at->address, at->channel, *block) && !block_.saveFailureLog.isEmpty()) {
        s_.log.log(kLogError, QString(block_.saveFailureLog).replace(QStringLiteral("{address}"),
                                                                    QString::number(at->address)));
        message(QString(block_.saveFailureMessage).replace(QStringLiteral("{address}"), QString::number(at->address)),
                true);
        return;
    }
    // Only the `lineBlock` part of the file block is sent, preceded by the channel byte for
    // per-channel blocks.
    s_.sender.sendRequest(static_cast<std::uint8_t>(at->address), block_.writeCommand,
                          request(at->channel, block_.lineBlock(*block)));
}

void BlockExchange::read() {
    // The question comes before the target check, so it is asked even when no unit or channel is
    // selected.
    if (!block_.readQuestion.isEmpty() && !ask(block_.readQuestion)) return;
    const auto at = target();
    if (!at) return;
    s_.sender.sendRequest(static_cast<std::uint8_t>(at->address), block_.readCommand, request(at->channel));
}

void BlockExchange::checkSignature() {
    const auto at = target();
    if (!at) return;
    const auto block = encode();
    if (!block) return;
    // Unlike `load` and `write`, this signs regardless of the `signsOn…` flags. The request
    // carries only the channel byte.
    sign(*block);
    s_.sender.sendRequest(static_cast<std::uint8_t>(at->address), block_.signatureCommand, request(at->channel));
}

std::optional<BlockExchange::Target> BlockExchange::target() const {
    const UnitContext context = s_.context();
    if (!context.address) return std::nullopt;
    if (!block_.perChannel) return Target{*context.address, 0};
    if (!context.channelIndex) return std::nullopt;
    // `channelIndex` is 0-based and block channels are 1-based: index 2 gives channel 3. A block
    // of the whole unit always uses channel 0.
    return Target{*context.address, *context.channelIndex + 1};
}

std::optional<QByteArray> BlockExchange::encode() {
    // A page opened on a file that could not be read has no base: its fields stand alone.
    if (base_.size() != block_.fileSize) base_ = QByteArray(block_.fileSize, char(0xFF));
    auto block = codec_.encode(base_);
    // A codec result shorter than `fileSize` is padded with 0xFF. For example, 60 bytes for a
    // 64-byte block gets 4 bytes of 0xFF. A longer result is left as it is.
    if (block && block->size() < block_.fileSize) block->append(block_.fileSize - block->size(), char(0xFF));
    return block;
}

void BlockExchange::sign(const QByteArray& fileBlock) {
    s_.registers.set(block_.signature, SignatureCrc(block_.lineBlock(fileBlock)));
}

// `base_` changes only when the file accepted the block.
bool BlockExchange::save(int address, int channel, const QByteArray& fileBlock) {
    if (!s_.file.WriteSettingsBlock(address, block_.fileOffset(channel), fileBlock)) return false;
    base_ = fileBlock;
    return true;
}

QByteArray BlockExchange::request(int channel, const QByteArray& block) const {
    if (!block_.perChannel) return block;
    // The channel byte is 0-based: channel 3 goes on the line as byte 2. For a read the block is
    // empty, so the request is just this byte.
    return QByteArray(1, static_cast<char>(channel - 1)) + block;
}

// What the file holds for the block an answer brings: the bytes the answer does not carry
// stay as the file has them.
QByteArray BlockExchange::fileBlock(int address, int channel) {
    QByteArray block;
    if (s_.file.ReadSettingsBlock(address, block_.fileOffset(channel), block, block_.fileSize)) return block;
    // If the file cannot be read, the page's base stands in when it has the block's size.
    // Otherwise a block of 0xFF is used.
    return base_.size() == block_.fileSize ? base_ : QByteArray(block_.fileSize, char(0xFF));
}

// This is used only to fill "{channel}" in log texts. Per-channel answers use their first byte
// plus one; other answers use the context's channel, or 0.
int BlockExchange::answerChannel(const Answer& answer) const {
    const QByteArray data = answer.data();
    if (block_.perChannel && !data.isEmpty()) return static_cast<std::uint8_t>(data[0]) + 1;
    return answer.context.channel().value_or(0);
}

QString BlockExchange::filled(const QString& text, const Answer& answer) const {
    return QString(text)
        .replace(QStringLiteral("{channel}"), QString::number(answerChannel(answer)))
        .replace(QStringLiteral("{address}"), QString::number(answer.address));
}

void BlockExchange::message(const QString& text, bool error) const {
    s_.dialogs.message(s_.dialogParent, kCaption, text, error ? platform::Icon::Error : platform::Icon::Information);
}

// Any answer other than Yes, including closing the dialog, counts as No.
bool BlockExchange::ask(const QString& question) const {
    return s_.dialogs.message(s_.dialogParent, kCaption, question, platform::Icon::Information,
                              platform::Buttons::YesNo) == platform::Answer::Yes;
}

void BlockExchange::written(const Answer& answer) {
    s_.log.log(kLogMessage, filled(block_.writtenLog, answer));
    message(block_.writtenMessage, false);
}

void BlockExchange::refused(const Answer& answer) {
    const QByteArray data = answer.data();
    // When a reason byte is set, an answer that is empty or starts with another byte is ignored,
    // with no log line and no message.
    if (block_.refusal->reason && (data.isEmpty() || static_cast<std::uint8_t>(data[0]) != *block_.refusal->reason))
        return;
    if (!block_.refusal->log.isEmpty()) s_.log.log(kLogError, filled(block_.refusal->log, answer));
    message(block_.refusal->message, true);
}

void BlockExchange::received(const Answer& answer) {
    QByteArray data = answer.data();
    int channel = 0;
    if (block_.perChannel) {
        // The channel comes from the answer: the block is kept for the channel the unit sent.
        channel = data.isEmpty() ? kChannels + 1 : static_cast<std::uint8_t>(data[0]) + 1;
        data.remove(0, 1);
    }
    const auto line = channel <= kChannels ? block_.takeAnswer(data) : std::nullopt;
    if (!line) {
        if (!block_.readFormatLog.isEmpty()) s_.log.log(kLogError, filled(block_.readFormatLog, answer));
        message(block_.readFormatMessage, true);
        return;
    }
    s_.log.log(kLogMessage, filled(block_.receivedLog, answer));
    QByteArray received =
        block_.fillsAfterLine ? QByteArray(block_.fileSize, char(0xFF)) : fileBlock(answer.address, channel);
    // The block keeps `fileSize` bytes. For example, with size 64 and a 16-byte answer, bytes
    // 0..15 are replaced and 16..63 stay from the base. An answer longer than 64 is cut to 64.
    received.replace(0, std::min(line->size(), received.size()), line->left(block_.fileSize));
    base_ = received;
    codec_.decode(received);
    message(block_.receivedMessage, false);
    // Keeping saves the block, so `base_` stays the answer. Declining reloads page and base from
    // the file; if the file cannot be read, the page keeps what the unit sent.
    if (ask(block_.keepQuestion))
        save(answer.address, channel, received);
    else
        load(answer.address, channel);
}

}  // namespace veldar
