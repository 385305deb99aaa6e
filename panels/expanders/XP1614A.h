#pragma once
// The 16-bit extended I/O expander panel: two ports with the basic register pairs (Input 0/1,
// Output 2/3, Polarity 4/5, Configuration 6/7) and the second bank (drive strength 0x40-0x43 as
// one four-digit field and eight choice boxes per port, input latch 0x44/45, pull-up/pull-down
// enable 0x46/47 and selection 0x48/49, interrupt mask 0x4A/4B, interrupt status 0x4C/4D, output
// configuration 0x4F). Pairs are read and written in one transfer; reads never write (the fields
// they fill show their values without the change handling). Each group has a help button.

#include "panels/common/DevicePanel.h"
#include "panels/common/HelpTable.h"

#include <map>

namespace tarrow {

class TChoiceBoxGroup;

class TfrmXP1614A : public TDevicePanel {
    Q_OBJECT
public:
    explicit TfrmXP1614A(IPanelHost *main);
    static TPanelKind &kind();
    static const std::vector<uint8_t> &addressTable();
    static const THelpTable &help();

    // Group actions; reg is the group's first register (0x40 for the drive group).
    uint8_t btnReadClick(int reg);
    uint8_t btnWriteClick(int reg);
    void btnReadAllClick();
    void btnWriteAllClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    uint8_t readDrive(int port);
    uint8_t writeDrive(int port);
    void driveChosen(int port, int pin, int item);
    void oneDigitEdited(int reg, const QString &text);

    std::map<int, TRegisterField *> reg_;
    TChoiceBoxGroup *drive_[2] = {};
};

}  // namespace tarrow
