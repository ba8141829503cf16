/*
 * Shows the PC's date and time beside the unit's clock and sets the unit's clock to the PC's. The
 * constructor lays out the widgets and routes CMD78 answers to clockAnswer and CMD77 answers to
 * clockSetAnswer through the shared dispatcher. While the page is open, DateTimeTimer ticks every
 * kDateTimeMs: each tick refreshes the PC label and, if CheckTimeBO is ticked, asks for the unit's
 * time. GetTimeBO reads the unit's time once, and SetDateTime sends the PC's time with CMD77.
 */
#include "calendar_page.h"

#include "eventlog.h"
#include "log_line.h"

#include "configurator/config/unit_clock.h"
#include "configurator/link/sender.h"
#include "configurator/protocol/dispatcher.h"

#include "platform/text/locale.h"
#include "platform/timing/clock.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace veldar {
namespace {

// The request codes sent through the sender; the dispatcher hands back answers carrying the same
// codes to the two handlers routed in the constructor.
constexpr std::uint8_t kCMD77 = 77;
constexpr std::uint8_t kCMD78 = 78;

}  // namespace

CalendarPage::CalendarPage(const PageSurroundings& surroundings, QWidget* parent)
    : WorkspacePage(parent),
      s_(surroundings),
      lblTimePC(new QLabel(kNoTime)),
      CheckTimeBO(new QCheckBox(QStringLiteral("Текущие дата и время в TVR"))),
      TimeBO(new QLabel(kNoTime)),
      GetTimeBO(new QPushButton(QStringLiteral("Прочитать настройки"))),
      SetDateTime(new QPushButton(QStringLiteral("Синхронизировать"))),
      DateTimeTimer(surroundings.scheduler, kDateTimeMs, [this] { DateTimeTimerTimer(); }) {
    // Object names let the page and its widgets be looked up by name, for example with findChild.
    setObjectName(QStringLiteral("PanelCalendar"));
    lblTimePC->setObjectName(QStringLiteral("lblTimePC"));
    CheckTimeBO->setObjectName(QStringLiteral("CheckTimeBO"));
    TimeBO->setObjectName(QStringLiteral("TimeBO"));
    GetTimeBO->setObjectName(QStringLiteral("GetTimeBO"));
    SetDateTime->setObjectName(QStringLiteral("SetDateTime"));
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Текущие дата и время (ПЭВМ)")), 0, 0);
    grid->addWidget(lblTimePC, 0, 1);
    grid->addWidget(CheckTimeBO, 1, 0);
    grid->addWidget(TimeBO, 1, 1);
    grid->addWidget(GetTimeBO, 2, 0);
    grid->addWidget(SetDateTime, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(GetTimeBO, &QPushButton::clicked, this, &CalendarPage::GetTimeBOClick);
    connect(SetDateTime, &QPushButton::clicked, this, &CalendarPage::SetDateTimeClick);
    s_.dispatcher.route(kCMD78, [this](const Answer& a) { clockAnswer(a); });
    s_.dispatcher.route(kCMD77, [this](const Answer& a) { clockSetAnswer(a); });
}

void CalendarPage::open(const UnitContext&) {
    DateTimeTimer.start();
    DateTimeTimerTimer();
}

void CalendarPage::leave() { DateTimeTimer.stop(); }

// The unit is asked only when a unit is chosen and the box is ticked, but the PC label is
// refreshed on every tick, so it keeps running with the box clear or offline.
void CalendarPage::DateTimeTimerTimer() {
    const auto address = s_.context().address;
    if (address && CheckTimeBO->isChecked()) s_.sender.sendRequest(static_cast<std::uint8_t>(*address), kCMD78);
    const QDateTime now = s_.clock.now();
    lblTimePC->setText(s_.locale.date(now.date()) + QLatin1Char(' ') + s_.locale.time(now.time()));
}

// A one-off read: it ignores CheckTimeBO, and nothing is sent without an address.
void CalendarPage::GetTimeBOClick() {
    if (const auto address = s_.context().address) s_.sender.sendRequest(static_cast<std::uint8_t>(*address), kCMD78);
}

// The time comes from the clock itself, not from the label: the label's text follows the
// user's date format, which need not read back as day.month.year.
void CalendarPage::SetDateTimeClick() {
    const auto address = s_.context().address;
    if (!address) return;
    const QDateTime now = s_.clock.now();
    // setClockData gives an empty result for a year the unit's calendar cannot hold; the user is
    // then told in both the log and a box, and no CMD77 goes out.
    const auto request = setClockData(now);
    if (!request) {
        const QString text = QStringLiteral("Календарь TVR не принимает год ") + QString::number(now.date().year()) +
                             QStringLiteral(". Синхронизация не выполнена.");
        s_.log.log(kLogError, text);
        s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR"), text, platform::Icon::Error);
        return;
    }
    s_.sender.sendRequest(static_cast<std::uint8_t>(*address), kCMD77, *request);
}

void CalendarPage::clockAnswer(const Answer& answer) {
    const auto reading = parseClockAnswer(answer.data());
    // The TimeBO label keeps its previous text and colour when the answer cannot be parsed.
    if (!reading) {
        // No box: with the continuous reading one would come every second.
        s_.log.log(kLogError, QStringLiteral("Ответ TVR (") + QString::number(answer.address) +
                                  QStringLiteral(") на сообщение CMD78 короче 6 байт; время TVR не изменено"));
        return;
    }
    // The received date and time are shown even when they cannot exist; the colour and tooltip
    // below mark that case.
    TimeBO->setText(clockText(*reading));
    const bool possible = reading->possible();
    QPalette p = TimeBO->palette();
    // Both branches set the colour, so a valid reading after an impossible one returns to the
    // page's normal text colour, and the empty tooltip clears the old warning.
    p.setColor(QPalette::WindowText, possible ? palette().color(QPalette::WindowText) : kImpossibleColour);
    TimeBO->setPalette(p);
    TimeBO->setToolTip(possible ? QString() : kImpossibleTip);
}

// Every CMD77 answer that reaches here is logged with the answering address and reported as a
// finished synchronisation; its data is not inspected.
void CalendarPage::clockSetAnswer(const Answer& answer) {
    s_.log.log(kLogMessage, QStringLiteral("Выполнена синхронизация календаря для TVR (") +
                                QString::number(answer.address) + QLatin1Char(')'));
    s_.dialogs.message(s_.dialogParent, QStringLiteral("VELDAR"), QStringLiteral("Синхронизация завершена."),
                       platform::Icon::Information);
}

}  // namespace veldar
