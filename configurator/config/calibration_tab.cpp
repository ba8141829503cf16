/*
 * Shows one calibration table per channel in an editable numeric grid beside its curve, and moves
 * that table between the grid, text files, the unit's settings image file and the unit. `Kind`
 * selects one of the two `KindTexts` sets and, through `tableNumber`, `channelOf`, `fileOffset`,
 * `encode` and `show`, the matching table number, file position and byte format. Finished grid
 * edits redraw the curve and tint rows whose value falls while the level rises. Writes, reads and
 * signature checks go through the shared `PagedTransfer`, which calls `written` and `received`
 * back for every table number the constructor registers. A write saves the encoded block to the
 * settings file first and sends it only when that save succeeds.
 */
#include "calibration_tab.h"

#include "extendedtartableset.h"
#include "numeric_grid.h"
#include "paged_transfer.h"
#include "tartableset.h"

#include "configurator/charts/calibration_curve.h"
#include "configurator/charts/monotonicity.h"

#include "configurator/app/eventlog.h"
#include "configurator/app/log_line.h"
#include "configurator/image/image_layout.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace veldar {
namespace {

constexpr int kRowHeight = 17;
const QString kCaption = QStringLiteral("VELDAR");
const QString kSaveFailureLog = QStringLiteral("Данные в файле не сохранены. Запись градуировочной таблицы отменена.");
const QString kSaveFailure = QStringLiteral("Данные в файле не сохранены. Запись таблицы отменена.");

// What differs between the two tabs.
struct KindTexts {
    // Object name of the `NumericGrid`; like the other `const char*` members it is turned into a
    // `QString` with `fromLatin1`.
    const char* grid;
    QString caption;
    QString valueTitle;
    // Object names of the five buttons built by `buttons()`, listed from here to `signature` in
    // the order those buttons are created.
    const char* fromText;
    const char* toText;
    const char* write;
    const char* read;
    const char* signature;
    // Start of the name offered by `saveTextClick`; for address 5 and channel 2 the main kind
    // offers "tar_tab_tvr_5_channel_2.txt".
    QString fileStem;
    // The channel number and `unitText` are appended to this when a table is received.
    QString receivedLog;
    QString receivedMessage;
    const char* curve;
    // Names the value in the warning about rows where it falls.
    QString valueWord;
};

// The value title starts at `volumeHeader(false)`, matching the scale check box, which the
// constructor creates unchecked.
const KindTexts kMain{"TarTable",
                      QStringLiteral("Градуировочная таблица"),
                      volumeHeader(false),
                      "btnReadTarTabFromTXTFile",
                      "btnWriteTarTabFromTXTFile",
                      "WriteTablToBo",
                      "ReadTblFromBO",
                      "SignTarTab",
                      QStringLiteral("tar_tab_tvr_"),
                      QStringLiteral("Получена градуировочная таблица для канала "),
                      QStringLiteral("Тарировочная таблица принята из TVR"),
                      "TarTableCurve",
                      QStringLiteral("Объем")};
// The extended kind has no scale check box, so its value title never changes.
const KindTexts kExtended{"ExtendedTarTable",
                          QStringLiteral("Дополнительная градуировочная таблица"),
                          extendedValueHeader(),
                          "btnReadExtendedTarTableFromFile",
                          "btnSaveExtendedTarTableToFile",
                          "btnWriteExtendedTarTableToBO",
                          "btnReadExtendedTarTableFromBO",
                          "btnCheckSignaturesExtebdedTarTable",
                          QStringLiteral("ext_tar_tab_tvr_"),
                          QStringLiteral("Получена дополнительная градуировочная таблица для канала "),
                          QStringLiteral("Дополнительная градуировочная таблица принята из TVR"),
                          "ExtendedTarTableCurve",
                          QStringLiteral("Корр. уровень")};

// Any kind other than `Main` takes the extended texts.
const KindTexts& texts(CalibrationTab::Kind kind) { return kind == CalibrationTab::Kind::Main ? kMain : kExtended; }

QPushButton* button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Address 12 gives " TVR (12)".
QString unitText(int address) { return QStringLiteral(" TVR (") + QString::number(address) + QLatin1Char(')'); }

// The grid's numbers of the rows, the first few of a long list.
QString rowNumbers(const std::vector<int>& rows) {
    // Rows are zero-based data rows and are shown one-based; for thirteen rows 0 to 12 the text is
    // "1, 2, …, 10 и еще 3".
    constexpr std::size_t kNamed = 10;
    QStringList numbers;
    for (std::size_t i = 0; i < rows.size() && i < kNamed; ++i) numbers.append(QString::number(rows[i] + 1));
    QString text = numbers.join(QStringLiteral(", "));
    if (rows.size() > kNamed) text += QStringLiteral(" и еще ") + QString::number(rows.size() - kNamed);
    return text;
}

// Background given to the level and value cells of each falling row by `markFalling`.
const QColor kFallingColour(255, 200, 200);

}  // namespace

// Both kinds share this one family, so the main and the extended tables use the same command
// numbers and page counts, told apart only by table number.
PagedFamily calibrationFamily() {
    PagedFamily family;
    family.writeCommand = 59;
    family.readCommand = 60;
    family.signatureCommand = 61;
    family.signature = SignatureKind::CalibrationTables;
    family.pagesWritten = kCalibrationPages;
    family.pagesRead = kCalibrationPages;
    family.writeAnswerNamesTable = true;
    family.pacingMs = 50;
    family.shortAnswerLog = QStringLiteral("Неполный ответ TVR ({address}) на сообщение CMD60: таблица не изменена");
    family.shortAnswerMessage =
        QStringLiteral("Получена неполная страница таблицы. Чтение таблицы прервано, таблица не изменена.");
    return family;
}

CalibrationTab::CalibrationTab(Kind kind, const PageSurroundings& surroundings, PagedTransfer& transfer, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      s_(surroundings),
      transfer_(transfer),
      files_(surroundings.dialogs, surroundings.dialogParent),
      grid_(new NumericGrid(QString::fromLatin1(texts(kind).grid),
                            {texts(kind).caption,
                             {QStringLiteral("№"), levelHeader(), texts(kind).valueTitle},
                             0,
                             true},
                            surroundings.locale.decimalSeparator)) {
    // Only the characters in this string are set as typed characters; the grid is given the
    // locale's separator separately.
    grid_->setTypedCharacters(QStringLiteral("0123456789"));
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The grid always has `kCalibrationRows` data rows, whatever a loaded table holds.
    grid_->setDataRowCount(kCalibrationRows);
    curve_ = new CalibrationCurve(QString::fromLatin1(texts(kind).curve));
    curve_->setValueTitle(texts(kind).valueTitle);
    // Every finished edit redraws the curve and re-marks falling rows from the grid's current
    // texts.
    connect(grid_, &NumericGrid::editingDone, this, &CalibrationTab::refreshCurve);

    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal);
    // The minimum width keeps the whole grid visible when the splitter moves; stretch factor 1
    // gives any extra width to the curve.
    grid_->setMinimumWidth(grid_->fullWidth());
    split->addWidget(grid_);
    split->addWidget(curve_);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    // Only the main kind gets the scale box; on the extended kind `VolMore65535` stays null, which
    // `setVolumeScale` and `volMore65535` check before use.
    if (kind_ == Kind::Main) {
        VolMore65535 = new QCheckBox(QStringLiteral("Объем резервуара превышает 50 000 литров"));
        VolMore65535->setObjectName(QStringLiteral("VolMore65535"));
        // The volume column names the unit the scale gives its numbers.
        connect(VolMore65535, &QCheckBox::toggled, this,
                [this](bool on) {
                    grid_->horizontalHeaderItem(kValueColumn)->setText(volumeHeader(on));
                    curve_->setValueTitle(volumeHeader(on));
                });
        auto* scale = new QHBoxLayout;
        scale->addWidget(VolMore65535);
        scale->addStretch(1);
        layout->addLayout(scale);
    }
    layout->addWidget(buttons());

    // Registers every channel's table number with the shared transfer, so answers for any channel
    // reach this tab even when another channel is shown; `received` checks which one is on the
    // page.
    for (int channel = 1; channel <= image::kChannels; ++channel)
        transfer_.addTable(tableNumber(channel),
                           PagedTable{[this](const Answer& last) { written(last); },
                                      [this](const Answer& last, const QByteArray& block) { received(last, block); }});
}

QWidget* CalibrationTab::buttons() {
    const KindTexts& t = texts(kind_);
    auto* fromText = button(QStringLiteral("Загрузить из TXT файла"), t.fromText);
    auto* toText = button(QStringLiteral("Сохранить в TXT файл"), t.toText);
    auto* write = button(QStringLiteral("Запись таблицы"), t.write);
    auto* read = button(QStringLiteral("Чтение таблицы"), t.read);
    auto* sign = button(QStringLiteral("Сигнатура"), t.signature);
    connect(fromText, &QPushButton::clicked, this, &CalibrationTab::readTextClick);
    connect(toText, &QPushButton::clicked, this, &CalibrationTab::saveTextClick);
    connect(write, &QPushButton::clicked, this, &CalibrationTab::writeToUnitClick);
    connect(read, &QPushButton::clicked, this, &CalibrationTab::readFromUnitClick);
    connect(sign, &QPushButton::clicked, this, &CalibrationTab::signatureClick);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fromText);
    layout->addWidget(toText);
    layout->addStretch(1);
    layout->addWidget(sign);
    layout->addWidget(read);
    layout->addWidget(write);
    return row;
}

// The main kind uses the channel number itself as its table number.
int CalibrationTab::tableNumber(int channel) const {
    return kind_ == Kind::Main ? channel : extendedTableNumber(channel);
}

// The first data byte of the answer is taken as the table number, and an empty answer gives 0; the
// extended kind subtracts `image::kExtendedTableBase` from it to get the channel.
int CalibrationTab::channelOf(const Answer& answer) const {
    const QByteArray bytes = answer.data();
    const int number = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
    return kind_ == Kind::Main ? number : number - image::kExtendedTableBase;
}

int CalibrationTab::fileOffset(int channel) const {
    return kind_ == Kind::Main ? image::calibrationOffset(channel) : image::extendedOffset(channel);
}

// Reads `kCalibrationBlockBytes` at the channel's offset; on failure the grid is left untouched,
// and `false` from `show` means an unknown scale word leaves the box as it is.
bool CalibrationTab::load(int address, int channel) {
    QByteArray block;
    if (!s_.file.ReadSettingsBlock(address, fileOffset(channel), block, kCalibrationBlockBytes)) return false;
    show(block, false);
    return true;
}

void CalibrationTab::readTextClick() {
    // Closes any open cell editor before the grid's texts are replaced.
    grid_->endEdit();
    // A `LineFault` returned from the callback is handed back to `files_`; `std::nullopt` means
    // the rows were shown.
    files_.open([this](const QStringList& lines) -> std::optional<LineFault> {
        if (kind_ == Kind::Main) {
            auto parsed = parseTarText(lines);
            if (const auto* fault = std::get_if<LineFault>(&parsed)) return *fault;
            const TarTextTable& table = std::get<TarTextTable>(parsed);
            // The main text format carries the volume scale, which is applied to the check box
            // before the rows are shown.
            setVolumeScale(table.volMore65535);
            showRows(table.rows);
            return std::nullopt;
        }
        auto parsed = parseExtendedTarText(lines);
        if (const auto* fault = std::get_if<LineFault>(&parsed)) return *fault;
        showRows(std::get<CalibrationRows>(parsed));
        return std::nullopt;
    });
}

void CalibrationTab::saveTextClick() {
    const UnitContext context = s_.context();
    // A file name needs both an address and a channel; without them nothing happens.
    if (!context.address || !context.channel()) return;
    const auto rows = gridRows();
    if (!rows) return;
    // Only the main format uses the scale and the locale separator; the extended lines are built
    // from the rows alone.
    const QStringList lines = kind_ == Kind::Main ? tarTextLines(*rows, volMore65535(), s_.locale.decimalSeparator)
                                                  : extendedTarTextLines(*rows);
    files_.save(texts(kind_).fileStem + QString::number(*context.address) + QStringLiteral("_channel_") +
                    QString::number(*context.channel()) + QStringLiteral(".txt"),
                lines);
}

void CalibrationTab::writeToUnitClick() {
    // Order matters: the grid must parse, the transfer must be ready and the user must accept
    // falling rows before the block is encoded; it is then saved to the file and sent only if that
    // save succeeds, so the unit never gets a table the file lacks.
    const UnitContext context = s_.context();
    if (!context.address || !context.channel()) return;
    const auto rows = gridRows();
    if (!rows || !transfer_.ready() || !writeDespiteFalling(*rows)) return;
    const QByteArray block = encode(*rows);
    if (!save(*context.address, *context.channel(), block)) {
        s_.log.log(kLogError, kSaveFailureLog);
        message(kSaveFailure, true);
        return;
    }
    transfer_.write(*context.address, tableNumber(*context.channel()), block);
}

void CalibrationTab::readFromUnitClick() {
    const UnitContext context = s_.context();
    if (!context.address || !context.channel()) return;
    transfer_.read(*context.address, tableNumber(*context.channel()));
}

// Checks the signature of what the grid holds now, not of the file's copy; the main block is
// passed through `tarTableSigned` first, the extended block goes as it is.
void CalibrationTab::signatureClick() {
    const UnitContext context = s_.context();
    if (!context.address || !context.channel()) return;
    const auto rows = gridRows();
    if (!rows) return;
    const QByteArray block = encode(*rows);
    transfer_.checkSignature(*context.address, tableNumber(*context.channel()),
                             kind_ == Kind::Main ? tarTableSigned(block) : block);
}

// Called by the transfer once a write has finished; the channel comes from the last answer, not
// from the page, so it can differ from the channel shown.
void CalibrationTab::written(const Answer& last) {
    s_.log.log(kLogMessage, QStringLiteral("Прошла запись градуировочной таблица для канала ") +
                                QString::number(channelOf(last)) + unitText(last.address));
    message(QStringLiteral("Таблица отправлена в TVR"), false);
}

void CalibrationTab::received(const Answer& last, const QByteArray& block) {
    const int channel = channelOf(last);
    const UnitContext context = s_.context();
    // A table that came for another channel than the page shows now does not take its place.
    const bool shown = context.address == last.address && context.channel() == channel;
    if (shown) show(block, true);
    s_.log.log(kLogMessage, texts(kind_).receivedLog + QString::number(channel) + unitText(last.address));
    message(texts(kind_).receivedMessage, false);
    // When the user agrees, the block is saved even if another channel is shown. When the user
    // declines, a shown channel is loaded again from the file, so the grid returns to the file's
    // table.
    if (s_.dialogs.message(s_.dialogParent, kCaption, QStringLiteral("Сохранить таблицу в файле настроек?"),
                           platform::Icon::Information, platform::Buttons::YesNo) == platform::Answer::Yes) {
        // Kept exactly as the unit sent it, so that the file and the unit sign alike.
        save(last.address, channel, block);
        return;
    }
    if (shown) load(last.address, channel);
}

// Closes the open editor so that its text is parsed too.
std::optional<CalibrationRows> CalibrationTab::gridRows() {
    grid_->endEdit();
    auto rows = parseCalibrationTexts(grid_->dataTexts());
    if (const auto* fault = std::get_if<CellFault>(&rows)) {
        CellFault at = *fault;
        // The parser counts data rows only; adding `firstDataRow` makes the message name the
        // grid's own row, so with one header row a fault in data row 4 is reported at row 5.
        at.row += grid_->firstDataRow();
        message(grid_->faultText(at), true);
        return std::nullopt;
    }
    return std::get<CalibrationRows>(std::move(rows));
}

QByteArray CalibrationTab::encode(const CalibrationRows& rows) const {
    // Only the main encoding carries the scale from the check box.
    return kind_ == Kind::Main ? encodeTarTable(rows, volMore65535()) : encodeCalibrationRows(rows);
}

void CalibrationTab::show(const QByteArray& block, bool scaleFromUnit) {
    // The extended block has no scale word, so only its rows are shown.
    if (kind_ == Kind::Extended) {
        showRows(decodeCalibrationRows(block));
        return;
    }
    const DecodedTarTable table = decodeTarTable(block);
    // A known scale word always sets the box; an unknown one from the unit clears it, and an
    // unknown one from the file leaves it as it is.
    if (const auto scale = volumeScaleOf(table.scaleWord))
        setVolumeScale(*scale);
    else if (scaleFromUnit)
        setVolumeScale(false);
    showRows(table.rows);
}

void CalibrationTab::showRows(const CalibrationRows& rows) {
    grid_->setDataTexts(calibrationTexts(rows));
    refreshCurve();
}

void CalibrationTab::refreshCurve() {
    // While a cell holds no table number the curve keeps the last table it drew.
    auto parsed = parseCalibrationTexts(grid_->dataTexts());
    const auto* rows = std::get_if<CalibrationRows>(&parsed);
    if (!rows) return;
    // `fallingRows` gives zero-based data-row indices, which `markFalling` offsets by
    // `firstDataRow`.
    const std::vector<int> falling = fallingRows(*rows);
    markFalling(falling);
    curve_->show(*rows, falling);
}

void CalibrationTab::markFalling(const std::vector<int>& falling) {
    const auto paint = [this](int row, const QBrush& brush, const QString& tip) {
        for (int column : {kLevelColumn, kValueColumn}) {
            // Cells with no item are skipped rather than created.
            if (QTableWidgetItem* item = grid_->item(grid_->firstDataRow() + row, column)) {
                item->setBackground(brush);
                item->setToolTip(tip);
            }
        }
    };
    // Rows marked last time are cleared first, so a row that no longer falls loses its colour;
    // `markedRows_` keeps the list for the next call.
    for (int row : markedRows_) paint(row, QBrush(), QString());
    const QString tip = texts(kind_).valueWord + QStringLiteral(" меньше, чем в строке выше, при большем уровне");
    for (int row : falling) paint(row, kFallingColour, tip);
    markedRows_ = falling;
}

// With no falling rows the write goes ahead without asking; otherwise only a Yes lets it continue.
bool CalibrationTab::writeDespiteFalling(const CalibrationRows& rows) const {
    const std::vector<int> falling = fallingRows(rows);
    if (falling.empty()) return true;
    // A single falling data row 3 gives "… в строке 4. Все равно продолжить?".
    const QString where = falling.size() == 1 ? QStringLiteral(" в строке ") : QStringLiteral(" в строках ");
    const QString question = texts(kind_).valueWord + QStringLiteral(" уменьшается при росте уровня") + where +
                             rowNumbers(falling) + QStringLiteral(". Все равно продолжить?");
    return s_.dialogs.message(s_.dialogParent, kCaption, question, platform::Icon::Question,
                              platform::Buttons::YesNo) == platform::Answer::Yes;
}

void CalibrationTab::setVolumeScale(bool volMore65535) {
    // Does nothing on the extended kind; a change of state emits `toggled`, which renames the
    // value column and the curve title.
    if (VolMore65535) VolMore65535->setChecked(volMore65535);
}

// Always false on the extended kind.
bool CalibrationTab::volMore65535() const { return VolMore65535 && VolMore65535->isChecked(); }

bool CalibrationTab::save(int address, int channel, const QByteArray& block) {
    // `false` makes `writeToUnitClick` report the failure and send nothing.
    return s_.file.WriteSettingsBlock(address, fileOffset(channel), block);
}

void CalibrationTab::message(const QString& text, bool error) const {
    // `error` selects the error icon, otherwise the information icon.
    s_.dialogs.message(s_.dialogParent, kCaption, text, error ? platform::Icon::Error : platform::Icon::Information);
}

}  // namespace veldar
