/*
 * Assembles the main area and keeps the tree, the title and the page stack in step. A choice in
 * the tree, by the user or through chooseNode, reaches twProjectTreeChange. It writes the node's
 * path into the title label, then opens the page registered for the node's kind. Pages,
 * currentUnit and currentChannel read the unit and channel back from that title, so it must be set
 * before open. hold and release disable both panes around a wait, and unitNodes and windowHold
 * hand these members out as callbacks.
 */
#include "workspace.h"

#include "panel_header.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace veldar {

Workspace::Workspace(QWidget* parent)
    : QWidget(parent),
      PanelProjectTree(new QWidget),
      twProjectTree(new QTreeWidget),
      popupMenuProjectTree(new QMenu(this)),
      pumAddTVR(popupMenuProjectTree->addAction(QStringLiteral("Добавить TVR"))),
      pumDeleteTVR(popupMenuProjectTree->addAction(QStringLiteral("Удалить TVR"))),
      splitter_(new QSplitter(Qt::Horizontal)),
      PanelMainFrameTitle(panelHeader(QStringLiteral("     Основное рабочее пространство"), QStringLiteral("PanelMainFrameTitle"))),
      PanelFullContaints(new QWidget),
      stack_(new QStackedLayout) {
    setObjectName(QStringLiteral("PanelMain"));

    PanelProjectTree->setObjectName(QStringLiteral("PanelProjectTree"));
    twProjectTree->setObjectName(QStringLiteral("twProjectTree"));
    twProjectTree->setHeaderHidden(true);
    // Captions are never cut short: the narrow tree scrolls sideways instead.
    twProjectTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    twProjectTree->header()->setStretchLastSection(false);
    twProjectTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twProjectTree->setContextMenuPolicy(Qt::CustomContextMenu);
    resetTree();
    popupMenuProjectTree->setObjectName(QStringLiteral("popupMenuProjectTree"));
    pumAddTVR->setObjectName(QStringLiteral("pumAddTVR"));
    pumDeleteTVR->setObjectName(QStringLiteral("pumDeleteTVR"));
    auto* treeLayout = new QVBoxLayout(PanelProjectTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    treeLayout->addWidget(panelHeader(QStringLiteral("Состав системы")));
    treeLayout->addWidget(twProjectTree);

    PanelFullContaints->setObjectName(QStringLiteral("PanelFullContaints"));
    PanelFullContaints->setLayout(stack_);
    // Index 0 of the stack, shown until a node whose kind has a page is chosen.
    auto* nothingChosen = new QLabel(QStringLiteral("Выберите элемент для настройки"));
    nothingChosen->setAlignment(Qt::AlignCenter);
    stack_->addWidget(nothingChosen);

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("PanelRightTopArea"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(PanelMainFrameTitle);
    rightLayout->addWidget(PanelFullContaints, 1);

    splitter_->addWidget(PanelProjectTree);
    splitter_->addWidget(right);
    // Handle 1 is the one between the tree and the right side; Qt never shows handle 0.
    splitter_->handle(1)->setObjectName(QStringLiteral("AdvSplitter2"));
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({kTreeWidth, 1000});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    connect(twProjectTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { twProjectTreeChange(node); });
    connect(twProjectTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { twProjectTreeContextPopup(at); });
}

// Pops the wait cursor if a hold is still on, since the application's override cursor outlives
// this widget.
Workspace::~Workspace() { setBusy(false); }

void Workspace::addPage(NodeKind kind, WorkspacePage* page) {
    pages_[kind] = page;
    if (stack_->indexOf(page) < 0) stack_->addWidget(page);
}

QList<WorkspacePage*> Workspace::pages() const {
    QList<WorkspacePage*> out;
    for (int i = 0; i < stack_->count(); ++i)
        if (auto* page = qobject_cast<WorkspacePage*>(stack_->widget(i))) out.append(page);
    return out;
}

void Workspace::resetTree() {
    twProjectTree->clear();
    twProjectTree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Терминал")}));
    twProjectTree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("VELDAR")}));
}

// Index 1 because resetTree adds "Терминал" first and "VELDAR" second.
QTreeWidgetItem* Workspace::veldarNode() const { return twProjectTree->topLevelItem(1); }

QTreeWidgetItem* Workspace::addUnitNode(int address) {
    auto* unit = new QTreeWidgetItem(veldarNode(), {unitCaption(address)});
    // parents[d] is the latest node at depth d, the unit being depth 0. Each child hangs under the
    // latest node one level up, so unitChildren must list depths 1 to 3 and never skip a level.
    QTreeWidgetItem* parents[4] = {unit, nullptr, nullptr, nullptr};
    for (const UnitChild& child : unitChildren()) {
        auto* node = new QTreeWidgetItem(parents[child.depth - 1], {child.caption});
        parents[child.depth] = node;
    }
    return unit;
}

QTreeWidgetItem* Workspace::unitNode(int address) const {
    // Units are found by caption alone: the first child of "VELDAR" with that caption wins, and
    // nullptr is returned when none has it.
    const QString caption = unitCaption(address);
    QTreeWidgetItem* veldar = veldarNode();
    for (int i = 0; i < veldar->childCount(); ++i)
        if (veldar->child(i)->text(0) == caption) return veldar->child(i);
    return nullptr;
}

void Workspace::removeNode(QTreeWidgetItem* node) {
    // Deleting the current item makes the tree pick another and emit currentItemChanged; blocking
    // signals keeps that from opening a page.
    const QSignalBlocker quiet(twProjectTree);
    delete node;
}

void Workspace::chooseNode(QTreeWidgetItem* node) {
    // setCurrentItem emits nothing for the item already current, so that case calls the handler
    // directly.
    if (twProjectTree->currentItem() == node)
        twProjectTreeChange(node);
    else
        twProjectTree->setCurrentItem(node);
}

QString Workspace::title() const { return PanelMainFrameTitle->text(); }

std::optional<int> Workspace::currentChannel() const {
    const auto index = unitContextOf(title()).channelIndex;
    // The title's channel index counts from 0, so index 0 gives channel 1.
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

void Workspace::hold() {
    PanelFullContaints->setEnabled(false);
    PanelProjectTree->setEnabled(false);
    setBusy(true);
}

void Workspace::release() {
    PanelFullContaints->setEnabled(true);
    PanelProjectTree->setEnabled(true);
    setBusy(false);
}

bool Workspace::held() const { return !PanelProjectTree->isEnabled(); }

void Workspace::setBusy(bool busy) {
    // QApplication stacks override cursors, so busy_ matches each set with exactly one restore;
    // repeated calls with the same value do nothing.
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

UnitNodes Workspace::unitNodes() {
    return UnitNodes{
        [this](int address) { return unitNode(address) != nullptr; },
        [this](int address) { addUnitNode(address); },
        [this](int oldAddress, int newAddress) {
            // Renaming keeps the node and its children and only changes the caption. An unknown
            // old address does nothing, as it does for remove and choose below.
            if (QTreeWidgetItem* node = unitNode(oldAddress)) node->setText(0, unitCaption(newAddress));
        },
        [this](int address) {
            if (QTreeWidgetItem* node = unitNode(address)) removeNode(node);
        },
        [this](int address) {
            if (QTreeWidgetItem* node = unitNode(address)) chooseNode(node);
        },
        [this] { chooseNode(veldarNode()); },
        [this]() -> std::optional<int> {
            // Reads the current node's own caption, not the title as currentUnit below does.
            const QTreeWidgetItem* node = twProjectTree->currentItem();
            return node ? unitOfCaption(node->text(0)) : std::nullopt;
        },
        [this] { return currentUnit(); },
    };
}

WindowHold Workspace::windowHold() { return WindowHold{[this] { hold(); }, [this] { release(); }}; }

void Workspace::twProjectTreeChange(QTreeWidgetItem* node) {
    if (!node) return;
    QStringList path;
    // Walking up and prepending puts the root first and the chosen node last.
    for (QTreeWidgetItem* n = node; n; n = n->parent()) path.prepend(n->text(0));
    PanelMainFrameTitle->setText(workspaceTitle(path));
    const auto chosen = pages_.find(nodeKind(node->text(0)));
    // The old page is left before anything else; a node kind without a page stops here, after the
    // title has already changed.
    if (shown_) shown_->leave();
    if (chosen == pages_.end()) return;
    shown_ = chosen->second;
    // open reads the unit and channel from the title set above.
    shown_->open(unitContextOf(title()));
    stack_->setCurrentWidget(shown_);
}

void Workspace::twProjectTreeContextPopup(const QPoint& at) {
    QTreeWidgetItem* node = twProjectTree->itemAt(at);
    if (!node) return;
    // Making the clicked node current first runs its choice, so the menu's actions work on that
    // node.
    twProjectTree->setCurrentItem(node);
    const TreePopup offer = treePopupFor(node->text(0));
    // Nodes with no offer open no menu; otherwise just one of the two items is visible.
    if (offer == TreePopup::None) return;
    pumAddTVR->setVisible(offer == TreePopup::AddUnit);
    pumDeleteTVR->setVisible(offer == TreePopup::DeleteUnit);
    popupMenuProjectTree->popup(twProjectTree->viewport()->mapToGlobal(at));
}

}  // namespace veldar
