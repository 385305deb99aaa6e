#pragma once
// TExpertWindow: what the two expert windows (I2C: TfrmMessage, SPI: TfrmSPIexpert) have in
// common. It owns the main-window pointer, the message records, the run control and the
// close-after-run flag, the File and Edit menus, the tool bar's file and row buttons, the send
// buttons with their labels and the sequence field, and it handles closing ("Save changes?"),
// Close All, Exit, saving the list and the "Send Continuously" / "Stop Sequencing" toggle.
//
// A window kind supplies its own change flag (each kind keeps one for all its windows), the lines
// of its list file, and the row, sending and opening commands.

#include "board/Report.h"
#include "expert/MessageRecords.h"
#include "expert/RunControl.h"
#include "expert/Sequence.h"
#include "core/MergedMenus.h"
#include "core/PanelHost.h"

#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <span>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace tarrow {

class IPanelHost;

namespace expert {
class MessageGrid;
}

class TExpertWindow : public QWidget, public IMergedMenus, public expert::ISequenceOwner {
    Q_OBJECT
public:
    ~TExpertWindow() override;

    // --- IMergedMenus / ISequenceOwner ---
    QList<QMenu *> mergedMenus() const override;
    QString sequenceText() const override;

    bool running() const { return run_.running(); }
    QString fileName() const { return path_; }

    // --- Sending ---
    void Enable();
    void Disable();
    virtual void ContinuousSequence() = 0;

    // --- Commands (the click and menu handlers) ---
    virtual void btnSendMessageClick() = 0;
    virtual void btnSendAllClick() = 0;
    virtual void btnSendSequenceClick() = 0;
    void btnSendContinuouslyClick();
    virtual void mnuOpenClick() = 0;
    // Runs the save dialog and saves; true when the list was saved.
    bool mnuSaveClick();
    // Closes the window (its MDI frame with it).
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    virtual void mnuInsertRowClick() = 0;
    virtual void mnuDeleteRowClick() = 0;
    virtual void mnuClearClick() = 0;
    virtual void mnuCopyRowClick() = 0;
    virtual void mnuPasteRowClick() = 0;
    virtual void mnuCompactRowsClick() = 0;
    void edtSequenceDblClick();

    // --- Controls ---
    expert::MessageGrid *grdData = nullptr;
    QToolBar *toolBar = nullptr;
    QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnClose = nullptr;
    QToolButton *btnAddRow = nullptr, *btnDelete = nullptr, *btnClear = nullptr, *btnCopy = nullptr,
                *btnPaste = nullptr, *btnCompress = nullptr;
    QPushButton *btnSendMessage = nullptr, *btnSendAll = nullptr, *btnSendSequence = nullptr,
                *btnSendContinuously = nullptr;
    QLabel *lblActiveMsg = nullptr, *lblProgress = nullptr;
    QLineEdit *edtSequence = nullptr;
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr;
    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuClose = nullptr, *mnuCloseAll = nullptr,
            *mnuExit = nullptr;
    QAction *mnuInsertRow = nullptr, *mnuDeleteRow = nullptr, *mnuClear = nullptr, *mnuCopyRow = nullptr,
            *mnuPasteRow = nullptr, *mnuCompactRows = nullptr;

protected:
    static inline const QString kSendContinuously = QStringLiteral("Send Continuously");
    static inline const QString kStopSequencing = QStringLiteral("Stop Sequencing");
    static inline const QString kOpenFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

    TExpertWindow(IPanelHost *main, QWidget *parent);

    // The window kind's change flag (DataChanged), shared by all its windows.
    virtual bool &changed() = 0;
    // The list file's lines for what the window holds now.
    virtual QStringList listLines() const = 0;
    // The first steps of Open: offers to save a changed list, asks for the file and reads it.
    // False (after any message) when there is nothing to load.
    bool readListToOpen(QString &path, QStringList &lines);
    // "3, 7, 12": line numbers for a message.
    static QString lineList(const QList<int> &lines);

    // The File menu: New (runs newList), Open, Save (under saveCaption), Close, Close All, Exit;
    // with shortcuts Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+X when `shortcuts` is set.
    void buildFileMenu(const std::function<void()> &newList, const QString &saveCaption, bool shortcuts);
    // The Edit menu: Insert Row, Delete Row, Clear current message, what afterClear adds, Copy
    // Row, Paste Row, Compact Rows.
    void buildEditMenu(const std::function<void()> &afterClear);
    QAction *menuAction(QMenu *menu, const QString &caption, const QString &name, const QKeySequence &key,
                        std::function<void()> handler);
    // The tool bar: New, Open, Save, Close | Add Row, Delete, Clear, what afterClear adds, Copy,
    // Paste, Compress.
    void buildToolBar(const std::function<void()> &newList, const std::function<void()> &afterClear,
                      const QString &copyHint, const QString &pasteHint);
    QToolButton *tool(const QString &caption, const QString &name, const QString &hint, std::function<void()> handler);
    // Widens the grid's columns whose captions or texts would be cut in the desktop's font.
    void growColumns(std::span<const std::pair<int, QStringList>> fits);
    // The send buttons, the active-message and progress labels, the sequence field, and the
    // window's layout (tool bar, grid, send bar).
    void buildSendBar(const QString &activeText, const QString &sequence);

    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    bool beginRun();
    void endRun();
    // Turns the file and row commands on or off (off while a run goes).
    virtual void setCommandsEnabled(bool on);
    void showProgress(const QString &text);

    HostPointer main_;
    IPanelHost *mainAtStart_ = nullptr;  // compared, never dereferenced, in the destructor
    expert::MessageRecords records_;
    Report reply_{};
    expert::RunControl run_;
    QString path_;
    bool closeAfterRun_ = false;

private:
    QMetaObject::Connection sendMessageConn_, sendAllConn_, sendSequenceConn_;
};

}  // namespace tarrow
