/*
 * Builds the sensor page's measurement area: a live row with a state label, mode buttons and a
 * polling checkbox, above the day's archive grid and trend chart. Opening a channel loads today's
 * archive file into the grid and the trend, and its last record into the live row. ChannelQuery
 * then passes decoded answers to show, which updates the live row and state. For measurements,
 * show also appends to the grid, the trend and the archive file. The radio buttons set one display
 * mode for both grids and the chart, and context-menu actions export the grid as CSV and the chart
 * as PNG.
 */
#include "measurement_panels.h"

#include "archive_files.h"
#include "measurement_grid.h"

#include "configurator/app/panel_header.h"
#include "configurator/charts/trend_chart.h"

#include "platform/text/locale.h"
#include "platform/timing/clock.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

namespace veldar {
namespace {

const QColor kStateGround(62, 94, 144);
const QColor kLime(0, 255, 0);
const QColor kRed(255, 0, 0);
constexpr int kStateWidth = 200;
// The live grid shows its title row and one row.
constexpr int kLiveRows = 2;

QRadioButton* modeButton(const char* name, const QString& text) {
    auto* button = new QRadioButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

MeasurementPanels::MeasurementPanels(const PageSurroundings& surroundings, QWidget* parent)
    : QWidget(parent),
      archive_(surroundings.folders, surroundings.clock, surroundings.log, surroundings.dialogs,
               surroundings.dialogParent),
      lblChannelState(new QLabel),
      chkChannelQueryEnabled(new QCheckBox(QStringLiteral("Опрос канала"))),
      rbShowCD(modeButton("rbShowCD", QStringLiteral("CD"))),
      rbShowTemperature(modeButton("rbShowTemperature", QStringLiteral("Температура"))),
      rbShowAll(modeButton("rbShowAll", QStringLiteral("Показать все"))),
      rbShowVolumeWeightDensity(modeButton("rbShowVolumeWeightDensity", QStringLiteral("Объем/Масса/Плотность"))),
      rbShowPressure(modeButton("rbShowPressure", QStringLiteral("Давление"))),
      SystemSvodGrid(new MeasurementGrid(QStringLiteral("SystemSvodGrid"))),
      ChannelFullGrid1(new MeasurementGrid(QStringLiteral("ChannelFullGrid1"))),
      TrendChart_(new TrendChart(surroundings.locale.decimalSeparator)),
      query_(surroundings, ChannelQuery::View{[this] { return chkChannelQueryEnabled->isChecked(); },
                                              [this] { chkChannelQueryEnabled->setChecked(false); },
                                              [this] { showNotPolled(); },
                                              [this](const LiveAnswer& a, const UnitContext& c) { show(a, c); }}),
      s_(surroundings),
      export_(surroundings.dialogs, surroundings.dialogParent) {
    lblChannelState->setObjectName(QStringLiteral("lblChannelState"));
    // The state is told in white, green and red, which need a dark ground.
    lblChannelState->setAutoFillBackground(true);
    lblChannelState->setMinimumWidth(kStateWidth);
    lblChannelState->setContentsMargins(4, 2, 4, 2);
    QPalette ground = lblChannelState->palette();
    ground.setColor(QPalette::Window, kStateGround);
    lblChannelState->setPalette(ground);
    // The label starts as not polled, before any channel is opened.
    showNotPolled();
    chkChannelQueryEnabled->setObjectName(QStringLiteral("chkChannelQueryEnabled"));
    // All is the grids' own starting mode, so the buttons start in step with them.
    rbShowAll->setChecked(true);

    auto* controls = new QHBoxLayout;
    controls->addWidget(lblChannelState);
    for (QRadioButton* mode : {rbShowCD, rbShowTemperature, rbShowAll, rbShowVolumeWeightDensity, rbShowPressure}) {
        controls->addWidget(mode);
        // Connected to clicked, not toggled, so one change runs the handler once rather than for
        // both the button turned off and the one turned on.
        connect(mode, &QRadioButton::clicked, this, &MeasurementPanels::rbShowClick);
    }
    controls->addWidget(chkChannelQueryEnabled);
    controls->addStretch(1);
    // The height covers the title row, one data row (kLiveRows - 1), the horizontal scroll bar and
    // the frame on both sides, so exactly one record shows.
    SystemSvodGrid->setFixedHeight(SystemSvodGrid->horizontalHeader()->sizeHint().height() +
                                   SystemSvodGrid->verticalHeader()->defaultSectionSize() * (kLiveRows - 1) +
                                   SystemSvodGrid->horizontalScrollBar()->sizeHint().height() +
                                   2 * SystemSvodGrid->frameWidth());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelHeader(QStringLiteral("     Текущие данные")));
    layout->addLayout(controls);
    layout->addWidget(SystemSvodGrid);
    layout->addWidget(panelHeader(QStringLiteral("     Архив данных")));
    auto* day = new QSplitter(Qt::Horizontal);
    day->addWidget(ChannelFullGrid1);
    day->addWidget(TrendChart_);
    day->setStretchFactor(0, 1);
    day->setStretchFactor(1, 1);
    // The splitter takes all spare height, and grid and chart share its width equally.
    layout->addWidget(day, 1);

    auto* csv = new QAction(QStringLiteral("Сохранить в CSV..."), ChannelFullGrid1);
    csv->setObjectName(QStringLiteral("actArchiveToCsv"));
    auto* png = new QAction(QStringLiteral("Сохранить график в PNG..."), ChannelFullGrid1);
    png->setObjectName(QStringLiteral("actTrendToPng"));
    ChannelFullGrid1->addAction(csv);
    ChannelFullGrid1->addAction(png);
    // Right-clicking the archive grid lists both actions.
    ChannelFullGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(csv, &QAction::triggered, this, &MeasurementPanels::exportCsvClick);
    connect(png, &QAction::triggered, this, &MeasurementPanels::exportPictureClick);
    // toggled also fires for setChecked calls, such as those in open and leave. Only switching on
    // starts a query; switching off stops polling at ChannelQuery's next step through
    // View::polling.
    connect(chkChannelQueryEnabled, &QCheckBox::toggled, this, &MeasurementPanels::chkChannelQueryEnabledClick);
}

void MeasurementPanels::open(const UnitContext& context) {
    // Polling is off on each newly opened channel until the user switches it on.
    chkChannelQueryEnabled->setChecked(false);
    MeasurementRows day;
    // Without both an address and a channel, the grids open empty.
    if (context.address && context.channel()) day = archive_.LoadArchiveDay(*context.address, *context.channel());
    // The day's last record fills the live row; with no records it gets an empty list.
    const QStringList last = day.empty() ? QStringList() : day.cells(day.size() - 1, kMeasurementColumns);
    shown_ = context;
    day_ = s_.clock.now().date();
    // gridDay_ stays the grid's first day for CSV export, while day_ moves on at midnight.
    gridDay_ = day_;
    // The trend takes the rows before they are moved into the grid.
    TrendChart_->setDay(day_, day);
    ChannelFullGrid1->measurements().setRows(std::move(day));
    SystemSvodGrid->measurements().setOnlyRow(last);
    showNotPolled();
}

void MeasurementPanels::leave() { chkChannelQueryEnabled->setChecked(false); }

void MeasurementPanels::showState(const QString& text, const QColor& colour) {
    lblChannelState->setText(text);
    QPalette p = lblChannelState->palette();
    p.setColor(QPalette::WindowText, colour);
    lblChannelState->setPalette(p);
}

void MeasurementPanels::showNotPolled() { showState(QStringLiteral("Нет опроса"), Qt::white); }

void MeasurementPanels::show(const LiveAnswer& answer, const UnitContext& context) {
    switch (answer.kind) {
        case LiveKind::Values: {
            // The grids show what the archive keeps, an empty cell as "-".
            const QStringList cells = archiveCells(answer.cells);
            SystemSvodGrid->measurements().setOnlyRow(cells);
            showState(QStringLiteral("Получены данные"), kLime);
            // The archive grid keeps appending past midnight, so it can span two days while the
            // trend restarts.
            ChannelFullGrid1->measurements().appendRow(cells);
            // Past midnight the records go to the next day's file, and the trend starts it.
            if (const QDate today = s_.clock.now().date(); today != day_) {
                day_ = today;
                TrendChart_->setDay(day_, {});
            }
            TrendChart_->append(cells);
            // ChannelQuery checks both optionals before a Values answer gets here. The archive
            // logs and shows a failed write, and polling goes on.
            archive_.AppendArchiveRecord(*context.address, *context.channelIndex, cells);
            break;
        }
        case LiveKind::Waiting:
            // The live row keeps its last cells while the channel waits.
            showState(QStringLiteral("Ожидание ответа от датчика"), Qt::white);
            break;
        case LiveKind::NoSignal:
            SystemSvodGrid->measurements().setOnlyRow(answer.cells);
            showState(QStringLiteral("Нет сигнала"), kRed);
            break;
        case LiveKind::NotPolled:
            SystemSvodGrid->measurements().setOnlyRow(answer.cells);
            showState(QStringLiteral("TVR не опрашивает канал"), Qt::white);
            break;
        case LiveKind::Silent:
        // Nothing changes for status 5..15, and ChannelQuery never passes Ignored here.
        case LiveKind::Ignored:
            break;
    }
}

void MeasurementPanels::chkChannelQueryEnabledClick(bool checked) {
    // Switching off needs no call, since ChannelQuery reads the box at its next step.
    if (checked) query_.start();
}

void MeasurementPanels::rbShowClick() {
    const std::pair<QRadioButton*, DisplayMode> modes[] = {{rbShowCD, DisplayMode::CD},
                                                           {rbShowTemperature, DisplayMode::Temperature},
                                                           {rbShowAll, DisplayMode::All},
                                                           {rbShowVolumeWeightDensity, DisplayMode::VolumeWeightDensity},
                                                           {rbShowPressure, DisplayMode::Pressure}};
    for (const auto& [button, mode] : modes) {
        // Only the checked button's mode is applied to both grids and the chart.
        if (!button->isChecked()) continue;
        SystemSvodGrid->showMode(mode);
        ChannelFullGrid1->showMode(mode);
        TrendChart_->showMode(mode);
    }
}

void MeasurementPanels::exportCsvClick() {
    // The CSV is dated from gridDay_, the day of the grid's first record, so archiveCsv gives rows
    // past midnight the next date.
    export_.saveCsv(exportStem(gridDay_), gridDay_, ChannelFullGrid1->measurements().rows(), s_.locale.decimalSeparator);
}

// The picture is named by day_, the trend's current day.
void MeasurementPanels::exportPictureClick() { export_.savePicture(exportStem(day_), *TrendChart_); }

QString MeasurementPanels::exportStem(const QDate& day) const {
    // A missing address or channel puts 0 in the name, and the date is in ISO year-month-day form.
    return QStringLiteral("TVR(%1) Измерения по каналу %2 %3")
        .arg(shown_.address.value_or(0))
        .arg(shown_.channel().value_or(0))
        .arg(day.toString(Qt::ISODate));
}

}  // namespace veldar
