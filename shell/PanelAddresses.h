#pragma once
// Which Device menu entries serve an I2C address, and opening one of them set to that address.
//
// An entry's addresses are the ones its panel offers once the entry has set it up: every item of
// its address lists (cmbAddress, and cmbAddress0.. of panels with several devices), else the
// address its address edit or label shows by default (an address edit accepts any address; only
// its default counts here), else the panel's fixed address. They are learnt once per run by
// building each panel class out of sight and applying each entry's set-up to it; the state its
// kind keeps for the whole run (the device address) is put back afterwards. The expert windows
// and the SPI entries serve no I2C address.

#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace tarrow {

class TfrmMain;

namespace paneladdresses {

// The catalogue rows (shell/Catalogue.h) whose panels offer the address, in menu order.
std::vector<int> entriesServing(TfrmMain *main, uint8_t address);
// The addresses a row's panel offers (empty for rows that serve none).
const std::vector<uint8_t> &addressesOf(TfrmMain *main, int row);
// The model names of a row, for lists ("XP1603/A/C"; runs of blanks in the menu caption closed up).
QString modelName(int row);

// Opens the row's panel (as its Device menu entry does) and sets it to the address: the address
// list item that names it is selected, or the address edit or label shows it. Returns the window.
QWidget *openAt(TfrmMain *main, int row, uint8_t address);

// Opens the panel serving the address: at once when one row serves it, through a small chooser
// (object name "dlgPanelChooser", list "lstModels") when several do. Returns the window opened,
// or null when none serves it or the chooser was cancelled; *why says which.
QWidget *openServing(TfrmMain *main, uint8_t address, QWidget *parent, QString *why = nullptr);

// Forgets what was learnt (tests that register panel classes later).
void forget();

}  // namespace paneladdresses
}  // namespace tarrow
