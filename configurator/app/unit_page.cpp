/*
 * Builds the unit page PanelTVR: the address, the firmware version, the buttons that transfer all
 * settings, each channel's polling status with the sensor search, and the reset and loader
 * buttons. Every value starts as kUnknown. The page registers display callbacks with UnitStatus,
 * LoaderHandover and ChannelPolling, so answers from the unit update the labels without the page
 * asking for them. The buttons read the current context's address when clicked and do nothing if
 * no address is chosen. Four of them call actions supplied by the owner. open resets the display
 * and, when online, asks the unit for its version.
 */
#include "unit_page.h"

#include "configurator/config/page_surroundings.h"
#include "configurator/link/sender.h"
#include "configurator/measure/channel_polling.h"
#include "configurator/measure/channel_status.h"
#include "configurator/protocol/loader_handover.h"
#include "configurator/protocol/unit_status.h"
#include "configurator/protocol/version_record.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace veldar {
namespace {

// The command number that the reset button sends to the unit.
constexpr std::uint8_t kCMD72 = 72;

// Each value label starts as kUnknown and carries an object name, so it can be found by that name.
QLabel* namedLabel(const char* name) {
    auto* label = new QLabel(UnitPage::kUnknown);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);  // the unit's texts are never markup
    return label;
}

QPushButton* namedButton(const char* name, const QString& text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Shows one channel's status as its text, drawn in its colour through the label's window-text
// palette entry.
void paint(QLabel* label, const ChannelStatusLabel& status) {
    label->setText(status.text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, status.colour);
    label->setPalette(p);
}

}  // namespace

UnitPage::UnitPage(const PageSurroundings& surroundings, UnitStatus& status, ChannelPolling& polling,
                   LoaderHandover& loader, Actions actions, QWidget* parent)
    : WorkspacePage(parent),
      lblTVRAddress(namedLabel("lblTVRAddress")),
      btnChangeAdrBO(namedButton("btnChangeAdrBO", QStringLiteral("Смена адреса TVR"))),
      lblDatePOTVR(namedLabel("lblDatePOTVR")),
      lblVerPOTVR(namedLabel("lblVerPOTVR")),
      lblIDPOTVR(namedLabel("lblIDPOTVR")),
      lblFilePOTVR(namedLabel("lblFilePOTVR")),
      lblIdetification(namedLabel("lblIdetification")),
      btnGetProgVerTVR(namedButton("btnGetProgVerTVR", QStringLiteral("Запрос версии ПО"))),
      btnReadAllSettingsTVR(namedButton("btnReadAllSettingsTVR", QStringLiteral("Прочитать все настройки TVR"))),
      btnWriteAllSettingsTVR(namedButton("btnWriteAllSettingsTVR", QStringLiteral("Записать все настройки в TVR"))),
      btnSignaturesAllSettingsTVR(
          namedButton("btnSignaturesAllSettingsTVR", QStringLiteral("Проверка сигнатур настроек TVR"))),
      btnAllChannelQueryEnabled(
          namedButton("btnAllChannelQueryEnabled", QStringLiteral("Включить опрос всех каналов"))),
      btnAllChannelQueryDisabled(
          namedButton("btnAllChannelQueryDisabled", QStringLiteral("Выключить опрос всех каналов"))),
      btnSearchSensors(namedButton("btnSearchSensors", QStringLiteral("Поиск датчиков"))),
      pbSearchSensors(new QProgressBar),
      btnResetTVR(namedButton("btnResetTVR", QStringLiteral("Сброс контроллера"))),
      btnToLoaderReg(namedButton("btnToLoaderReg", QStringLiteral("Загрузчик"))),
      btnExitFromBootLoader(namedButton("btnExitFromBootLoader", QStringLiteral("Выход из загрузчика"))),
      surroundings_(surroundings),
      status_(status),
      loader_(loader),
      polling_(polling),
      context_(surroundings.context),
      offline_(surroundings.offline),
      search_(surroundings, {[this](int percent) {
                                 // The search reports a percentage that fits the bar's 0 to 100
                                 // range. The second callback hides the bar when the search ends.
                                 pbSearchSensors->setValue(percent);
                                 pbSearchSensors->show();
                             },
                             [this] { pbSearchSensors->hide(); }}) {
    setObjectName(QStringLiteral("PanelTVR"));
    // Address, version and transfer are stacked in column 0. Polling spans rows 0 and 1 of column
    // 1, with service below it. Row 3 and column 2 take the spare space, which keeps the groups in
    // the top-left corner.
    auto* grid = new QGridLayout(this);
    grid->addWidget(buildAddress(), 0, 0);
    grid->addWidget(buildVersion(), 1, 0);
    grid->addWidget(buildTransfer(), 2, 0);
    grid->addWidget(buildPolling(), 0, 1, 2, 1);
    grid->addWidget(buildService(), 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    // Must come after buildPolling, because the channel status labels do not exist until it has
    // run.
    showUnknown();
    // These four buttons only trigger actions supplied by the owner; the work is done outside this
    // page.
    connect(btnChangeAdrBO, &QPushButton::clicked, this, actions.changeAddress);
    connect(btnReadAllSettingsTVR, &QPushButton::clicked, this, actions.readAll);
    connect(btnWriteAllSettingsTVR, &QPushButton::clicked, this, actions.writeAll);
    connect(btnSignaturesAllSettingsTVR, &QPushButton::clicked, this, actions.signaturesAll);
    connect(btnGetProgVerTVR, &QPushButton::clicked, this, [this] { btnGetProgVerTVRClick(); });
    connect(btnResetTVR, &QPushButton::clicked, this, [this] { btnResetTVRClick(); });
    connect(btnToLoaderReg, &QPushButton::clicked, this, [this] { btnToLoaderRegClick(); });
    connect(btnExitFromBootLoader, &QPushButton::clicked, this, [this] { btnExitFromBootLoaderClick(); });
    // The loader, status and polling objects hold callbacks that capture this page, so they report
    // straight into its widgets.
    loader.setShowState([this](bool inLoader) { showLoaderState(inLoader); });
    status.setDisplay({[this](const VersionDisplay& shown) { showVersion(shown); }, [this] { showVersionUnknown(); },
                       [this](std::uint8_t mask) { showPolling(mask); }});
    // Both UnitStatus and ChannelPolling report a polling mask; showPolling paints the labels the
    // same way for either source.
    polling.setShowPolled([this](std::uint8_t mask) { showPolling(mask); });
    connect(btnAllChannelQueryEnabled, &QPushButton::clicked, this, &UnitPage::btnAllChannelQueryEnabledClick);
    connect(btnAllChannelQueryDisabled, &QPushButton::clicked, this, &UnitPage::btnAllChannelQueryDisabledClick);
    connect(btnSearchSensors, &QPushButton::clicked, this, &UnitPage::btnSearchSensorsClick);
}

void UnitPage::open(const UnitContext& context) {
    showUnknown();
    // A search the unit never finished leaves no bar behind; its next progress shows it again.
    pbSearchSensors->hide();
    // The version is requested only when an address is chosen and the link is online. Otherwise
    // the labels stay at kUnknown.
    if (context.address && !offline_()) status_.askVersion(*context.address);
}

QWidget* UnitPage::buildAddress() {
    auto* group = new QGroupBox(QStringLiteral("Сетевой адрес TVR"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(lblTVRAddress, 1);
    layout->addWidget(btnChangeAdrBO);
    return group;
}

QWidget* UnitPage::buildVersion() {
    auto* group = new QGroupBox(QStringLiteral("Версия ПО TVR"));
    auto* grid = new QGridLayout(group);
    // One grid row per caption and label pair. The button goes on the row after the last pair,
    // which is row 5.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Дата прошивки:", lblDatePOTVR}, {"Версия ПО:", lblVerPOTVR},       {"ID прошивки:", lblIDPOTVR},
        {"Файл прошивки:", lblFilePOTVR}, {"Идентификатор:", lblIdetification},
    };
    int row = 0;
    for (const auto& [caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        grid->addWidget(value, row++, 1);
    }
    grid->addWidget(btnGetProgVerTVR, row, 0, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return group;
}

QWidget* UnitPage::buildTransfer() {
    auto* group = new QGroupBox(QStringLiteral("Настройки TVR"));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(btnReadAllSettingsTVR);
    layout->addWidget(btnWriteAllSettingsTVR);
    layout->addWidget(btnSignaturesAllSettingsTVR);
    return group;
}

QWidget* UnitPage::buildPolling() {
    auto* group = new QGroupBox(QStringLiteral("Опрос измерительных каналов"));
    auto* layout = new QVBoxLayout(group);
    // The size of lblStatusChannel sets the number of channel rows. Object names are one-based:
    // row 0 is lblStatusChannel1.
    for (std::size_t i = 0; i < lblStatusChannel.size(); ++i) {
        lblStatusChannel[i] = new QLabel;
        lblStatusChannel[i]->setObjectName(QStringLiteral("lblStatusChannel%1").arg(i + 1));
        layout->addWidget(lblStatusChannel[i]);
    }
    layout->addWidget(btnAllChannelQueryEnabled);
    layout->addWidget(btnAllChannelQueryDisabled);
    layout->addWidget(btnSearchSensors);
    pbSearchSensors->setObjectName(QStringLiteral("pbSearchSensors"));
    // The range 0 to 100 matches the percentage the search reports. The bar stays hidden until the
    // first report arrives.
    pbSearchSensors->setRange(0, 100);
    pbSearchSensors->hide();
    layout->addWidget(pbSearchSensors);
    return group;
}

// The two loader buttons share one place; the visible one tells the unit's state.
QWidget* UnitPage::buildService() {
    auto* group = new QGroupBox;
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(btnResetTVR);
    layout->addWidget(btnToLoaderReg);
    layout->addWidget(btnExitFromBootLoader);
    return group;
}

void UnitPage::btnGetProgVerTVRClick() {
    // The address is read when the button is clicked, not when the page was opened.
    if (const auto address = surroundings_.context().address) status_.requestVersion(*address);
}

void UnitPage::btnResetTVRClick() {
    if (const auto address = surroundings_.context().address)
        surroundings_.sender.sendRequest(static_cast<std::uint8_t>(*address), kCMD72);
}

void UnitPage::btnToLoaderRegClick() {
    if (const auto address = surroundings_.context().address) loader_.toLoader(*address);
}

// Takes no address from the context, so this button works even when no unit is chosen.
void UnitPage::btnExitFromBootLoaderClick() { loader_.leave(); }

void UnitPage::showLoaderState(bool inLoader) {
    // Exactly one of the two loader buttons is visible: the exit button while the unit is in the
    // loader, the entry button otherwise.
    btnToLoaderReg->setHidden(inLoader);
    btnExitFromBootLoader->setHidden(!inLoader);
}

// Resets the version labels, the identification and every channel to that channel's no-data
// status.
void UnitPage::showUnknown() {
    showVersionUnknown();
    lblIdetification->setText(kUnknown);
    for (std::size_t i = 0; i < lblStatusChannel.size(); ++i)
        paint(lblStatusChannel[i], channelNoData(static_cast<int>(i) + 1));
}

void UnitPage::showVersionUnknown() {
    // lblIdetification is not in this list, so a version-unknown report leaves it unchanged; only
    // showUnknown resets it.
    for (QLabel* label : {lblTVRAddress, lblDatePOTVR, lblVerPOTVR, lblIDPOTVR, lblFilePOTVR}) label->setText(kUnknown);
}

void UnitPage::showVersion(const VersionDisplay& shown) {
    lblTVRAddress->setText(shown.address);
    lblDatePOTVR->setText(shown.date);
    lblVerPOTVR->setText(shown.version);
    lblIDPOTVR->setText(shown.identifier);
    lblFilePOTVR->setText(shown.firmwareFile);
    lblIdetification->setText(shown.identification);
}

void UnitPage::btnAllChannelQueryEnabledClick() {
    // Mask 0xFF covers all eight channel bits. Here the third argument is false, whereas the
    // sensor page passes true for its single channel.
    if (const auto address = context_().address) polling_.request(*address, 0xFF, false);
}

void UnitPage::btnAllChannelQueryDisabledClick() {
    // Mask 0x00 clears every channel bit.
    if (const auto address = context_().address) polling_.request(*address, 0x00, false);
}

void UnitPage::btnSearchSensorsClick() {
    // Progress reaches the bar through the callbacks given to search_ in the constructor.
    if (const auto address = context_().address) search_.request(*address);
}

void UnitPage::showPolling(std::uint8_t mask) {
    // Label i shows channel i + 1. channelPolling receives the whole mask and picks that channel's
    // state from it.
    for (std::size_t i = 0; i < lblStatusChannel.size(); ++i)
        paint(lblStatusChannel[i], channelPolling(static_cast<int>(i) + 1, mask));
}

}  // namespace veldar
