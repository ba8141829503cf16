/*
 * Binds a channel's sensor constant rows to a `BlockExchange`, which runs writing, reading,
 * signature checks and loading from the settings file; the tab itself only turns the rows into
 * bytes and back. `constantsBlock` gives the exchange its command numbers, per-channel file
 * offset, answer size and texts, and the codec lambdas route to `EncodeChannelConstants` and
 * `DecodeChannelConstants`. The regime and liquid dialogs are given the rows' edits, raised by the
 * rows' buttons, and a regime change lays the rows out again.
 */
#include "channel_constants_tab.h"

#include "constant_rows.h"
#include "constchannelfunc.h"
#include "setliquidtype.h"
#include "setsensorregime.h"

#include "configurator/app/raise_window.h"
#include "configurator/image/image_layout.h"

#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace veldar {
namespace {

// The first byte of the unit's refusal when it does not know the block's format.
constexpr std::uint8_t kFormatNotSupported = 0x20;

// The file block is `image::kBlockSize` wide, while an answer is taken only when it is exactly
// `kChannelConstantsBytes` long; the encoder replaces just that many leading bytes of the file
// block.
BlockDescriptor constantsBlock() {
    BlockDescriptor block;
    block.fileOffset = [](int channel) { return image::constantsOffset(channel); };
    block.fileSize = image::kBlockSize;
    block.perChannel = true;
    block.writeCommand = 53;
    block.readCommand = 54;
    block.signatureCommand = 55;
    block.signature = SignatureKind::ChannelConstants;
    block.signsOnLoad = true;
    block.signsOnWrite = true;
    block.lineBlock = BlockExchange::leading(kChannelConstantsBytes);
    block.takeAnswer = BlockExchange::exactly(kChannelConstantsBytes);
    block.writeQuestion = QStringLiteral("Записать константы канала в TVR?");
    block.writtenLog = QStringLiteral("Прошла запись констант канала {channel} TVR ({address})");
    block.writtenMessage = QStringLiteral("Запись констант канала завершена");
    block.receivedLog = QStringLiteral("Получены константы канала {channel} TVR ({address})");
    block.receivedMessage = QStringLiteral("Блок констант канала получен от TVR");
    block.keepQuestion = QStringLiteral("Сохранить константы в файле?");
    block.readFormatMessage = QStringLiteral(
        "Конфигуратор не поддерживает формат полученного от TVR сообщения CMD54. Возможно TVR использует прошивку "
        "не совместимую с данным конфигуратором.");
    // A refusal whose first byte is `kFormatNotSupported` is reported with this text.
    block.refusal = BlockDescriptor::Refusal{
        kFormatNotSupported, {},
        QStringLiteral("TVR не поддерживает данный формат CMD53. Возможно TVR использует прошивку не совместимую с "
                       "данным конфигуратором.")};
    return block;
}

QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

// `exchange_` is declared last, so it is built after the rows, separator and dialogs its lambdas
// use.
ChannelConstantsTab::ChannelConstantsTab(const PageSurroundings& surroundings, TfrmSetSensorRegime& regimeDialog,
                                         TfrmSetLiquidType& liquidDialog, QWidget* parent)
    : QWidget(parent),
      ScrollBox1(new ConstantRows),
      btnCheckSignatures(button(QStringLiteral("Проверка сигнатур"), "btnCheckSignatures")),
      btnReadConstFromBO(button(QStringLiteral("Чтение"), "btnReadConstFromBO")),
      btnWriteConstToBO(button(QStringLiteral("Запись"), "btnWriteConstToBO")),
      separator_(surroundings.locale.decimalSeparator),
      dialogs_(surroundings.dialogs),
      dialogParent_(surroundings.dialogParent),
      exchange_(constantsBlock(),
                BlockCodec{[this](const QByteArray& base) { return EncodeChannelConstants(base); },
                           [this](const QByteArray& bytes) { DecodeChannelConstants(bytes); }},
                surroundings) {
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCheckSignatures);
    buttons->addStretch(1);
    buttons->addWidget(btnReadConstFromBO);
    buttons->addWidget(btnWriteConstToBO);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ScrollBox1, 1);
    layout->addLayout(buttons);
    connect(btnWriteConstToBO, &QPushButton::clicked, this, &ChannelConstantsTab::btnWriteConstToBOClick);
    connect(btnReadConstFromBO, &QPushButton::clicked, this, &ChannelConstantsTab::btnReadConstFromBOClick);
    connect(btnCheckSignatures, &QPushButton::clicked, this, &ChannelConstantsTab::btnCheckSignaturesClick);

    // The dialogs write their choices straight into these two rows' edits.
    regimeDialog.setRegimeEdit(ScrollBox1->edit(kRegimeRow));
    liquidDialog.setLiquidEdit(ScrollBox1->edit(kLiquidRow));
    // Each connection uses the dialog as its context, so it ends when that dialog is destroyed.
    connect(ScrollBox1, &ConstantRows::SetRegimeClick, &regimeDialog, [&regimeDialog] { raiseWindow(&regimeDialog); });
    connect(ScrollBox1, &ConstantRows::SetLiquidTypeClick, &liquidDialog, [&liquidDialog] { raiseWindow(&liquidDialog); });
    // A new regime can change which rows apply, so the rows are laid out again.
    connect(&regimeDialog, &TfrmSetSensorRegime::regimeChanged, ScrollBox1, [this] { ScrollBox1->layOutForRegime(); });
}

void ChannelConstantsTab::btnWriteConstToBOClick() { exchange_.write(); }

void ChannelConstantsTab::btnReadConstFromBOClick() { exchange_.read(); }

void ChannelConstantsTab::btnCheckSignaturesClick() { exchange_.checkSignature(); }

void ChannelConstantsTab::load(int address, int channel) { exchange_.load(address, channel); }

// Starts from the `base` block and replaces only its first `kChannelConstantsBytes`; the rest of
// `base` is kept.
std::optional<QByteArray> ChannelConstantsTab::EncodeChannelConstants(const QByteArray& base) {
    const EncodedConstants encoded = encodeChannelConstants(ScrollBox1->texts(), separator_, base);
    if (encoded.ok()) return QByteArray(base).replace(0, kChannelConstantsBytes, encoded.bytes);
    // On a row that is not a number, the user is shown its text and label, and `std::nullopt` is
    // returned instead of a block.
    dialogs_.message(dialogParent_, QStringLiteral("VELDAR"),
                     QStringLiteral("Значение \"") + ScrollBox1->edit(encoded.badRow)->text() +
                         QStringLiteral("\" в строке \"") + ScrollBox1->label(encoded.badRow)->text() +
                         QStringLiteral("\" не является числом."),
                     platform::Icon::Error);
    return std::nullopt;
}

void ChannelConstantsTab::DecodeChannelConstants(const QByteArray& bytes) {
    // When the bytes cannot be decoded the rows keep their texts.
    const auto rows = decodeChannelConstants(bytes, separator_);
    if (!rows) return;
    ScrollBox1->setTexts(*rows);
    // The decoded regime can differ from the shown one, so the layout follows the new texts.
    ScrollBox1->layOutForRegime();
}

}  // namespace veldar
