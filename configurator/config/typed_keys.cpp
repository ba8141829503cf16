/*
 * Works as an event filter that swallows a key press when any character it types fails the rule.
 * The rule also gets the watched edit's current text. `only` and `numeric` build the usual rules.
 */
#include "typed_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace veldar {

TypedKeys::TypedKeys(Rule accept, QObject* parent) : QObject(parent), accept_(std::move(accept)) {}

TypedKeys::Rule TypedKeys::only(const QString& characters) {
    return [characters](QChar typed, const QString&) { return characters.contains(typed); };
}

QString TypedKeys::numeric(QChar decimalSeparator) { return QStringLiteral("0123456789-") + decimalSeparator; }

bool TypedKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Only the first character decides whether a press types anything. Presses that type nothing,
    // or type a control character, pass untouched.
    if (typed.isEmpty() || !typed[0].isPrint()) return false;
    const auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString now = edit ? edit->text() : QString();
    // Returning true swallows the whole press as soon as any one of its characters is refused.
    for (const QChar c : typed)
        if (!accept_(c, now)) return true;
    return false;
}

}  // namespace veldar
