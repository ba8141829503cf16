#pragma once

#include "navigation.h"
#include "workspace_page.h"

#include "configurator/protocol/window_hooks.h"

#include <QString>
#include <QWidget>

#include <map>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QSplitter;
class QStackedLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace veldar {

// `PanelMain`: the project tree on the left, the workspace title and the pages on the right.
// Each node kind has its page; choosing a node sets the title, leaves the page shown so far,
// opens the chosen node's page with the unit and channel the title names, and shows it. The
// title is the program's record of the current unit and channel.
class Workspace : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeWidth = 185;

    explicit Workspace(QWidget* parent = nullptr);
    ~Workspace() override;

    // The workspace keeps the page; one page may serve several kinds.
    void addPage(NodeKind kind, WorkspacePage* page);
    // The page shown now; nullptr before the first choice.
    WorkspacePage* shownPage() const { return shown_; }
    // The pages, in the order they were added.
    QList<WorkspacePage*> pages() const;

    // --- the tree ---
    QTreeWidget* tree() const { return twProjectTree; }
    // Back to the two roots "Терминал" and "VELDAR".
    void resetTree();
    QTreeWidgetItem* veldarNode() const;
    // Appends "TVR (address)" with its 28 descendants under "VELDAR".
    QTreeWidgetItem* addUnitNode(int address);
    QTreeWidgetItem* unitNode(int address) const;
    // Removes a node with everything under it; whatever the tree makes current instead is
    // not a choice (nothing runs) until chooseNode.
    void removeNode(QTreeWidgetItem* node);
    // Makes the node the chosen one and runs its action as a user's choice does, also when it
    // is the chosen one already.
    void chooseNode(QTreeWidgetItem* node);
    QAction* addUnitItem() const { return pumAddTVR; }
    QAction* deleteUnitItem() const { return pumDeleteTVR; }

    // --- the title and what it says ---
    // The path of the node chosen last; pages read the current unit and channel from it.
    QString title() const;
    std::optional<int> currentUnit() const { return unitContextOf(title()).address; }
    // The channel number 1..8 on the pages of a channel.
    std::optional<int> currentChannel() const;

    // --- waiting for the line ---
    // While an operation waits for a unit: the workspace and the tree are disabled and the
    // busy cursor shows, until the answer or the time-out releases them.
    void hold();
    void release();
    bool held() const;
    // The busy cursor alone (the tree rebuild).
    void setBusy(bool busy);

    // The tree and the hold as the protocol's operations reach them.
    UnitNodes unitNodes();
    WindowHold windowHold();

private:
    void twProjectTreeChange(QTreeWidgetItem* node);
    void twProjectTreeContextPopup(const QPoint& at);

    QWidget* PanelProjectTree;
    QTreeWidget* twProjectTree;
    QMenu* popupMenuProjectTree;
    QAction* pumAddTVR;
    QAction* pumDeleteTVR;
    QSplitter* splitter_;
    QLabel* PanelMainFrameTitle;
    QWidget* PanelFullContaints;
    QStackedLayout* stack_;
    std::map<NodeKind, WorkspacePage*> pages_;
    WorkspacePage* shown_ = nullptr;
    bool busy_ = false;
};

}  // namespace veldar
