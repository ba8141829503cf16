/*
 * Builds the configurator program inside a test on simulated parts: a scheduler and clock,
 * scripted dialogs, a registry in a temporary directory, and serial ports. The ports are either
 * in-process wires made per port name or POSIX ports looked up through the port map. Tests first
 * set registry values, users, wires and simulated units, then call start or a start helper. They
 * then drive the main form by widget names and menu items and read back its tree, status panels,
 * log pane and log file. Failures go through ADD_FAILURE rather than stopping the test, so one
 * test can report several.
 */
#include "configurator_under_test.h"

#include "support/widgets.h"

#include "configurator/app/log_pane.h"
#include "configurator/app/mainform.h"
#include "configurator/app/settings.h"
#include "configurator/app/status_panels.h"
#include "configurator/app/workspace.h"

#include "simulators/tvr/installation.h"

#include <QAction>
#include <QMenu>
#include <QTextBlock>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace veldartest {

// Members are built in declaration order: the clock runs on the scheduler, the port map reads the
// registry and the log uses the clock, locale and dialogs. Any box that was not scripted adds a
// failure with its text.
ConfiguratorUnderTest::ConfiguratorUnderTest()
    : clock_(scheduler_, kStart),
      dialogs_([](const QString& what) { ADD_FAILURE() << what.toStdString(); }),
      registry_(dir_.path() + QStringLiteral("/registry")),
      portMap_(registry_),
      posixPorts_(portMap_),
      log_(clock_, locale_, dialogs_) {
    // In strict mode, every box the program shows must be scripted in advance.
    dialogs_.setStrict(true);
}

ConfiguratorUnderTest::~ConfiguratorUnderTest() {
    // Answers that were scripted but never asked for are reported when the object goes away.
    if (dialogs_.unansweredScript() > 0)
        ADD_FAILURE() << dialogs_.unansweredScript() << " expected box(es) never shown";
}

QWidget* ConfiguratorUnderTest::mainWidget() { return &main(); }

void ConfiguratorUnderTest::setSetting(const QString& name, const QString& value) {
    registry_.writeString(veldar::Settings::kKey, name, value);
}

QString ConfiguratorUnderTest::setting(const QString& name) {
    // An absent value reads as "<missing>", so a comparison still tells it apart from an empty
    // value.
    return registry_.readString(veldar::Settings::kKey, name).value_or(QStringLiteral("<missing>"));
}

void ConfiguratorUnderTest::addUser(int id, const veldar::UserRecord& user) {
    veldar::UserStore(registry_).write(id, user);
}

void ConfiguratorUnderTest::addAdministrator() {
    addUser(veldar::kAdministrator, veldar::UserRecord{QStringLiteral("Иванов"), QStringLiteral("Иван"),
                                                      QStringLiteral("Иванович"), QStringLiteral("Инженер"),
                                                      kAdminLogin, kAdminPassword});
}

platform::InProcessWire& ConfiguratorUnderTest::wire(const QString& port) {
    // One wire and one recording device are made per port name on first use and registered with
    // the port factory. Later calls return the same wire, so a test can prepare a port before
    // start.
    auto& w = wires_[port];
    if (!w) {
        auto& d = devices_[port];
        d = std::make_unique<RecordingDevice>();
        w = std::make_unique<platform::InProcessWire>(scheduler_, d.get());
        wirePorts_.add(port, w.get());
    }
    return *w;
}

RecordingDevice& ConfiguratorUnderTest::device(const QString& port) {
    // The wire is made first, so devices_ is sure to hold the port.
    wire(port);
    return *devices_.at(port);
}

tvrsim::Line& ConfiguratorUnderTest::units(const std::vector<int>& addresses, const QString& port) {
    auto& line = lines_[port];
    // The line is attached to the wire only once; later calls just add units to it.
    if (!line) {
        line = std::make_unique<tvrsim::Line>();
        wire(port).attach(line.get());
    }
    // Addresses are cut to a byte, so 300 would become 44.
    for (int a : addresses) line->add(tvrsim::makeUnit(static_cast<std::uint8_t>(a), scheduler_, clock_));
    return *line;
}

void ConfiguratorUnderTest::usePosixPorts() { posix_ = true; }

void ConfiguratorUnderTest::mapPort(const QString& name, const QString& path) { portMap_.setEntry(name, path); }

void ConfiguratorUnderTest::start() {
    // POSIX ports replace the wires only when usePosixPorts ran before start.
    const veldar::Services services{
        scheduler_,
        clock_,
        dialogs_,
        registry_,
        posix_ ? static_cast<platform::SerialPortFactory&>(posixPorts_) : wirePorts_,
        locale_,
        log_,
        defaultBase(),
        [this] {
            // On quit, the program's end is recorded and the event loop is left.
            ended_ = true;
            veldar::leaveEventLoop();
        },
        [this](const QString& name) {
            // Each program name is recorded before the starter is asked to run it.
            startedPrograms_ << name;
            return starter_(name);
        },
    };
    program_ = std::make_unique<veldar::Program>(services);
    program_->mainForm().show();
    // Pending events are processed so the form is fully shown before the test acts on it.
    testsupport::processEvents();
}

veldar::TMainForm& ConfiguratorUnderTest::main() { return program_->mainForm(); }

void ConfiguratorUnderTest::logIn(const QString& login, const QString& password) {
    type(QStringLiteral("cbUserName"), login);
    type(QStringLiteral("txtMaskPassword"), password);
    click(QStringLiteral("btnEnter"));
}

void ConfiguratorUnderTest::startLoggedIn() {
    addAdministrator();
    start();
    logIn(kAdminLogin, kAdminPassword);
    // With no saved port, or "n/a", the program says none was chosen, so that box is scripted.
    const QString port = registry_.readString(veldar::Settings::kKey, veldar::Settings::kCurrComm).value_or(QString());
    if (port.isEmpty() || port == QLatin1String("n/a")) expectBox(QStringLiteral("Порт для связи не был выбран!"));
    // Advances the clock past twice kOneShotMs, plus 1 ms, so anything the form schedules with
    // that delay has run.
    advance(veldar::TMainForm::kOneShotMs * 2 + 1);
}

void ConfiguratorUnderTest::startConnected(const QString& port) {
    wire(port);
    // The port is saved as current before start, so the program opens it at start-up and its
    // success box is expected.
    setSetting(veldar::Settings::kCurrComm, port);
    expectBox(QStringLiteral("Порт ") + port + QStringLiteral(" успешно открыт!"));
    startLoggedIn();
}

const platform::ScriptedDialogs::Shown& ConfiguratorUnderTest::lastBox() const {
    // A shared empty record is returned, after a failure is added, when no box has been shown.
    static const platform::ScriptedDialogs::Shown none{};
    if (dialogs_.shown().empty()) {
        ADD_FAILURE() << "no box was shown";
        return none;
    }
    return dialogs_.shown().back();
}

QWidget* ConfiguratorUnderTest::window(const QString& name) { return testsupport::find(&main(), name); }

// The widget helpers search the main form unless another root is given.
void ConfiguratorUnderTest::click(const QString& name, QWidget* root) {
    testsupport::click(root ? root : &main(), name);
}

void ConfiguratorUnderTest::type(const QString& name, const QString& text, QWidget* root) {
    testsupport::typeInto(root ? root : &main(), name, text);
}

void ConfiguratorUnderTest::choose(const QString& name, const QString& entry, QWidget* root) {
    testsupport::choose(root ? root : &main(), name, entry);
}

QString ConfiguratorUnderTest::text(const QString& name, QWidget* root) {
    return testsupport::shownText(root ? root : &main(), name);
}

bool ConfiguratorUnderTest::shown(const QString& name, QWidget* root) {
    return testsupport::isShown(root ? root : &main(), name);
}

bool ConfiguratorUnderTest::reachable(QAction* action) {
    // An action counts as reachable when it and each enclosing menu's action, up the chain, are
    // visible and enabled. The first enclosing menu found decides.
    if (!action->isVisible() || !action->isEnabled()) return false;
    for (QObject* holder : action->associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        // A menu's own action is skipped, or a submenu would test itself without end.
        if (menu && menu->menuAction() != action) return reachable(menu->menuAction());
    }
    return true;
}

void ConfiguratorUnderTest::trigger(const QString& item) {
    QAction* action = main().menuItem(item);
    if (!action) {
        ADD_FAILURE() << "no menu item " << item.toStdString();
        return;
    }
    if (!reachable(action)) {
        ADD_FAILURE() << "menu item " << item.toStdString() << " cannot be reached";
        return;
    }
    action->trigger();
    testsupport::processEvents();
}

bool ConfiguratorUnderTest::menuShown(const QString& item) {
    QAction* action = main().menuItem(item);
    if (!action) ADD_FAILURE() << "no menu item " << item.toStdString();
    // A missing item adds a failure and reads as not shown.
    return action && reachable(action);
}

bool ConfiguratorUnderTest::menuChecked(const QString& item) {
    QAction* action = main().menuItem(item);
    // Unlike menuShown, a missing item is simply unchecked, with no failure.
    return action && action->isChecked();
}

void ConfiguratorUnderTest::chooseNode(const QString& caption) {
    QTreeWidget* tree = main().workspace().tree();
    // Walks the whole tree and selects the first node whose first column matches, then processes
    // events so the selection change takes effect.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0) == caption) {
            tree->setCurrentItem(*it);
            testsupport::processEvents();
            return;
        }
    }
    ADD_FAILURE() << "no tree node " << caption.toStdString();
}

QString ConfiguratorUnderTest::statusPanel(int panel) { return main().statusPanels().text(panel); }

QStringList ConfiguratorUnderTest::logLines() {
    auto* pane = testsupport::find<veldar::LogPane>(&main(), QStringLiteral("reLOG"));
    // An empty log gives no lines, instead of the one empty string that splitting would return.
    if (!pane || pane->document()->isEmpty()) return {};
    return pane->toPlainText().split(QLatin1Char('\n'));
}

int ConfiguratorUnderTest::logLinesContaining(const QString& text) {
    int n = 0;
    for (const QString& line : logLines())
        if (line.contains(text)) ++n;
    return n;
}

QColor ConfiguratorUnderTest::logLineColour(int line) {
    auto* pane = testsupport::find<veldar::LogPane>(&main(), QStringLiteral("reLOG"));
    const QTextBlock block = pane->document()->findBlockByNumber(line);
    // Gives the colour of the line's first fragment, or an invalid colour when the line is
    // missing, empty or has no foreground set.
    if (!block.isValid() || block.begin().atEnd()) return {};
    const QTextCharFormat format = block.begin().fragment().charFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

QByteArray ConfiguratorUnderTest::logFile() const {
    QFile f(log_.filePath());
    // An absent or unreadable log file reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace veldartest
