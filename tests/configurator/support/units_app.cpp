/*
 * Builds on ConfiguratorUnderTest with the settings folder in the test's folder, stored as the
 * program's settings path at construction, so settings image files and backups can be put and
 * looked at before and during a run. Tree nodes are found by walking captions down from the VELDAR
 * node and chosen by making them current. The tvr-sim line is reached again through units() with
 * an empty address list to set its faults, reseed it or fetch a unit. runUntil steps virtual time
 * in 10 ms slices and pumps Qt events at each step.
 */
#include "configurator/support/units_app.h"

#include "configurator/app/mainform.h"
#include "configurator/app/settings.h"
#include "configurator/app/workspace.h"
#include "configurator/image/default_settings.h"
#include "configurator/image/readwritesettingsfile.h"
#include "configurator/link/frame.h"

#include "simulators/tvr/line.h"

#include "support/widgets.h"

#include "platform/fs/files.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace unitstest {

UnitsApp::UnitsApp() {
    // The folder is made before its path is stored so files can be put at once; whether making it
    // worked is not checked here.
    platform::fs::makePath(settingsFolder());
    setSetting(veldar::Settings::kSettingsPath, settingsFolder());
}

QString UnitsApp::settingsFolder() const { return folder() + QStringLiteral("/settings"); }

QString UnitsApp::settingsFile(int address) const { return veldar::settingsFileName(settingsFolder(), address); }

void UnitsApp::putSettingsFile(int address, const QByteArray& content) {
    // The default argument is a null array and selects the built-in defaults; an empty but
    // non-null array writes an empty file.
    ASSERT_TRUE(platform::fs::replaceFile(settingsFile(address),
                                          content.isNull() ? veldar::builtInDefaultSettings() : content));
}

QByteArray UnitsApp::settingsFileContent(int address) const {
    QByteArray b;
    // A failed read leaves b empty, so a missing file reads as empty content.
    platform::fs::readFile(settingsFile(address), b);
    return b;
}

bool UnitsApp::hasSettingsFile(int address) const { return platform::fs::fileExists(settingsFile(address)); }

QStringList UnitsApp::backups() const {
    // Only files, sorted by name, so a test can compare the list in order.
    return QDir(settingsFolder() + QLatin1Char('/') + veldar::kBackupFolderName).entryList(QDir::Files, QDir::Name);
}

QStringList UnitsApp::unitCaptions() {
    QStringList out;
    QTreeWidgetItem* veldar = main().workspace().veldarNode();
    for (int i = 0; i < veldar->childCount(); ++i) out << veldar->child(i)->text(0);
    return out;
}

QTreeWidgetItem* UnitsApp::node(const QStringList& belowVeldar) {
    QTreeWidgetItem* n = main().workspace().veldarNode();
    for (const QString& caption : belowVeldar) {
        QTreeWidgetItem* next = nullptr;
        // The first child with the caption is taken; a later child with the same caption is never
        // reached.
        for (int i = 0; n && i < n->childCount() && !next; ++i)
            if (n->child(i)->text(0) == caption) next = n->child(i);
        if (!next) {
            ADD_FAILURE() << "no node " << belowVeldar.join(QLatin1Char('/')).toStdString();
            return nullptr;
        }
        n = next;
    }
    return n;
}

void UnitsApp::choose(const QStringList& belowVeldar) {
    QTreeWidgetItem* n = node(belowVeldar);
    if (!n) return;
    QTreeWidget* tree = main().workspace().tree();
    // A disabled tree is reported instead of being worked around, since a user could not choose
    // there then.
    if (!tree->isEnabled()) {
        ADD_FAILURE() << "the tree cannot be used now";
        return;
    }
    tree->setCurrentItem(n);
    testsupport::processEvents();
}

void UnitsApp::startWithUnits(const std::vector<int>& addresses) {
    units(addresses);
    startConnected();
}

bool UnitsApp::boxShownSince(qsizetype before, const QString& text) {
    const auto& shown = dialogs().shown();
    for (auto i = before; i < shown.size(); ++i)
        if (shown[i].text == text) return true;
    return false;
}

bool UnitsApp::runUntil(const std::function<bool()>& done, std::int64_t maxMs) {
    return scheduler().advanceUntil(
        [&] {
            // Events are pumped before each check so that signals queued by the time just passed
            // are handled before `done` is asked.
            testsupport::processEvents();
            return done();
        },
        maxMs, 10);
}

void UnitsApp::lossyLine(std::uint32_t seed) {
    tvrsim::FaultSettings faults;
    faults.loss = 0.05;
    faults.corrupt = 0.01;
    // units({}) adds no units and only hands back the line already on COM1.
    units({}).setFaults(faults);
    units({}).reseed(seed);
}

void UnitsApp::cleanLine() { units({}).setFaults(tvrsim::FaultSettings{}); }

tvrsim::Unit& UnitsApp::unit(int address) {
    tvrsim::Unit* u = units({}).unit(address);
    if (!u) throw std::logic_error("no unit at this address");
    return *u;
}

int UnitsApp::sent(int address, int command, const QByteArray& data) {
    const QByteArray frame = veldar::wireText(
        veldar::requestFrame(static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(command), data));
    // Only frames that match byte for byte are counted, so the same command with other data counts
    // apart.
    return static_cast<int>(wire().written().count(frame));
}

QString UnitsApp::title() { return main().workspace().title(); }

QString UnitsApp::shownPage() {
    auto* contents = window(QStringLiteral("PanelFullContaints"));
    auto* stack = contents ? qobject_cast<QStackedLayout*>(contents->layout()) : nullptr;
    // The result is empty when the panel is missing, has no stacked layout or shows no page.
    return stack && stack->currentWidget() ? stack->currentWidget()->objectName() : QString();
}

bool UnitsApp::windowReleased() {
    // All four must hold: both panels enabled, the workspace not held and no override cursor set.
    return window(QStringLiteral("PanelFullContaints"))->isEnabled() &&
           window(QStringLiteral("PanelProjectTree"))->isEnabled() && !main().workspace().held() &&
           QApplication::overrideCursor() == nullptr;
}

}  // namespace unitstest
