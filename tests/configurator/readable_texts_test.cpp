// Nothing a user must read is cut off: every window of ConfigVELDAR, and every page of the
// workspace, at the size it opens with, shows its labels and buttons whole.
#include "configurator/support/page_app.h"

#include "configurator/app/aboutbox.h"
#include "configurator/app/edituser.h"
#include "configurator/app/mainform.h"
#include "configurator/app/navigation.h"
#include "configurator/app/newuser.h"
#include "configurator/app/progressbar.h"
#include "configurator/app/setpaths.h"
#include "configurator/app/workspace.h"
#include "configurator/config/setliquidtype.h"
#include "configurator/config/setsensorregime.h"
#include "configurator/link/rsmonitor.h"
#include "configurator/protocol/addtvr.h"
#include "configurator/protocol/changeadrbo.h"
#include "configurator/protocol/searchtvrprogress.h"
#include "configurator/protocol/searchtvrsettings.h"

#include "support/cut_texts.h"
#include "support/widgets.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Visits a node before its children, recursing through the whole subtree.
void walk(QTreeWidgetItem* item, const std::function<void(QTreeWidgetItem*)>& visit) {
    visit(item);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), visit);
}

// Prefixes each cut text with where it was found, so the failure message names the page or window.
QStringList under(const QString& where, const QStringList& cut) {
    QStringList out;
    for (const QString& line : cut) out << where + QStringLiteral(" — ") + line;
    return out;
}

// The smallest the main window gets, which is what a small screen shows.
void smallest(QWidget& main) {
    // processEvents lets the layouts settle at the minimum size before texts are measured.
    main.resize(main.minimumSize());
    testsupport::processEvents();
}

}  // namespace

TEST(ReadableTexts, EveryPageAndWindowShowsItsTextsWhole) {
    QStringList cut;
    {
        veldartest::ConfiguratorUnderTest beforeLogin;
        beforeLogin.addAdministrator();
        beforeLogin.start();
        smallest(beforeLogin.main());
        cut += under(QStringLiteral("login"), testsupport::cutTexts(&beforeLogin.main()));
    }

    pagetest::PageApp app;
    app.startOnLine();
    veldar::TMainForm& main = app.main();
    smallest(main);
    QTreeWidget* tree = main.workspace().tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        // Every node of every top-level subtree is made current in turn, so each workspace page is
        // checked.
        walk(tree->topLevelItem(i), [&](QTreeWidgetItem* node) {
            // The sensor page has the unit poll its channel, which the unit confirms.
            if (veldar::nodeKind(node->text(0)) == veldar::NodeKind::Sensor)
                app.expectBox(QStringLiteral("TVR ответил на сообщение CMD51."));
            tree->setCurrentItem(node);
            // Simulated time moves on by one exchange period before the page's texts are measured.
            app.advance(pagetest::kExchangeMs);
            testsupport::processEvents();
            // The trimmed page title labels what was cut on that page.
            cut += under(app.title().trimmed(), testsupport::cutTexts(&main));
        });
    }

    veldar::Program& program = app.program();
    // Twelve further windows, each shown at the size it opens with, checked, then hidden again.
    const std::vector<QWidget*> windows{&program.aboutBox(),     &program.addTvr(),        &program.changeAdrBo(),
                                        &program.editUser(),     &program.usersCreate(),   &program.progressBar(),
                                        &program.dataRs(),       &program.searchProgress(), &program.searchSettings(),
                                        &program.setLiquidType(), &program.pathSettings(),  &program.setSensorRegime()};
    for (QWidget* window : windows) {
        window->show();
        testsupport::processEvents();
        cut += under(window->windowTitle(), testsupport::cutTexts(window));
        window->hide();
    }
    // On failure every cut text is printed, one per line, with where it was found.
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}
