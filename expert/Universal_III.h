#pragma once
// The I2C expert window TfrmMessage: a list of up to 64 raw I2C messages, one per grid row, each
// with its ready-to-send request (requests 3 and 4 of the board protocol) kept in memory, run one
// at a time ("Send Message"), all in order ("Send All"), in the user's sequence ("Send
// Sequence") or in that sequence over and over ("Send Continuously"), and saved to and loaded
// from a list file (I2cListFile.h).
//
// Runs stay on the user-interface thread. The delay after a message keeps the window painting
// and the "Stop Sequencing" click working (RunControl.h); for the whole run the send buttons are
// disconnected and the row and file commands are off, so nothing re-enters the run. Closing the
// window during a run stops the run and closes the window when it has ended.

#include "board/Report.h"
#include "expert/MessageEditor.h"
#include "expert/MessageRecords.h"
#include "expert/RunControl.h"
#include "expert/Sequence.h"
#include "shell/MergedMenus.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace tarrow {

class TfrmMain;

namespace expert {
class MessageGrid;
class TfrmEditor;
struct I2cRowTexts;
}  // namespace expert

class TfrmMessage : public QWidget, public IMergedMenus, public expert::ISequenceOwner {
    Q_OBJECT
public:
    enum Column { colMsg = 0, colStart, colAddress, colRW, colData, colStop, colDelay, colNotes, colCount };
    static constexpr int kInitialRows = 8;
    static constexpr int kMaxRows = expert::MessageRecords::kCount;
    static inline const QString kTitle = QStringLiteral("I²C Expert Mode");

    explicit TfrmMessage(TfrmMain *main, QWidget *parent = nullptr);
    ~TfrmMessage() override;

    // --- IMergedMenus / ISequenceOwner ---
    QList<QMenu *> mergedMenus() const override;
    QString sequenceText() const override;
    void setSequence(const QString &text, const std::vector<uint32_t> &entries) override;

    // --- State ---
    // Set when the list may have changed; shared by every I2C expert window of the run.
    static inline bool DataChanged = false;
    // One copied row (cells 2-7), shared likewise.
    struct TGridRecord {
        QString Address, RW, DataString, Stop, DelayTime, Comments;
    };
    static inline TGridRecord clipboard;

    const expert::MessageRecords &I2C_Message_Data() const { return records_; }
    std::vector<uint32_t> SequencerArray;
    int ActiveRow = 1;
    expert::TfrmEditor *messageEditor() const { return editor_; }
    bool running() const { return run_.running(); }
    QString fileName() const { return path_; }

    // --- Rows ---
    expert::I2cRowTexts rowTexts(int row) const;
    void setRowTexts(int row, const expert::I2cRowTexts &texts);

    // --- Sending ---
    uint8_t SendMessage(uint32_t Row);
    uint8_t ReceiveMessage(uint32_t Row);
    void Enable();
    void Disable();
    void ContinuousSequence();

    // --- Commands (the click and menu handlers) ---
    void btnSendMessageClick();
    void btnSendAllClick();
    void btnSendSequenceClick();
    void btnSendContinuouslyClick();
    void mnuNewClick();
    void mnuOpenClick();
    // Runs the save dialog and saves; true when the list was saved.
    bool mnuSaveClick();
    // Closes the window (its MDI frame with it).
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void mnuInsertRowClick();
    void mnuDeleteRowClick();
    void mnuClearClick();
    void mnuCopyRowClick();
    void mnuPasteRowClick();
    void mnuCompactRowsClick();
    void grdDataDblClick();
    void edtSequenceDblClick();

    // --- Controls ---
    expert::MessageGrid *grdData = nullptr;
    QToolBar *toolBar = nullptr;
    QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnClose = nullptr;
    QToolButton *btnAddRow = nullptr, *btnDelete = nullptr, *btnClear = nullptr, *btnCopy = nullptr,
                *btnPaste = nullptr, *btnCompress = nullptr, *btnIgnoreAck = nullptr;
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
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildControls();
    void resetGrid(int rows);
    void renumber();
    void applyAcknowledge(Report &record) const;
    bool beginRun();
    void endRun();
    void setCommandsEnabled(bool on);
    void showProgress(const QString &text);
    // Reads a delay cell; false (after the conversion error message) when it is no number.
    bool delayOf(int row, int &ms);
    struct Pass {
        uint8_t status = 0;
        bool ranAny = false;
        bool failed = false;   // a status other than 0 and 11, or a delay that is no number
        bool stopped = false;  // a stop request ended a delay
    };
    Pass sequencePass();
    void openEditor(int row);

    QPointer<TfrmMain> main_;
    TfrmMain *mainAtStart_ = nullptr;  // compared, never dereferenced, in the destructor
    expert::MessageRecords records_;
    Report reply_{};
    QPointer<expert::TfrmEditor> editor_;
    expert::RunControl run_;
    QString path_;
    bool closeAfterRun_ = false;
    QMetaObject::Connection sendMessageConn_, sendAllConn_, sendSequenceConn_;
};

}  // namespace tarrow
