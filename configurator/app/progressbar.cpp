/*
 * A small always-on-top dialog with one progress bar. start sets the caption and range, resets the
 * bar and shows it; advance steps one, and position and range read the bar back.
 */
#include "progressbar.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace veldar {

// CustomizeWindowHint with only the title hint gives a title bar without the usual close buttons.
TfrmProgressBar::TfrmProgressBar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      bar_(new QProgressBar) {
    setObjectName(QStringLiteral("TfrmProgressBar"));
    bar_->setObjectName(QStringLiteral("ProgressBar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar_);
    resize(360, 60);
}

void TfrmProgressBar::start(const QString& caption, int range) {
    setWindowTitle(caption);
    bar_->setRange(0, range);
    bar_->setValue(0);
    show();
}

// Adds no clamp of its own; QProgressBar ignores a value above its maximum.
void TfrmProgressBar::advance() { bar_->setValue(bar_->value() + 1); }

int TfrmProgressBar::position() const { return bar_->value(); }

int TfrmProgressBar::range() const { return bar_->maximum(); }

}  // namespace veldar
