#include "shell/Main.h"

#include "panels/common/Messages.h"
#include "shell/PopulationWindow.h"
#include "shell/StatusPanels.h"
#include "sim/VirtualBoard.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace tarrow {

namespace {
TfrmMain *g_main = nullptr;
}

TfrmMain *TfrmMain::instance() { return g_main; }

TfrmMain::TfrmMain(std::unique_ptr<HidController> controller, QWidget *parent) : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quorvane Tarrow Evaluation Board"));
    virtualHid_ = qobject_cast<sim::VirtualHid *>(controller.get());
    link_ = std::make_unique<BoardLink>(std::move(controller));

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea_);

    status_ = new TStatusPanels(this);
    setStatusBar(status_);
    status_->setToolTip(QStringLiteral("Double-click the frequency panel to change frequency"));
    status_->setPanelText(2, panelMarkup(QStringLiteral("USB-I2C Hardware Not Detected"), "clGray"));
    status_->setPanelText(4, panelMarkup(QStringLiteral("I2C: 1000 kHz"), "clGray"));
    status_->setPanelText(5, panelMarkup(QStringLiteral("SPI: 1 MHz"), "clGray"));
    status_->setEnabled(false);
    connect(status_, &TStatusPanels::panelClicked, this, [this](int panel) {
        if (link_->attached())
            emit statusPanelClicked(panel);
    });

    buildMenus();

    connect(link_.get(), &BoardLink::panelText, status_, &TStatusPanels::setPanelText);
    connect(link_.get(), &BoardLink::connectionChanged, this, &TfrmMain::onConnectionChanged);
    connect(link_.get(), &BoardLink::fmPlusNotDetected, this,
            [this] { ui::showMessage(this, QStringLiteral("FM+ Hardware not detected")); });
    connect(link_.get(), &BoardLink::boardUnavailable, this, [this](const QString &why) {
        status_->setPanelText(2, panelMarkup(QStringLiteral("Board found, no access: see README"), "clRed"));
        status_->panel(2)->setToolTip(why);
    });

    resize(1024, 720);
    link_->start();
}

TfrmMain::~TfrmMain()
{
    // Children go first, while the bus they may still talk to exists.
    mdiArea_->closeAllSubWindows();
    if (g_main == this)
        g_main = nullptr;
}

void TfrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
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

    mnuOptions = bar->addMenu(QStringLiteral("Options"));
    mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    mnuOptions->menuAction()->setStatusTip(QStringLiteral("Change device, I²C speed"));
    mnuOptions->setEnabled(false);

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

    connect(mnuClose, &QAction::triggered, this, [this] {
        if (auto *w = mdiArea_->activeSubWindow())
            w->close();
        if (MDIChildCount() < 1)
            DisableMenus();
    });
    connect(mnuCloseAll, &QAction::triggered, this, [this] {
        closeAllChildren();
        DisableMenus();
    });
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuCascade, &QAction::triggered, mdiArea_, &QMdiArea::cascadeSubWindows);
    connect(mnuTile, &QAction::triggered, mdiArea_, &QMdiArea::tileSubWindows);
    connect(mnuMinimizeAll, &QAction::triggered, this, [this] {
        const auto list = mdiArea_->subWindowList(QMdiArea::CreationOrder);
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            (*it)->showMinimized();
    });
    DisableMenus();
}

void TfrmMain::closeAllChildren()
{
    const auto list = mdiArea_->subWindowList(QMdiArea::CreationOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->close();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    closeAllChildren();
    if (MDIChildCount() > 0) {
        event->ignore();  // a child refused to close (a changed list kept, polling running)
        return;
    }
    event->accept();
}

void TfrmMain::onConnectionChanged(bool attached)
{
    mnuOptions->setEnabled(attached);
    status_->setEnabled(attached);
    status_->panel(2)->setToolTip(QString());
}

void TfrmMain::EnableMenus()
{
    for (QAction *a : {mnuCascade, mnuTile, mnuMinimizeAll, mnuClose, mnuCloseAll})
        a->setEnabled(true);
}

void TfrmMain::DisableMenus()
{
    for (QAction *a : {mnuCascade, mnuTile, mnuMinimizeAll, mnuClose, mnuCloseAll})
        a->setEnabled(false);
}

void TfrmMain::ResetWarning() { status_->setPanelText(0, QString()); }

int TfrmMain::MDIChildCount() const { return static_cast<int>(mdiArea_->subWindowList().size()); }

}  // namespace tarrow
