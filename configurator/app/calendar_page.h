#pragma once

#include "workspace_page.h"

#include "configurator/config/page_surroundings.h"

#include "platform/timing/timer.h"

#include <QColor>

class QCheckBox;
class QLabel;
class QPushButton;

namespace veldar {

struct Answer;

// `PanelCalendar`, the unit's clock beside the PC's: read once or every second, and set to
// the PC's time. Owns the answers to CMD77 and CMD78.
class CalendarPage : public WorkspacePage {
    Q_OBJECT
public:
    static inline const QString kNoTime = QStringLiteral("________        __:__:__");
    // `TimeBO` when the unit sends a date or time that cannot be.
    static inline const QColor kImpossibleColour = Qt::red;
    static inline const QString kImpossibleTip =
        QStringLiteral("TVR передал несуществующие дату или время; показано то, что получено");

    static constexpr int kDateTimeMs = 1000;

    explicit CalendarPage(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // `DateTimeTimer` runs exactly while the page is shown; opening runs its tick at once.
    void open(const UnitContext& context) override;
    void leave() override;
    platform::Timer& dateTimeTimer() { return DateTimeTimer; }

private:
    void DateTimeTimerTimer();
    void GetTimeBOClick();
    void SetDateTimeClick();
    void clockAnswer(const Answer& answer);
    void clockSetAnswer(const Answer& answer);

    PageSurroundings s_;
    QLabel* lblTimePC;
    QCheckBox* CheckTimeBO;
    QLabel* TimeBO;
    QPushButton* GetTimeBO;
    QPushButton* SetDateTime;
    platform::Timer DateTimeTimer;
};

}  // namespace veldar
