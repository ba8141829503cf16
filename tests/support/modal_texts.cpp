/*
 * Runs a callback that opens a modal window, collects that window's visible button captions with
 * mnemonics removed, and then cancels it.
 */
#include "modal_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

namespace testsupport {
namespace {

QString withoutMnemonic(QString text) {
    // A trailing "(&Y)" is removed whole, then every remaining "&" is dropped.
    static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)$"));
    text.remove(bracketed);
    return text.remove(QLatin1Char('&'));
}

}  // namespace

QStringList modalButtonTexts(const std::function<void()>& open) {
    QStringList texts;
    bool seen = false;
    int triesLeft = 500;
    std::function<void()> inspect = [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Polls every 10 ms, up to 500 tries, until a dialog is the active modal widget.
            if (--triesLeft > 0) QTimer::singleShot(10, inspect);
            return;
        }
        seen = true;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(dialog) && !button->text().isEmpty()) texts << withoutMnemonic(button->text());
        }
        dialog->reject();
    };
    // Queued before open() because open() blocks in the dialog's event loop, where this timer
    // fires. reject() ends that loop so open() can return.
    QTimer::singleShot(0, inspect);
    open();
    EXPECT_TRUE(seen) << "no modal window appeared";
    return texts;
}

}  // namespace testsupport
