// Burnet: the firmware programmer.
#include "advanceddlg.h"
#include "burnet_icon.h"
#include "programmerapp.h"
#include "qt_language.h"

#include "platform/process/termination.h"
#include "platform/registry/registry.h"
#include "platform/serial/port_map.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/timing/qt_scheduler.h"
#include "platform/ui/qt_dialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Burnet"));
    QApplication::setWindowIcon(burnet::burnetIcon());
    burnet::loadQtLanguage();
    platform::quitOnTerminationSignals();
    platform::QtScheduler scheduler;
    platform::QtDialogs dialogs;
    // Each object is handed to the next one, and all of them live until main returns, longer than
    // theApp, which is declared after them.
    platform::Registry registry(platform::Registry::defaultRoot());
    platform::PortMap portMap(registry);
    platform::PosixSerialPortFactory ports(portMap);
    // The advanced dialog opener is passed in as a service; the window enables its Advanced button
    // only when this is set.
    const burnet::Services services{scheduler, dialogs, registry, ports, burnet::OpenAdvancedDialog};
    burnet::CProgrammerApp theApp(services);
    // A start-up that fails exits with status 0 before the event loop runs.
    if (!theApp.InitInstance()) return 0;
    return QApplication::exec();
}
