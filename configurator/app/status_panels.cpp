/*
 * A status bar of twelve panels built from the kLayouts table, in table order. An entry with text
 * becomes a sunken label; an entry whose text is null becomes a small progress bar used as a lamp.
 * Callers address panels by index using the header constants. setText and text act on labels only.
 * lamp returns the progress bar or null. lampDisplay turns one lamp into an on/off function that
 * the link can drive.
 */
#include "status_panels.h"

#include <QLabel>
#include <QProgressBar>

namespace veldar {
namespace {

// A panel's width in pixels and its starting text. For a lamp, the text is null and lampName gives
// its object name.
struct PanelLayout {
    int width;
    const char* text;  // nullptr for a lamp
    const char* lampName;
};

// The last panel takes whatever width is left, as the last panel of a status bar does.
const std::array<PanelLayout, StatusPanels::kPanels> kLayouts{{
    {300, "", nullptr},
    {65, "Терминал", nullptr},
    {50, "", nullptr},
    {60, "Скорость", nullptr},
    {50, "", nullptr},
    {20, "RX", nullptr},
    {20, nullptr, "RXBar"},
    {20, "TX", nullptr},
    {20, nullptr, "TXBar"},
    {85, "Ошибка CRC", nullptr},
    {21, nullptr, "CRCFailedInicator"},
    {50, "", nullptr},
}};

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    // The panels' widths were made for a small status font.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    // Panel i comes from kLayouts entry i, so the table's order is both the order on screen and
    // the index callers use.
    for (int i = 0; i < kPanels; ++i) {
        const PanelLayout& layout = kLayouts[static_cast<std::size_t>(i)];
        QWidget* panel;
        // Only a null text pointer makes a lamp. An empty string still makes a label, one that
        // starts blank.
        if (layout.text) {
            auto* label = new QLabel(QString::fromUtf8(layout.text), this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setIndent(2);
            label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
            panel = label;
        } else {
            auto* lamp = new QProgressBar(this);
            lamp->setObjectName(QString::fromLatin1(layout.lampName));
            // A lamp is only ever set fully on or fully off; the range 0 to 10 just gives it
            // something to fill.
            lamp->setRange(0, 10);
            lamp->setValue(0);
            lamp->setTextVisible(false);
            lamp->setMaximumHeight(14);
            panel = lamp;
        }
        const bool last = i == kPanels - 1;
        // The last panel gets a minimum width and stretch 1, so it takes up any leftover space.
        // All the others have a fixed width.
        if (last)
            panel->setMinimumWidth(layout.width);
        else
            panel->setFixedWidth(layout.width);
        addWidget(panel, last ? 1 : 0);
        panels_[static_cast<std::size_t>(i)] = panel;
    }
}

void StatusPanels::setText(int panel, const QString& text) {
    // panels_.at throws std::out_of_range for an index outside 0 to 11. For a lamp index the cast
    // fails and nothing changes.
    if (auto* label = qobject_cast<QLabel*>(panels_.at(static_cast<std::size_t>(panel)))) label->setText(text);
}

// Returns an empty string for a lamp panel.
QString StatusPanels::text(int panel) const {
    const auto* label = qobject_cast<const QLabel*>(panels_.at(static_cast<std::size_t>(panel)));
    return label ? label->text() : QString();
}

// Returns null for a label panel, because the cast to QProgressBar fails.
QProgressBar* StatusPanels::lamp(int panel) const {
    return qobject_cast<QProgressBar*>(panels_.at(static_cast<std::size_t>(panel)));
}

Indicator::Display StatusPanels::lampDisplay(int panel) const {
    QProgressBar* bar = lamp(panel);
    // The panel must be a lamp index (6, 8 or 10), because the captured bar is used unchecked. Lit
    // sets the bar to its maximum of 10, and dark sets it to its minimum of 0.
    return [bar](bool lit) { bar->setValue(lit ? bar->maximum() : bar->minimum()); };
}

void StatusPanels::showPort(const QString& name, const QString& baudRate) {
    setText(kPort, name);
    setText(kBaudRate, baudRate);
}

}  // namespace veldar
