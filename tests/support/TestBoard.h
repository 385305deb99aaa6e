#pragma once
// Test fixture: the main window on a virtual board, attached, with the message boxes answered by
// the test instead of a person.

#include "board/Report.h"
#include "shell/Main.h"
#include "shell/StatusPanels.h"
#include "sim/Population.h"
#include "sim/VirtualBoard.h"

#include <QMessageBox>
#include <QStringList>
#include <memory>
#include <vector>

namespace tarrow::test {

class TestBoard {
public:
    // Builds the board from a population text (the default one when empty), attaches it, and
    // clears the record of the attach traffic.
    explicit TestBoard(const QString &population = QString(), bool attach = true);
    ~TestBoard();

    TfrmMain &main() { return *main_; }
    BoardLink &link() { return main_->link(); }
    sim::VirtualHid &hid() { return *hid_; }
    sim::VirtualBoard &board() { return hid_->board(); }
    QString panel(int i) const { return main_->statusPanels()->panelPlainText(i); }
    QString panelMarkup(int i) const { return main_->statusPanels()->panelText(i); }

    // Messages shown since the last call, and the answer the next questions get.
    QStringList takeMessages();
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    // Requests recorded since the last clearRecord().
    std::vector<Report> requests() const { return hid_->requests(); }
    void clearRecord() { hid_->clearRecord(); }

private:
    sim::VirtualHid *hid_ = nullptr;
    std::unique_ptr<TfrmMain> main_;
    QStringList messages_;
};

// A report with the given leading bytes and zeros after them.
Report report(std::initializer_list<int> leading);
// The report's bytes from..to as a list, for compact comparisons.
std::vector<int> bytes(const Report &r, int from, int to);

}  // namespace tarrow::test
