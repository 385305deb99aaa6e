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

#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMdiSubWindow;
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

// The instance reference of a window class: the window of that class last created, or null. It
// clears itself when that window is destroyed.
QPointer<QWidget> &instanceReference(const QString &className);

// Creates a window of the class, puts it into the main window's MDI area (released when closed),
// shows it maximised, and makes it the class's instance reference. Null for an unknown class.
QWidget *createChildWindow(TfrmMain *main, const QString &className);

}  // namespace tarrow
