#pragma once

#include "platform/ui/dialogs.h"

#include <QStringList>

namespace veldar::cli {

// The message boxes the configurator's modules would show, kept for the caller to report
// (there is no window); a question is declined, and no file is ever chosen.
class RecordedDialogs : public platform::Dialogs {
public:
    // The texts of the error boxes since the last clear.
    const QStringList& errors() const { return errors_; }
    void clear() { errors_.clear(); }

    std::optional<QString> openFile(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return {};
    }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return {};
    }
    std::optional<QString> browseFolder(QWidget*, const QString&, const QString&) override {
        return {};
    }
    std::optional<QString> openFileOrNew(QWidget*, const QString&, const QString&, const QString&,
                                         const QString&) override {
        return {};
    }

protected:
    platform::Answer showMessage(QWidget*, const QString&, const QString& text, platform::Icon icon,
                                 platform::Buttons buttons) override {
        if (icon == platform::Icon::Error) errors_ << text;
        switch (buttons) {
            case platform::Buttons::Ok:
                return platform::Answer::Ok;
            case platform::Buttons::OkCancel:
                return platform::Answer::Cancel;
            case platform::Buttons::YesNo:
            case platform::Buttons::YesNoCancel:
                break;
        }
        return platform::Answer::No;
    }

private:
    QStringList errors_;
};

}  // namespace veldar::cli
