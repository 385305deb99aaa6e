#pragma once
// The device catalogue: every entry of the Device menu, in menu order, as one table. A row names
// its submenu path, its caption, the panel class it opens (by class name, see PanelRegistry.h),
// whether it reuses the class's one window or opens a new one each time, and the set-up steps that
// tune the panel for the chosen model. A panel family connects its rows by registering its class.

#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace tarrow {

class TfrmMain;

namespace catalogue {

enum class Opening {
    Single,  // create the window only while the class has none, else bring that one to the front
    New,     // create a window on every click; earlier ones stay open
};

// One set-up step, applied to the panel window after it is opened (or brought to the front).
// Controls are found by object name among the window's children; setting a control by program
// never runs the panel's own change handling.
struct Step {
    enum class Op {
        Title,          // window caption := text
        ReplaceList,    // combo `target` := items (nothing selected)
        AppendList,     // items appended to combo `target`
        SelectItem,     // combo `target`: item `value` selected (-1 = none)
        DisableList,    // combo `target` disabled
        SetAddress,     // int property `target` of the window := value (the panel's device address)
        Hide,           // every child named `target` hidden (absent ones are skipped)
        EditText,       // edit `target` := text
        LabelText,      // label `target` := text
    };
    Op op;
    QString target;
    QString text;
    QStringList items;
    int value = 0;
};

struct Entry {
    QStringList path;    // submenu captions from the Device menu down; empty = the Device menu itself
    QString caption;
    QString className;   // "TfrmXP1605"
    Opening opening = Opening::Single;
    std::vector<Step> steps;
};

// Every Device menu entry, in menu order.
const std::vector<Entry> &entries();

// The index of the first entry with this caption (and path, when given), or -1.
int indexOf(const QString &caption, const QStringList &path = {});

// Where panel windows come from: by default the panel registry (findPanelClass,
// createChildWindow). Tests put stand-in classes here.
struct PanelSource {
    std::function<bool(const QString &className)> exists;
    std::function<QWidget *(TfrmMain *main, const QString &className)> create;
};
PanelSource registryPanelSource();
// Replaces the source for every later look-up and opening; returns the previous one.
PanelSource setPanelSource(PanelSource source);
const PanelSource &panelSource();

// Whether the entry's panel class exists (its menu entry is enabled).
bool available(const Entry &entry);

// Opens the entry: creates or fronts the window as its Opening says, applies its steps in order
// and calls EnableMenus. Returns the panel window, or null when its class does not exist.
QWidget *open(TfrmMain *main, const Entry &entry);

// Applies the steps to a window (exposed for tests and for panels that re-apply a model's set-up).
void applySteps(QWidget *window, const std::vector<Step> &steps);

}  // namespace catalogue
}  // namespace tarrow
