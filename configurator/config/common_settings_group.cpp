/*
 * Edits the unit-wide settings block: mode-flag check boxes and four screen parameter lists owned
 * here, plus the KP row of a gas density grid and an ethane edit that belong to the page and are
 * passed in by reference. A `BlockExchange` runs writing, reading, signature checks and loading
 * from the settings file with the descriptor from `commonBlock`, at one file offset shared by all
 * channels. Its codec lambdas call `EncodeCommonSettings` and `DecodeCommonSettings`, which move
 * the widgets into bytes and back. After a decode, `decoded()` is emitted so the page can react
 * once to the new KP and ethane values.
 */
#include "common_settings_group.h"

#include "density_tables.h"
#include "numeric_grid.h"

#include "configurator/image/image_layout.h"

#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace veldar {
namespace {

const QString kKpCaption = QStringLiteral("KP");

// The offset ignores the channel, and an answer longer than `kCommonSettingsBytes` is accepted,
// unlike the exact size required for channel constants.
BlockDescriptor commonBlock() {
    BlockDescriptor block;
    block.fileOffset = [](int) { return image::kCommonOffset; };
    block.fileSize = image::kBlockSize;
    block.writeCommand = 65;
    block.readCommand = 66;
    block.signatureCommand = 67;
    block.signature = SignatureKind::CommonSettings;
    block.lineBlock = BlockExchange::leading(kCommonSettingsBytes);
    block.takeAnswer = BlockExchange::atLeast(kCommonSettingsBytes);
    block.writeQuestion = QStringLiteral("Записать настройки в TVR?");
    block.readQuestion = QStringLiteral("Прочитать основные константы из TVR?");
    block.saveFailureLog = QStringLiteral("Неудается сохранить общие настройки TVR ({address}) в файл");
    // The same text serves as both the log line and the message.
    block.saveFailureMessage = block.saveFailureLog;
    block.writtenLog = QStringLiteral("Прошла запись общих настроек TVR ({address})");
    block.writtenMessage = QStringLiteral("Общие настройки записаны в TVR");
    block.receivedLog = QStringLiteral("Получены общие настройки TVR ({address})");
    block.receivedMessage = QStringLiteral("Общие настройки прочитаны из TVR");
    block.keepQuestion = QStringLiteral("Сохранить настройки в файле?");
    block.readFormatLog = QStringLiteral("Неполный ответ TVR ({address}) на сообщение CMD66: общие настройки не изменены");
    block.readFormatMessage = QStringLiteral("Получен неполный блок общих настроек. Общие настройки не изменены.");
    return block;
}

QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

CommonSettingsGroup::CommonSettingsGroup(const PageSurroundings& surroundings, NumericGrid& gasDensity,
                                         QLineEdit& ethane, QWidget* parent)
    : QGroupBox(QStringLiteral("Режим работы"), parent),
      WriteConstBO(button(QStringLiteral("Запись"), "WriteConstBO")),
      ReadConstBO(button(QStringLiteral("Чтение"), "ReadConstBO")),
      SignBO(button(QStringLiteral("Сигнатура"), "SignBO")),
      gasDensity_(gasDensity),
      ethane_(ethane),
      separator_(surroundings.locale.decimalSeparator),
      dialogs_(surroundings.dialogs),
      dialogParent_(surroundings.dialogParent),
      exchange_(commonBlock(),
                BlockCodec{[this](const QByteArray& base) { return EncodeCommonSettings(base); },
                           [this](const QByteArray& block) { DecodeCommonSettings(block); }},
                surroundings) {
    auto* boxes = new QVBoxLayout;
    // The check box for bit `n` is stored at `flags_[n]`, the index `flagBox` and the codec use.
    for (int bit = 0; bit < kModeFlags; ++bit) {
        const ModeFlag& flag = kModeFlagBoxes[static_cast<std::size_t>(bit)];
        auto* box = new QCheckBox(flag.caption);
        box->setObjectName(QString::fromLatin1(flag.name));
        flags_[static_cast<std::size_t>(bit)] = box;
        // As wide as its caption, so that a click beside it is not taken for it.
        boxes->addWidget(box, 0, Qt::AlignLeft);
    }
    QStringList parameters;
    for (const QString& name : kScreenParameterNames) parameters << name;
    auto* screensRow = new QHBoxLayout;
    const std::array<QString, 2> screenTitles = {QStringLiteral("ОВЕН СМИ-1 (экран 1)"),
                                                 QStringLiteral("ОВЕН СМИ-1 (экран 2)")};
    const std::array<QString, 2> parameterLabels = {QStringLiteral("Параметр отображения 1"),
                                                    QStringLiteral("Параметр отображения 2")};
    for (int screen = 0; screen < 2; ++screen) {
        auto* group = new QGroupBox(screenTitles[static_cast<std::size_t>(screen)]);
        auto* form = new QFormLayout(group);
        for (int parameter = 0; parameter < 2; ++parameter) {
            // Screen 0 gives lists 0 and 1 and screen 1 gives lists 2 and 3, the same index into
            // `kScreenListNames`, `screens_` and the fields.
            const int list = 2 * screen + parameter;
            auto* combo = new QComboBox;
            combo->setObjectName(QString::fromLatin1(kScreenListNames[static_cast<std::size_t>(list)]));
            combo->addItems(parameters);
            // Nothing is selected until a block is decoded.
            combo->setCurrentIndex(-1);
            screens_[static_cast<std::size_t>(list)] = combo;
            form->addRow(parameterLabels[static_cast<std::size_t>(parameter)], combo);
        }
        screensRow->addWidget(group);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SignBO);
    buttons->addStretch(1);
    buttons->addWidget(ReadConstBO);
    buttons->addWidget(WriteConstBO);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(screensRow);
    layout->addLayout(buttons);
    connect(WriteConstBO, &QPushButton::clicked, this, &CommonSettingsGroup::WriteConstBOClick);
    connect(ReadConstBO, &QPushButton::clicked, this, &CommonSettingsGroup::ReadConstBOClick);
    connect(SignBO, &QPushButton::clicked, this, &CommonSettingsGroup::SignBOClick);
}

// Channel 0 is passed because the file offset ignores the channel.
bool CommonSettingsGroup::load(int address) { return exchange_.load(address, 0); }

void CommonSettingsGroup::WriteConstBOClick() { exchange_.write(); }

void CommonSettingsGroup::ReadConstBOClick() { exchange_.read(); }

void CommonSettingsGroup::SignBOClick() { exchange_.checkSignature(); }

std::optional<QByteArray> CommonSettingsGroup::EncodeCommonSettings(const QByteArray& base) {
    // Closes the grid's open editor so that its text is encoded.
    gasDensity_.endEdit();
    // The first cell is put back to the caption, whatever was typed there; `mid(1)` then leaves
    // only the values after it as KP.
    gasDensity_.setCellText(0, 0, kKpCaption);
    CommonSettingsFields fields;
    for (int bit = 0; bit < kModeFlags; ++bit)
        fields.flags[static_cast<std::size_t>(bit)] = flagBox(bit)->isChecked();
    for (int list = 0; list < kScreenLists; ++list)
        fields.screens[static_cast<std::size_t>(list)] = screenList(list)->currentIndex();
    fields.kp = gasDensity_.rowTexts(0).mid(1);
    fields.ethane = ethane_.text();
    const EncodedCommonSettings encoded = encodeCommonSettings(fields, separator_, base);
    // `encoded.ethane` says whether the fault is in the ethane edit or in a grid cell, and so
    // which text describes it; no block is returned.
    if (encoded.fault) {
        dialogs_.message(dialogParent_, QStringLiteral("VELDAR"),
                         encoded.ethane ? ethaneFaultText(*encoded.fault, separator_)
                                        : gasDensity_.faultText(*encoded.fault),
                         platform::Icon::Error);
        return std::nullopt;
    }
    // Only the leading `kCommonSettingsBytes` of `base` are replaced; the rest of the block is
    // kept.
    return QByteArray(base).replace(0, kCommonSettingsBytes, encoded.bytes);
}

void CommonSettingsGroup::DecodeCommonSettings(const QByteArray& block) {
    // When the block cannot be decoded, every widget keeps its value and `decoded()` is not
    // emitted.
    const auto fields = decodeCommonSettings(block, separator_);
    if (!fields) return;
    for (int bit = 0; bit < kModeFlags; ++bit) flagBox(bit)->setChecked(fields->flags[static_cast<std::size_t>(bit)]);
    for (int list = 0; list < kScreenLists; ++list)
        screenList(list)->setCurrentIndex(fields->screens[static_cast<std::size_t>(list)]);
    // The caption is put first so that the KP values land in the cells after it, as
    // `EncodeCommonSettings` reads them.
    gasDensity_.setRowTexts(0, QStringList{kKpCaption} + fields->kp);
    {
        // The page recomputes the pressures once, for KP and ethane together.
        const QSignalBlocker quiet(&ethane_);
        ethane_.setText(fields->ethane);
    }
    // Sent only after the flags, lists, KP row and ethane all hold the decoded values.
    emit decoded();
}

}  // namespace veldar
