/*
 * Edits a 256-byte EEPROM image in a 16-by-16 hex grid and drives one I/O expander byte, all
 * through the host's I²C calls. EEPROM transfers use kind().address and the expander uses
 * state().ioAddress; both are static and shared by every panel of this class. Read All, Write All
 * and Verify run as loops on the UI thread, bracketed by beginRun and endRun. Inside them, stepRun
 * and waitMs pump events so Cancel and window closing can act between transfers by setting cancel_
 * or closeAfterRun_. changed_ records unsaved edits from typing, grid edits and reads, and is
 * cleared by saving or opening a .mem file.
 */
#include "panels/clock_memory/PN00001.h"

#include "core/FileDialogs.h"
#include "core/ListFileIO.h"
#include "core/Messages.h"
#include "core/PanelHost.h"
#include "panels/common/LampCheckBox.h"
#include "panels/common/UpperCaseValidator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

namespace tarrow {

namespace {

// The number of bytes in the grid: 16 rows by 16 columns.
constexpr int kCells = 256;
const QString kOpenFilter = QStringLiteral("Mem Files (*.mem)|*.mem");
const QString kSaveFilter = QStringLiteral("Mem files (*.mem)|*.mem");
// Set on the grid at build time and restored by setRunControls when a run ends.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

// A cell's text completed: trimmed, empty -> "FF", one character c -> "0c".
QString completeCell(const QString &text)
{
    // Examples: " a " becomes "0A", "" becomes "FF", and "3c" becomes "3C".
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return QStringLiteral("FF");
    if (t.size() == 1)
        return QLatin1Char('0') + t;
    return t;
}

// The grid's cell editor: two characters, upper case; a validated edit is completed and reported.
class TMemoryCellDelegate : public QStyledItemDelegate {
public:
    // edited runs after each committed edit; the panel uses it to set changed_.
    TMemoryCellDelegate(QObject *parent, std::function<void()> edited)
        : QStyledItemDelegate(parent), edited_(std::move(edited))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("edtCell"));
        // At most two characters, passed through the upper-case validator.
        e->setMaxLength(2);
        e->setValidator(new TUpperCaseValidator(e));
        e->setAlignment(Qt::AlignCenter);
        e->setFrame(false);
        return e;
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The text is completed on commit, so clearing a cell stores FF and typing 7 stores 07.
        const QString text = completeCell(static_cast<QLineEdit *>(editor)->text());
        model->setData(index, text);
        // Runs even when the committed text equals the old one, so opening and committing an
        // editor counts as a change.
        edited_();
    }

private:
    std::function<void()> edited_;
};

QTableWidgetItem *fixedItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // With only the enabled flag, header cells can be neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QColor(0xD8, 0xD8, 0xD8));
    return item;
}

}  // namespace

// Shared by every panel of this class. 0xB0 matches edtAddress's starting text, and
// edtAddressChange and mnuOpenClick overwrite it.
TPanelKind &TfrmPN00001::kind()
{
    static TPanelKind k{0xB0, {}};
    return k;
}

TfrmPN00001::KindState &TfrmPN00001::state()
{
    // Also static, so the expander address, the write time and the last file image are shared by
    // every panel of this class.
    static KindState s;
    return s;
}

TfrmPN00001::TfrmPN00001(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmPN00001"), kind())
{
    setWindowTitle(defaultCaption());

    mnuOpen = new QAction(QStringLiteral("Open"), this);
    mnuOpen->setObjectName(QStringLiteral("mnuOpen"));
    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpenClick(); });
    mnuSave = new QAction(QStringLiteral("Save"), this);
    mnuSave->setObjectName(QStringLiteral("mnuSave"));
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSaveClick(); });
    mnuSaveAs = new QAction(QStringLiteral("Save As..."), this);
    mnuSaveAs->setObjectName(QStringLiteral("mnuSaveAs"));
    connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAsClick(); });
    mnuFile = createFileMenu({mnuOpen, mnuSave, mnuSaveAs});
    // The menu is scanned for the action named mnuExit to give its caption the &x mnemonic.
    for (QAction *a : mnuFile->actions())
        if (a->objectName() == QLatin1String("mnuExit"))
            a->setText(QStringLiteral("E&xit"));

    auto *lay = new QHBoxLayout(this);
    lay->addWidget(buildEeprom(), 0, Qt::AlignTop);
    lay->addWidget(buildIo(), 0, Qt::AlignTop);
    lay->addStretch(1);

    // Every key the panel's filter lets through marks the contents as changed.
    qApp->installEventFilter(this);
}

// Removes the application-wide filter installed by the constructor.
TfrmPN00001::~TfrmPN00001() { qApp->removeEventFilter(this); }

QList<QMenu *> TfrmPN00001::mergedMenus() const { return {mnuFile}; }

QWidget *TfrmPN00001::buildEeprom()
{
    auto *box = new QGroupBox(QStringLiteral("EEPROM"), this);
    box->setObjectName(QStringLiteral("grbEEPROM"));
    grbEEPROM = box;

    // The table is 17 by 17: row 0 and column 0 hold hex headers, and address a sits at row
    // a/16+1, column a%16+1. For a = 58 (0x3A) that is row 4, column 11.
    stgMemory = new QTableWidget(17, 17, box);
    stgMemory->setObjectName(QStringLiteral("stgMemory"));
    stgMemory->horizontalHeader()->hide();
    stgMemory->verticalHeader()->hide();
    stgMemory->setSelectionMode(QAbstractItemView::SingleSelection);
    stgMemory->setEditTriggers(kEditTriggers);
    stgMemory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgMemory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgMemory->setItemDelegate(new TMemoryCellDelegate(stgMemory, [this] { changed_ = true; }));
    // Cells are sized from the font, and the table is fixed to exactly 17 cells plus its frame, so
    // no scrolling is needed.
    const int cellWidth = fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 10;
    const int cellHeight = fontMetrics().height() + 6;
    stgMemory->setItem(0, 0, fixedItem(QString()));
    for (int i = 1; i <= 16; ++i) {
        stgMemory->setItem(0, i, fixedItem(QString::number(i - 1, 16).toUpper()));
        stgMemory->setItem(i, 0, fixedItem(QString::number(i - 1, 16).toUpper()));
    }
    for (int i = 0; i <= 16; ++i) {
        stgMemory->setColumnWidth(i, cellWidth);
        stgMemory->setRowHeight(i, cellHeight);
    }
    for (int a = 0; a < kCells; ++a) {
        auto *item = new QTableWidgetItem(QStringLiteral("FF"));
        item->setTextAlignment(Qt::AlignCenter);
        stgMemory->setItem(a / 16 + 1, a % 16 + 1, item);
    }
    stgMemory->setFixedSize(17 * cellWidth + 2 * stgMemory->frameWidth(), 17 * cellHeight + 2 * stgMemory->frameWidth());
    // Selects address 0 before the signals are connected, so cellActivated does not run; lblWord's
    // starting text already stands for this cell.
    stgMemory->setCurrentCell(1, 1);
    connect(stgMemory, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { cellActivated(row, column); });
    // cellClicked also covers a click on the cell that is already current, which
    // currentCellChanged does not report.
    connect(stgMemory, &QTableWidget::cellClicked, this, [this](int row, int column) { cellActivated(row, column); });

    // Starts at B0, the same as kind()'s address.
    edtAddress = new THexRegisterEdit(QStringLiteral("edtAddress"), 0, QStringLiteral("B0"));
    edtAddress->setExitMode(THexRegisterEdit::ExitMode::None);
    edtAddress->setMaximumWidth(40);
    connect(edtAddress, &THexRegisterEdit::valueChanged, this, [this](int v) { edtAddressChange(v); });

    lblWord = new QLabel(QStringLiteral("00h    0d"));
    lblWord->setObjectName(QStringLiteral("lblWord"));
    // Wide enough for the widest label text, so the label does not resize as the address changes.
    lblWord->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("FFh     255d")) + 8);

    spnCycleTime = new QSpinBox(box);
    spnCycleTime->setObjectName(QStringLiteral("spnCycleTime"));
    // The range is 0..200 ms with a default of 10; spnCycleTimeChange shows values below 10 in
    // red.
    spnCycleTime->setRange(0, 200);
    spnCycleTime->setValue(10);
    connect(spnCycleTime, &QSpinBox::valueChanged, this, [this](int v) { spnCycleTimeChange(v); });

    btnRead = addButton(QStringLiteral("Read All"), QStringLiteral("btnRead"), [this] { btnReadClick(); });
    btnWriteOne = addButton(QStringLiteral("Write Byte"), QStringLiteral("btnWriteOne"), [this] { btnWriteOneClick(); });
    btnWrite = addButton(QStringLiteral("Write All"), QStringLiteral("btnWrite"), [this] { btnWriteClick(); });
    btnVerify = addButton(QStringLiteral("Verify"), QStringLiteral("btnVerify"), [this] { btnVerifyClick(); });
    btnReadOne = addButton(QStringLiteral("Read Byte"), QStringLiteral("btnReadOne"), [this] { btnReadOneClick(); });
    btnCancel = addButton(QStringLiteral("Cancel"), QStringLiteral("btnCancel"), [this] { cancelRun(); });
    // Disabled outside runs; setRunControls enables it, and disables everything else, while a run
    // goes on.
    btnCancel->setEnabled(false);
    btnCancel->setToolTip(QStringLiteral("Stops a running Read All, Write All or Verify after its current transfer"));

    edtPreset = new THexRegisterEdit(QStringLiteral("edtPreset"), 0, QStringLiteral("FF"));
    edtPreset->setExitMode(THexRegisterEdit::ExitMode::None);
    edtPreset->setMaximumWidth(40);
    connect(edtPreset, &QLineEdit::editingFinished, this, [this] { edtPresetExit(); });
    btnSet = addButton(QStringLiteral("Set Data"), QStringLiteral("btnSet"), [this] { btnSetClick(); });

    auto *side = new QGridLayout;
    int r = 0;
    side->addWidget(new QLabel(QStringLiteral("EEPROM Address")), r, 0);
    side->addWidget(edtAddress, r++, 1);
    side->addWidget(new QLabel(QStringLiteral(" Word Address")), r, 0);
    side->addWidget(lblWord, r++, 1);
    side->addWidget(new QLabel(QStringLiteral(" Write Time (ms)")), r, 0);
    side->addWidget(spnCycleTime, r++, 1);
    // Each button spans both columns of the side grid.
    for (QPushButton *b : {btnRead, btnReadOne, btnWriteOne, btnWrite, btnVerify, btnCancel})
        side->addWidget(b, r++, 0, 1, 2);
    auto *preset = new QGroupBox(QStringLiteral(" Preset"), box);
    preset->setObjectName(QStringLiteral("grbPreset"));
    auto *presetLay = new QHBoxLayout(preset);
    presetLay->addWidget(edtPreset);
    presetLay->addWidget(btnSet);
    side->addWidget(preset, r++, 0, 1, 2);
    side->setRowStretch(r, 1);

    auto *lay = new QHBoxLayout(box);
    lay->addWidget(stgMemory, 0, Qt::AlignTop);
    lay->addLayout(side);
    return box;
}

QWidget *TfrmPN00001::buildIo()
{
    auto *box = new QGroupBox(QStringLiteral("I/O Expander"), this);
    box->setObjectName(QStringLiteral("grbIO"));
    grbIO = box;
    // Starts at 30; state().ioAddress is only updated when editing finishes with exactly two
    // characters.
    edtIOAddress = new THexRegisterEdit(QStringLiteral("edtIOAddress"), 0, QStringLiteral("30"));
    edtIOAddress->setExitMode(THexRegisterEdit::ExitMode::None);
    edtIOAddress->setMaximumWidth(40);
    connect(edtIOAddress, &QLineEdit::editingFinished, this, [this] { edtIOAddressExit(); });
    edtIO = new THexRegisterEdit(QStringLiteral("edtIO"), 0, QStringLiteral("FF"));
    edtIO->setExitMode(THexRegisterEdit::ExitMode::None);
    edtIO->setMaximumWidth(40);
    connect(edtIO, &THexRegisterEdit::valueChanged, this, [this](int v) { edtIOChange(v); });

    auto *lamps = new QWidget(box);
    auto *lampLay = new QVBoxLayout(lamps);
    lampLay->setContentsMargins(0, 0, 0, 0);
    // Lamps are added from bit 7 down so P7 is on top, but chbP is indexed by bit number. Each
    // lamp reports its weight, 1 << bit, when clicked.
    for (int bit = 7; bit >= 0; --bit) {
        auto *lamp = new TLampCheckBox(QStringLiteral("P%1").arg(bit), QStringLiteral("chbP%1").arg(bit),
                                       QColor(0xFF, 0xD0, 0x20));
        lamp->setProperty("tag", 1 << bit);
        // All lamps start lit, matching the port edit's FF.
        lamp->setChecked(true);
        connect(lamp, &QAbstractButton::clicked, this, [this, bit](bool lit) { chbPortChange(1 << bit, lit); });
        chbP[static_cast<size_t>(bit)] = lamp;
        lampLay->addWidget(lamp);
    }
    chbAuto = new TLampCheckBox(TAutoWriteBox::onCaption(), QStringLiteral("chbAuto"), QColor(0x20, 0xC0, 0x20),
                                QColor(0xD0, 0x20, 0x20));
    chbAuto->setChecked(true);
    chbAuto->setToolTip(QStringLiteral("Click to turn Auto Write on (green)/off (red)"));
    // Only the caption changes here; edtIOChange reads the checked state when a port value
    // arrives.
    connect(chbAuto, &QAbstractButton::clicked, this, [this](bool on) {
        chbAuto->setText(on ? TAutoWriteBox::onCaption() : TAutoWriteBox::offCaption());
        chbAuto->updateGeometry();
    });
    btnWriteIO = addButton(QStringLiteral("Write IO"), QStringLiteral("btnWriteIO"), [this] { btnWriteIOClick(); });
    btnReadIO = addButton(QStringLiteral("Read IO"), QStringLiteral("btnReadIO"), [this] { btnReadIOClick(); });

    auto *lay = new QGridLayout(box);
    lay->addWidget(new QLabel(QStringLiteral("Address (hex)")), 0, 0);
    lay->addWidget(edtIOAddress, 0, 1);
    lay->addWidget(new QLabel(QStringLiteral("Port")), 1, 0);
    lay->addWidget(edtIO, 1, 1);
    lay->addWidget(lamps, 2, 0, 1, 2);
    lay->addWidget(chbAuto, 3, 0, 1, 2);
    lay->addWidget(btnWriteIO, 4, 0, 1, 2);
    lay->addWidget(btnReadIO, 5, 0, 1, 2);
    lay->setRowStretch(6, 1);
    return box;
}

// ---------------------------------------------------------------------------------------------
// Activation, closing, the changed flag

void TfrmPN00001::FormActivate()
{
    // The panel's sub-window is maximised on each activation unless it already is.
    if (QMdiSubWindow *w = subWindow(); w && !w->isMaximized())
        w->showMaximized();
    TDevicePanel::FormActivate();
}

void TfrmPN00001::closeEvent(QCloseEvent *event)
{
    if (running_) {
        // The run is on the stack below us: stop it and close once it has ended.
        cancel_ = true;
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // Yes closes the panel only if the save succeeds, and No closes without saving. Cancel, or a
    // failed or cancelled save, keeps the panel open.
    if (changed_) {
        const auto answer =
            ui::ask(this, QStringLiteral("Save changes?"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !mnuSaveClick())) {
            event->ignore();
            return;
        }
    }
    TDevicePanel::closeEvent(event);
}

bool TfrmPN00001::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the whole application, so the parent chain is walked to see
    // whether the key went to a widget inside this panel.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        bool inside = false;
        for (QObject *o = watched; o; o = o->parent())
            if (o == this) {
                inside = true;
                break;
            }
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl/Meta chords and keys with no text, such as arrows, are ignored, and every character
        // of the key text must pass TKeyFilter. This counts typing in the address, port and preset
        // edits as well as in the grid.
        if (inside && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && !key->text().isEmpty()) {
            bool allowed = true;
            for (QChar c : key->text())
                allowed = allowed && TKeyFilter::allowed(c);
            if (allowed)
                changed_ = true;
        }
    }
    // Events are never consumed here; the base class decides.
    return TDevicePanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Grid and edits

QString TfrmPN00001::cellText(int address) const
{
    // A missing item gives an empty string.
    const QTableWidgetItem *item = stgMemory->item(address / 16 + 1, address % 16 + 1);
    return item ? item->text() : QString();
}

void TfrmPN00001::setCellText(int address, const QString &text)
{
    // Every data cell gets an item in buildEeprom, so the item is dereferenced without a check.
    stgMemory->item(address / 16 + 1, address % 16 + 1)->setText(text);
}

std::optional<std::array<uint8_t, 256>> TfrmPN00001::gridImage()
{
    // The first cell that does not parse shows an error and yields no image, so Write All and
    // saving never act on a partly parsed grid.
    std::array<uint8_t, 256> image{};
    for (int a = 0; a < kCells; ++a) {
        const QString text = cellText(a).trimmed();
        const auto v = parseHex(text);
        if (!v) {
            ui::showError(this, hexConversionError(text));
            return std::nullopt;
        }
        image[static_cast<size_t>(a)] = static_cast<uint8_t>(*v);
    }
    return image;
}

void TfrmPN00001::cellActivated(int row, int column)
{
    // Activations on the header row or column are ignored and keep the previous word address.
    if (row < 1 || column < 1)
        return;
    activeRow_ = row;
    activeColumn_ = column;
    const int a = wordAddress();
    // The label shows the active word address in hex and in decimal.
    lblWord->setText(QStringLiteral("%1h     %2d").arg(hexText(a)).arg(a));
}

void TfrmPN00001::edtAddressChange(int value)
{
    // Addresses below 0x80 only get a warning. The value is still used with its low bit cleared,
    // e.g. 0xB1 becomes 0xB0.
    if (value < 0x80)
        ui::showMessage(this, QStringLiteral("Invalid Address Entered for EEPROM"));
    kind().address = static_cast<uint8_t>(value & 0xFE);
}

void TfrmPN00001::edtIOAddressExit()
{
    // Acts only on exactly two characters; a shorter entry leaves the stored address as it was.
    if (edtIOAddress->text().size() != 2)
        return;
    const auto v = parseHex(edtIOAddress->text());
    if (!v) {
        ui::showError(this, hexConversionError(edtIOAddress->text()));
        return;
    }
    // Addresses from 0x80 up only warn. The stored value has its low bit cleared, e.g. 0x31 gives
    // 0x30.
    if (*v >= 0x80)
        ui::showMessage(this, QStringLiteral("Invalid Address Entered for IO Expander"));
    state().ioAddress = static_cast<uint8_t>(*v & 0xFE);
}

void TfrmPN00001::edtPresetExit()
{
    // Completed like a grid cell, so "7" becomes "07"; the edit is reset only when the text
    // actually changes.
    const QString done = completeCell(edtPreset->text());
    if (done != edtPreset->text())
        edtPreset->resetText(done);
}

void TfrmPN00001::spnCycleTimeChange(int value)
{
    QPalette p = spnCycleTime->palette();
    p.setColor(QPalette::Text, value < 10 ? QColor(Qt::red) : palette().color(QPalette::Text));
    spnCycleTime->setPalette(p);
    // Stored in the shared state; Write All reads the spin box itself.
    state().writeTime = value;
}

void TfrmPN00001::btnSetClick()
{
    // The preset is completed first, then copied as text into all 256 cells. Text that is not hex
    // only shows up as an error when gridImage parses the grid.
    edtPresetExit();
    const QString text = edtPreset->text();
    for (int a = 0; a < kCells; ++a)
        setCellText(a, text);
    changed_ = true;
}

// ---------------------------------------------------------------------------------------------
// EEPROM transfers

void TfrmPN00001::btnReadOneClick()
{
    TClickGuard g1(btnRead), g2(btnWriteOne), g3(btnWrite), g4(btnReadOne);
    const int a = wordAddress();
    // The word address is also the register number, sent as one byte.
    main()->I2CReadByte(kind().address, static_cast<uint8_t>(a), reply());
    if (replyStatus() != 0)
        return;
    setCellText(a, hexText(replyData(0)));
    // A read changes the grid, so it counts as an unsaved change.
    changed_ = true;
}

void TfrmPN00001::btnWriteOneClick()
{
    TClickGuard g1(btnRead), g2(btnWriteOne), g3(btnWrite), g4(btnReadOne);
    const int a = wordAddress();
    // The cell text is trimmed before parsing, while the error quotes it untrimmed.
    const auto v = parseHex(cellText(a).trimmed());
    if (!v) {
        ui::showError(this, hexConversionError(cellText(a)));
        return;
    }
    main()->I2CWriteByte(kind().address, static_cast<uint8_t>(a), static_cast<uint8_t>(*v));
}

void TfrmPN00001::btnReadClick()
{
    TClickGuard g1(btnRead), g2(btnWriteOne), g3(btnWrite), g4(btnReadOne);
    // Eight steps, one per 32-byte block.
    beginRun(8);
    // Block b covers addresses b*32..b*32+31, e.g. b = 5 fills 0xA0..0xBF. cancel_ is checked
    // before each block and can only turn true inside stepRun's event processing.
    for (int b = 0; b < 8 && !cancel_; ++b) {
        main()->I2CReadArray(kind().address, static_cast<uint8_t>(b * 32), 32, reply());
        // A failed read stops the loop, keeping the earlier blocks, and this handler sets no
        // status text for it.
        if (replyStatus() != 0)
            break;
        for (int i = 0; i < 32; ++i)
            setCellText(b * 32 + i, hexText(replyData(i)));
        changed_ = true;
        stepRun();
    }
    // Read before endRun; only beginRun clears cancel_ again.
    const bool cancelled = cancel_;
    endRun();
    if (cancelled)
        setStatus(QStringLiteral("Read All cancelled: the grid holds a part of the memory"), "clRed");
}

void TfrmPN00001::btnWriteClick()
{
    // The write time and the whole grid are taken before any transfer. A bad cell therefore means
    // nothing is written, and later spin box changes do not affect this run.
    const int writeTime = spnCycleTime->value();
    const auto image = gridImage();
    if (!image)
        return;
    TClickGuard g1(btnRead), g2(btnWriteOne), g3(btnWrite), g4(btnReadOne);
    // 64 steps, one per four-byte page.
    beginRun(64);
    int written = 0;  // pages written
    uint8_t status = 0;
    while (written < 64) {
        const int at = written * 4;
        // Four bytes per page; the request carries one byte more (the next page's first, none after the last).
        const auto data = std::span<const uint8_t>(image->data() + at, static_cast<size_t>(std::min(5, kCells - at)));
        // The count passed is 4 even when the span holds 5 bytes. For the last page, at = 252, the
        // span is min(5, 4) = 4 bytes.
        status = main()->I2CWriteArray(kind().address, static_cast<uint8_t>(at), 4, data);
        if (status != 0)
            break;
        ++written;
        stepRun();
        // Waits the chosen write time after each page before the next request.
        waitMs(writeTime);
        // Checked only after the wait, so a Cancel lets the current page finish.
        if (cancel_)
            break;
    }
    // Counts as cancelled only if pages were left.
    const bool cancelled = cancel_ && written < 64;
    endRun();
    if (written == 64)
        return;
    // A half-written memory is said so.
    const QString done = written == 0 ? QStringLiteral("nothing was written")
                                      : QStringLiteral("bytes 0x00..0x%1 are written, 0x%2..0xFF are not")
                                            .arg(hexText(written * 4 - 1), hexText(written * 4));
    // Example: a failure on page 10 leaves written = 10, so bytes 0..39 (0x27) are reported
    // written and bytes from 40 (0x28) on are not. A failure on the first page sets no status text
    // here.
    if (cancelled)
        setStatus(QStringLiteral("Write All cancelled: ") + done, "clRed");
    else if (written > 0)
        setStatus(QStringLiteral("Write All failed at 0x%1 (%2): ").arg(hexText(written * 4), statusText(status)) + done,
                  "clRed");
}

void TfrmPN00001::btnVerifyClick()
{
    // Verify disables the grid itself, since setRunControls leaves stgMemory enabled.
    stgMemory->setEnabled(false);
    setStatus(QStringLiteral("Verifying ... please wait"), "clBlack");
    beginRun(16);
    enum class Outcome { Verified, Difference, ReadFailed, Cancelled } outcome = Outcome::Verified;
    int where = 0;
    uint8_t status = 0, readValue = 0;
    QString cell;
    // Sixteen reads of 16 bytes, one per grid row; the loop ends at the first outcome other than
    // Verified.
    for (int r = 0; r < 16 && outcome == Outcome::Verified; ++r) {
        // Checked before each row, so where is the first unverified address. For example, where is
        // 48 when row 3 was next, and the status message then ends at 0x2F.
        if (cancel_) {
            outcome = Outcome::Cancelled;
            where = r * 16;
            break;
        }
        main()->I2CReadArray(kind().address, static_cast<uint8_t>(r * 16), 16, reply());
        if (replyStatus() != 0) {
            outcome = Outcome::ReadFailed;
            status = replyStatus();
            where = r * 16;
            break;
        }
        for (int c = 0; c < 16; ++c) {
            const int a = r * 16 + c;
            // Compared as text: the cell must equal hexText of the byte read, so any cell text
            // that differs from that form counts as a difference.
            if (cellText(a) != hexText(replyData(c))) {
                outcome = Outcome::Difference;
                where = a;
                readValue = replyData(c);
                // The cell text is kept so the message can show it as the correct value.
                cell = cellText(a);
                break;
            }
        }
        stepRun();
    }
    endRun();
    stgMemory->setEnabled(true);
    switch (outcome) {
    case Outcome::Verified:
        setStatus(QStringLiteral("Verified: all 256 bytes match the grid"), "clGreen");
        break;
    case Outcome::Difference:
        setStatus(QStringLiteral("Verify failed at address 0x%1").arg(hexText(where)), "clRed");
        ui::showError(this, QStringLiteral("Device failed Verify at Address 0x%1\rRead value=0x%2\rCorrect value=0x%3")
                                .arg(hexText(where), hexText(readValue), cell));
        break;
    case Outcome::ReadFailed:
        setStatus(QStringLiteral("Verify stopped: reading at 0x%1 failed (%2)").arg(hexText(where), statusText(status)),
                  "clRed");
        ui::showError(this, QStringLiteral("Verify could not read the EEPROM at address 0x%1: %2.\r"
                                           "The bytes from 0x%1 on were not verified.")
                                .arg(hexText(where), statusText(status)));
        break;
    case Outcome::Cancelled:
        setStatus(QStringLiteral("Verify cancelled: bytes 0x00..0x%1 match, the rest was not verified")
                      .arg(hexText(std::max(where - 1, 0))),
                  "clRed");
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Whole-memory runs

void TfrmPN00001::beginRun(int maximum)
{
    // cancel_ is cleared here, so a Cancel from an earlier run never stops this one.
    running_ = true;
    cancel_ = false;
    setRunControls(true);
    // The progress bar is only touched while the host is live; maximum is the run's step count (8,
    // 64 or 16).
    if (QProgressBar *bar = IPanelHost::isLive(main()) ? main()->progressBar() : nullptr) {
        bar->setRange(0, maximum);
        bar->setValue(0);
        if (QWidget *panel = bar->parentWidget()) {
            panel->setMinimumWidth(220);
            panel->setVisible(true);
        }
        main()->repaintStatus();
    }
}

void TfrmPN00001::setRunControls(bool running)
{
    // While a run goes on only Cancel is usable (the grid keeps its own state: Verify disables it).
    for (QWidget *w : grbEEPROM->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != stgMemory)
            w->setEnabled(running ? w == btnCancel : w != btnCancel);
    // The grid stays enabled during runs but cannot be edited.
    stgMemory->setEditTriggers(running ? QAbstractItemView::NoEditTriggers : kEditTriggers);
    // The I/O group and the file actions are off as well, so no other transfer or file change
    // starts mid-run.
    grbIO->setEnabled(!running);
    for (QAction *a : {mnuOpen, mnuSave, mnuSaveAs})
        a->setEnabled(!running);
}

void TfrmPN00001::stepRun()
{
    if (QProgressBar *bar = IPanelHost::isLive(main()) ? main()->progressBar() : nullptr) {
        bar->setValue(bar->value() + 1);
        main()->repaintStatus();
    }
    // During a run, clicks on Cancel and on the close button are handled here, setting cancel_ or
    // closeAfterRun_.
    QCoreApplication::processEvents();
}

void TfrmPN00001::endRun()
{
    if (QProgressBar *bar = IPanelHost::isLive(main()) ? main()->progressBar() : nullptr) {
        if (QWidget *panel = bar->parentWidget()) {
            panel->setVisible(false);
            panel->setMinimumWidth(0);
        }
        main()->repaintStatus();
    }
    setRunControls(false);
    running_ = false;
    // A close requested during the run is carried out from the event loop after the run's handler
    // returns. closeEvent then runs again with running_ false and asks about unsaved changes.
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, [this] {
            // Inside an MDI sub-window the sub-window is closed; otherwise the panel closes
            // itself.
            if (QMdiSubWindow *w = subWindow())
                w->close();
            else
                close();
        });
    }
}

void TfrmPN00001::waitMs(int ms)
{
    QElapsedTimer t;
    t.start();
    // A do-while, so events are handled at least once even when ms is 0.
    do {
        // Events are handled in slices of at most 5 ms and the sleep lasts at most 2 ms, so Cancel
        // is noticed within milliseconds and returns at once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (cancel_)
            return;
        const qint64 left = ms - t.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 2)));
    } while (t.elapsed() < ms);
}

void TfrmPN00001::setStatus(const QString &text, const char *colour)
{
    // Status text is shown only while the host is live.
    if (IPanelHost::isLive(main()))
        main()->showStatusText(panelMarkup(text, colour));
}

// ---------------------------------------------------------------------------------------------
// I/O expander

void TfrmPN00001::showLamps(int value)
{
    // Bit n sets lamp Pn; for example, 0xA5 lights P7, P5, P2 and P0.
    for (int bit = 0; bit < 8; ++bit)
        chbP[static_cast<size_t>(bit)]->setChecked(value & (1 << bit));
}

void TfrmPN00001::btnWriteIOClick()
{
    TClickGuard guard(btnWriteIO);
    const auto v = parseHex(edtIO->text());
    if (!v) {
        ui::showError(this, hexConversionError(edtIO->text()));
        return;
    }
    // Sends a single byte, with no register number, to the shared expander address.
    main()->I2CWrite(state().ioAddress, static_cast<uint8_t>(*v));
}

void TfrmPN00001::btnReadIOClick()
{
    main()->I2CRead(state().ioAddress, reply());
    if (replyStatus() != 0)
        return;
    edtIO->resetText(hexText(replyData(0)));  // the change action does not run: nothing is written
    showLamps(replyData(0));
}

void TfrmPN00001::edtIOChange(int value)
{
    showLamps(value);
    // With Auto Write on, every port value change is written at once.
    if (chbAuto->isChecked())
        btnWriteIOClick();
}

void TfrmPN00001::chbPortChange(int weight, bool lit)
{
    grbIO->setEnabled(false);
    int value = 0;
    // The edit's value is the base when it holds two valid hex characters; otherwise the lamps are
    // read back bit by bit.
    if (const auto v = parseHex(edtIO->text()); v && edtIO->text().size() == 2)
        value = *v;
    else
        for (int bit = 0; bit < 8; ++bit)
            value |= chbP[static_cast<size_t>(bit)]->isChecked() ? (1 << bit) : 0;
    // Example: with the edit at F0, lighting P1 (weight 2) gives 0xF2, and darkening P7 (weight
    // 0x80) gives 0x70.
    value = lit ? (value | weight) : (value & ~weight);
    edtIO->showValue(value);
    grbIO->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Files

QString TfrmPN00001::saveDialogTitle() const
{
    // Until the panel has saved once, the dialog title is the plain "Save As...".
    return saved_ ? QStringLiteral("Save PN0000x Data As") : QStringLiteral("Save As...");
}

bool TfrmPN00001::mnuSaveClick()
{
    // Without a path yet, Save falls back to Save As; the result tells closeEvent whether it may
    // close.
    if (path_.isEmpty())
        return mnuSaveAsClick();
    return saveTo(path_);
}

bool TfrmPN00001::mnuSaveAsClick()
{
    const QString path = files::chooseFile(
        this, {files::FileDialogRequest::Kind::Save, saveDialogTitle(), kSaveFilter, QStringLiteral("mem"), path_});
    // An empty path means the dialog was cancelled, which counts as not saved.
    if (path.isEmpty())
        return false;
    return saveTo(path);
}

bool TfrmPN00001::saveTo(const QString &path)
{
    // The grid is parsed before the file is touched, so a bad cell aborts with the file unchanged.
    const auto grid = gridImage();
    if (!grid)
        return false;
    pnfile::MemImage image;
    image.eepromAddress = kind().address;
    image.writeTime = static_cast<uint16_t>(spnCycleTime->value());
    image.eeprom = *grid;
    image.ioAddress = state().ioAddress;
    // The port comes from the edit when it parses; otherwise each lamp sets or clears its bit in
    // image.port.
    if (const auto port = parseHex(edtIO->text()))
        image.port = static_cast<uint8_t>(*port);
    else
        for (int bit = 0; bit < 8; ++bit)
            image.port = static_cast<uint8_t>(chbP[static_cast<size_t>(bit)]->isChecked() ? image.port | (1 << bit)
                                                                                            : image.port & ~(1 << bit));
    // The shared file image is updated before writing, even if the write then fails.
    state().fileImage = image;
    QString error;
    if (!listfile::writeFileSafely(path, pnfile::encode(image), &error)) {
        ui::showError(this, QStringLiteral("Could not save %1: %2\nThe memory image was not saved; the file is unchanged.")
                                .arg(QFileInfo(path).fileName(), error));
        return false;
    }
    // Only a successful write records the path, clears changed_ and titles the window with the
    // file name.
    saved_ = true;
    path_ = path;
    changed_ = false;
    setWindowTitle(QFileInfo(path).fileName());
    return true;
}

void TfrmPN00001::mnuOpenClick()
{
    if (IPanelHost::isLive(main()))
        main()->ResetWarning();
    const QString path = files::chooseFile(
        this, {files::FileDialogRequest::Kind::Open, QStringLiteral("Open PN0000x Data File"), kOpenFilter,
               QStringLiteral("mem"), path_});
    if (path.isEmpty())
        return;
    const pnfile::ReadResult file = pnfile::readMemFile(path);
    const QString name = QFileInfo(path).fileName();
    // Read errors, a file that is too short and a wrong identification all return before any field
    // changes.
    if (!file.error.isEmpty()) {
        ui::showError(this, QStringLiteral("Could not read %1: %2").arg(name, file.error));
        return;
    }
    switch (file.decoded.result) {
    case pnfile::Decoded::Result::TooShort:
        ui::showError(this, QStringLiteral("Could not read %1: the file is too short for a PN0000x data file "
                                           "(at least %2 bytes expected). Nothing was changed.")
                                .arg(name)
                                .arg(pnfile::kShortFileBytes));
        return;
    case pnfile::Decoded::Result::WrongIdentification:
        if (IPanelHost::isLive(main()))
            main()->showStatusText(QStringLiteral("<FONT color=\"clRed\"> Invalid Data File</FONT>"));
        return;
    case pnfile::Decoded::Result::Ok:
    // A short form still loads, with fewer EEPROM bytes and no I/O fields.
    case pnfile::Decoded::Result::ShortForm:
        break;
    }
    const pnfile::Decoded &d = file.decoded;
    state().fileImage = d.image;
    changed_ = false;
    path_ = path;
    setWindowTitle(name);
    edtAddress->showValue(d.image.eepromAddress);  // runs the address check
    // The shared address is also set directly, with its low bit cleared.
    kind().address = static_cast<uint8_t>(d.image.eepromAddress & 0xFE);
    // Only d.eepromBytes cells are filled; the rest of the grid keeps its contents.
    for (int a = 0; a < d.eepromBytes; ++a)
        setCellText(a, hexText(d.image.eeprom[static_cast<size_t>(a)]));
    // Clamped to the spin box range, so a stored 500 shows as 200.
    spnCycleTime->setValue(std::min<int>(d.image.writeTime, spnCycleTime->maximum()));
    if (d.hasIoFields) {
        // The shared expander address is taken from the file with its low bit cleared, e.g. 0x31
        // gives 0x30.
        edtIOAddress->resetText(hexText(d.image.ioAddress));
        state().ioAddress = static_cast<uint8_t>(d.image.ioAddress & 0xFE);
        edtIO->resetText(hexText(d.image.port));  // shown, not written
        showLamps(d.image.port);
    } else {
        setStatus(QStringLiteral("%1 is a short data file: bytes 0xF2..0xFF and the I/O fields were kept as they were")
                      .arg(name),
                  "clBlue");
    }
    changed_ = false;
}

}  // namespace tarrow
