/*
 * Holds what both expert windows share: building the File and Edit menus, the tool bar and the
 * send bar, guarding the send buttons during a run, saving a list, the first steps of opening one,
 * and closing. A window kind's constructor has to create its grid and call buildToolBar before
 * buildSendBar, which lays out both and calls Enable. It also has to build both menus before any
 * run starts, since setCommandsEnabled touches every action and button it lists. RunControl's
 * runningChanged signal turns the file and row commands off while a run goes and back on
 * afterwards. A close that arrives during a run is deferred: closeEvent asks the run to stop, and
 * endRun closes the window once the run has ended.
 */
#include "expert/ExpertWindow.h"

#include "expert/ExpertWidgets.h"
#include "core/FileDialogs.h"
#include "core/ListFileIO.h"
#include "expert/MessageGrid.h"
#include "core/Messages.h"
#include "core/PanelHost.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarrow {

using namespace expert;

namespace {
const QString kSaveFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
}  // namespace

TExpertWindow::TExpertWindow(IPanelHost *main, QWidget *parent) : QWidget(parent), main_(main), mainAtStart_(main)
{
    // Each change of the run state flips the file and row commands: off when a run starts, on when
    // it ends.
    connect(&run_, &RunControl::runningChanged, this, [this](bool running) { setCommandsEnabled(!running); });
}

TExpertWindow::~TExpertWindow()
{
    // When the main window itself is going (it is no longer the instance then), there is
    // nothing left to tidy, and it must not be touched: it is no longer a whole main window.
    IPanelHost *m = mainAtStart_;
    // Tidying happens only when isLive still accepts the host pointer saved at construction.
    if (IPanelHost::isLive(m)) {
        m->ResetWarning();
        // The menu check is posted to the event loop, so the child count is read after this
        // destructor has returned, not while this window is being torn down.
        QTimer::singleShot(0, m->hostWidget(), [m] {
            if (m->MDIChildCount() < 1)
                m->DisableMenus();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Construction

QAction *TExpertWindow::menuAction(QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key,
                                   std::function<void()> handler)
{
    return expert::menuAction(this, menu, caption, name, key, std::move(handler));
}

void TExpertWindow::buildFileMenu(const std::function<void()> &newList, const QString &saveCaption, bool shortcuts)
{
    // Without shortcuts the key is an empty sequence, which makes menuAction skip the shortcut
    // setup; with shortcuts false, for example, New gets no Ctrl+N.
    auto key = [shortcuts](Qt::Key k) { return shortcuts ? QKeySequence(Qt::CTRL | k) : QKeySequence(); };
    mnuFile = new QMenu(QStringLiteral("&File"), this);
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuNew = menuAction(mnuFile, QStringLiteral("New"), QStringLiteral("mnuNew"), key(Qt::Key_N), newList);
    mnuOpen = menuAction(mnuFile, QStringLiteral("Open"), QStringLiteral("mnuOpen"), key(Qt::Key_O), [this] { mnuOpenClick(); });
    mnuSave = menuAction(mnuFile, saveCaption, QStringLiteral("mnuSave"), key(Qt::Key_S), [this] { mnuSaveClick(); });
    mnuClose = menuAction(mnuFile, QStringLiteral("Close"), QStringLiteral("mnuClose"), QKeySequence(), [this] { mnuCloseClick(); });
    mnuCloseAll = menuAction(mnuFile, QStringLiteral("Close All"), QStringLiteral("mnuCloseAll"), QKeySequence(),
                             [this] { mnuCloseAllClick(); });
    mnuExit = menuAction(mnuFile, QStringLiteral("Exit"), QStringLiteral("mnuExit"), key(Qt::Key_X), [this] { mnuExitClick(); });
}

void TExpertWindow::buildEditMenu(const std::function<void()> &afterClear)
{
    mnuEdit = new QMenu(QStringLiteral("&Edit"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuInsertRow = menuAction(mnuEdit, QStringLiteral("Insert Row"), QStringLiteral("mnuInsertRow"),
                              QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { mnuInsertRowClick(); });
    mnuDeleteRow = menuAction(mnuEdit, QStringLiteral("Delete Row"), QStringLiteral("mnuDeleteRow"),
                              QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { mnuDeleteRowClick(); });
    mnuClear = menuAction(mnuEdit, QStringLiteral("Clear current message"), QStringLiteral("mnuClear"),
                          QKeySequence(Qt::SHIFT | Qt::Key_Delete), [this] { mnuClearClick(); });
    // afterClear runs when the menu holds only Insert, Delete and Clear, so any entries it adds to
    // mnuEdit land between Clear and Copy Row.
    if (afterClear)
        afterClear();
    mnuCopyRow = menuAction(mnuEdit, QStringLiteral("Copy Row"), QStringLiteral("mnuCopyRow"),
                            QKeySequence(Qt::CTRL | Qt::Key_C), [this] { mnuCopyRowClick(); });
    mnuPasteRow = menuAction(mnuEdit, QStringLiteral("Paste Row"), QStringLiteral("mnuPasteRow"),
                             QKeySequence(Qt::CTRL | Qt::Key_V), [this] { mnuPasteRowClick(); });
    mnuCompactRows = menuAction(mnuEdit, QStringLiteral("Compact Rows"), QStringLiteral("mnuCompactRows"), QKeySequence(),
                                [this] { mnuCompactRowsClick(); });
}

QToolButton *TExpertWindow::tool(const QString &caption, const QString &name, const QString &hint,
                                 std::function<void()> handler)
{
    return expert::toolButton(this, toolBar, caption, name, hint, std::move(handler));
}

void TExpertWindow::buildToolBar(const std::function<void()> &newList, const std::function<void()> &afterClear,
                                 const QString &copyHint, const QString &pasteHint)
{
    // The tool bar must exist before tool() is called, because every button is added to it.
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnNew = tool(QStringLiteral("New"), QStringLiteral("btnNew"), QStringLiteral("Open blank page"), newList);
    btnOpen = tool(QStringLiteral("Open"), QStringLiteral("btnOpen"), QStringLiteral("Open File"), [this] { mnuOpenClick(); });
    btnSave = tool(QStringLiteral("Save"), QStringLiteral("btnSave"), QStringLiteral("Save As.."), [this] { mnuSaveClick(); });
    btnClose = tool(QStringLiteral("Close"), QStringLiteral("btnClose"), QStringLiteral("Close Expert Mode"), [this] { mnuCloseClick(); });
    toolBar->addSeparator();
    btnAddRow = tool(QStringLiteral("Add Row"), QStringLiteral("btnAddRow"), QStringLiteral("Insert Row"),
                     [this] { mnuInsertRowClick(); });
    btnDelete = tool(QStringLiteral("Delete"), QStringLiteral("btnDelete"), QStringLiteral("Delete Row"),
                     [this] { mnuDeleteRowClick(); });
    btnClear = tool(QStringLiteral("Clear"), QStringLiteral("btnClear"), QStringLiteral("Clear current message (current row)"),
                    [this] { mnuClearClick(); });
    // As in the Edit menu, any buttons a window kind adds here sit between Clear and Copy.
    if (afterClear)
        afterClear();
    btnCopy = tool(QStringLiteral("Copy"), QStringLiteral("btnCopy"), copyHint, [this] { mnuCopyRowClick(); });
    btnPaste = tool(QStringLiteral("Paste"), QStringLiteral("btnPaste"), pasteHint, [this] { mnuPasteRowClick(); });
    btnCompress = tool(QStringLiteral("Compress"), QStringLiteral("btnCompress"), QStringLiteral("Compress Data"),
                       [this] { mnuCompactRowsClick(); });
}

void TExpertWindow::growColumns(std::span<const std::pair<int, QStringList>> fits)
{
    // Each text is measured in both the cell font and the header font, plus 12 pixels. The column
    // keeps the largest of these values and its present width, so columns only grow. For example,
    // a width of 60 with a text measuring 70 (cell) and 74 (header) becomes 86.
    const QFontMetrics cellFont(grdData->font()), headerFont(grdData->horizontalHeader()->font());
    for (const auto &[col, texts] : fits) {
        int width = grdData->columnWidth(col);
        for (const QString &t : texts)
            width = std::max({width, cellFont.horizontalAdvance(t) + 12, headerFont.horizontalAdvance(t) + 12});
        grdData->setColumnWidth(col, width);
    }
}

void TExpertWindow::buildSendBar(const QString &activeText, const QString &sequence)
{
    // The buttons get only their caption, name and hint here. Enable connects the three single-run
    // buttons, and the continuous one is connected just below.
    auto button = [this](const QString &caption, const QString &name, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        return b;
    };
    btnSendMessage = button(QStringLiteral("Send Message"), QStringLiteral("btnSendMessage"), QStringLiteral("Send Active Message"));
    btnSendAll = button(QStringLiteral("Send All"), QStringLiteral("btnSendAll"), QStringLiteral("Send all messages once"));
    btnSendSequence = button(QStringLiteral("Send Sequence"), QStringLiteral("btnSendSequence"),
                             QStringLiteral("Send a sequence of messages"));
    btnSendContinuously = button(kSendContinuously, QStringLiteral("btnSendContinuously"),
                                 QStringLiteral("Send all messages, defined in sequence, continuously"));
    // Wide enough for both captions, so the bar does not jump when it toggles.
    btnSendContinuously->setMinimumWidth(
        std::max(btnSendContinuously->sizeHint().width(), btnSendContinuously->fontMetrics().horizontalAdvance(kStopSequencing) + 24));
    // Send Continuously is connected once, outside Enable and Disable, so its click still arrives
    // while it reads Stop Sequencing during a run.
    connect(btnSendContinuously, &QPushButton::clicked, this, &TExpertWindow::btnSendContinuouslyClick);
    // Enable needs the three send buttons created above.
    Enable();

    lblActiveMsg = new QLabel(activeText, this);
    lblActiveMsg->setObjectName(QStringLiteral("lblActiveMsg"));
    // Minimum widths taken from sample texts keep the labels from resizing as the numbers in them
    // change.
    lblActiveMsg->setMinimumWidth(lblActiveMsg->fontMetrics().horizontalAdvance(QStringLiteral("Active Msg. = 000")) + 8);
    lblProgress = new QLabel(QStringLiteral("Idle"), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(lblProgress->fontMetrics().horizontalAdvance(QStringLiteral("Sending Msg # 000")) + 8);
    edtSequence = new QLineEdit(sequence, this);
    edtSequence->setObjectName(QStringLiteral("edtSequence"));
    // The field itself cannot be typed in; the sequence changes only through the editor that a
    // double-click opens, and the event filter installed below catches that double-click.
    edtSequence->setReadOnly(true);
    edtSequence->setMaxLength(192);
    edtSequence->setToolTip(QStringLiteral(" Double-click to edit the sequence"));
    edtSequence->installEventFilter(this);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnSendMessage);
    bottom->addWidget(btnSendAll);
    bottom->addWidget(btnSendSequence);
    bottom->addWidget(btnSendContinuously);
    bottom->addSpacing(12);
    bottom->addWidget(lblActiveMsg);
    bottom->addWidget(lblProgress);
    bottom->addWidget(edtSequence, 1);

    // Passing this makes the layout the window's own. The grid takes the spare height, so toolBar
    // and grdData must already exist at this point.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(grdData, 1);
    layout->addLayout(bottom);
}

// Both entries stay null until buildFileMenu and buildEditMenu have run.
QList<QMenu *> TExpertWindow::mergedMenus() const { return {mnuFile, mnuEdit}; }

// ---------------------------------------------------------------------------------------------
// Sequence

QString TExpertWindow::sequenceText() const { return edtSequence->text(); }

void TExpertWindow::edtSequenceDblClick()
{
    // The sequence cannot be edited while a run goes.
    if (running())
        return;
    TfrmSequenceEditor::showFor(this, this);
}

bool TExpertWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSequence && event->type() == QEvent::MouseButtonDblClick) {
        edtSequenceDblClick();
        // Returning true consumes the double-click, so the line edit does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Runs

void TExpertWindow::Disable()
{
    // Disconnecting a default-constructed connection does nothing, so Disable may run before the
    // first Enable.
    disconnect(sendMessageConn_);
    disconnect(sendAllConn_);
    disconnect(sendSequenceConn_);
    // Send Continuously is left alone here, so it remains usable to stop a continuous run.
    for (QPushButton *b : {btnSendMessage, btnSendAll, btnSendSequence})
        b->setEnabled(false);
}

void TExpertWindow::Enable()
{
    Disable();  // never twice connected
    // Because Disable drops the old connections first, a click runs its handler once even after
    // repeated Enable calls.
    sendMessageConn_ = connect(btnSendMessage, &QPushButton::clicked, this, &TExpertWindow::btnSendMessageClick);
    sendAllConn_ = connect(btnSendAll, &QPushButton::clicked, this, &TExpertWindow::btnSendAllClick);
    sendSequenceConn_ = connect(btnSendSequence, &QPushButton::clicked, this, &TExpertWindow::btnSendSequenceClick);
    for (QPushButton *b : {btnSendMessage, btnSendAll, btnSendSequence})
        b->setEnabled(true);
}

bool TExpertWindow::beginRun()
{
    // When run_.begin() refuses, nothing is disabled and false tells the caller not to send.
    if (!run_.begin())
        return false;
    Disable();
    return true;
}

void TExpertWindow::endRun()
{
    // The send buttons are reconnected before run_.end() marks the run finished.
    Enable();
    run_.end();
    // closeEvent sets this flag when a close arrives during the run. It is cleared first, so a
    // refused close is not retried. The close is posted, so it runs after the sending code that
    // called endRun has returned.
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &TExpertWindow::mnuCloseClick);
    }
}

void TExpertWindow::setCommandsEnabled(bool on)
{
    // Copy Row, Close, Close All and Exit are not in these lists, so they keep their state during
    // a run.
    for (QAction *a : {mnuNew, mnuOpen, mnuSave, mnuInsertRow, mnuDeleteRow, mnuClear, mnuPasteRow, mnuCompactRows})
        a->setEnabled(on);
    for (QToolButton *b : {btnNew, btnOpen, btnSave, btnAddRow, btnDelete, btnClear, btnPaste, btnCompress})
        b->setEnabled(on);
    // "Send Continuously" starts nothing while another run waits; in a continuous run it stops it.
    btnSendContinuously->setEnabled(on || btnSendContinuously->text() == kStopSequencing);
}

void TExpertWindow::showProgress(const QString &text)
{
    // The label is set only when its text changes, which avoids repainting for repeated text.
    // repaint() paints at once instead of waiting until the event loop next gets control.
    if (lblProgress->text() != text) {
        lblProgress->setText(text);
        lblProgress->repaint();
    }
}

void TExpertWindow::btnSendContinuouslyClick()
{
    // The caption holds the toggle's state: Send Continuously means no continuous run was started,
    // and Stop Sequencing means one was.
    if (btnSendContinuously->text() == kSendContinuously) {
        // Any run already going blocks the start of a continuous one.
        if (running())
            return;
        // The caption is switched and painted before ContinuousSequence is called, so it already
        // reads Stop Sequencing while the continuous run goes.
        btnSendContinuously->setText(kStopSequencing);
        btnSendContinuously->repaint();
        ContinuousSequence();
    } else {
        btnSendContinuously->setText(kSendContinuously);
        // This only asks the run to stop; the run itself finishes later.
        run_.requestStop();
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

bool TExpertWindow::mnuSaveClick()
{
    // Returns false while running, when the dialog is cancelled (empty path) or when writing
    // fails. After a failed write, path_, the title and the change flag stay as they were.
    if (running())
        return false;
    const QString path = files::chooseFile(
        this, {files::FileDialogRequest::Kind::Save, QStringLiteral("Save As"), kSaveFilter, QStringLiteral("txt"), path_});
    if (path.isEmpty())
        return false;
    QString error;
    if (!listfile::writeListFile(path, listLines(), &error)) {
        ui::showError(this, QStringLiteral("Could not save %1: %2\nThe list was not saved; the file is unchanged.")
                                .arg(QFileInfo(path).fileName(), error));
        return false;
    }
    // This clears the flag for every window of this kind, since changed() refers to one shared
    // flag.
    changed() = false;
    // The saved path becomes the starting point of the next Save or Open dialog.
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

bool TExpertWindow::readListToOpen(QString &path, QStringList &lines)
{
    if (running())
        return false;
    // Only Yes triggers a save. No goes on and leaves the unsaved list to be replaced by whatever
    // the caller loads.
    if (changed() && ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (!mnuSaveClick())
            return false;  // not saved: the list stays
    }
    // path is set here even if reading fails later, whereas lines changes only on success.
    path = files::chooseFile(this, {files::FileDialogRequest::Kind::Open, QStringLiteral("Open data file"), kOpenFilter,
                                    QStringLiteral("txt"), path_});
    if (path.isEmpty())
        return false;
    listfile::ReadResult file = listfile::readListFile(path);
    if (!file.ok) {
        ui::showError(this, file.error);
        return false;
    }
    lines = std::move(file.lines);
    return true;
}

QString TExpertWindow::lineList(const QList<int> &lines)
{
    // An empty list gives an empty string.
    QStringList s;
    for (int l : lines)
        s << QString::number(l);
    return s.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------------------------
// Closing

void TExpertWindow::closeEvent(QCloseEvent *event)
{
    if (running()) {
        // The run is on the stack below us: stop it and close once it has ended.
        closeAfterRun_ = true;
        // The caption is reset now, because the continuous run will end without a second click.
        if (btnSendContinuously->text() == kStopSequencing)
            btnSendContinuously->setText(kSendContinuously);
        run_.requestStop();
        event->ignore();
        return;
    }
    // Cancel keeps the window open, and so does Yes when the save fails or is cancelled. No closes
    // the window and drops the changes.
    if (changed()) {
        const auto answer = ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !mnuSaveClick())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TExpertWindow::mnuCloseClick()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void TExpertWindow::mnuCloseAllClick()
{
    // With no host pointer there is nothing to close.
    if (!main_)
        return;
    const auto list = main_->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    // Windows close newest first. Each may refuse, for example on Cancel at "Save changes?", and
    // then it stays open.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)->close();
    main_->ResetWarning();
    // The menus go off only when no child window remains after the closes.
    if (main_->MDIChildCount() < 1)
        main_->DisableMenus();
}

void TExpertWindow::mnuExitClick()
{
    if (main_)
        main_->hostWidget()->close();
}

}  // namespace tarrow
