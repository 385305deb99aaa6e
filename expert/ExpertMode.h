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

#include "expert/ExpertWindow.h"
#include "expert/SPIMessageEditor.h"

#include <QColor>
#include <QPointer>

namespace tarrow {

namespace expert {
class TfrmSPIEditor;
struct SpiRowTexts;
}  // namespace expert

class TfrmSPIexpert : public TExpertWindow {
    Q_OBJECT
public:
    enum Column { colMsg = 0, colIO, colData, colDelay, colNotes, colCount };
    static constexpr int kInitialMessages = 8;
    static constexpr int kInsertLimit = 32;  // Insert Row adds no message beyond this
    static constexpr int kMaxMessages = expert::MessageRecords::kCount;
    static inline const QString kTitle = QStringLiteral("SPI Expert Mode");
    static inline const QString kDefaultSequence = QStringLiteral("01,02,03,04,05,06,07,08,09,10");
    static inline const QColor kOlive = QColor(128, 128, 0);

    explicit TfrmSPIexpert(IPanelHost *main, QWidget *parent = nullptr);

    // --- ISequenceOwner ---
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

    // Texts of a grid row (1..), MOSI rows odd, MISO rows even.
    expert::SpiRowTexts rowTexts(int row) const;
    void setRowTexts(int row, const expert::SpiRowTexts &texts);

    // --- Sending ---
    // Runs message Row and shows what was clocked in in its MISO row; returns the status.
    uint8_t ReceiveMessage(int Row);
    void ContinuousSequence() override;
    void RefreshGrid();

    // --- Commands (the click and menu handlers) ---
    void btnSendMessageClick() override;
    void btnSendAllClick() override;
    void btnSendSequenceClick() override;
    void btnNewClick();
    void mnuOpenClick() override;
    void mnuInsertRowClick() override;
    void mnuDeleteRowClick() override;
    void mnuClearClick() override;
    void mnuClearMISOClick();
    void mnuCopyRowClick() override;
    void mnuPasteRowClick() override;
    void mnuCompactRowsClick() override;
    void grdDataDblClick();

    // --- Controls (the rest are the common ones) ---
    QToolButton *btnClearMISO = nullptr;
    QAction *mnuClearMISO = nullptr;

protected:
    bool &changed() override { return DataChanged; }
    QStringList listLines() const override;
    void setCommandsEnabled(bool on) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildControls();
    void resetGrid(int messageCount);
    void setRowPointer(int message);
    void fitDataColumn();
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

    QPointer<expert::TfrmSPIEditor> editor_;
};

}  // namespace tarrow
