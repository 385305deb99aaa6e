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
// The set-up (shell/Catalogue.cpp) runs after the window is created and shown, and again each
// time a "single" entry brings an existing window to the front. It sets controls with their
// signals blocked, so a panel's own change handling does not run; the entries that move the
// address set the address property themselves (see the table). Names used:
//  - "grbDeviceID", "grbSoftwareReset": the device-ID and software-reset groups (hidden for the
//    models without them);
//  - "cmbOUTNE" (and its caption "lblOUTNE", if a separate label), "chbOUTDRV": the LED drivers'
//    output-enable combo box and totem-pole box (hidden for the 100 mA / 40 V models);
//  - "cmbAddress0" … "cmbAddress3" and the int properties "deviceAddress0" … "deviceAddress3":
//    the address lists and addresses of the four device groups of the switch panel.
// A control the set-up names but the window lacks is reported with a warning (hidden groups
// excepted, which may be absent).

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMdiSubWindow;
class QWidget;

namespace tarrow {

class IPanelHost;

struct PanelClass {
    QString className;
    // Creates the window (not yet shown) as a child of nothing; the shell puts it into the MDI area.
    std::function<QWidget *(IPanelHost *main)> create;
};

const std::vector<PanelClass> &panelClasses();
const PanelClass *findPanelClass(const QString &className);

// The instance reference of a window class: the window of that class last created, or null. It
// clears itself when that window is destroyed.
QPointer<QWidget> &instanceReference(const QString &className);

// Creates a window of the class, puts it into the main window's MDI area (released when closed),
// shows it maximised, and makes it the class's instance reference. Null for an unknown class.
QWidget *createChildWindow(IPanelHost *main, const QString &className);

// The expert windows' classes (expert/RegisterExpert.cpp); the panel families declare theirs in
// panels/Panels.h.
void registerExpertWindows(std::vector<PanelClass> &classes);

}  // namespace tarrow
