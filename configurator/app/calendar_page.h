#pragma once

#include "workspace_page.h"

#include "platform/timing/timer.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace veldar {

struct PageSurroundings;

// `PanelCalendar`, the unit's clock beside the PC's.
class CalendarPage : public WorkspacePage {
    Q_OBJECT
public:
    static inline const QString kNoTime = QStringLiteral("________        __:__:__");

    static constexpr int kDateTimeMs = 1000;

    explicit CalendarPage(const PageSurroundings& surroundings, QWidget* parent = nullptr);

    // `DateTimeTimer` runs exactly while the page is shown.
    void open(const UnitContext& context) override;
    void leave() override;
    platform::Timer& dateTimeTimer() { return DateTimeTimer; }

private:
    QLabel* lblTimePC;
    QCheckBox* CheckTimeBO;
    QLabel* TimeBO;
    QPushButton* GetTimeBO;
    QPushButton* SetDateTime;
    platform::Timer DateTimeTimer;
};

}  // namespace veldar
