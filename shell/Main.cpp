/*
 * Builds the main MDI window that hosts every device panel. It owns the board link, the status-bar
 * panels and the menus, and it registers itself as the instance and the live panel host until it
 * is destroyed. The Device menu is generated from the catalogue, one action per row, and each
 * action opens its row through catalogue::open. Board-link signals drive the status panels and the
 * Options menu. The window menus are enabled after a panel opens and disabled once no child is
 * left. When the current child offers its own menus, they are merged into the menu bar and File is
 * hidden.
 */
#include "shell/Main.h"

#include "core/Messages.h"
#include "shell/About.h"
#include "shell/Artwork.h"
#include "shell/Bitrate.h"
#include "shell/Catalogue.h"
#include "core/MergedMenus.h"
#include "shell/PopulationWindow.h"
#include "shell/SPIClk.h"
#include "shell/StatusPanels.h"
#include "shell/WebAddresses.h"
#include "sim/VirtualBoard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <map>

namespace tarrow {

namespace {
// The one main window returned by instance(). It is set in the constructor and cleared only by
// that same window's destructor.
TfrmMain *g_main = nullptr;
}

TfrmMain *TfrmMain::instance() { return g_main; }

TfrmMain::TfrmMain(std::unique_ptr<HidController> controller, QWidget *parent) : QMainWindow(parent)
{
    // Registered before anything else, so panels created from here on find the host.
    g_main = this;
    IPanelHost::setLiveHost(this);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvane Tarrow Evaluation Board"));
    const QIcon icon(logoPicture(64));
    QApplication::setWindowIcon(icon);  // the dialogs take it too
    setWindowIcon(icon);
    // Non-null only when the controller is the virtual board, and that decides whether the Virtual
    // Board menu is built. It must be read before the controller is moved into the link.
    virtualHid_ = qobject_cast<sim::VirtualHid *>(controller.get());
    link_ = std::make_unique<BoardLink>(std::move(controller));

    mdiArea_ = new TMdiBackdrop(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);
    // Merging again on every activation keeps the menu bar in step with the current child.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TfrmMain::updateMergedMenus);

    status_ = new TStatusPanels(this);
    setStatusBar(status_);
    status_->setToolTip(QStringLiteral("Double-click the frequency panel to change frequency"));
    status_->setPanelText(2, panelMarkup(QStringLiteral("USB-I2C Hardware Not Detected"), "clGray"));
    status_->setPanelText(4, panelMarkup(QStringLiteral("I2C: 1000 kHz"), "clGray"));
    status_->setPanelText(5, panelMarkup(QStringLiteral("SPI: 1 MHz"), "clGray"));
    status_->setEnabled(false);
    // Panel clicks are forwarded only while the board is attached, so the clock dialogs cannot be
    // opened from the status bar without a board.
    connect(status_, &TStatusPanels::panelClicked, this, [this](int panel) {
        if (link_->attached())
            emit statusPanelClicked(panel);
    });
    // Panel 4 shows the I2C frequency and panel 5 the SPI clock, as set above; clicks on any other
    // panel do nothing.
    connect(this, &TfrmMain::statusPanelClicked, this, [this](int panel) {
        if (panel == 4)
            openI2CClockDialog();
        else if (panel == 5)
            openSPIClockDialog();
    });

    buildMenus();

    connect(link_.get(), &BoardLink::panelText, status_, &TStatusPanels::setPanelText);
    connect(link_.get(), &BoardLink::connectionChanged, this, &TfrmMain::onConnectionChanged);
    connect(link_.get(), &BoardLink::fmPlusNotDetected, this,
            [this] { ui::showMessage(this, QStringLiteral("FM+ Hardware not detected")); });
    // The reason goes into panel 2's tooltip; onConnectionChanged clears that tooltip on the next
    // change.
    connect(link_.get(), &BoardLink::boardUnavailable, this, [this](const QString &why) {
        status_->setPanelText(2, panelMarkup(QStringLiteral("Board found, no access: see README"), "clRed"));
        status_->panel(2)->setToolTip(why);
    });

    // Big enough for the largest panels (they open maximised), within the screen.
    QSize size(1280, 960);
    // Example: a 1366x768 available area bounds 1280x960 to 1257x707. An 800x600 area gives
    // 736x552, which the minimum then raises back to 800x600.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.92);
    resize(size.expandedTo(QSize(800, 600)));
    // Started last, so any signal the link sends once it is running finds its slots already
    // connected.
    link_->start();
}

TfrmMain::~TfrmMain()
{
    // Nothing to merge any more.
    disconnect(mdiArea_, nullptr, this, nullptr);
    // Children go first, while the bus they may still talk to exists.
    mdiArea_->closeAllSubWindows();
    // Only the window that set the globals clears them.
    if (g_main == this) {
        g_main = nullptr;
        IPanelHost::setLiveHost(nullptr);
    }
}

void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Menu titles show their hint in the status bar while the mouse is over them.
    connect(bar, &QMenuBar::hovered, this, [bar](QAction *a) { a->showStatusText(bar); });

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuClose = mnuFile->addAction(QStringLiteral("Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
    mnuCloseAll = mnuFile->addAction(QStringLiteral("Close All"));
    mnuCloseAll->setObjectName(QStringLiteral("mnuCloseAll"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    mnuDevice = bar->addMenu(QStringLiteral("&Device"));
    mnuDevice->setObjectName(QStringLiteral("mnuDevice"));
    mnuDevice->menuAction()->setStatusTip(QStringLiteral("Choose device from this menu"));
    buildDeviceMenu();

    mnuOptions = bar->addMenu(QStringLiteral("Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptions->menuAction()->setStatusTip(QStringLiteral("Change device, I²C speed"));
    mnuI2CFrequency = mnuOptions->addAction(QStringLiteral("I²C Frequency "));
    mnuI2CFrequency->setObjectName(QStringLiteral("mnuI2CFrequency"));
    mnuSPIClock = mnuOptions->addAction(QStringLiteral("SPI Clock Frequency"));
    mnuSPIClock->setObjectName(QStringLiteral("mnuSPIClock"));
    mnuOptions->addSeparator();
    mnuIgnoreAcknowledge = mnuOptions->addAction(QStringLiteral("Ignore Acknowledge"));
    mnuIgnoreAcknowledge->setObjectName(QStringLiteral("mnuIgnoreAcknowledge"));
    mnuIgnoreAcknowledge->setEnabled(false);  // it has no action
    mnuOptions->setEnabled(false);
    connect(mnuI2CFrequency, &QAction::triggered, this, &TfrmMain::openI2CClockDialog);
    connect(mnuSPIClock, &QAction::triggered, this, &TfrmMain::openSPIClockDialog);

    if (virtualHid_) {
        mnuVirtualBoard = bar->addMenu(QStringLiteral("Virtual Board"));
        mnuVirtualBoard->setObjectName(QStringLiteral("mnuVirtualBoard"));
        mnuUnplug = mnuVirtualBoard->addAction(QStringLiteral("Unplug"));
        mnuUnplug->setObjectName(QStringLiteral("mnuUnplug"));
        mnuPlugIn = mnuVirtualBoard->addAction(QStringLiteral("Plug In"));
        mnuPlugIn->setObjectName(QStringLiteral("mnuPlugIn"));
        mnuVirtualBoard->addSeparator();
        mnuPopulation = mnuVirtualBoard->addAction(QStringLiteral("Population..."));
        mnuPopulation->setObjectName(QStringLiteral("mnuPopulation"));
        // Keeps exactly one of Unplug and Plug In enabled, matching the virtual board's state. It
        // runs once now, after each of the two actions and on every device change.
        auto sync = [this] {
            mnuUnplug->setEnabled(virtualHid_->isPlugged());
            mnuPlugIn->setEnabled(!virtualHid_->isPlugged());
        };
        sync();
        connect(mnuUnplug, &QAction::triggered, this, [this, sync] { virtualHid_->unplug(); sync(); });
        connect(mnuPlugIn, &QAction::triggered, this, [this, sync] { virtualHid_->plug(); sync(); });
        connect(virtualHid_, &HidController::deviceChange, this, sync);
        connect(mnuPopulation, &QAction::triggered, this, [this] { showPopulationWindow(this, virtualHid_->board()); });
    }

    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    mnuCascade = mnuWindow->addAction(QStringLiteral("Cascade"));
    mnuCascade->setObjectName(QStringLiteral("mnuCascade"));
    mnuTile = mnuWindow->addAction(QStringLiteral("Tile"));
    mnuTile->setObjectName(QStringLiteral("mnuTile"));
    mnuMinimizeAll = mnuWindow->addAction(QStringLiteral("Minimize All"));
    mnuMinimizeAll->setObjectName(QStringLiteral("mnuMinimizeAll"));

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuI2CHomePage = mnuHelp->addAction(QStringLiteral("Quorvane I2C Home Page              "));
    mnuI2CHomePage->setObjectName(QStringLiteral("mnuI2CHomePage"));
    mnuDocumentation = mnuHelp->addAction(QStringLiteral("Tarrow Demo Board Documentation and Software"));
    mnuDocumentation->setObjectName(QStringLiteral("mnuDocumentation"));
    mnuBoardHomePage = mnuHelp->addAction(QStringLiteral("Tarrow Demo Board Home page"));
    mnuBoardHomePage->setObjectName(QStringLiteral("mnuBoardHomePage"));
    mnuHelp->addSeparator();
    mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
    // The update wizard is not part of this program; its entry exists, named, and stays hidden.
    mnuUpdate = mnuHelp->addAction(QString());
    mnuUpdate->setObjectName(QStringLiteral("mnuUpdate"));
    mnuUpdate->setText(QStringLiteral("Update Quorvane Tarrow Board GUI"));
    mnuUpdate->setVisible(false);
    for (QAction *a : {mnuI2CHomePage, mnuDocumentation, mnuBoardHomePage})
        a->setVisible(true);
    connect(mnuI2CHomePage, &QAction::triggered, this, [] { web::open(QUrl(web::kI2CHomePage)); });
    connect(mnuDocumentation, &QAction::triggered, this, [] { web::open(web::documentationUrl()); });
    connect(mnuBoardHomePage, &QAction::triggered, this, [] { web::open(QUrl(web::kBoardHomePage)); });
    connect(mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);

    connect(mnuClose, &QAction::triggered, this, &TfrmMain::mnuCloseClick);
    connect(mnuCloseAll, &QAction::triggered, this, &TfrmMain::mnuCloseAllClick);
    connect(mnuExit, &QAction::triggered, this, &TfrmMain::mnuExitClick);
    connect(mnuCascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    connect(mnuTile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    // Minimizes the children in reverse creation order, newest first.
    connect(mnuMinimizeAll, &QAction::triggered, this, [this] {
        const auto list = mdiArea_->subWindowList(QMdiArea::CreationOrder);
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)->showMinimized();
    });
    DisableMenus();
}

void TfrmMain::buildDeviceMenu()
{
    // Maps each path prefix to its menu so that entries with the same path share one submenu. For
    // example, the first 8-bit expander row creates "I/O Expanders" once and "8-bit I/O Expanders"
    // beneath it.
    std::map<QStringList, QMenu *> submenus;
    const auto menuFor = [&](const QStringList &path) {
        QMenu *menu = mnuDevice;
        for (int depth = 1; depth <= path.size(); ++depth) {
            const QStringList key = path.mid(0, depth);
            auto it = submenus.find(key);
            if (it == submenus.end()) {
                QMenu *sub = menu->addMenu(path[depth - 1]);
                // Submenus are named mnuDevice_0, mnuDevice_1, ... in the order they are created.
                sub->setObjectName(QStringLiteral("mnuDevice_%1").arg(submenus.size()));
                it = submenus.emplace(key, sub).first;
            }
            menu = it->second;
        }
        return menu;
    };
    const auto &entries = catalogue::entries();
    for (size_t row = 0; row < entries.size(); ++row) {
        QAction *a = menuFor(entries[row].path)->addAction(entries[row].caption);
        // The object name and the captured row both use the catalogue index, so mnuDeviceEntry5
        // opens row 5.
        a->setObjectName(QStringLiteral("mnuDeviceEntry%1").arg(row));
        const int r = static_cast<int>(row);
        connect(a, &QAction::triggered, this, [this, r] { openDevice(r); });
        deviceActions_ << a;
    }
    // Panels registered after start (tests) show up the next time the menu opens.
    connect(mnuDevice, &QMenu::aboutToShow, this, &TfrmMain::refreshDeviceMenu);
    refreshDeviceMenu();
}

void TfrmMain::refreshDeviceMenu()
{
    const auto &entries = catalogue::entries();
    // deviceActions_ was filled in step with entries(), so the same index names the same entry in
    // both.
    for (int row = 0; row < deviceActions_.size(); ++row)
        deviceActions_[row]->setEnabled(catalogue::available(entries[static_cast<size_t>(row)]));
}

// A row out of range gives null. Otherwise the result is catalogue::open's, which is null when the
// panel class is unknown.
QWidget *TfrmMain::openDevice(int row)
{
    const auto &entries = catalogue::entries();
    if (row < 0 || row >= static_cast<int>(entries.size()))
        return nullptr;
    return catalogue::open(this, entries[static_cast<size_t>(row)]);
}

bool TfrmMain::closeAllChildren()
{
    // Closes the newest child first; when one refuses, the older ones are left open.
    const auto list = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->close())
            break;  // the user kept this one (e.g. cancelled "Save changes?"): stop here
    // Counts the children left rather than trusting the loop, so true means no child remains.
    return MDIChildCount() == 0;
}

void TfrmMain::mnuCloseClick()
{
    // Falls back from the active child to the current one, then to the top of the stacking order,
    // so Close still finds a child when none is active.
    QMdiSubWindow *w = mdiArea_->activeSubWindow();
    if (!w)
        w = mdiArea_->currentSubWindow();
    if (!w && !mdiArea_->subWindowList().isEmpty())
        w = mdiArea_->subWindowList(QMdiArea::StackingOrder).constLast();
    if (w)
        w->close();
    if (MDIChildCount() < 1)
        DisableMenus();
}

void TfrmMain::mnuCloseAllClick()
{
    // Windows a user chose to keep stay reachable through the window entries.
    if (closeAllChildren())
        DisableMenus();
}

void TfrmMain::mnuExitClick() { close(); }

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!closeAllChildren()) {
        event->ignore();  // a child refused to close (a changed list kept)
        return;
    }
    DisableMenus();
    // The dialogs go with the main window, so that nothing keeps the program running.
    delete TfrmBitrate::instance();
    delete TfrmSPIclk::instance();
    delete TAboutBox::instance();
    event->accept();
}

bool TfrmMain::event(QEvent *event)
{
    // Status tips from menus and actions go to the status panels' hint instead of the default
    // status-bar message.
    if (event->type() == QEvent::StatusTip) {
        status_->showHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::updateMergedMenus()
{
    // Only the current child's own menus are wanted. A child without IMergedMenus, or no child at
    // all, gives an empty list, and File comes back.
    QList<QMenu *> wanted;
    if (QMdiSubWindow *sub = mdiArea_->currentSubWindow())
        if (auto *own = dynamic_cast<IMergedMenus *>(sub->widget()))
            wanted = own->mergedMenus();
    wanted.removeAll(nullptr);

    QList<QMenu *> current;
    for (const auto &m : merged_)
        if (m)
            current << m;
    // Nothing changes when the same menus are already in place and File's visibility already
    // matches.
    if (current == wanted && mnuFile->menuAction()->isVisible() == wanted.isEmpty())
        return;

    QMenuBar *bar = menuBar();
    for (QMenu *m : current)
        bar->removeAction(m->menuAction());
    merged_.clear();
    for (QMenu *m : wanted) {
        // Merged menus are inserted just before Device, in the order the child gives them.
        bar->insertAction(mnuDevice->menuAction(), m->menuAction());
        merged_ << m;
        // A child that goes away without being deactivated first takes its menus with it.
        connect(m, &QObject::destroyed, this, &TfrmMain::updateMergedMenus,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    mnuFile->menuAction()->setVisible(wanted.isEmpty());
}

// The attach state enables Options and the status panels; the tooltip set by boardUnavailable is
// cleared on every change.
void TfrmMain::onConnectionChanged(bool attached)
{
    mnuOptions->setEnabled(attached);
    status_->setEnabled(attached);
    status_->panel(2)->setToolTip(QString());
}

void TfrmMain::EnableMenus()
{
    // The window-handling actions that need a child; DisableMenus turns off the same five.
    for (QAction *a : {mnuCascade, mnuTile, mnuMinimizeAll, mnuClose, mnuCloseAll})
        a->setEnabled(true);
}

void TfrmMain::DisableMenus()
{
    for (QAction *a : {mnuCascade, mnuTile, mnuMinimizeAll, mnuClose, mnuCloseAll})
        a->setEnabled(false);
}

void TfrmMain::ResetWarning()
{
    // Panel 0 holds the warning and status text; repaint draws the cleared panel immediately.
    status_->setPanelText(0, QString());
    status_->repaint();
}

QProgressBar *TfrmMain::progressBar() const { return status_->progressBar(); }

void TfrmMain::repaintStatus() { status_->repaint(); }

void TfrmMain::showStatusText(const QString &markup) { status_->setPanelText(0, markup); }

int TfrmMain::MDIChildCount() const { return static_cast<int>(mdiArea_->subWindowList().size()); }

void TfrmMain::openI2CClockDialog() { TfrmBitrate::open(this); }

void TfrmMain::openSPIClockDialog() { TfrmSPIclk::open(this); }

// Reuses the existing About box, or creates one parented to the main window.
TAboutBox *TfrmMain::aboutBox()
{
    if (TAboutBox *box = TAboutBox::instance())
        return box;
    return new TAboutBox(this);
}

// Shown modally; the call returns when the box closes.
void TfrmMain::mnuAboutClick() { aboutBox()->exec(); }

}  // namespace tarrow
