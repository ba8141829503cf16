#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace veldar {

// Discards the characters a rule refuses as they are typed into the widgets it watches.
// Keys that type nothing (arrows, Delete) and control characters (Backspace, Enter, Tab,
// Escape, the clipboard shortcuts) always pass.
class TypedKeys : public QObject {
    Q_OBJECT
public:
    // `accept` gets the character and the text of the edit it is typed into (empty for a
    // widget that is not an edit).
    using Rule = std::function<bool(QChar typed, const QString& textNow)>;

    explicit TypedKeys(Rule accept, QObject* parent = nullptr);

    // Only these characters.
    static Rule only(const QString& characters);
    // Digits, "-" and the decimal separator: what a numeric cell takes.
    static QString numeric(QChar decimalSeparator);

    void watch(QObject* widget) { widget->installEventFilter(this); }
    void setRule(Rule accept) { accept_ = std::move(accept); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Rule accept_;
};

}  // namespace veldar
