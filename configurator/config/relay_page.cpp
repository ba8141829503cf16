/*
 * Builds the relay page: a fixed-size grid with one row per relay output, three buttons, and a
 * BlockExchange that carries the relay block between the grid, the unit's settings file and the
 * unit. The exchange reaches the grid through its codec: EncodeRelaySettings lays the grid texts
 * over a base block, and DecodeRelaySettings shows a block in the grid. Each button first closes
 * any open cell editor, so the exchange sees the user's last choice.
 */
#include "relay_page.h"

#include "grid_editing.h"
#include "relaysettingsfunc.h"

#include "configurator/image/image_layout.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace veldar {
namespace {

// kColumns must match the three widths in RelayPage::kColumnWidths, which relayGrid reads by
// column index.
constexpr int kNameColumn = 0;
constexpr int kAssignmentColumn = 1;
constexpr int kLevelColumn = 2;
constexpr int kColumns = 3;

// fileOffset ignores its argument, so the relay block always sits at image::kRelayOffset. Write,
// read and signature use commands 68, 69 and 70. "{address}" in the log texts is replaced by the
// unit.
BlockDescriptor relayBlock() {
    BlockDescriptor block;
    block.fileOffset = [](int) { return image::kRelayOffset; };
    block.fileSize = image::kBlockSize;
    block.writeCommand = 68;
    block.readCommand = 69;
    block.signatureCommand = 70;
    block.signature = SignatureKind::RelayOutputs;
    block.lineBlock = BlockExchange::leading(kRelayOutputs);
    block.takeAnswer = BlockExchange::atLeast(kRelayOutputs);
    block.writeQuestion = QStringLiteral("Записать настройки РЕЛЕ в TVR?");
    block.readQuestion = QStringLiteral("Прочитать настройки РЕЛЕ из TVR?");
    block.writtenLog = QStringLiteral("Прошла запись настроек выходов РЕЛЕ для TVR ({address})");
    block.writtenMessage = QStringLiteral("Настройки выходов РЕЛЕ записаны в TVR");
    block.receivedLog = QStringLiteral("Получены настроеки выходов РЕЛЕ для TVR ({address})");
    block.receivedMessage = QStringLiteral("Настройки выходов РЕЛЕ прочитаны из TVR");
    block.keepQuestion = QStringLiteral("Сохранить настройки в файле?");
    block.readFormatLog = QStringLiteral("Ответ TVR ({address}) на сообщение CMD69 короче 8 байт");
    block.readFormatMessage = QStringLiteral(
        "Ответ TVR на сообщение CMD69 не содержит настроек всех восьми выходов РЕЛЕ. Настройки не изменены.");
    return block;
}

QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Every cell gets an item here, so item(r, column) in the encoder and decoder never returns null.
// The name column is read-only, and the other two columns edit through choice lists.
QTableWidget* relayGrid() {
    auto* grid = new QTableWidget(kRelayOutputs, kColumns);
    grid->setObjectName(QStringLiteral("RelaySettingsGrid"));
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("РЕЛЕ"), QStringLiteral("Назанчение"), QStringLiteral("Активное состояние")});
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(RelayPage::kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(RelayPage::kRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setFixedHeight(RelayPage::kRowHeight);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnWidth(column, RelayPage::kColumnWidths[column]);
    // An assignment's position in relayListTexts is the list entry that the codec maps to a code.
    // The level column offers only the low and high texts.
    grid->setItemDelegateForColumn(kAssignmentColumn, new ChoiceDelegate(relayListTexts(), grid));
    grid->setItemDelegateForColumn(kLevelColumn, new ChoiceDelegate({kLevelLow, kLevelHigh}, grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int row = 0; row < kRelayOutputs; ++row) {
        // The relay's name is the row's caption, not a setting.
        auto* name = new QTableWidgetItem(QLatin1Char('#') + QString::number(row + 1));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        grid->setItem(row, kNameColumn, name);
        grid->setItem(row, kAssignmentColumn, new QTableWidgetItem);
        grid->setItem(row, kLevelColumn, new QTableWidgetItem);
    }
    // The frame is counted on both sides. The width is 64 + 427 + 133 = 624 plus the frame. The
    // height fits the header and every row at 22 each, so n outputs take (n + 1)·22. Both scroll
    // bars are off because everything fits.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(RelayPage::kColumnWidths[0] + RelayPage::kColumnWidths[1] + RelayPage::kColumnWidths[2] + frame,
                       (kRelayOutputs + 1) * RelayPage::kRowHeight + frame);
    return grid;
}

}  // namespace

// Members are built in declaration order, so the grid exists before exchange_, whose codec lambdas
// read and fill it through this.
RelayPage::RelayPage(const PageSurroundings& surroundings, QWidget* parent)
    : WorkspacePage(parent),
      RelaySettingsGrid(relayGrid()),
      btnWriteRelaySettings(button(QStringLiteral("Записать"), "btnWriteRelaySettings")),
      btnReadRelaySettings(button(QStringLiteral("Прочитать "), "btnReadRelaySettings")),
      btnReadSignaturesRelaySettings(button(QStringLiteral("Чтение сигнатур"), "btnReadSignaturesRelaySettings")),
      exchange_(relayBlock(),
                BlockCodec{[this](const QByteArray& base) { return EncodeRelaySettings(base); },
                           [this](const QByteArray& block) { DecodeRelaySettings(block); }},
                surroundings) {
    setObjectName(QStringLiteral("PanelRelaySettings"));
    // Until a unit's file is read the grid shows the factory block: every output unused.
    DecodeRelaySettings(QByteArray(kRelayOutputs, static_cast<char>(encodeRelayByte(0, true))));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnReadSignaturesRelaySettings);
    buttons->addStretch(1);
    buttons->addWidget(btnReadRelaySettings);
    buttons->addWidget(btnWriteRelaySettings);
    auto* column = new QVBoxLayout;
    column->addWidget(RelaySettingsGrid);
    column->addLayout(buttons);
    column->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(column);
    layout->addStretch(1);
    connect(btnWriteRelaySettings, &QPushButton::clicked, this, &RelayPage::btnWriteRelaySettingsClick);
    connect(btnReadRelaySettings, &QPushButton::clicked, this, &RelayPage::btnReadRelaySettingsClick);
    connect(btnReadSignaturesRelaySettings, &QPushButton::clicked, this,
            &RelayPage::btnReadSignaturesRelaySettingsClick);
}

void RelayPage::open(const UnitContext& context) {
    // Without a unit address nothing is loaded, and the grid keeps what it showed.
    if (context.address) exchange_.load(*context.address, 0);
}

void RelayPage::btnWriteRelaySettingsClick() {
    endGridEdit(RelaySettingsGrid);
    exchange_.write();
}

void RelayPage::btnReadRelaySettingsClick() {
    endGridEdit(RelaySettingsGrid);
    exchange_.read();
}

void RelayPage::btnReadSignaturesRelaySettingsClick() {
    endGridEdit(RelaySettingsGrid);
    exchange_.checkSignature();
}

// Each row's texts are laid over the byte at the same place in base, so an unchanged setting keeps
// its exact byte. This encoder always returns a block.
std::optional<QByteArray> RelayPage::EncodeRelaySettings(const QByteArray& base) {
    RelayRows rows;
    for (int r = 0; r < kRelayOutputs; ++r)
        rows[r] = {RelaySettingsGrid->item(r, kAssignmentColumn)->text(), RelaySettingsGrid->item(r, kLevelColumn)->text()};
    return encodeRelayRows(rows, base);
}

void RelayPage::DecodeRelaySettings(const QByteArray& block) {
    const auto rows = decodeRelayRows(block);
    // A block shorter than the output count leaves the grid as it was.
    if (!rows) return;
    // An editor still open would put its stale choice over what came.
    endGridEdit(RelaySettingsGrid);
    for (int r = 0; r < kRelayOutputs; ++r) {
        RelaySettingsGrid->item(r, kAssignmentColumn)->setText((*rows)[r].assignment);
        RelaySettingsGrid->item(r, kLevelColumn)->setText((*rows)[r].level);
    }
}

}  // namespace veldar
