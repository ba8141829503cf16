/*
 * Builds the instrumental error tab: a row count spin, a grid with a leading number column, and
 * buttons for text files and for the unit. The grid's rows pass through `rows()`, which drops the
 * number column, and `showRows`, which adds an empty one back. The functions in
 * `instrumentalerrorfunch` therefore only ever see temperature and error pairs. `BlockExchange`
 * receives the block description and two lambdas that call `EncodeInstrumentalTable` and
 * `DecodeInstrumentalTable`, and it drives the read, write, signature and load steps. Each path
 * that reads or replaces the grid's texts first ends any open cell edit.
 */
#include "instrumental_error_tab.h"

#include "numeric_grid.h"
#include "typed_keys.h"

#include "configurator/image/image_layout.h"

#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <variant>

namespace veldar {
namespace {

constexpr int kTemperatureColumn = 1;
constexpr int kErrorColumn = 2;
constexpr int kNumberWidth = 40;
constexpr int kValueWidth = 160;

// Describes the block for `BlockExchange`. It gives the per-channel offset and size in the
// settings image, the write, read and signature commands (62, 63, 64), and the functions that cut
// the rows out of a file block and out of a read answer. It also gives the questions and messages,
// whose `{channel}` and `{address}` are left as written for the exchange to fill.
BlockDescriptor instrumentalBlock() {
    BlockDescriptor block;
    block.fileOffset = [](int channel) { return image::instrumentalOffset(channel); };
    block.fileSize = image::kBlockSize;
    block.perChannel = true;
    block.writeCommand = 62;
    block.readCommand = 63;
    block.signatureCommand = 64;
    block.signature = SignatureKind::InstrumentalError;
    block.lineBlock = instrumentalLineBlock;
    block.takeAnswer = instrumentalAnswerTable;
    block.fillsAfterLine = true;
    block.writeQuestion = QStringLiteral("Записать таблицу инструментальных погрешностей в TVR?");
    block.writtenLog =
        QStringLiteral("Таблица инструмнтальных погрешностей записана в TVR для канала {channel} TVR ({address})");
    block.writtenMessage = QStringLiteral("Таблица инструмнтальных погрешностей записана в TVR");
    block.receivedLog =
        QStringLiteral("Получена таблица инструмнтальных погрешностей для канала {channel} TVR ({address})");
    block.receivedMessage = QStringLiteral("Таблица инструмнтальных погрешностей принята из TVR");
    block.keepQuestion = QStringLiteral("Сохранить таблицу в файле настроек?");
    block.readFormatLog = QStringLiteral(
        "Ответ TVR ({address}) на сообщение CMD63 не содержит таблицы инструментальных погрешностей: таблица не "
        "изменена");
    block.readFormatMessage = QStringLiteral(
        "Ответ TVR на сообщение CMD63 не содержит таблицы инструментальных погрешностей: в ней больше 42 строк или "
        "ответ короче таблицы. Таблица не изменена.");
    block.refusal = BlockDescriptor::Refusal{
        std::nullopt,
        QStringLiteral("Ошибка записи таблицы инструмнтальных погрешностей в TVR для канала {channel} TVR ({address})"),
        QStringLiteral("Ошибка записи таблицы инструмнтальных погрешностей в TVR")};
    return block;
}

// A push button carrying the given object name, converted from Latin-1.
QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Changed by its arrows only: its text takes no typing, pasting or deleting.
class ArrowsOnlySpin : public QSpinBox {
public:
    ArrowsOnlySpin() { lineEdit()->setReadOnly(true); }
};

}  // namespace

// Members are initialised in declaration order, so `separator_`, the spin, the grid and the
// buttons exist before `exchange_` takes lambdas that capture `this`. The grid has no fixed rows,
// and its first column numbers the rows.
InstrumentalErrorTab::InstrumentalErrorTab(const PageSurroundings& surroundings, QWidget* parent)
    : QWidget(parent),
      s_(surroundings),
      separator_(surroundings.locale.decimalSeparator),
      IstrumentalErrorTableRowCount(new ArrowsOnlySpin),
      tblInstrumentalError(new NumericGrid(
          QStringLiteral("tblInstrumentalError"),
          NumericGrid::Shape{QStringLiteral("Таблица компенсации инструментальных погрешностей"),
                             QStringList{QStringLiteral("№")} + instrumentalHeaders(),
                             0,
                             true},
          surroundings.locale.decimalSeparator)),
      btnInstrumentalErrorTableLoadFromTXT(
          button(QStringLiteral("Загрузить из TXT файла"), "btnInstrumentalErrorTableLoadFromTXT")),
      btnInstrumentalErrorTableSaveToTXT(
          button(QStringLiteral("Сохранить в TXT файл"), "btnInstrumentalErrorTableSaveToTXT")),
      btnInstrumentalErrorTableCheckSign(
          button(QStringLiteral("Проверка сигнатур"), "btnInstrumentalErrorTableCheckSign")),
      btnInstrumentalErrorTableReadFromBO(button(QStringLiteral("Чтение"), "btnInstrumentalErrorTableReadFromBO")),
      btnInstrumentalErrorTableWriteToBO(button(QStringLiteral("Запись"), "btnInstrumentalErrorTableWriteToBO")),
      files_(surroundings.dialogs, surroundings.dialogParent),
      exchange_(instrumentalBlock(),
                BlockCodec{[this](const QByteArray&) { return EncodeInstrumentalTable(); },
                           [this](const QByteArray& block) { DecodeInstrumentalTable(block); }},
                surroundings) {
    IstrumentalErrorTableRowCount->setObjectName(QStringLiteral("IstrumentalErrorTableRowCount"));
    // Starting at one row, with the grid sized to match by hand. The spin is connected further
    // down, so this `setValue` calls no slot.
    IstrumentalErrorTableRowCount->setRange(1, kInstrumentalMaxRows);
    IstrumentalErrorTableRowCount->setValue(1);
    tblInstrumentalError->setDataRowCount(1);
    // Typed into a cell: digits, "-", the point and the locale's separator.
    tblInstrumentalError->setTypedCharacters(TypedKeys::numeric(separator_) + QLatin1Char('.'));
    // Shows the row header, whose sections the user drags to reorder rows.
    tblInstrumentalError->setRowsMovable(true);
    tblInstrumentalError->setColumnWidth(0, kNumberWidth);
    tblInstrumentalError->setColumnWidth(kTemperatureColumn, kValueWidth);
    tblInstrumentalError->setColumnWidth(kErrorColumn, kValueWidth);

    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("Количество строк в таблице")));
    count->addWidget(IstrumentalErrorTableRowCount);
    count->addStretch(1);
    auto* files = new QHBoxLayout;
    files->addWidget(btnInstrumentalErrorTableLoadFromTXT);
    files->addWidget(btnInstrumentalErrorTableSaveToTXT);
    files->addStretch(1);
    files->addWidget(btnInstrumentalErrorTableCheckSign);
    files->addWidget(btnInstrumentalErrorTableReadFromBO);
    files->addWidget(btnInstrumentalErrorTableWriteToBO);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addWidget(tblInstrumentalError, 1);
    layout->addLayout(files);

    // Connected only after the initial values are set, so setting up the tab triggers no resize.
    connect(IstrumentalErrorTableRowCount, &QSpinBox::valueChanged, this,
            &InstrumentalErrorTab::IstrumentalErrorTableRowCountChange);
    connect(tblInstrumentalError, &NumericGrid::rowMoved, this, &InstrumentalErrorTab::tblInstrumentalErrorRowMoved);
    connect(btnInstrumentalErrorTableLoadFromTXT, &QPushButton::clicked, this,
            &InstrumentalErrorTab::btnInstrumentalErrorTableLoadFromTXTClick);
    connect(btnInstrumentalErrorTableSaveToTXT, &QPushButton::clicked, this,
            &InstrumentalErrorTab::btnInstrumentalErrorTableSaveToTXTClick);
    connect(btnInstrumentalErrorTableCheckSign, &QPushButton::clicked, this,
            &InstrumentalErrorTab::btnInstrumentalErrorTableCheckSignClick);
    connect(btnInstrumentalErrorTableReadFromBO, &QPushButton::clicked, this,
            &InstrumentalErrorTab::btnInstrumentalErrorTableReadFromBOClick);
    connect(btnInstrumentalErrorTableWriteToBO, &QPushButton::clicked, this,
            &InstrumentalErrorTab::btnInstrumentalErrorTableWriteToBOClick);
}

// The exchange takes the channel's block from the settings image and hands it to
// `DecodeInstrumentalTable`.
void InstrumentalErrorTab::load(int address, int channel) { exchange_.load(address, channel); }

void InstrumentalErrorTab::btnInstrumentalErrorTableLoadFromTXTClick() {
    tblInstrumentalError->endEdit();
    // A rejected file returns its `LineFault` for `files_` to report, and the grid is left
    // unchanged. Only a file that parses fully is shown.
    files_.open([this](const QStringList& lines) -> std::optional<LineFault> {
        auto parsed = parseInstrumentalText(lines, separator_);
        if (const auto* fault = std::get_if<LineFault>(&parsed)) return *fault;
        showRows(std::get<InstrumentalTexts>(parsed));
        return std::nullopt;
    });
}

void InstrumentalErrorTab::btnInstrumentalErrorTableSaveToTXTClick() {
    const UnitContext context = s_.context();
    // Without both a unit address and a channel there is no file name, so nothing is saved.
    if (!context.address || !context.channel()) return;
    // Commits the text of an open cell so that it is included in the saved lines.
    tblInstrumentalError->endEdit();
    files_.save(instrumentalFileName(*context.address, *context.channel()), instrumentalTextLines(rows()));
}

void InstrumentalErrorTab::btnInstrumentalErrorTableCheckSignClick() { exchange_.checkSignature(); }

void InstrumentalErrorTab::btnInstrumentalErrorTableReadFromBOClick() { exchange_.read(); }

void InstrumentalErrorTab::btnInstrumentalErrorTableWriteToBOClick() { exchange_.write(); }

// Resizing the grid keeps the texts of the rows that remain. Growing numbers only the added rows;
// shrinking drops rows from the end.
void InstrumentalErrorTab::IstrumentalErrorTableRowCountChange(int rows) {
    tblInstrumentalError->setDataRowCount(rows);
}

// The grid has renumbered the rows; the row dragged stays the one chosen, where it now is.
void InstrumentalErrorTab::tblInstrumentalErrorRowMoved(int, int to) {
    // The column is kept at the temperature column or later, so the non-editable number column is
    // never chosen.
    tblInstrumentalError->setCurrentCell(to, std::max(tblInstrumentalError->currentColumn(), kTemperatureColumn));
}

// Returns the 128-byte block to the exchange, or nullopt once a refused row has been shown to the
// user.
std::optional<QByteArray> InstrumentalErrorTab::EncodeInstrumentalTable() {
    tblInstrumentalError->endEdit();
    const EncodedInstrumentalTable encoded = encodeInstrumentalTable(rows(), separator_);
    if (!encoded.fault) return encoded.block;
    // The refused cell is where the user looks next.
    tblInstrumentalError->setCurrentCell(
        encoded.badRow, *encoded.fault == InstrumentalFault::Temperature ? kTemperatureColumn : kErrorColumn);
    // The message names the rule the refused cell broke: the temperature range, or a numeric
    // error.
    s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR::Ошибка"), instrumentalFaultMessage(*encoded.fault),
                       platform::Icon::Error);
    return std::nullopt;
}

void InstrumentalErrorTab::DecodeInstrumentalTable(const QByteArray& block) {
    // A block whose count is above 42, or that is shorter than its rows, decodes to no rows and so
    // empties the grid.
    showRows(decodeInstrumentalTable(block, separator_));
}

void InstrumentalErrorTab::showRows(const InstrumentalTexts& rows) {
    // An edit still open would land in the new table.
    tblInstrumentalError->endEdit();
    {
        // The spin keeps to 1..42 while the grid may hold no row at all.
        const QSignalBlocker blocker(IstrumentalErrorTableRowCount);
        IstrumentalErrorTableRowCount->setValue(static_cast<int>(rows.size()));
    }
    // Each row gets an empty first cell for the number column; `setDataTexts` then writes the row
    // numbers into it.
    QList<QStringList> texts;
    for (const QStringList& row : rows) texts << QStringList{QString()} + row;
    tblInstrumentalError->setDataTexts(texts);
}

InstrumentalTexts InstrumentalErrorTab::rows() const {
    InstrumentalTexts texts;
    // Drops the number column, leaving temperature and error.
    for (const QStringList& row : tblInstrumentalError->dataTexts()) texts << row.mid(kTemperatureColumn);
    return texts;
}

}  // namespace veldar
