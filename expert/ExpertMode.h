#pragma once
// The SPI expert window TfrmSPIexpert: a list of raw SPI messages, two grid rows each (the MOSI
// row holds what is sent, the MISO row what came back), each message with its record of bytes to
// send kept in memory (64 records; Insert Row stops at 32 messages, a list file may fill all 64).
// A message is clocked out full-duplex (request 9 of the board protocol, SPIWriteRead) and the
// bytes clocked in appear in its MISO row. Messages run one at a time ("Send Message"), all in
// order ("Send All"), in the user's sequence ("Send Sequence") or in that sequence over and over
// ("Send Continuously"); any nonzero status stops a run. The list is saved to and loaded from a
// list file (SpiListFile.h).
//
// As in the I2C window, runs stay on the user-interface thread; a delay keeps the window painting
// and the "Stop Sequencing" click working (RunControl.h); while a run goes the send buttons are
// disconnected and the row and file commands are off. Closing the window during a run stops the
// run and closes the window when it has ended; closing a changed list asks "Save changes?",
// whether by "Close" or by the close box.

#include "board/Report.h"
#include "expert/MessageRecords.h"
#include "expert/RunControl.h"
#include "expert/SPIMessageEditor.h"
#include "expert/Sequence.h"
#include "shell/MergedMenus.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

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
class TfrmSPIEditor;
struct SpiRowTexts;
}  // namespace expert

class TfrmSPIexpert : public QWidget, public IMergedMenus, public expert::ISequenceOwner {
    Q_OBJECT
public:
    enum Column { colMsg = 0, colIO, colData, colDelay, colNotes, colCount };
    static constexpr int kInitialMessages = 8;
    static constexpr int kInsertLimit = 32;  // Insert Row adds no message beyond this
    static constexpr int kMaxMessages = expert::MessageRecords::kCount;
    static inline const QString kTitle = QStringLiteral("SPI Expert Mode");
    static inline const QString kDefaultSequence = QStringLiteral("01,02,03,04,05,06,07,08,09,10");
    static inline const QColor kOlive = QColor(128, 128, 0);

    explicit TfrmSPIexpert(TfrmMain *main, QWidget *parent = nullptr);
    ~TfrmSPIexpert() override;

    // --- IMergedMenus / ISequenceOwner ---
    QList<QMenu *> mergedMenus() const override;
    QString sequenceText() const override;
    void setSequence(const QString &text, const std::vector<uint32_t> &entries) override;

    // --- State ---
    // Set when the list may have changed; shared by every SPI expert window of the run.
    static inline bool DataChanged = false;
    // One copied row (columns 2-4), shared likewise.
    struct TGridRecord {
        QString DataString, DelayTime, Comments;
    };
    static inline TGridRecord clipboard;

    const expert::MessageRecords &SPI_Message_Data() const { return records_; }
    int RowPointer = 1;
    int messages() const;
    expert::TfrmSPIEditor *messageEditor() const { return editor_; }
    bool running() const { return run_.running(); }

    // Texts of a grid row (1..), MOSI rows odd, MISO rows even.
    expert::SpiRowTexts rowTexts(int row) const;
    void setRowTexts(int row, const expert::SpiRowTexts &texts);

    // --- Sending ---
    // Runs message Row and shows what was clocked in in its MISO row; returns the status.
    uint8_t ReceiveMessage(int Row);
    void Enable();
    void Disable();
    void ContinuousSequence();
    void RefreshGrid();

    // --- Commands (the click and menu handlers) ---
    void btnSendMessageClick();
    void btnSendAllClick();
    void btnSendSequenceClick();
    void btnSendContinuouslyClick();
    void btnNewClick();
    void mnuOpenClick();
    // Runs the save dialog and saves; true when the list was saved.
    bool mnuSaveClick();
    void mnuCloseClick();
    void mnuCloseAllClick();
    void mnuExitClick();
    void mnuInsertRowClick();
    void mnuDeleteRowClick();
    void mnuClearClick();
    void mnuClearMISOClick();
    void mnuCopyRowClick();
    void mnuPasteRowClick();
    void mnuCompactRowsClick();
    void grdDataDblClick();
    void edtSequenceDblClick();

    // --- Controls ---
    expert::MessageGrid *grdData = nullptr;
    QToolBar *toolBar = nullptr;
    QToolButton *btnNew = nullptr, *btnOpen = nullptr, *btnSave = nullptr, *btnClose = nullptr;
    QToolButton *btnAddRow = nullptr, *btnDelete = nullptr, *btnClear = nullptr, *btnClearMISO = nullptr,
                *btnCopy = nullptr, *btnPaste = nullptr, *btnCompress = nullptr;
    QPushButton *btnSendMessage = nullptr, *btnSendAll = nullptr, *btnSendSequence = nullptr,
                *btnSendContinuously = nullptr;
    QLabel *lblActiveMsg = nullptr, *lblProgress = nullptr;
    QLineEdit *edtSequence = nullptr;
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr;
    QAction *mnuNew = nullptr, *mnuOpen = nullptr, *mnuSave = nullptr, *mnuClose = nullptr, *mnuCloseAll = nullptr,
            *mnuExit = nullptr;
    QAction *mnuInsertRow = nullptr, *mnuDeleteRow = nullptr, *mnuClear = nullptr, *mnuClearMISO = nullptr,
            *mnuCopyRow = nullptr, *mnuPasteRow = nullptr, *mnuCompactRows = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildControls();
    void resetGrid(int messageCount);
    void setRowPointer(int message);
    void fitDataColumn();
    bool beginRun();
    void endRun();
    void setCommandsEnabled(bool on);
    void showProgress(const QString &text);
    // Reads the delay of a message's MOSI row; false (after the conversion error message) when it
    // is no number. An empty cell is 0.
    bool delayOf(int message, int &ms);
    struct Pass {
        uint8_t status = 0;
        bool ranAny = false;
        bool failed = false;   // a nonzero status, or a delay that is no number
        bool stopped = false;  // a stop request ended a delay
    };
    Pass sequencePass();
    void openEditor(int row);

    QPointer<TfrmMain> main_;
    TfrmMain *mainAtStart_ = nullptr;  // compared, never dereferenced, in the destructor
    expert::MessageRecords records_;
    Report reply_{};
    QPointer<expert::TfrmSPIEditor> editor_;
    expert::RunControl run_;
    QString path_;
    bool closeAfterRun_ = false;
    QMetaObject::Connection sendMessageConn_, sendAllConn_, sendSequenceConn_;
};

}  // namespace tarrow
