/*
 * Builds the density settings widget: three NumericGrid tables (liquid density, vapour density and
 * the vapour pressure computed from them), each registered in one PagedTransfer under its
 * TableKind number, plus curve charts for the two density tables. Button clicks go through
 * EncodeDensityTable, which turns a grid into its block or reports the bad cell, and then on to
 * the transfer, the settings image file or a text file. Answers from the unit come back through
 * tableWritten and tableReceived. Any edit of the vapour grid or the ethane field reruns
 * ComputeGasPressureTable, which refills the read-only pressure grid. The PageSurroundings copy s_
 * supplies the dialogs, the log, the settings file and the current unit to every method.
 */
#include "density_tables.h"

#include "density_text.h"
#include "gas_pressure.h"
#include "numeric_grid.h"
#include "typed_keys.h"

#include "configurator/app/eventlog.h"
#include "configurator/charts/density_curves.h"
#include "configurator/app/log_line.h"
#include "configurator/image/density_defaults.h"
#include "configurator/image/image_layout.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/text/locale.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <variant>

namespace veldar {
namespace {

// Command bytes of the density table family, handed to PagedTransfer in densityFamily: 56 writes,
// 57 reads and 58 asks for the signature.
constexpr std::uint8_t kCMD56 = 56;
constexpr std::uint8_t kCMD57 = 57;
constexpr std::uint8_t kCMD58 = 58;
constexpr int kPagesWritten = 12;  // the 13th page holds only filler
constexpr int kPagesRead = 13;

// Caption of every message and question box this page shows.
const QString kCaption = QStringLiteral("VELDAR");
// Text put into cell (0, 0) of the vapour grid; that row is the KP row that
// ComputeGasPressureTable passes on without this caption cell.
const QString kKpCaption = QStringLiteral("KP");

// The buttons of a density tab.
struct DensityButtons {
    const char* write;
    const char* read;
    const char* signature;
    const char* fromFile;
    const char* toFile;
    const char* shortDefault;
    const char* extendedDefault;
};

// What differs between the three tables.
struct KindTexts {
    DensityButtons buttons;
    QString title;
    QString saveFailure;
    QString fileStem;
    QString shortQuestion;
    QString extendedQuestion;
};

// Indexed by the TableKind number through texts(), so the order must stay liquid, vapour,
// pressure. The pressure entry has null names for the file-loading and default buttons and empty
// questions; only densityTab reads those fields, and it is built for the two density kinds only.
const std::array<KindTexts, kTableKinds> kKinds = {{
    {{"btnWriteLiquidDensityTableToBO", "btnReadLiquidDensityTableFromBO", "btnSignaturesLiquidDensityTable",
      "btnReadLiquidDensityTableFromFile", "btnWriteLiquidDensityTableToFile", "btnLoadDefaultShortLiquidTable",
      "btnLoadDefaultExtLiquidTable"},
     QStringLiteral("Плотность жидкости"),
     QStringLiteral("Данные в файле не сохранены. Запись таблицы плотности жидкости отменена."),
     QStringLiteral("LiquidDensityTable_TVR"),
     QStringLiteral("Загрузить сокращенную таблицу плотностей жидкости по умолчанию?"),
     QStringLiteral("Загрузить расширенную таблицу плотностей жидкости по умолчанию?")},
    {{"btnWriteGasDensityTableToBO", "btnReadGasDensityTableFromBO", "btnSignaturesGasDensityTable",
      "btnReadGasDensityTableFromFile", "btnWriteGasDensityTableToFile", "btnLoadDefaultShortGasTable",
      "btnLoadDefaultExtGasTable"},
     QStringLiteral("Плотность пара"),
     QStringLiteral("Данные в файле не сохранены. Запись таблицы плотности пара отменена."),
     QStringLiteral("GasDensityTable_TVR"),
     QStringLiteral("Загрузить сокращенную таблицу плотностей пара по умолчанию?"),
     QStringLiteral("Загрузить расширенную таблицу плотностей пара по умолчанию?")},
    {{"btnWritePressureGasTable", "btnReadPressureGasTable", "btnSignaturesPressureGasTable", nullptr,
      "btnWriteGasPressureTableToFile", nullptr, nullptr},
     QStringLiteral("Давление пара"),
     QStringLiteral("Данные в файле не сохранены. Запись таблицы плотности пара отменена."),
     QStringLiteral("GasPressureTable_TVR"), QString(), QString()},
}};

// std::array::at throws std::out_of_range for a kind outside the three instead of reading past the
// array.
const KindTexts& texts(TableKind kind) { return kKinds.at(static_cast<std::size_t>(kind)); }

// One family serves all three tables; the kind number given to each transfer call picks the table
// within it.
PagedFamily densityFamily() {
    PagedFamily family;
    family.writeCommand = kCMD56;
    family.readCommand = kCMD57;
    family.signatureCommand = kCMD58;
    family.signature = SignatureKind::DensityTables;
    family.pagesWritten = kPagesWritten;
    family.pagesRead = kPagesRead;
    family.shortAnswerLog = QStringLiteral("Неполный ответ TVR ({address}) на сообщение CMD57: таблица не изменена");
    family.shortAnswerMessage =
        QStringLiteral("Получена неполная страница таблицы. Чтение таблицы прервано, таблица не изменена.");
    return family;
}

// The first callback resets the bar to 0 of the given range and shows it, the second advances it
// by one, and the third hides it; the text passed to the first is ignored.
ProgressDisplay barProgress(QProgressBar* bar) {
    return {[bar](const QString&, int range) {
                bar->setRange(0, range);
                bar->setValue(0);
                bar->show();
            },
            [bar] { bar->setValue(bar->value() + 1); }, [bar] { bar->hide(); }};
}

// The column titles as a QStringList, the form NumericGrid::Shape takes.
QStringList titles() {
    QStringList list;
    for (const QString& title : kDensityColumnTitles) list << title;
    return list;
}

}  // namespace

// Puts the typed text and the ethane field's caption before the problem that faultProblem
// describes, so the message reads like a grid cell fault.
QString ethaneFaultText(const CellFault& fault, QChar decimalSeparator) {
    return QStringLiteral("Значение \"%1\" в поле \"%2\"").arg(fault.text, kEthaneCaption) +
           faultProblem(fault, decimalSeparator);
}

// ProgreesBarWriteDensityTable is declared before transfer_, so the bar already exists when
// barProgress captures it. The grids must exist before densityTab and pressureTab place them, and
// the signals are connected last, once every widget is built.
DensityTables::DensityTables(const PageSurroundings& surroundings, QWidget* parent)
    : QWidget(parent),
      s_(surroundings),
      separator_(surroundings.locale.decimalSeparator),
      PageControlDensitySettings(new QTabWidget),
      tabGasPressure(nullptr),
      txtEtanVolume(new QLineEdit(QStringLiteral("5"))),
      ethaneKeys_(new TypedKeys(
          [separator = surroundings.locale.decimalSeparator](QChar typed, const QString& now) {
              // Only digits and a single decimal separator may be typed: with separator ',' and
              // text "5,2", a second ',' is refused.
              return (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) ||
                     (typed == separator && !now.contains(separator));
          },
          this)),
      ProgreesBarWriteDensityTable(new QProgressBar),
      transfer_(densityFamily(), surroundings, barProgress(ProgreesBarWriteDensityTable)),
      files_(surroundings.dialogs, surroundings.dialogParent) {
    // Object names of the grids, in TableKind order.
    const std::array<const char*, kTableKinds> names = {"tblLiquidDensity", "tblGasDensity", "tblGasPressure"};
    for (int k = 0; k < kTableKinds; ++k) {
        const auto kind = static_cast<TableKind>(k);
        // The third shape field is 1 only for the vapour grid, which holds the KP row at row 0
        // ahead of its data rows; firstDataRow later shifts fault rows by that offset.
        NumericGrid::Shape shape{texts(kind).title, titles(), kind == TableKind::VapourDensity ? 1 : 0, false};
        grids_[static_cast<std::size_t>(k)] =
            new NumericGrid(QString::fromLatin1(names[static_cast<std::size_t>(k)]), shape, separator_);
        // Both callbacks capture this. The write answer is handled the same way for every kind,
        // while the read answer carries its kind on to tableReceived.
        transfer_.addTable(k, PagedTable{[this](const Answer& last) { tableWritten(last); },
                                         [this, kind](const Answer& last, const QByteArray& block) {
                                             tableReceived(kind, last, block);
                                         }});
    }
    grid(TableKind::VapourDensity).setCellText(0, 0, kKpCaption);
    // The pressure grid is filled only by ComputeGasPressureTable or by a read from the unit, not
    // by typing.
    grid(TableKind::GasPressure).setReadOnly(true);

    PageControlDensitySettings->setObjectName(QStringLiteral("PageControlDensitySettings"));
    PageControlDensitySettings->addTab(densityTab(TableKind::LiquidDensity), texts(TableKind::LiquidDensity).title);
    PageControlDensitySettings->addTab(densityTab(TableKind::VapourDensity), texts(TableKind::VapourDensity).title);
    tabGasPressure = pressureTab();
    PageControlDensitySettings->addTab(tabGasPressure, texts(TableKind::GasPressure).title);

    ProgreesBarWriteDensityTable->setObjectName(QStringLiteral("ProgreesBarWriteDensityTable"));
    // Stays hidden until a transfer starts; barProgress shows it.
    ProgreesBarWriteDensityTable->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControlDensitySettings, 1);
    layout->addWidget(ProgreesBarWriteDensityTable);

    // A finished edit of the vapour grid recomputes the pressure table; densityTab connects
    // drawCurves to the same signal.
    connect(&grid(TableKind::VapourDensity), &NumericGrid::editingDone, this,
            [this] { tblGasDensityEditingDone(); });
    // Every text change recomputes too, including the change that ComputeGasPressureTable makes
    // itself when it strips a leading separator.
    connect(txtEtanVolume, &QLineEdit::textChanged, this, &DensityTables::txtEtanVolumeChange);
}

QPushButton* DensityTables::button(const QString& text, const char* name) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Each lambda keeps its kind, so one set of slots serves all three tabs.
QHBoxLayout* DensityTables::unitButtons(TableKind kind) {
    const DensityButtons& names = texts(kind).buttons;
    auto* write = button(QStringLiteral("Запись"), names.write);
    auto* read = button(QStringLiteral("Чтение"), names.read);
    auto* sign = button(QStringLiteral("Сигнатура"), names.signature);
    auto* toFile = button(QStringLiteral("Сохранить в файл"), names.toFile);
    connect(write, &QPushButton::clicked, this, [this, kind] { writeToUnitClick(kind); });
    connect(read, &QPushButton::clicked, this, [this, kind] { readFromUnitClick(kind); });
    connect(sign, &QPushButton::clicked, this, [this, kind] { DensityTableSignature(kind); });
    connect(toFile, &QPushButton::clicked, this, [this, kind] { WriteDensityText(kind); });
    auto* row = new QHBoxLayout;
    row->addWidget(toFile);
    row->addStretch(1);
    row->addWidget(sign);
    row->addWidget(read);
    row->addWidget(write);
    return row;
}

// Called only for the liquid and vapour kinds, because the pressure texts have no names for the
// loading buttons.
QWidget* DensityTables::densityTab(TableKind kind) {
    const DensityButtons& names = texts(kind).buttons;
    auto* fromFile = button(QStringLiteral("Загрузить из файла..."), names.fromFile);
    auto* shortDefault = button(QStringLiteral("Сокращенная таблица по умолчанию"), names.shortDefault);
    auto* extDefault = button(QStringLiteral("Расширенная таблица по умолчанию"), names.extendedDefault);
    connect(fromFile, &QPushButton::clicked, this, [this, kind] { ReadDensityText(kind); });
    connect(shortDefault, &QPushButton::clicked, this, [this, kind] { loadDefaultClick(kind, false); });
    connect(extDefault, &QPushButton::clicked, this, [this, kind] { loadDefaultClick(kind, true); });
    auto* defaults = new QHBoxLayout;
    defaults->addWidget(shortDefault);
    defaults->addWidget(extDefault);
    defaults->addWidget(fromFile);
    defaults->addStretch(1);
    auto* curves = new DensityCurves(kind == TableKind::LiquidDensity ? QStringLiteral("LiquidDensityCurves")
                                                                      : QStringLiteral("GasDensityCurves"),
                                     QStringLiteral("Плотность, кг/м³"), separator_);
    // curves_ has two entries, indexed by kinds 0 and 1.
    curves_[static_cast<std::size_t>(kind)] = curves;
    connect(&grid(kind), &NumericGrid::editingDone, this, [this, kind] { drawCurves(kind); });
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(&grid(kind));
    split->addWidget(curves);
    // Index 1, the chart, takes the extra width as the splitter grows.
    split->setStretchFactor(1, 1);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(split, 1);
    layout->addLayout(defaults);
    layout->addLayout(unitButtons(kind));
    return tab;
}

QWidget* DensityTables::pressureTab() {
    txtEtanVolume->setObjectName(QStringLiteral("txtEtanVolume"));
    ethaneKeys_->watch(txtEtanVolume);
    auto* ethane = new QHBoxLayout;
    ethane->addWidget(new QLabel(kEthaneCaption));
    ethane->addWidget(txtEtanVolume);
    ethane->addStretch(1);
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabGasPressure"));
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(ethane);
    layout->addWidget(&grid(TableKind::GasPressure), 1);
    layout->addLayout(unitButtons(TableKind::GasPressure));
    return tab;
}

// A table that cannot be read from the settings image file keeps what its grid already held; the
// curves of both tables are redrawn either way.
void DensityTables::load(int address) {
    LoadDensityTable(address, TableKind::LiquidDensity);
    LoadDensityTable(address, TableKind::VapourDensity);
    drawCurves(TableKind::LiquidDensity);
    drawCurves(TableKind::VapourDensity);
}

// Order of checks: a unit must be selected, the grid must encode (a bad cell is reported there),
// and the transfer must be free. The block then goes into the settings image file before it is
// sent; if that save fails, the method logs, shows the message and sends nothing.
void DensityTables::writeToUnitClick(TableKind kind) {
    const auto address = currentUnit();
    if (!address) return;
    const auto block = EncodeDensityTable(kind);
    if (!block || !transfer_.ready()) return;
    if (!SaveDensityTable(*address, kind, *block)) {
        s_.log.log(kLogError, texts(kind).saveFailure);
        message(texts(kind).saveFailure, true);
        return;
    }
    transfer_.write(*address, static_cast<int>(kind), *block);
}

// The table arrives later through tableReceived.
void DensityTables::readFromUnitClick(TableKind kind) {
    if (const auto address = currentUnit()) transfer_.read(*address, static_cast<int>(kind));
}

void DensityTables::DensityTableSignature(TableKind kind) {
    const auto address = currentUnit();
    if (!address) return;
    if (const auto block = EncodeDensityTable(kind)) transfer_.checkSignature(*address, static_cast<int>(kind), *block);
}

// endEdit commits a cell still being edited before the texts are taken. The file name joins the
// stem and the unit address, so unit 7's liquid table goes to LiquidDensityTable_TVR7.txt.
void DensityTables::WriteDensityText(TableKind kind) {
    const auto address = currentUnit();
    if (!address) return;
    grid(kind).endEdit();
    files_.save(texts(kind).fileStem + QString::number(*address) + QStringLiteral(".txt"),
                densityTextLines(grid(kind).dataTexts()));
}

void DensityTables::ReadDensityText(TableKind kind) {
    grid(kind).endEdit();
    // A parse fault is returned to files_ and leaves the grid unchanged; only a parse without
    // fault replaces the data rows and runs changed.
    files_.open([this, kind](const QStringList& lines) -> std::optional<LineFault> {
        auto parsed = parseDensityText(lines, separator_);
        if (const auto* fault = std::get_if<LineFault>(&parsed)) return *fault;
        grid(kind).setDataTexts(std::get<DensityTexts>(parsed));
        changed(kind);
        return std::nullopt;
    });
}

// A default table is a whole table: all 21 rows, whatever the grid held before.
void DensityTables::loadDefaultClick(TableKind kind, bool extended) {
    // Any kind other than liquid picks the vapour tables. The question comes first, and No leaves
    // the grid untouched.
    if (!ask(extended ? texts(kind).extendedQuestion : texts(kind).shortQuestion)) return;
    const DensityDefaults& defaults = builtInDensityDefaults();
    const DensityTable& table = kind == TableKind::LiquidDensity
                                    ? (extended ? defaults.liquidExtended : defaults.liquidShort)
                                    : (extended ? defaults.vapourExtended : defaults.vapourShort);
    grid(kind).endEdit();
    grid(kind).setDataTexts(densityTexts(kind, table, separator_));
    changed(kind);
}

void DensityTables::tblGasDensityEditingDone() { ComputeGasPressureTable(); }

void DensityTables::txtEtanVolumeChange(const QString&) { ComputeGasPressureTable(); }

// On a leading separator the method drops it and returns: setText fires textChanged, which calls
// this method again with the shorter text, so ",5" becomes "5" and is computed then.
void DensityTables::ComputeGasPressureTable() {
    const QString text = txtEtanVolume->text();
    if (text.startsWith(separator_)) {
        // Changing the text computes again.
        txtEtanVolume->setText(text.mid(1));
        return;
    }
    const auto ethane = ethanePercent(text, separator_);
    if (!ethane) {
        // The fault's row and column are 0 and its text is the field's whole text; ethaneFaultText
        // builds the message.
        message(ethaneFaultText(CellFault{0, 0, CellFault::Kind::NotANumber, text, 0, 0}, separator_), true);
        return;
    }
    NumericGrid& vapour = grid(TableKind::VapourDensity);
    // The KP values are row 0 of the vapour grid without its caption cell, hence mid(1).
    GasPressureTable table = computeGasPressure(vapour.dataTexts(), vapour.rowTexts(0).mid(1), *ethane, separator_);
    if (table.fault) {
        // A fault in a data row is counted from the first data row, so it is shifted onto the grid
        // row before faultText names it; a KP-row fault is used as computeGasPressure gives it.
        if (!table.inKpRow) table.fault->row += vapour.firstDataRow();
        message(vapour.faultText(*table.fault), true);
        return;
    }
    // Reached only without a fault; after a fault the previous pressure rows stay in place.
    grid(TableKind::GasPressure).setDataTexts(table.rows);
}

// The same log line and message are used for every kind; the address comes from the last answer.
void DensityTables::tableWritten(const Answer& last) {
    s_.log.log(kLogMessage,
               QStringLiteral("Прошла запись таблицы плотности жидкости TVR (") + QString::number(last.address) + ')');
    message(QStringLiteral("Таблица отправлена в TVR"), false);
}

// The received table is shown first. If the user keeps it, the raw block goes to the file. If not,
// the pressure grid is recomputed from the vapour grid, and a density grid is reloaded from the
// file so the page returns to the file's table; when that load fails, the received rows stay.
void DensityTables::tableReceived(TableKind kind, const Answer& last, const QByteArray& block) {
    DecodeDensityTable(kind, block);
    changed(kind);
    s_.log.log(kLogMessage,
               QStringLiteral("Получена таблица плотности жидкости TVR (") + QString::number(last.address) + ')');
    message(QStringLiteral("Таблица плотности принята из TVR"), false);
    if (ask(QStringLiteral("Сохранить таблицу в файле настроек?"))) {
        // Kept exactly as the unit sent it, so that the file and the unit sign alike.
        SaveDensityTable(last.address, kind, block);
        return;
    }
    // The pressure table the page shows is the computed one, not the file's.
    if (kind == TableKind::GasPressure) {
        ComputeGasPressureTable();
        return;
    }
    LoadDensityTable(last.address, kind);
    changed(kind);
}

// The fault's row counts data rows only; adding firstDataRow (which covers the KP row of the
// vapour grid) makes faultText name the row the user sees.
std::optional<QByteArray> DensityTables::EncodeDensityTable(TableKind kind) {
    NumericGrid& g = grid(kind);
    g.endEdit();
    EncodedDensityTable encoded = encodeDensityTable(kind, g.dataTexts(), separator_);
    if (encoded.fault) {
        encoded.fault->row += g.firstDataRow();
        message(g.faultText(*encoded.fault), true);
        return std::nullopt;
    }
    return encoded.block;
}

// For a block that is too short or was never written, the decoder gives an empty row list, and
// that list is what the grid receives.
void DensityTables::DecodeDensityTable(TableKind kind, const QByteArray& block) {
    grid(kind).setDataTexts(decodeDensityTable(kind, block, separator_));
}

bool DensityTables::SaveDensityTable(int address, TableKind kind, const QByteArray& block) {
    return s_.file.WriteSettingsBlock(address, densityOffset(kind), block);
}

// Reads kDensityBlockSize bytes at the kind's offset; when the method returns false, the grid
// keeps its rows.
bool DensityTables::LoadDensityTable(int address, TableKind kind) {
    QByteArray block;
    if (!s_.file.ReadSettingsBlock(address, densityOffset(kind), block, image::kDensityBlockSize)) return false;
    DecodeDensityTable(kind, block);
    return true;
}

void DensityTables::changed(TableKind kind) {
    drawCurves(kind);
    if (kind == TableKind::VapourDensity) ComputeGasPressureTable();
}

// The pressure table has no curves.
void DensityTables::drawCurves(TableKind kind) {
    if (kind == TableKind::GasPressure) return;
    curves_.at(static_cast<std::size_t>(kind))->show(grid(kind).dataTexts());
}

// Empty when the page context has no unit address; every unit action and the file save then return
// without a message.
std::optional<int> DensityTables::currentUnit() const { return s_.context().address; }

void DensityTables::message(const QString& text, bool error) const {
    s_.dialogs.message(s_.dialogParent, kCaption, text, error ? platform::Icon::Error : platform::Icon::Information);
}

// Gives true only for the Yes answer.
bool DensityTables::ask(const QString& question) const {
    return s_.dialogs.message(s_.dialogParent, kCaption, question, platform::Icon::Information,
                              platform::Buttons::YesNo) == platform::Answer::Yes;
}

}  // namespace veldar
