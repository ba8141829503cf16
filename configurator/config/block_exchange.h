#pragma once

#include "page_surroundings.h"

#include "configurator/image/signatures.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace veldar {

struct Answer;

// How one settings block of a configuration page travels between the page, the unit's
// settings image file and the unit. In the log texts "{channel}" stands for the channel
// number and "{address}" for the unit's address, both of the unit that answered (the channel
// from the answer's first byte where it has one, otherwise from the workspace title).
struct BlockDescriptor {
    // Where the block of a channel (1..8; 0 for a block of the whole unit) lies in the file,
    // and how long it is there.
    std::function<int(int channel)> fileOffset;
    int fileSize = 0;
    // Requests carry the channel index first, and answers start with it.
    bool perChannel = false;
    std::uint8_t writeCommand = 0;
    std::uint8_t readCommand = 0;
    std::uint8_t signatureCommand = 0;
    SignatureKind signature = SignatureKind::ChannelConstants;
    // The page's signature register follows the page as it is loaded from the file, and as it
    // is written.
    bool signsOnLoad = false;
    bool signsOnWrite = false;

    // The part of the file's block that goes on the line and is signed.
    std::function<QByteArray(const QByteArray& fileBlock)> lineBlock;
    // The block a read answer carries (after the channel byte), or nullopt when the program
    // cannot take the answer.
    std::function<std::optional<QByteArray>(const QByteArray& answerData)> takeAnswer;
    // A block whose length on the line follows its content: the file's block after what a
    // read brought is 0xFF, as in the unit, instead of what the file held there.
    bool fillsAfterLine = false;

    QString writeQuestion;
    // Asked before the read request; empty: the read asks nothing.
    QString readQuestion;
    // When set, a block that cannot be saved into the file stops the write with this error
    // line and message; otherwise the unit still gets the block (the file has said why).
    QString saveFailureLog;
    QString saveFailureMessage;
    QString writtenLog;
    QString writtenMessage;
    QString receivedLog;
    QString receivedMessage;
    QString keepQuestion;
    // A read answer the program cannot take; the page and the file stay as they are.
    QString readFormatLog;
    QString readFormatMessage;

    // The unit refusing a write (the write command + 128).
    struct Refusal {
        // The first data byte that makes it this refusal; unset: any answer with that code.
        std::optional<std::uint8_t> reason;
        QString log;  // an error line; empty: none
        QString message;
    };
    std::optional<Refusal> refusal;
};

// What the exchange asks of the page.
struct BlockCodec {
    // The page's fields laid over `base`, the file's block as the file or the unit last had
    // it: the whole block as the file keeps it. The bytes the page does not show come from
    // `base` unchanged. nullopt once the page has told the user why it has no block.
    std::function<std::optional<QByteArray>(const QByteArray& base)> encode;
    // Fills the page from a file block.
    std::function<void(const QByteArray& fileBlock)> decode;
};

// The three exchanges every block page shares: "Запись" saves the page into the file and
// sends it, "Чтение" asks the unit and offers to keep what came, the signature compares the
// page with the unit. A page edits the fields it shows and carries every other byte of its
// block through unchanged. Registers the answers to its commands with the dispatcher.
class BlockExchange {
public:
    // A line block of the given length at the front of the file's block.
    static std::function<QByteArray(const QByteArray&)> leading(int bytes);
    // Read answers that carry exactly this many bytes of block.
    static std::function<std::optional<QByteArray>(const QByteArray&)> exactly(int bytes);
    // Read answers that carry at least this many bytes of block (the rest is not used).
    static std::function<std::optional<QByteArray>(const QByteArray&)> atLeast(int bytes);

    BlockExchange(BlockDescriptor block, BlockCodec codec, const PageSurroundings& surroundings);

    // Fills the page from the file; false (the page as it was) when the file cannot be read.
    bool load(int address, int channel);
    void write();
    void read();
    void checkSignature();

    // The file's block as the page last took it, the base of the page's fields.
    const QByteArray& base() const { return base_; }

private:
    struct Target {
        int address;
        int channel;
    };
    std::optional<Target> target() const;
    std::optional<QByteArray> encode();
    void sign(const QByteArray& fileBlock);
    bool save(int address, int channel, const QByteArray& fileBlock);
    QByteArray request(int channel, const QByteArray& block = {}) const;
    QByteArray fileBlock(int address, int channel);
    int answerChannel(const Answer& answer) const;
    QString filled(const QString& text, const Answer& answer) const;
    void message(const QString& text, bool error) const;
    bool ask(const QString& question) const;

    void written(const Answer& answer);
    void refused(const Answer& answer);
    void received(const Answer& answer);

    BlockDescriptor block_;
    BlockCodec codec_;
    PageSurroundings s_;
    QByteArray base_;
};

}  // namespace veldar
