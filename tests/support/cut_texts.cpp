/*
 * Finds texts a user cannot read whole. For each visible label, push button, check box, radio
 * button and read-only line edit under a window, it compares the size the text needs with the size
 * the widget shows once its ancestors clip it, and reports the widget if the need is larger in
 * either direction. A tree is judged instead by its first column's width against the width its
 * captions ask for. Button texts are measured as drawn, with mnemonic markers removed.
 */
#include "cut_texts.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTreeView>

#include <optional>

namespace testsupport {
namespace {

// The text as drawn: "&&" is an ampersand, a single "&" marks the mnemonic.
QString drawnText(const QString& text) {
    // Example: "Save && &Quit" becomes "Save & Quit". A lone "&" at the end is dropped too,
    // because the else-if needs a following character to keep one.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

QSize plainTextSize(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Width is that of the widest line, and height is one font height per line: "ab\ncdef" gives
    // the advance of "cdef" and twice fm.height(). An empty text still splits into one line.
    for (const QString& line : lines) width = qMax(width, fm.horizontalAdvance(line));
    return {width, fm.height() * static_cast<int>(lines.size())};
}

// The part of w's rectangle (in w's coordinates) that its parents let through, up to the
// window or a scrolled view, whose hidden parts the user scrolls to.
QRect visiblePart(QWidget* w) {
    QRect visible = w->rect();
    QPoint offset(0, 0);
    for (QWidget* child = w; !child->isWindow(); child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        // Stopping below a scroll area's viewport counts the scrolled-away parts of a view as
        // shown, since the user can scroll to them.
        if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            parent == static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport())
            break;
        // offset holds w's position in the current parent's coordinates, so translating the
        // parent's rectangle by -offset places it in w's coordinates. Example: a 120×10 widget at
        // (10,5) in a 100×20 parent keeps x from 0 to 89, a width of 90.
        offset += child->pos();
        visible &= parent->rect().translated(-offset);
    }
    return visible;
}

struct Room {
    QSize needed;
    QSize shown;
};

std::optional<Room> labelRoom(QLabel* label) {
    if (label->text().isEmpty()) return std::nullopt;
    // Shown space is the contents rectangle cut to the visible part, less the margin on both sides
    // of each axis.
    const QRect contents = label->contentsRect().intersected(visiblePart(label));
    const int margins = 2 * label->margin();
    QSize shown(contents.width() - margins, contents.height() - margins);
    QSize needed;
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    // A wrapping label is judged on height alone. Both widths are 0, so the width test in cutTexts
    // never fires, and the height the label needs at its current width is set against its visible
    // height.
    if (label->wordWrap()) {
        needed = {0, label->heightForWidth(label->width())};
        shown = {0, visiblePart(label).height()};
    } else if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(label->text());
        needed = doc.size().toSize();
    } else {
        needed = plainTextSize(label->fontMetrics(), label->text());
    }
    return Room{needed, shown};
}

std::optional<Room> buttonRoom(QAbstractButton* button) {
    if (button->text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    // Only these three button kinds have a contents sub-element here. Any other QAbstractButton
    // gets no room and is not checked.
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton*>(button)) return std::nullopt;
    QRect area = button->style()->subElementRect(contents, &option, button);
    area &= visiblePart(button);
    QSize needed = plainTextSize(button->fontMetrics(), drawnText(button->text()));
    // An icon widens the need by its icon width plus 4 pixels.
    if (!button->icon().isNull()) needed.rwidth() += button->iconSize().width() + 4;
    return Room{needed, area.size()};
}

// A read-only edit shows a text the program put there, which the user has no reason to
// scroll through; an edit the user types in scrolls with the cursor.
std::optional<Room> readOnlyEditRoom(QLineEdit* edit) {
    if (!edit->isReadOnly() || edit->text().isEmpty()) return std::nullopt;
    QStyleOptionFrame option;
    option.initFrom(edit);
    // Without a frame the line width is 0, so the style leaves no room for a frame in the contents
    // rectangle.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect area = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    area = area.marginsRemoved(edit->textMargins()) & visiblePart(edit);
    // The edit keeps a small margin on each side of its text.
    constexpr int kEditTextMargin = 2;
    // The shown height is one font height, which equals the need of a text without line breaks, so
    // such a text is judged on width alone.
    return Room{plainTextSize(edit->fontMetrics(), edit->text()) + QSize(2 * kEditTextMargin, 0),
                QSize(area.width(), edit->fontMetrics().height())};
}

// A tree elides the captions its column has no room for.
QStringList cutTreeItems(QTreeView* tree) {
    QStringList cut;
    // Calling through the QAbstractItemView pointer uses the base class's public declaration, and
    // the call still dispatches virtually to the tree.
    const int needed = static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0);
    if (tree->columnWidth(0) < needed)
        cut << QStringLiteral("%1: its column is %2 wide, its captions need %3")
                   .arg(tree->objectName())
                   .arg(tree->columnWidth(0))
                   .arg(needed);
    return cut;
}

}  // namespace

QStringList cutTexts(QWidget* window) {
    QStringList cut;
    // findChildren walks every descendant. isVisibleTo skips widgets that would stay hidden even
    // with the window shown.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        std::optional<Room> room;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            room = labelRoom(label);
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            room = buttonRoom(button);
            text = drawnText(button->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            room = readOnlyEditRoom(edit);
            text = edit->text();
        } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
            // A tree adds its own lines and leaves room empty, so the check below is skipped for
            // it.
            cut += cutTreeItems(tree);
        }
        if (!room) continue;
        if (room->needed.width() > room->shown.width() || room->needed.height() > room->shown.height()) {
            // Example line: okButton: "Cancel" (needs 60×16, shows 52×16). A widget without an
            // object name is shown by its class name.
            cut << QStringLiteral("%1: \"%2\" (needs %3×%4, shows %5×%6)")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                      : w->objectName(),
                            text)
                       .arg(room->needed.width())
                       .arg(room->needed.height())
                       .arg(room->shown.width())
                       .arg(room->shown.height());
        }
    }
    return cut;
}

}  // namespace testsupport
