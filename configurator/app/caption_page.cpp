/*
 * A page holding one centred label whose text the Caption function builds from the chosen unit
 * context each time the page opens.
 */
#include "caption_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace veldar {

CaptionPage::CaptionPage(const QString& objectName, Caption caption, QWidget* parent)
    : WorkspacePage(parent), label_(new QLabel), caption_(std::move(caption)) {
    setObjectName(objectName);
    label_->setObjectName(objectName + QStringLiteral("Caption"));
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    // Calling open with an empty context fills the label before any node has been chosen.
    open({});
}

void CaptionPage::open(const UnitContext& context) { label_->setText(caption_(context)); }

}  // namespace veldar
