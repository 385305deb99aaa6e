#pragma once
// The panel classes that exist, by class name ("TfrmXP1605"). The device catalogue names the
// class each entry opens; an entry whose class is not registered stays disabled. Each family adds
// its classes in its own file (panels/<family>/Register*.cpp, see panels/Panels.h).
//
// What the catalogue's set-up steps rely on in a panel window:
//  - the address combo box is named "cmbAddress", an address edit "edtAddress", an address
//    label "lblAddress";
//  - the panel kind's device address is the int property "deviceAddress";
//  - groups are hidden by object name.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace tarrow {

class TfrmMain;

struct PanelClass {
    QString className;
    // Creates the window (not yet shown) as a child of nothing; the shell puts it into the MDI area.
    std::function<QWidget *(TfrmMain *main)> create;
};

const std::vector<PanelClass> &panelClasses();
const PanelClass *findPanelClass(const QString &className);

}  // namespace tarrow
