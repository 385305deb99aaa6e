/*
 * Builds one panel holding four non-volatile register groups, all of which talk through the host's
 * I²C calls. The two latched groups each keep their byte in a Latched record: bit boxes edit it,
 * Write sends it as a lone byte, and Read refills it. The two EEPROM groups read and write single
 * registers, send a mode command picked from a combo box, and read register 0xFF into an LED
 * display. Address selectors carry their Group as a "tag" property, and cmbAddressChange stores
 * the chosen address in the matching member. The button handlers read that member only when
 * clicked, so a new address applies at once.
 */
#include "panels/clock_memory/NV0501.h"

#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/LedMatrixDisplay.h"
#include "panels/common/StaticText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow {

namespace {
// These are the items of every address selector. Their order must match the address table passed
// in addressSelector, so item i selects the i-th address.
const QStringList kAddressItems{QStringLiteral("0x98"), QStringLiteral("0x9A"), QStringLiteral("0x9C"),
                                QStringLiteral("0x9E")};

// Every EEPROM byte edit is made here, starting at FF with register number reg, so all rows share
// the same exit mode and width cap.
THexRegisterEdit *eepromEdit(const QString &name, int reg)
{
    auto *e = new THexRegisterEdit(name, reg, QStringLiteral("FF"));
    e->setExitMode(THexRegisterEdit::ExitMode::None);
    e->setMaximumWidth(40);
    return e;
}
}  // namespace

// One kind object is shared by every panel of this class; its address starts at 0x9C, the address
// nv0501Address returns.
TPanelKind &TfrmNV0501::kind()
{
    static TPanelKind k{0x9C, {}};
    return k;
}

// Indexed by the NV0602 mode selector: item i sends c[i], so these nine bytes line up with the
// nine mode captions in buildNV0602. A new caption needs a byte here too.
const std::vector<uint8_t> &TfrmNV0501::nv0602Commands()
{
    static const std::vector<uint8_t> c{0xF1, 0xF5, 0xF9, 0xFD, 0xF2, 0xF0, 0xF4, 0xF8, 0xFC};
    return c;
}

// Four bytes for the four NV0502 mode captions, in the same order.
const std::vector<uint8_t> &TfrmNV0501::nv0502Commands()
{
    static const std::vector<uint8_t> c{0xF8, 0xFC, 0xFE, 0xFF};
    return c;
}

// NV0501 has no entry because its address never changes; a value outside the enum falls through
// the switch and gets 0.
uint8_t TfrmNV0501::groupAddress(Group g) const
{
    switch (g) {
    case NV0601: return nv0601_.address;
    case NV0602: return nv0602Address_;
    case NV0502: return nv0502Address_;
    }
    return 0;
}

TfrmNV0501::TfrmNV0501(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmNV0501"), kind())
{
    setWindowTitle(QStringLiteral("NV0501 / NV0601 / NV0502 / NV0602 Non-volatile Registers"));
    // kind() is a single static object, so its address is set again each time a panel is built
    // instead of relying on its first value.
    kind().address = 0x9C;

    // NV0501 gets no selector, so its group shows a fixed 9C; NV0601 gets one tagged NV0601. The
    // caption counts (5 and 6) match the bit counts given to nv0501_ and nv0601_.
    auto *nv0501 = buildLatched(nv0501_, nullptr,
                                {QStringLiteral("Mux Data A"), QStringLiteral("Mux Data B"), QStringLiteral("Mux Data C"),
                                 QStringLiteral("Mux Data D"), QStringLiteral("Non-muxed data")});
    auto *nv0601 = buildLatched(nv0601_, addressSelector(QStringLiteral("cmbNV0601Address"), NV0601),
                                {QStringLiteral("Mux Data A"), QStringLiteral("Mux Data B"), QStringLiteral("Mux Data C"),
                                 QStringLiteral("Mux Data D"), QStringLiteral("Mux Data E"),
                                 QStringLiteral("Non-muxed data")});
    auto *grid = new QGridLayout(this);
    grid->addWidget(nv0501, 0, 0);
    grid->addWidget(nv0601, 0, 1);
    grid->addWidget(buildNV0602(), 1, 0);
    grid->addWidget(buildNV0502(), 1, 1);
    // Stretch on the empty third row and column keeps the four groups packed at the top left as
    // the window grows.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
}

QComboBox *TfrmNV0501::addressSelector(const QString &name, Group tag)
{
    // IndexTable maps the selected index through the table, e.g. index 2 gives 0x9C.
    auto *cmb = new TAddressCombo(kAddressItems, TAddressCombo::Mapping::IndexTable, {0x98, 0x9A, 0x9C, 0x9E}, this, name);
    cmb->setProperty("tag", int(tag));
    // Item 0 (0x98) is chosen before the signal is connected, so cmbAddressChange does not run
    // now; the members' starting value 0x98 has to match it.
    cmb->setCurrentIndex(0);
    connect(cmb, &QComboBox::currentIndexChanged, this, [this, cmb] { cmbAddressChange(cmb); });
    return cmb;
}

void TfrmNV0501::cmbAddressChange(QComboBox *selector)
{
    // An empty optional leaves the stored address as it was.
    const auto address = static_cast<TAddressCombo *>(selector)->currentAddress();
    if (!address)
        return;
    // The tag set in addressSelector picks the member to update; NV0501 is never a tag, and any
    // other value is ignored.
    switch (selector->property("tag").toInt()) {
    case NV0601: nv0601_.address = *address; break;
    case NV0602: nv0602Address_ = *address; break;
    case NV0502: nv0502Address_ = *address; break;
    default: break;
    }
}

QWidget *TfrmNV0501::buildLatched(Latched &g, QComboBox *selector, const QStringList &captions)
{
    auto *box = new QGroupBox(g.name, this);
    box->setObjectName(QStringLiteral("grb") + g.name);
    auto *lay = new QGridLayout(box);
    int row = 0;
    // With a selector the group's address follows the combo; without one the group shows the fixed
    // text 9C, matching nv0501_'s address.
    if (selector) {
        lay->addWidget(new QLabel(QStringLiteral("I²C Address")), row, 0);
        lay->addWidget(selector, row++, 1);
    } else {
        lay->addWidget(new QLabel(QStringLiteral("Device Address")), row, 0);
        lay->addWidget(staticText(QStringLiteral("edt") + g.name + QStringLiteral("Address"), QStringLiteral("9C")), row++,
                       1, Qt::AlignLeft);
    }
    lay->addWidget(new QLabel(QStringLiteral("Data Byte")), row, 0);
    // Starts at 00 to match g.data's initial 0; bitClick and latchedRead keep the text and the
    // byte in step.
    g.dataText = staticText(QStringLiteral("lbl") + g.name + QStringLiteral("Data"), QStringLiteral("00"));
    lay->addWidget(g.dataText, row++, 1, Qt::AlignLeft);

    TBitBoxGroup::Options o;
    o.boxPrefix = QStringLiteral("chb") + g.name + QStringLiteral("Bit");
    o.bits = g.bits;
    o.fixedCaptions = captions;
    g.boxes = new TBitBoxGroup(o, box);
    // g is a member (nv0501_ or nv0601_), so capturing it by reference stays valid while the panel
    // lives, and every handler of the group works on that same record.
    connect(g.boxes, &TBitBoxGroup::clicked, this, [this, &g](int weight, bool checked) { bitClick(g, weight, checked); });
    lay->addWidget(g.boxes, row, 0, 1, 2);

    g.autoWrite = new TAutoWriteBox(box, QStringLiteral("chb") + g.name + QStringLiteral("AutoWrite"));
    auto *read = addButton(QStringLiteral("Read"), QStringLiteral("btn") + g.name + QStringLiteral("Read"),
                           [this, &g] { latchedRead(g); });
    auto *write = addButton(QStringLiteral("Write"), QStringLiteral("btn") + g.name + QStringLiteral("Write"),
                            [this, &g] { latchedWrite(g); });
    lay->addWidget(column({g.autoWrite, read, write}), row, 2, Qt::AlignBottom);
    lay->setColumnStretch(3, 1);
    return box;
}

void TfrmNV0501::bitClick(Latched &g, int weight, bool checked)
{
    // weight is the clicked bit's value: with data 0x05, unchecking weight 0x04 gives 0x01 and
    // checking 0x10 gives 0x15. The byte is sent only while auto write is on; otherwise Write
    // sends it later.
    g.data = checked ? (g.data | weight) : (g.data & ~weight);
    g.dataText->setText(hexText(g.data));
    if (g.autoWrite->isOn())
        main()->I2CWrite(g.address, g.data);
}

// Sends the held byte, not the boxes' state; the two agree because every click passes through
// bitClick.
void TfrmNV0501::latchedWrite(Latched &g) { main()->I2CWrite(g.address, g.data); }

void TfrmNV0501::latchedRead(Latched &g)
{
    // A nonzero status leaves the byte, the text and the boxes untouched.
    main()->I2CRead(g.address, reply());
    if (replyStatus() != 0)
        return;
    g.data = replyData(0);
    g.dataText->setText(hexText(g.data));
    g.boxes->setValue(g.data);  // by program: no click handling, nothing written
}

template <size_t N>
void TfrmNV0501::addEepromRows(QGridLayout *lay, const QString &device, std::array<THexRegisterEdit *, N> &edits,
                               uint8_t TfrmNV0501::*address, bool numberedCaptions)
{
    // Grid row n+1 holds byte n, because row 0 is the address selector. n also serves as the
    // register number, e.g. n = 3 writes register 3.
    for (int n = 0; n < int(N); ++n) {
        auto *edit = eepromEdit(QStringLiteral("edt%1EE%2").arg(device).arg(n), n);
        edits[static_cast<size_t>(n)] = edit;
        const QString suffix = numberedCaptions ? QStringLiteral(" EE%1").arg(n) : QString();
        const auto reg = static_cast<uint8_t>(n);
        lay->addWidget(new QLabel(QStringLiteral("EEPROM Byte %1").arg(n)), n + 1, 0);
        lay->addWidget(edit, n + 1, 1);
        // The lambdas keep the member pointer, not the address value, so this->*address is read at
        // click time and follows later selector changes.
        lay->addWidget(addButton(QStringLiteral("Write") + suffix, QStringLiteral("btn%1WriteEE%2").arg(device).arg(n),
                                 [this, reg, edit, address] { eepromWrite(this->*address, reg, edit); }),
                       n + 1, 2);
        lay->addWidget(addButton(QStringLiteral("Read") + suffix, QStringLiteral("btn%1ReadEE%2").arg(device).arg(n),
                                 [this, reg, edit, address] { eepromRead(this->*address, reg, edit); }),
                       n + 1, 3);
    }
}

QWidget *TfrmNV0501::buildNV0602()
{
    // The edit array has four entries, so N is 4 and four EEPROM rows are built. Fields left out
    // keep their defaults, with no numbered captions and no Read All/Write All. cmbNV0602Special
    // and edtMuxIn are filled in by reference.
    return buildEepromGroup({.device = QStringLiteral("NV0602"),
                             .tag = NV0602,
                             .address = &TfrmNV0501::nv0602Address_,
                             .modes = {QStringLiteral("MUX_IN or non-volatile Register 0"),
                                       QStringLiteral("MUX_IN or non-volatile Register 1"),
                                       QStringLiteral("MUX_IN or non-volatile Register 2"),
                                       QStringLiteral("MUX_IN or non-volatile Register 3"),
                                       QStringLiteral("MUX_SELECT overridden.  MUX_IN"),
                                       QStringLiteral("MUX_SELECT overridden. Register 0"),
                                       QStringLiteral("MUX_SELECT overridden. Register 1"),
                                       QStringLiteral("MUX_SELECT overridden. Register 2"),
                                       QStringLiteral("MUX_SELECT overridden. Register 3")},
                             .commands = nv0602Commands(),
                             .modeButton = QStringLiteral("btnNV0602Write"),
                             .muxDisplay = QStringLiteral("edtMuxIn"),
                             .muxButton = QStringLiteral("btnMuxIn")},
                            nv0602EE_, cmbNV0602Special, edtMuxIn);
}

QWidget *TfrmNV0501::buildNV0502()
{
    // Here N is 2, from nv0502EE_; numbered captions and the Read All/Write All row are on.
    return buildEepromGroup({.device = QStringLiteral("NV0502"),
                             .tag = NV0502,
                             .address = &TfrmNV0501::nv0502Address_,
                             .numberedCaptions = true,
                             .modes = {QStringLiteral("MUX_OUT from EEPROM 0"), QStringLiteral("MUX_OUT from EEPROM 1"),
                                       QStringLiteral("MUX_OUT from MUX_IN"), QStringLiteral("MUX_OUT from MUX_SELECT")},
                             .commands = nv0502Commands(),
                             .modeButton = QStringLiteral("btnNV0502Special"),
                             .muxDisplay = QStringLiteral("edtNV0502"),
                             .muxButton = QStringLiteral("btnNV0502Mux"),
                             .readWriteAll = true},
                            nv0502EE_, cmbNV0502Special, edtNV0502);
}

template <size_t N>
QWidget *TfrmNV0501::buildEepromGroup(const EepromGroup &layout, std::array<THexRegisterEdit *, N> &edits,
                                      QComboBox *&modeSelector, ui::LedMatrixDisplay *&muxDisplay)
{
    auto *box = new QGroupBox(layout.device, this);
    box->setObjectName(QStringLiteral("grb") + layout.device);
    auto *lay = new QGridLayout(box);
    lay->addWidget(new QLabel(QStringLiteral("I²C Address")), 0, 0);
    lay->addWidget(addressSelector(QStringLiteral("cmb%1Address").arg(layout.device), layout.tag), 0, 1, 1, 2);
    addEepromRows(lay, layout.device, edits, layout.address, layout.numberedCaptions);
    // For NV0602 (N = 4) the mode row is 5 and Mux In is row 6. For NV0502 (N = 2), Read All/Write
    // All take row 3, the mode row is 4 and Mux In is row 5.
    int row = int(N) + 1;
    if (layout.readWriteAll) {
        // These buttons always call the NV0502 handlers, which use nv0502Address_ and nv0502EE_,
        // whatever layout.device is.
        lay->addWidget(addButton(QStringLiteral("Read All"), QStringLiteral("btn%1ReadAll").arg(layout.device),
                                 [this] { btnNV0502ReadAllClick(); }),
                       row, 2);
        lay->addWidget(addButton(QStringLiteral("Write All"), QStringLiteral("btn%1WriteAll").arg(layout.device),
                                 [this] { btnNV0502WriteAllClick(); }),
                       row++, 3);
    }
    auto *modes = new QComboBox(box);
    modes->setObjectName(QStringLiteral("cmb%1Special").arg(layout.device));
    modes->addItems(layout.modes);
    modes->setCurrentIndex(0);
    // Handed back through the reference so the panel keeps a pointer to its mode selector.
    modeSelector = modes;
    lay->addWidget(new QLabel(QStringLiteral("Mode")), row, 0);
    lay->addWidget(modes, row, 1, 1, 2);
    // layout refers to a temporary built by the caller, so the member pointer and the commands are
    // copied for the lambda, which runs long after this call returns.
    const auto address = layout.address;
    const std::vector<uint8_t> commands = layout.commands;
    lay->addWidget(addButton(QStringLiteral("Write"), layout.modeButton,
                             [this, modes, commands, address] {
                                 // With no item selected the command is 0x00.
                                 const int i = modes->currentIndex();
                                 // Example: NV0502 item 2 sends 0xFE as a single byte, with no
                                 // register number, to the group's current address.
                                 const uint8_t command = i >= 0 && i < int(commands.size())
                                                             ? commands[static_cast<size_t>(i)] : 0x00;
                                 main()->I2CWrite(this->*address, command);
                             }),
                   row++, 3);
    auto *display = new ui::LedMatrixDisplay(2, box);
    display->setObjectName(layout.muxDisplay);
    // Handed back like the mode selector, so edtMuxIn or edtNV0502 points at this display.
    muxDisplay = display;
    lay->addWidget(new QLabel(QStringLiteral("Mux In")), row, 0);
    lay->addWidget(display, row, 1);
    lay->addWidget(new QLabel(QStringLiteral("is sourced to MUX_OUT")), row, 2);
    lay->addWidget(addButton(QStringLiteral("Read Mux"), layout.muxButton,
                             [this, display, address] { muxRead(this->*address, display); }),
                   row, 3);
    lay->setColumnStretch(4, 1);
    return box;
}

void TfrmNV0501::eepromWrite(uint8_t address, uint8_t reg, THexRegisterEdit *edit)
{
    // Text that parseHex rejects stops here with an error before the bus is used; the parsed value
    // is cast to one byte for I2CWriteByte.
    const auto value = parseHex(edit->text());
    if (!value) {
        ui::showError(this, hexConversionError(edit->text()));
        return;
    }
    main()->I2CWriteByte(address, reg, static_cast<uint8_t>(*value));
}

void TfrmNV0501::eepromRead(uint8_t address, uint8_t reg, THexRegisterEdit *edit)
{
    // On a nonzero status the edit keeps its text.
    main()->I2CReadByte(address, reg, reply());
    if (replyStatus() == 0)
        edit->resetText(hexText(replyData(0)));
}

void TfrmNV0501::muxRead(uint8_t address, ui::LedMatrixDisplay *display)
{
    // Register 0xFF is read like an EEPROM byte, but the result goes to the display instead of an
    // edit.
    main()->I2CReadByte(address, 0xFF, reply());
    if (replyStatus() == 0)
        display->setText(hexText(replyData(0)));
}

void TfrmNV0501::btnNV0502ReadAllClick()
{
    // One request reads registers 0 and 1: reply byte 0 goes to EE0 and byte 1 to EE1. A failure
    // leaves both edits as they were.
    main()->I2CReadArray(nv0502Address_, 0, 2, reply());
    if (replyStatus() != 0)
        return;
    nv0502EE_[0]->resetText(hexText(replyData(0)));
    nv0502EE_[1]->resetText(hexText(replyData(1)));
}

void TfrmNV0501::btnNV0502WriteAllClick()
{
    // Both edits are parsed before anything is sent. With EE0 at "1A" and EE1 at "zz", the error
    // names "zz" and no write happens.
    std::array<uint8_t, 2> data{};
    for (size_t n = 0; n < 2; ++n) {
        const auto value = parseHex(nv0502EE_[n]->text());
        if (!value) {
            ui::showError(this, hexConversionError(nv0502EE_[n]->text()));
            return;
        }
        data[n] = static_cast<uint8_t>(*value);
    }
    // Writes both bytes from register 0 in one request.
    main()->I2CWriteArray(nv0502Address_, 0, 2, data);
}

}  // namespace tarrow
