/*
 * Implements the dialog interface with real Qt widgets. Message boxes turn the portable icon and
 * button choices into QMessageBox settings, then turn the pressed button back into an Answer. The
 * file and folder pickers wrap QFileDialog. Each picker turns an empty path, which Qt gives when
 * the user cancels, into nullopt, so callers test only whether a value is present.
 */
#include "qt_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace platform {

Answer QtDialogs::showMessage(QWidget* parent, const QString& caption, const QString& text, Icon icon,
                          Buttons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    // Each Icon value has its own case; only Error changes name on the way, to Qt's Critical.
    switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    // Any result other than Yes, No or Ok, Cancel included, comes back as Answer::Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Ok: return Answer::Ok;
        default: return Answer::Cancel;
    }
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& caption,
                                           const QString& filter, const QString& startPath) {
    const QString path = QFileDialog::getOpenFileName(parent, caption, startPath, filter);
    // Qt's static helper returns an empty string when the user cancels.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(QWidget* parent, const QString& caption,
                                           const QString& filter, const QString& proposedPath) {
    // The programs ask about an existing file themselves, once the name is final.
    const QString path = QFileDialog::getSaveFileName(parent, caption, proposedPath, filter, nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::openFileOrNew(QWidget* parent, const QString& caption,
                                                const QString& filter, const QString& startPath,
                                                const QString& defaultSuffix) {
    // A dialog object is used here rather than the static Open helper, which accepts only existing
    // files; AnyFile with AcceptOpen also takes a typed name whose file is absent.
    QFileDialog dialog(parent, caption, startPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // The accept button's text goes through QFileDialog's translation context, the same one the
    // dialog's other texts use.
    dialog.setLabelText(QFileDialog::Accept, QFileDialog::tr("&Open"));
    // A rejected dialog and an accepted one with no selection both count as cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty()) return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::browseFolder(QWidget* parent, const QString& caption,
                                               const QString& startDir) {
    // Empty when the user cancels, as with the file pickers.
    const QString dir = QFileDialog::getExistingDirectory(parent, caption, startDir);
    if (dir.isEmpty()) return std::nullopt;
    return dir;
}

}  // namespace platform
