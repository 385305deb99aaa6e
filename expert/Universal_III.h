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

#include "expert/ExpertWindow.h"
#include "expert/MessageEditor.h"

#include <QPointer>
#include <vector>

namespace tarrow {

namespace expert {
class TfrmEditor;
struct I2cRowTexts;
}  // namespace expert

class TfrmMessage : public TExpertWindow {
    Q_OBJECT
public:
    enum Column { colMsg = 0, colStart, colAddress, colRW, colData, colStop, colDelay, colNotes, colCount };
    static constexpr int kInitialRows = 8;
    static constexpr int kMaxRows = expert::MessageRecords::kCount;
    static inline const QString kTitle = QStringLiteral("I²C Expert Mode");

    explicit TfrmMessage(IPanelHost *main, QWidget *parent = nullptr);

    // --- ISequenceOwner ---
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

    // --- Rows ---
    expert::I2cRowTexts rowTexts(int row) const;
    void setRowTexts(int row, const expert::I2cRowTexts &texts);

    // --- Sending ---
    uint8_t SendMessage(uint32_t Row);
    uint8_t ReceiveMessage(uint32_t Row);
    void ContinuousSequence() override;

    // --- Commands (the click and menu handlers) ---
    void btnSendMessageClick() override;
    void btnSendAllClick() override;
    void btnSendSequenceClick() override;
    void mnuNewClick();
    void mnuOpenClick() override;
    void mnuInsertRowClick() override;
    void mnuDeleteRowClick() override;
    void mnuClearClick() override;
    void mnuCopyRowClick() override;
    void mnuPasteRowClick() override;
    void mnuCompactRowsClick() override;
    void grdDataDblClick();

    // --- Controls (the rest are the common ones) ---
    QToolButton *btnIgnoreAck = nullptr;

protected:
    bool &changed() override { return DataChanged; }
    QStringList listLines() const override;

private:
    void buildMenus();
    void buildControls();
    void resetGrid(int rows);
    void renumber();
    void applyAcknowledge(Report &record) const;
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

    QPointer<expert::TfrmEditor> editor_;
};

}  // namespace tarrow
