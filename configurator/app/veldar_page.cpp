/*
 * Builds the root page: three left-aligned buttons of one minimum width, stacked at the top. Each
 * click goes straight to the matching callback from Actions, and the page keeps no state of its
 * own.
 */
#include "veldar_page.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace veldar {

VeldarPage::VeldarPage(Actions actions, QWidget* parent)
    : WorkspacePage(parent),
      btnSearchDevicesTVR(new QPushButton(QStringLiteral("Поиск устройств"))),
      btnAddTVR(new QPushButton(QStringLiteral("Добавить TVR"))),
      btnCheckTVRAddress(new QPushButton(QStringLiteral("Определение адреса TVR"))) {
    setObjectName(QStringLiteral("PanelVELDAR"));
    btnSearchDevicesTVR->setObjectName(QStringLiteral("btnSearchDevicesTVR"));
    btnAddTVR->setObjectName(QStringLiteral("btnAddTVR"));
    btnCheckTVRAddress->setObjectName(QStringLiteral("btnCheckTVRAddress"));
    auto* layout = new QVBoxLayout(this);
    for (QPushButton* b : {btnSearchDevicesTVR, btnAddTVR, btnCheckTVRAddress}) {
        b->setMinimumWidth(220);
        layout->addWidget(b, 0, Qt::AlignLeft);
    }
    // The stretch takes the spare height, keeping the buttons together at the top.
    layout->addStretch(1);
    connect(btnSearchDevicesTVR, &QPushButton::clicked, this, actions.search);
    connect(btnAddTVR, &QPushButton::clicked, this, actions.add);
    connect(btnCheckTVRAddress, &QPushButton::clicked, this, actions.detect);
}

}  // namespace veldar
