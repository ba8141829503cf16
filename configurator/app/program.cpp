/*
 * Builds the main window and every secondary window once at start, and wires them together. The
 * main form is owned through a unique_ptr; each other window is created with the main form as its
 * Qt parent, so it is destroyed along with it. Several dialogs are handed to the main form as
 * workspace pages, and the RS monitor becomes the receive path's monitor. Menu items and the
 * add-unit item each raise one window, and the search-settings dialog's request starts a discovery
 * search. leaveEventLoop ends the Qt event loop with exit code 0.
 */
#include "program.h"

#include "aboutbox.h"
#include "edituser.h"
#include "mainform.h"
#include "newuser.h"
#include "raise_window.h"
#include "setpaths.h"
#include "workspace.h"

#include "configurator/config/setliquidtype.h"
#include "configurator/config/setsensorregime.h"
#include "configurator/link/rsmonitor.h"
#include "configurator/protocol/addtvr.h"
#include "configurator/protocol/discovery.h"
#include "configurator/protocol/changeadrbo.h"
#include "progressbar.h"
#include "configurator/protocol/searchtvrprogress.h"
#include "configurator/protocol/searchtvrsettings.h"

#include <QAction>
#include <QCoreApplication>

namespace veldar {

// The main form has to exist first: each window below takes it as parent, and some also take
// models it holds, such as the roster, users or folders.
Program::Program(const Services& services) : mainForm_(std::make_unique<TMainForm>(services)) {
    TMainForm* main = mainForm_.get();
    aboutBox_ = new TAboutBox(main);
    addTvr_ = new TfrmAddTVR(main->roster(), main);
    changeAdrBo_ = new TChangeAdrBOForm(main->addressChange(), main);
    editUser_ = new TfrmEditUser(main->users(), services.dialogs, main);
    usersCreate_ = new TfrmUsersCreate(main->users(), services.dialogs, main);
    progressBar_ = new TfrmProgressBar(main);
    dataRs_ = new TDataRSForm(main);
    // The receive path reports to the RS monitor window, so this line has to follow the creation
    // of dataRs_.
    main->receivePath().setMonitor(dataRs_);
    searchProgress_ = new TfrmSearchTVRProgress(main);
    searchSettings_ = new TfrmSearchTVRSettings(main);
    setLiquidType_ = new TfrmSetLiquidType(main);
    pathSettings_ = new TfrmPathSettings(main->folders(), services.dialogs, main);
    setSensorRegime_ = new TfrmSetSensorRegime(main);
    main->installPages(
        {*progressBar_, *searchProgress_, *searchSettings_, *addTvr_, *changeAdrBo_, *setSensorRegime_, *setLiquidType_});

    // Connects any sender and signal so that each emission shows, raises and activates the window;
    // the window is also the connection's context, so the connection ends with it.
    const auto opens = [](auto* sender, auto signal, QWidget* window) {
        QObject::connect(sender, signal, window, [window] { raiseWindow(window); });
    };
    // Finds an action of the main form by its object name.
    const auto menu = [main](const char* item) { return main->menuItem(QString::fromLatin1(item)); };
    opens(menu("N5"), &QAction::triggered, aboutBox_);
    opens(menu("mmPathSettings"), &QAction::triggered, pathSettings_);
    opens(menu("MMRSMonitor"), &QAction::triggered, dataRs_);
    opens(menu("MMAddUser"), &QAction::triggered, usersCreate_);
    opens(menu("MMEditUser"), &QAction::triggered, editUser_);
    opens(main->workspace().addUnitItem(), &QAction::triggered, addTvr_);
    // The chosen address range and notify flag go unchanged to the main form's discovery.
    QObject::connect(searchSettings_, &TfrmSearchTVRSettings::searchRequested, main,
                     [main](int first, int last, bool notify) { main->discovery().startSearch(first, last, notify); });
}

// Defined here, where mainform.h makes TMainForm a complete type for the unique_ptr's deleter.
Program::~Program() = default;

void leaveEventLoop() { QCoreApplication::exit(0); }

}  // namespace veldar
