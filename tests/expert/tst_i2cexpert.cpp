// The I2C expert window on the virtual board: the editors, the row commands, the runs, the list
// file; driven through the real widgets, checked on the requests the board received and on the
// screen.
#include "support/TestBoard.h"

#include "expert/CellRowGrid.h"
#include "core/FileDialogs.h"
#include "expert/HexText.h"
#include "expert/I2cListFile.h"
#include "expert/MessageEditor.h"
#include "expert/MessageGrid.h"
#include "expert/Sequence.h"
#include "expert/Universal_III.h"
#include "core/PanelRegistry.h"
#include "sim/models/Eeprom256.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace tarrow;
using namespace tarrow::expert;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

namespace {

// Drives the I2C expert window of a main window on a simulated board through its real widgets with
// QtTest, then checks the grid cells, the per-row message records, the requests the board recorded
// and the texts shown in panels and message boxes. Each test builds an `Expert`, which owns the
// board, opens the window and answers every file dialog with `chosenFile`. List files are built by
// `listFile`, which puts kHeader first and ends every line with CR LF, and are opened through the
// File menu by `Expert::load`. Rows are composed through the message editor by `composeRow` and
// `typeCell`, and `firstDataBytes` maps recorded requests back to the rows that sent them.
// `cleanup` runs after every test and data row, removing the dialog handler and any sequence
// editor left open.
constexpr const char *kHeader = "Expert Mode Data File\r\n";

// The main window on the virtual board with the I2C expert window open. File dialogs answer
// with `chosenFile` (empty: cancelled).
struct Expert {
    // Its own population, so that other devices joining the default board change nothing here.
    explicit Expert(const QString &population = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nEE0256 0xA0\n"))
        : tb(population)
    {
        // The handler logs each request in `dialogs`, so tests can check its kind, title and
        // filter, and returns `chosenFile`. It captures `this`, so it must not outlive this
        // object; `cleanup` removes it after each test, and `saveChangesQuestion` replaces it with
        // one that captures copies.
        files::setFileDialogHandler([this](const files::FileDialogRequest &r) {
            dialogs << r;
            return chosenFile;
        });
        tb.main().show();
        // qobject_cast leaves `w` null if the created child is not a TfrmMessage; `windowAndMenus`
        // checks that before anything else uses it.
        w = qobject_cast<TfrmMessage *>(createChildWindow(&tb.main(), QStringLiteral("TfrmMessage")));
    }
    ~Expert()
    {
        tb.answer = QMessageBox::No;  // closing at the end asks nothing that could block
        // Any file dialog raised while the window closes during teardown then gets an empty name,
        // which counts as cancelled.
        chosenFile.clear();
    }

    MessageGrid *grid() const { return w->grdData; }
    // Row numbers are 1-based, as the grid's are: an eight-row grid is read at row 8 in
    // `windowAndMenus`.
    QString cell(int row, int col) const { return w->grdData->cell(row, col); }
    // Indexed by the same 1-based row number. Tests also read the entry one past the last grid
    // row, for example record(65) after 64 rows load, and expect it to be empty.
    const Report &record(int row) const { return w->I2C_Message_Data()[row]; }
    // Looks up the simulated EEPROM that the default population places at bus address 0xA0.
    sim::Eeprom256 *eeprom() { return tb.board().i2cAs<sim::Eeprom256>(0xA0); }

    // Writes a list file (bytes as given) and opens it through the File menu.
    void load(const QByteArray &content)
    {
        // Every load writes the same name, load.txt, which is why loaded windows are titled
        // load.txt and load messages begin with it.
        const QString path = dir.filePath(QStringLiteral("load.txt"));
        QFile f(path);
        // QVERIFY returns only from this helper on failure; the calling test carries on, so a
        // failed write shows up later as a wrong grid.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        // Set only for the open dialog and cleared straight after, so any later dialog, such as
        // one raised by a save, gets an empty name.
        chosenFile = path;
        // The Open command may ask "Save changes?" first; `tb.answer` decides the reply, as
        // `wrongFirstLine` sets up before loading.
        w->mnuOpen->trigger();
        chosenFile.clear();
    }

    TfrmEditor *openEditor(int row)
    {
        grid()->setCurrentRowNumber(row);
        // Model indexes are 0-based, so row number `row` is model row row-1; the data column is
        // clicked because a double-click there opens the editor.
        const QRect r = grid()->visualRect(grid()->model()->index(row - 1, TfrmMessage::colData));
        // The single click makes the row active before the double-click, just as a user's first
        // click would.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
        // Returns whatever editor the window holds, which can be null if nothing opened; callers
        // check it before use.
        return w->messageEditor();
    }

    TestBoard tb;
    TfrmMessage *w = nullptr;
    QTemporaryDir dir;
    QString chosenFile;
    QList<files::FileDialogRequest> dialogs;
};

// Types into cell k of a one-row grid (an empty text empties the cell); the edit stays open.
QLineEdit *typeCell(CellRowGrid *g, int k, const QString &text)
{
    // Opens an edit on cell k unless one is already open there, so a second call for the same cell
    // types into the same edit.
    if (!g->openEditor() || g->currentColumn() != k) {
        g->setCurrentCell(0, k);
        g->editItem(g->item(0, k));
    }
    // Fetched again because editItem may have opened a new edit; null means the grid refused to
    // open one.
    QLineEdit *e = g->openEditor();
    if (!e)
        return nullptr;
    // Selecting everything and deleting it makes the typed text replace the cell's old value
    // rather than append to it; with empty text the cell is left empty.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    // The edit is returned still open, so the caller can press Tab to leave it or read what the
    // key filter let through.
    return e;
}

// One row as the editor sets it: address text, combo texts for R/W and stop, one hex string per
// data cell. With four fields given, delay and notes keep 0 and empty.
struct RowSpec {
    QString address, rw, stop;
    QStringList data;
    int delay = 0;
    QString notes = QString();
};

// Composes a row through the message editor, as a user would.
void composeRow(Expert &x, int row, const RowSpec &s)
{
    // Opening the editor on a row also makes that row the current one.
    TfrmEditor *e = x.openEditor(row);
    // A failed QVERIFY returns from composeRow alone; the test goes on with whatever the row
    // holds.
    QVERIFY(e && e->isVisible());
    // The address is cleared and typed key by key so that the editor's key filter and upper-casing
    // apply, as they would for a user.
    e->edtAddress->selectAll();
    QTest::keyClick(e->edtAddress, Qt::Key_Backspace);
    QTest::keyClicks(e->edtAddress, s.address);
    // The text must match one of the combo's entries, such as Write, Read, Yes or No.
    e->cmbRW->setCurrentText(s.rw);
    e->cmbStop->setCurrentText(s.stop);
    // Stepped with arrow keys because the spin box refuses typed digits; each step adds or drops
    // one cell. Example: three data strings from the default count of 1 take two Up presses.
    while (e->spnBytes->value() < s.data.size())
        QTest::keyClick(e->spnBytes, Qt::Key_Up);
    while (e->spnBytes->value() > s.data.size())
        QTest::keyClick(e->spnBytes, Qt::Key_Down);
    // Cells are filled left to right; an empty string leaves a cell empty, which the row later
    // stores as FF.
    for (int k = 0; k < s.data.size(); ++k)
        QVERIFY(typeCell(e->grdWrite, k, s.data[k]));
    // Delay and notes are set directly rather than typed, since no test here depends on typing
    // them.
    e->edtDelay->setValue(s.delay);
    e->edtNotes->setText(s.notes);
    // OK writes the row to the grid and its record, then hides the editor, which the next check
    // confirms.
    QTest::mouseClick(e->btnOK, Qt::LeftButton);
    QVERIFY(!e->isVisible());
}

// Which rows the requests came from: the list files below give each row its own first data byte.
QList<int> firstDataBytes(const std::vector<Report> &requests)
{
    // Byte 7 is the first data byte: in the records checked below byte 6 holds the address and the
    // data follow it. Example: a row "A0,Write,Yes,0,02" gives 2.
    QList<int> out;
    for (const auto &r : requests)
        out << r[7];
    return out;
}

QByteArray listFile(const QStringList &lines)
{
    // Example: {"a", "b"} gives the header, then "a\r\nb\r\n"; toLatin1 turns each character into
    // a single byte.
    return QByteArray(kHeader) + lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

}  // namespace

// Each private slot is a test that QTEST_MAIN runs in the order declared here; a slot ending in
// _data feeds rows to the slot of the same name without that suffix.
class TestI2cExpert : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void windowAndMenus();
    void editorDefaults();
    void editorComposesRow_data();
    void editorComposesRow();
    void editorCellRules();
    void editorFollowsItsRow();
    void readRowShowsBytes();
    void eepromPagesAndStop();
    void shortcuts();
    void sendAllStopsAtFailingRow();
    void sendAllWithoutBoard();
    void sequence_data();
    void sequence();
    void ignoreAck_data();
    void ignoreAck();
    void rowLimits();
    void insertAndDeleteMoveRecords();
    void copyPaste();
    void compact();
    void sequenceEditor_data();
    void sequenceEditor();
    void continuousUntilStopped();
    void continuousStopsOnError();
    void delayKeepsWindowResponsive();
    void closeDuringRun();
    void fileRoundTrip();
    void loadProblems_data();
    void loadProblems();
    void wrongFirstLine();
    void failedSaveKeepsOldFile();
    void saveChangesQuestion_data();
    void saveChangesQuestion();
    void screenshots();
};

// QtTest calls this after every test function and after every data row, so no test sees a dialog
// handler or a sequence editor left by the one before.
void TestI2cExpert::cleanup()
{
    // Removes the handler, whose capture of `this` would otherwise point at an Expert that has
    // already been destroyed.
    files::setFileDialogHandler(nullptr);
    // The sequence editor is deleted outright, so the next test's double-click on the sequence
    // field creates a fresh one.
    if (auto *s = TfrmSequenceEditor::existing())
        delete s;
}

void TestI2cExpert::windowAndMenus()
{
    Expert x;
    QVERIFY(x.w);
    // The main window finds the open window by its class name, and that entry must be this exact
    // widget.
    QCOMPARE(instanceReference(QStringLiteral("TfrmMessage")).data(), static_cast<QWidget *>(x.w));
    QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));
    // A new list has eight rows, eight columns and four fixed columns; the fixed columns stay put
    // when the grid scrolls sideways, as `screenshots` records.
    QCOMPARE(x.grid()->rows(), 8);
    QCOMPARE(x.grid()->columnCount(), 8);
    QCOMPARE(x.grid()->fixedColumns(), 4);
    const QList<int> widths{42, 35, 53, 38, 400, 38, 60, 182};
    QStringList headers;
    for (int c = 0; c < 8; ++c) {
        // Narrow columns may grow to fit their captions in the desktop's font.
        QVERIFY(x.grid()->columnWidth(c) >= widths[c] && x.grid()->columnWidth(c) <= widths[c] + 30);
        headers << x.grid()->horizontalHeaderItem(c)->text();
    }
    QCOMPARE(headers, QStringList({"Msg #", "Start", "Address", "R/W", "Data", "Stop?", "Additional Delay", "Notes"}));
    // The last of the eight rows shows its number in column 0 and "ST" in the Start column, even
    // though it holds no message.
    QCOMPARE(x.cell(8, 0), QStringLiteral("8"));
    QCOMPARE(x.cell(8, 1), QStringLiteral("ST"));
    // Before any click the active message reads 00; after clicking a row it shows that row's
    // number without a leading zero.
    QCOMPARE(x.w->lblActiveMsg->text(), QStringLiteral("Active Msg. = 00"));
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Idle"));
    QCOMPARE(x.w->edtSequence->toolTip(), QStringLiteral(" Double-click to edit the sequence"));

    // The window contributes exactly two menus, File and Edit, to the main window's menu bar.
    const auto menus = x.w->mergedMenus();
    QCOMPARE(menus.size(), 2);
    auto captions = [](QMenu *m) {
        QStringList s;
        // Separators show as "-": the File menu has none.
        for (QAction *a : m->actions())
            s << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + (a->shortcut().isEmpty() ? QString() : QLatin1Char('\t') + a->shortcut().toString()));
        return s;
    };
    QCOMPARE(menus[0]->title(), QStringLiteral("&File"));
    QCOMPARE(captions(menus[0]), QStringList({"New\tCtrl+N", "Open\tCtrl+O", "Save\tCtrl+S", "Close", "Close All", "Exit\tCtrl+X"}));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Edit"));
    QCOMPARE(captions(menus[1]), QStringList({"Insert Row\tCtrl+Ins", "Delete Row\tCtrl+Del", "Clear current message\tShift+Del",
                                              "Copy Row\tCtrl+C", "Paste Row\tCtrl+V", "Compact Rows"}));

    // Clicking a row makes it the active one.
    const QRect r = x.grid()->visualRect(x.grid()->model()->index(2, TfrmMessage::colData));
    QTest::mouseClick(x.grid()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(x.w->ActiveRow, 3);
    QCOMPARE(x.w->lblActiveMsg->text(), QStringLiteral("Active Msg. = 3"));
}

void TestI2cExpert::editorDefaults()
{
    Expert x;
    // DataChanged is a static member shared by every window and every test, so it is reset here
    // before being checked.
    TfrmMessage::DataChanged = false;
    TfrmEditor *e = x.openEditor(1);
    QVERIFY(e && e->isVisible());
    // Merely opening the editor marks the list as changed, before anything has been edited.
    QVERIFY(TfrmMessage::DataChanged);
    QCOMPARE(e->windowTitle(), QStringLiteral("Message Editor - Msg # 1"));
    QCOMPARE(e->edtAddress->text(), QStringLiteral("A0"));
    QCOMPARE(e->cmbRW->currentText(), QStringLiteral("Write"));
    QCOMPARE(e->cmbStop->currentText(), QStringLiteral("Yes"));
    QCOMPARE(e->spnBytes->value(), 1);
    QCOMPARE(e->grdWrite->cells(), 1);
    QCOMPARE(e->grdWrite->cellText(0), QStringLiteral("FF"));
    QCOMPARE(e->edtDelay->value(), 0);
    // The editor allows at most 48 data bytes, the same limit the file loader enforces in
    // `loadProblems`.
    QCOMPARE(e->spnBytes->maximum(), 48);
    QCOMPARE(e->edtDelay->maximum(), 60000);
    // Typed keys outside 0-9, A-F are thrown away; letters show in upper case.
    e->edtAddress->clear();
    // Example: "xg5b" keeps only 5 and b, and b shows as B, giving "5B".
    QTest::keyClicks(e->edtAddress, QStringLiteral("xg5b"));
    QCOMPARE(e->edtAddress->text(), QStringLiteral("5B"));
    // FormClose hides the editor without discarding it; the same editor object is shown again by
    // the hex key below.
    e->FormClose();

    // A hex key in the grid opens the editor as well.
    x.grid()->setCurrentRowNumber(2);
    x.grid()->setFocus();
    // C is a hex digit, so the grid opens the editor on the current row, row 2.
    QTest::keyClick(x.grid(), Qt::Key_C);
    QVERIFY(e->isVisible());
    QCOMPARE(e->EditRow(), 2);
    e->FormClose();
    // G is not a hex digit, so the editor stays hidden.
    QTest::keyClick(x.grid(), Qt::Key_G);
    QVERIFY(!e->isVisible());
}

void TestI2cExpert::editorComposesRow_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("rw");
    QTest::addColumn<QString>("stop");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QString>("addressCell");
    QTest::addColumn<QString>("dataCell");
    // The record's expected bytes 0 to 6+N. In these rows byte 1 is six more than the data count,
    // byte 2 is 3 for Write and 4 for Read, byte 3 equals the count, byte 5 is 15 with a stop and
    // 13 without, and byte 6 is the address.
    QTest::addColumn<std::vector<int>>("record");  // bytes 0..6+N
    QTest::newRow("write") << "A0" << "Write" << "Yes" << QStringList{"00", "1F", "ff"} << "A0" << "00,1F,FF"
                           << std::vector<int>{0, 9, 3, 3, 0, 15, 0xA0, 0x00, 0x1F, 0xFF};
    // Read sets bit 0 of the address: A0 is shown as A1 and stored as 0xA1.
    QTest::newRow("read sets bit 0") << "A0" << "Read" << "Yes" << QStringList{"FF", "FF"} << "A1" << "FF,FF"
                                     << std::vector<int>{0, 8, 4, 2, 0, 15, 0xA1, 0xFF, 0xFF};
    // A one-digit data cell is padded to 05, and a write clears bit 0, so A1 becomes A0.
    QTest::newRow("write clears bit 0, no stop") << "A1" << "Write" << "No" << QStringList{"5"} << "A0" << "05"
                                                 << std::vector<int>{0, 7, 3, 1, 0, 13, 0xA0, 0x05};
    QTest::newRow("emptied cell is FF") << "7" << "Write" << "Yes" << QStringList{"12", ""} << "07" << "12,FF"
                                        << std::vector<int>{0, 8, 3, 2, 0, 15, 0x06, 0x12, 0xFF};
}

void TestI2cExpert::editorComposesRow()
{
    QFETCH(QString, address);
    QFETCH(QString, rw);
    QFETCH(QString, stop);
    QFETCH(QStringList, data);
    QFETCH(QString, addressCell);
    QFETCH(QString, dataCell);
    QFETCH(std::vector<int>, record);
    Expert x;
    // Every data row is composed on row 3 with a delay of 25 and a note that contains a comma,
    // which must come back whole in the Notes cell.
    composeRow(x, 3, {address, rw, stop, data, 25, QStringLiteral("note, with comma")});
    if (address == QLatin1String("7"))
        QCOMPARE(x.cell(3, TfrmMessage::colAddress), QStringLiteral("06"));  // "7" completes to 07, a write clears bit 0
    else
        QCOMPARE(x.cell(3, TfrmMessage::colAddress), addressCell);
    QCOMPARE(x.cell(3, TfrmMessage::colRW), rw);
    QCOMPARE(x.cell(3, TfrmMessage::colData), dataCell);
    QCOMPARE(x.cell(3, TfrmMessage::colStop), stop);
    QCOMPARE(x.cell(3, TfrmMessage::colDelay), QStringLiteral("25"));
    QCOMPARE(x.cell(3, TfrmMessage::colNotes), QStringLiteral("note, with comma"));
    // Compares bytes 0 up to 6+N, with N the data count. Example: three data bytes give a 10-byte
    // vector checked over bytes 0 to 9.
    QCOMPARE(bytes(x.record(3), 0, static_cast<int>(record.size()) - 1), record);
    // The byte just after the last data byte must be 0.
    QCOMPARE(int(x.record(3)[static_cast<size_t>(record.size())]), 0);
    // Composing row 3 leaves row 2's record untouched.
    QVERIFY(MessageRecords::isEmpty(x.record(2)));

    // Reopened, the editor shows what the row holds.
    TfrmEditor *e = x.openEditor(3);
    QCOMPARE(e->cmbRW->currentText(), rw);
    QCOMPARE(e->spnBytes->value(), data.size());
    // Only the first cell is compared with the first two characters of the data cell text.
    // Example: "00,1F,FF" gives "00".
    QCOMPARE(e->grdWrite->cellText(0), dataCell.left(2));
    QCOMPARE(e->edtDelay->value(), 25);
    e->FormClose();
}

void TestI2cExpert::editorCellRules()
{
    Expert x;
    TfrmEditor *e = x.openEditor(1);
    // Raising the count adds FF cells; lowering it drops the last.
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QCOMPARE(e->grdWrite->cells(), 3);
    QCOMPARE(e->grdWrite->cellText(2), QStringLiteral("FF"));
    // Leaving a cell for the next completes it: one digit gets a leading 0, empty becomes 00.
    QTest::keyClick(typeCell(e->grdWrite, 0, QStringLiteral("a")), Qt::Key_Tab);
    QCOMPARE(e->grdWrite->cellText(0), QStringLiteral("0A"));
    // Cell 1 is emptied and left with Tab, so it completes to "00"; this differs from the editor's
    // OK, where an empty cell becomes FF.
    QTest::keyClick(typeCell(e->grdWrite, 1, QString()), Qt::Key_Tab);
    QCOMPARE(e->grdWrite->cellText(1), QStringLiteral("00"));
    // Keys that are no hex digit do not reach a cell.
    QLineEdit *cell = typeCell(e->grdWrite, 2, QStringLiteral("z1x"));
    QCOMPARE(cell->text(), QStringLiteral("1"));
    // Lowering the count to 2 drops cell 2, the one still open for editing.
    QTest::keyClick(e->spnBytes, Qt::Key_Down);
    QCOMPARE(e->grdWrite->cells(), 2);
    // Leaving the address: empty becomes A0, one digit gets a leading 0.
    e->edtAddress->clear();
    // Emitting editingFinished runs the address completion without moving focus away from the
    // field.
    emit e->edtAddress->editingFinished();
    QCOMPARE(e->edtAddress->text(), QStringLiteral("A0"));
    e->edtAddress->setText(QStringLiteral("4"));
    emit e->edtAddress->editingFinished();
    QCOMPARE(e->edtAddress->text(), QStringLiteral("04"));
    // The spin box takes no typing.
    QTest::keyClicks(e->spnBytes, QStringLiteral("9"));
    QCOMPARE(e->spnBytes->value(), 2);
    // The close box writes the row like "Close Editor".
    e->close();
    // Closing through the window's close box writes the completed cells and the completed address
    // to row 1.
    QCOMPARE(x.cell(1, TfrmMessage::colData), QStringLiteral("0A,00"));
    QCOMPARE(x.cell(1, TfrmMessage::colAddress), QStringLiteral("04"));
}

void TestI2cExpert::editorFollowsItsRow()
{
    Expert x;
    TfrmEditor *e = x.openEditor(2);
    // Showing it again while it is open keeps its row.
    x.openEditor(4);
    QCOMPARE(e->EditRow(), 2);
    // A row inserted before it moves it down; it writes to its own message.
    x.grid()->setCurrentRowNumber(1);
    // Inserting after row 1 pushes row 2 down to 3, and the editor follows, so OK writes FF to row
    // 3 and leaves the new row 2 empty.
    x.w->mnuInsertRow->trigger();
    QCOMPARE(e->EditRow(), 3);
    QTest::mouseClick(e->btnOK, Qt::LeftButton);
    QCOMPARE(x.cell(3, TfrmMessage::colData), QStringLiteral("FF"));
    QVERIFY(x.cell(2, TfrmMessage::colData).isEmpty());
    // Its row deleted while it is open: closing writes nothing anywhere.
    e = x.openEditor(5);
    x.grid()->setCurrentRowNumber(5);
    x.w->mnuDeleteRow->trigger();
    // Once its row is deleted the editor reports row 0, and OK then writes to no row at all.
    QCOMPARE(e->EditRow(), 0);
    QTest::mouseClick(e->btnOK, Qt::LeftButton);
    // After deleting a row, only row 3, written earlier, may hold data.
    for (int r = 1; r <= x.grid()->rows(); ++r)
        QVERIFY2(r == 3 || x.cell(r, TfrmMessage::colData).isEmpty(), qPrintable(QString::number(r)));
}

void TestI2cExpert::readRowShowsBytes()
{
    Expert x;
    // Puts 0x12, 0x34 and 0x56 at EEPROM addresses 0x10, 0x11 and 0x12, since 0x12 + 0x22*i steps
    // by 0x22.
    for (int i = 0; i < 3; ++i)
        x.eeprom()->setByteAt(0x10 + i, static_cast<uint8_t>(0x12 + 0x22 * i));
    // Set the EEPROM's address without a stop, then read three bytes.
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("No"), {QStringLiteral("10")}});
    composeRow(x, 2, {QStringLiteral("A0"), QStringLiteral("Read"), QStringLiteral("Yes"), {"FF", "FF", "FF"}});
    // Clears the board's log so requests() holds only this run.
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(x.cell(2, TfrmMessage::colData), QStringLiteral("12,34,56"));
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Done"));
    // Panel 0 of the main window shows the outcome of the last transfer.
    QCOMPARE(x.tb.panel(0), QStringLiteral("Transmission successful"));
    const auto rq = x.tb.requests();
    QCOMPARE(rq.size(), size_t(2));
    // The write row with no stop carries flag byte 13 and its one data byte 0x10, the EEPROM
    // address to read from.
    QCOMPARE(bytes(rq[0], 0, 7), (std::vector<int>{0, 7, 3, 1, 0, 13, 0xA0, 0x10}));
    // The read row is sent as 0xA1 with one FF in place of each byte to read; the three bytes that
    // come back replace those in the data cell.
    QCOMPARE(bytes(rq[1], 0, 9), (std::vector<int>{0, 9, 4, 3, 0, 15, 0xA1, 0xFF, 0xFF, 0xFF}));

    // A read that fails leaves the data cell as it was.
    x.tb.board().removeI2c(0xA0);
    x.grid()->setCurrentRowNumber(2);
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.cell(2, TfrmMessage::colData), QStringLiteral("12,34,56"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Slave address nAcked"));
}

void TestI2cExpert::eepromPagesAndStop()
{
    Expert x;
    // A page write wraps inside its 16-byte page; a write that ends without stop stores nothing.
    x.load(listFile({"A0,Write,Yes,0,0E,01,02,03", "A0,Write,No,0,30,44", "A0,Write,Yes,0,40,55", "A0,Write,No,0,0E",
                     "A1,Read,Yes,0,FF,FF"}));
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(int(x.eeprom()->byteAt(0x0E)), 0x01);
    QCOMPARE(int(x.eeprom()->byteAt(0x0F)), 0x02);
    QCOMPARE(int(x.eeprom()->byteAt(0x00)), 0x03);
    QCOMPARE(int(x.eeprom()->byteAt(0x10)), 0xFF);
    QCOMPARE(int(x.eeprom()->byteAt(0x30)), 0xFF);
    QCOMPARE(int(x.eeprom()->byteAt(0x40)), 0x55);
    QCOMPARE(x.cell(5, TfrmMessage::colData), QStringLiteral("01,02"));
}

void TestI2cExpert::shortcuts()
{
    Expert x;
    // Window shortcuts only fire in the active window, so the test waits for activation before
    // pressing any keys.
    x.tb.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&x.tb.main()));
    x.load(listFile({"A0,Write,Yes,0,01", "A0,Write,Yes,0,02"}));
    x.grid()->setFocus();
    x.grid()->setCurrentRowNumber(2);
    // Ctrl+Ins inserts an empty row after row 2, giving three rows.
    QTest::keyClick(x.grid(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(x.grid()->rows(), 3);
    QTest::keyClick(x.grid(), Qt::Key_C, Qt::ControlModifier);  // the row, not the cell text
    x.grid()->setCurrentRowNumber(3);
    // Pasting into the new row 3 sets both its cells and its record to row 2's message.
    QTest::keyClick(x.grid(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(x.cell(3, TfrmMessage::colData), QStringLiteral("02"));
    QCOMPARE(int(x.record(3)[7]), 2);
    // Shift+Del empties row 3 but keeps it; Ctrl+Del then removes it, leaving two rows.
    QTest::keyClick(x.grid(), Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(x.cell(3, TfrmMessage::colData).isEmpty());
    QTest::keyClick(x.grid(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(x.grid()->rows(), 2);
    QVERIFY(!x.w->messageEditor());  // none of these opened the editor
}

void TestI2cExpert::sendAllStopsAtFailingRow()
{
    Expert x;
    // Row 3 addresses a device that is not there; row 4 must not run. Row 2 is empty and passed over.
    x.load(listFile({"A0,Write,Yes,0,01", ",,,,", "A0,Write,Yes,0,02", "50,Write,Yes,0,03", "A0,Write,Yes,0,04"}));
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // Requests 1, 2 and 3 come from rows 1, 3 and 4: the refused row's request is still recorded,
    // while row 5 is never sent and empty row 2 sends nothing.
    QCOMPARE(firstDataBytes(x.tb.requests()), QList<int>({1, 2, 3}));
    // After a failure the progress label stays on the row that failed instead of reading Done.
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Sending Msg# 4"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Slave address nAcked"));
    QVERIFY(x.w->btnSendAll->isEnabled());  // connected again after the run
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // A second run repeats the same three requests, so a failed run leaves nothing that would
    // block the next one.
    QCOMPARE(x.tb.requests().size(), size_t(3));
}

void TestI2cExpert::sendAllWithoutBoard()
{
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01", "A0,Write,Yes,0,02"}));
    // Unplugged, the board is gone: Send All stops at row 1 with the refusal shown in panel 0.
    x.tb.hid().unplug();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Sending Msg# 1"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("No Hardware Connected"));
    // "Send Message" shows the refusal too, although the refused transfer shows nothing itself.
    x.tb.main().ErrorMessage(0);
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.tb.panel(0), QStringLiteral("No Hardware Connected"));
}

void TestI2cExpert::sequence_data()
{
    QTest::addColumn<QString>("sequence");
    // The forced status applies only to the reply to the first request; later replies are normal.
    QTest::addColumn<int>("forcedStatus");  // status of the first reply, -1 for none
    QTest::addColumn<QList<int>>("sent");   // first data byte of each request
    QTest::addColumn<QString>("progress");
    // Rows 1 and 2 send 01 and 02, and row 3 holds only a comment. Example: "02,02,01" sends row 2
    // twice, then row 1.
    QTest::newRow("02,02,01") << "02,02,01" << -1 << QList<int>{2, 2, 1} << "Done";
    // Row 3 is empty, and rows 9 and 64 hold no messages, so only row 1 sends anything.
    QTest::newRow("empty row passed over") << "03,01,09,64" << -1 << QList<int>{1} << "Done";
    // A status of 11 on the first reply lets the sequence go on, whereas 2 or 16 end it after row
    // 1; the progress reads Done either way.
    QTest::newRow("goes on after 11") << "01,02" << 11 << QList<int>{1, 2} << "Done";
    QTest::newRow("stops after 2") << "01,02" << 2 << QList<int>{1} << "Done";
    QTest::newRow("stops after 16") << "01,02" << 16 << QList<int>{1} << "Done";
    // An empty sequence sends nothing and still finishes with Done.
    QTest::newRow("empty sequence") << "" << -1 << QList<int>{} << "Done";
}

void TestI2cExpert::sequence()
{
    QFETCH(QString, sequence);
    QFETCH(int, forcedStatus);
    QFETCH(QList<int>, sent);
    QFETCH(QString, progress);
    Expert x;
    // The Sequence line fills the sequence field, not a row, so the list has three rows.
    x.load(listFile({"A0,Write,Yes,0,01", "A0,Write,Yes,0,02", ",,,,,Comments: nothing to send", "Sequence:" + sequence}));
    QCOMPARE(x.w->edtSequence->text(), sequence);
    x.tb.clearRecord();
    if (forcedStatus >= 0)
        x.tb.hid().forceStatusNext(static_cast<uint8_t>(forcedStatus));
    QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);
    QCOMPARE(firstDataBytes(x.tb.requests()), sent);
    QCOMPARE(x.w->lblProgress->text(), progress);
}

void TestI2cExpert::ignoreAck_data()
{
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<int>("flags");
    // Byte 5 of the request: ignoring acknowledges lowers it by 4 (15 to 11, 13 to 9), and no stop
    // lowers it by 2 (15 to 13).
    QTest::newRow("Yes, acknowledge") << "Yes" << false << 15;
    QTest::newRow("Yes, ignore") << "Yes" << true << 11;
    QTest::newRow("No, acknowledge") << "No" << false << 13;
    QTest::newRow("No, ignore") << "No" << true << 9;
}

void TestI2cExpert::ignoreAck()
{
    QFETCH(QString, stop);
    QFETCH(bool, ignore);
    QFETCH(int, flags);
    Expert x;
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), stop, {QStringLiteral("00")}});
    // Ignore Ack is a checkable button, so one click leaves it on for the send that follows.
    if (ignore)
        QTest::mouseClick(x.w->btnIgnoreAck, Qt::LeftButton);
    QCOMPARE(x.w->btnIgnoreAck->isChecked(), ignore);
    x.tb.clearRecord();
    x.grid()->setCurrentRowNumber(1);
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.tb.requests().size(), size_t(1));
    // Byte 5 is the flag byte whose four values `ignoreAck_data` lists.
    QCOMPARE(int(x.tb.requests()[0][5]), flags);
}

void TestI2cExpert::rowLimits()
{
    Expert x;
    // Eight rows plus 60 added would make 68, but the grid stops at 64.
    for (int i = 0; i < 60; ++i)
        QTest::mouseClick(x.w->btnAddRow, Qt::LeftButton);
    QCOMPARE(x.grid()->rows(), 64);
    // Insert Row is refused at 64 rows, and the last row is still numbered 64.
    x.w->mnuInsertRow->trigger();
    QCOMPARE(x.grid()->rows(), 64);
    QCOMPARE(x.cell(64, 0), QStringLiteral("64"));
    // Seventy deletions leave one row, never none, and that row is renumbered 1 and keeps the ST
    // start mark.
    for (int i = 0; i < 70; ++i)
        QTest::mouseClick(x.w->btnDelete, Qt::LeftButton);
    QCOMPARE(x.grid()->rows(), 1);
    QCOMPARE(x.cell(1, 0), QStringLiteral("1"));
    QCOMPARE(x.cell(1, 1), QStringLiteral("ST"));
}

void TestI2cExpert::insertAndDeleteMoveRecords()
{
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01", "A0,Write,Yes,0,02", "A0,Write,Yes,0,03"}));
    x.grid()->setCurrentRowNumber(1);
    // The existing rows move down with their records: the message that held 02 moves from row 2 to
    // row 3, and the new row 2 is empty.
    x.w->mnuInsertRow->trigger();  // after row 1
    QCOMPARE(x.grid()->rows(), 4);
    QVERIFY(MessageRecords::isEmpty(x.record(2)));
    QCOMPARE(int(x.record(3)[7]), 2);
    QCOMPARE(x.cell(3, TfrmMessage::colData), QStringLiteral("02"));
    QCOMPARE(x.cell(4, 0), QStringLiteral("4"));
    x.grid()->setCurrentRowNumber(1);
    // Deleting row 1 moves every later row up by one: 03 moves from row 4 to row 3, and the slot
    // it left behind is empty.
    x.w->mnuDeleteRow->trigger();
    QCOMPARE(int(x.record(3)[7]), 3);
    QVERIFY(MessageRecords::isEmpty(x.record(4)));
    // Clearing a message empties its cells and record.
    x.grid()->setCurrentRowNumber(2);
    // Reset so the check below proves that Clear sets the changed flag itself.
    TfrmMessage::DataChanged = false;
    QTest::mouseClick(x.w->btnClear, Qt::LeftButton);
    QVERIFY(x.grid()->cellsEmpty(2, TfrmMessage::colAddress, TfrmMessage::colNotes));
    QVERIFY(MessageRecords::isEmpty(x.record(2)));
    QVERIFY(TfrmMessage::DataChanged);
}

void TestI2cExpert::copyPaste()
{
    Expert x;
    // A read row with delay 7, data 01,02 and a note, so every column is copied.
    x.load(listFile({"A0,Read,Yes,7,01,02,Comments: copied"}));
    x.grid()->setCurrentRowNumber(1);
    QTest::mouseClick(x.w->btnCopy, Qt::LeftButton);
    // Inserts an empty row 2 after row 1, to paste into.
    x.w->mnuInsertRow->trigger();
    x.grid()->setCurrentRowNumber(2);
    QTest::mouseClick(x.w->btnPaste, Qt::LeftButton);
    QCOMPARE(x.cell(2, TfrmMessage::colData), QStringLiteral("01,02"));
    QCOMPARE(x.cell(2, TfrmMessage::colNotes), QStringLiteral("copied"));
    QCOMPARE(x.cell(2, TfrmMessage::colDelay), QStringLiteral("7"));
    // The pasted record keeps the read form: 4 in byte 2, 0xA1 as the address, and 0 after the two
    // data bytes.
    QCOMPARE(bytes(x.record(2), 0, 9), (std::vector<int>{0, 8, 4, 2, 0, 15, 0xA1, 0x01, 0x02, 0}));
    // Pasting an empty row's copy empties the row instead of failing.
    x.w->mnuInsertRow->trigger();
    x.grid()->setCurrentRowNumber(3);
    x.w->mnuCopyRow->trigger();
    x.grid()->setCurrentRowNumber(2);
    x.w->mnuPasteRow->trigger();
    QVERIFY(x.grid()->cellsEmpty(2, TfrmMessage::colAddress, TfrmMessage::colNotes));
    QVERIFY(MessageRecords::isEmpty(x.record(2)));
    // The empty paste raises no message box.
    QVERIFY(x.tb.takeMessages().isEmpty());
}

void TestI2cExpert::compact()
{
    Expert x;
    // Rows 2 and 4 are empty; compacting closes the gaps and renumbers the rest.
    x.load(listFile({"A0,Write,Yes,0,01", ",,,,", "A0,Write,Yes,0,03", ",,,,", "A0,Write,Yes,0,05"}));
    QCOMPARE(x.grid()->rows(), 5);
    QTest::mouseClick(x.w->btnCompress, Qt::LeftButton);
    QCOMPARE(x.grid()->rows(), 3);
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(x.cell(r, 0), QString::number(r));
        // Trace: rows 1, 2 and 3 end up holding 01, 03 and 05, that is 2r-1, in both their cells
        // and their records.
        QCOMPARE(x.cell(r, TfrmMessage::colData), hexByte(static_cast<uint8_t>(2 * r - 1)));
        QCOMPARE(int(x.record(r)[7]), 2 * r - 1);
    }
    // The slot just after the compacted rows is empty, not a leftover copy of the last row.
    QVERIFY(MessageRecords::isEmpty(x.record(4)));
    // An all-empty list keeps one row.
    x.tb.answer = QMessageBox::No;
    x.w->mnuNew->trigger();
    x.w->mnuCompactRows->trigger();
    QCOMPARE(x.grid()->rows(), 1);
}

void TestI2cExpert::sequenceEditor_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<bool>("refused");
    // Zero and empty cells are left out and single digits are padded. Example: 1, 0, empty, 12
    // gives "01,12".
    QTest::newRow("1, 0, empty, 12") << QStringList{"1", "0", "", "12"} << "01,12" << false;
    QTest::newRow("64 is the last") << QStringList{"64", "3"} << "64,03" << false;
    // A message number above 64 is refused: the field keeps its loaded 07, the editor stays open
    // and a message box explains the limit.
    QTest::newRow("65 refused") << QStringList{"2", "65"} << "07" << true;
}

void TestI2cExpert::sequenceEditor()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, sequence);
    QFETCH(bool, refused);
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01", "Sequence:07"}));
    // A double-click on the sequence field opens the sequence editor.
    QTest::mouseDClick(x.w->edtSequence, Qt::LeftButton);
    TfrmSequenceEditor *s = TfrmSequenceEditor::existing();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->windowTitle(), QStringLiteral("Sequence Editor"));
    QCOMPARE(s->grdSequencer->cells(), 64);
    QCOMPARE(s->grdSequencer->columnWidth(0), 24);
    // The editor starts from the sequence currently in the field, here 07 from the file.
    QCOMPARE(s->grdSequencer->cellText(0), QStringLiteral("07"));  // loaded from the sequence field
    for (int k = 0; k < cells.size(); ++k)
        QVERIFY(typeCell(s->grdSequencer, k, cells[k]));
    QTest::mouseClick(s->btnOK, Qt::LeftButton);
    QCOMPARE(x.w->edtSequence->text(), sequence);
    // A refused OK keeps the editor visible; an accepted one hides it.
    QCOMPARE(s->isVisible(), refused);
    QCOMPARE(x.tb.takeMessages(), refused ? QStringList{"The maximum Msg #\nis 64 in the Sequencer"} : QStringList{});
    if (!refused) {
        // The window's sequence entries must match the field's text after parsing, and accepting
        // the editor marks the list as changed.
        QCOMPARE(x.w->SequencerArray, sequenceEntries(sequence));
        QVERIFY(TfrmMessage::DataChanged);
    }
}

void TestI2cExpert::continuousUntilStopped()
{
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01", "A0,Write,Yes,0,02", "Sequence:01"}));
    x.tb.clearRecord();
    bool stopShown = false, sendAllOff = false;
    // Timers fire while the continuous run processes events: at 60 ms the checks see the run in
    // progress, and at 150 ms a second click stops it.
    QTimer::singleShot(60, x.w, [&] {
        stopShown = x.w->btnSendContinuously->text() == QLatin1String("Stop Sequencing");
        // While the run goes on, Send All and Insert Row are disabled.
        sendAllOff = !x.w->btnSendAll->isEnabled() && !x.w->mnuInsertRow->isEnabled();
        // A click on another send button during the run must not start a second run.
        emit x.w->btnSendAll->clicked();
        emit x.w->btnSendSequence->clicked();
        // Delete Row must do nothing during the run; the row count is checked once the run has
        // ended.
        x.w->mnuDeleteRow->trigger();
    });
    QTimer::singleShot(150, x.w, [&] { QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton); });
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);  // returns when stopped
    QVERIFY(stopShown);
    QVERIFY(sendAllOff);
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));
    const QList<int> sent = firstDataBytes(x.tb.requests());
    // Sequence 01 repeats row 1, so every request carries 1 and at least two rounds must have run
    // before the stop.
    QVERIFY(sent.size() >= 2);
    QVERIFY(std::all_of(sent.begin(), sent.end(), [](int b) { return b == 1; }));
    // The Delete Row triggered during the run removed nothing.
    QCOMPARE(x.grid()->rows(), 2);
    QVERIFY(x.w->btnSendAll->isEnabled());
    QVERIFY(x.w->mnuInsertRow->isEnabled());

    // An empty sequence loops without sending until stopped.
    x.load(listFile({"A0,Write,Yes,0,01"}));
    x.tb.clearRecord();
    QTimer::singleShot(50, x.w, [&] { QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton); });
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
    QCOMPARE(x.tb.requests().size(), size_t(0));
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));
}

void TestI2cExpert::continuousStopsOnError()
{
    Expert x;
    // Row 2 addresses 0x50, where there is no device, so the run ends there: requests 1 and 2 are
    // recorded and the second 01 is never sent.
    x.load(listFile({"A0,Write,Yes,0,01", "50,Write,Yes,0,02", "Sequence:01,02,01"}));
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
    QCOMPARE(firstDataBytes(x.tb.requests()), QList<int>({1, 2}));
    // The button returns to its idle text without a stop click.
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Slave address nAcked"));
}

void TestI2cExpert::delayKeepsWindowResponsive()
{
    Expert x;
    x.tb.main().show();
    // Row 1 adds a 400 ms delay after it is sent; the sequence 01 is there for the Send Sequence
    // click made during that delay.
    x.load(listFile({"A0,Write,Yes,400,01", "A0,Write,Yes,0,02", "Sequence:01"}));
    x.tb.clearRecord();

    // Send All waits 400 ms after row 1; the window paints meanwhile and the other send buttons
    // do nothing.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    x.grid()->viewport()->installEventFilter(&counter);
    int paintsDuringDelay = -1;
    // At 50 ms the run is inside row 1's delay: the counter is reset, a repaint is requested and
    // the other two send buttons are clicked, all of which must start nothing.
    QTimer::singleShot(50, x.w, [&] {
        counter.paints = 0;
        x.grid()->viewport()->update();
        QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);
        QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
        // At 150 ms, still inside the delay, the paint count is taken; if the run had already
        // ended, -2 is stored and the check fails.
        QTimer::singleShot(100, x.w, [&] { paintsDuringDelay = x.w->running() ? counter.paints : -2; });
    });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // Allows 10 ms of timer slack below the 400 ms delay.
    QVERIFY(t.elapsed() >= 390);
    QVERIFY2(paintsDuringDelay > 0, qPrintable(QString::number(paintsDuringDelay)));
    // Only rows 1 and 2 are sent, so neither click during the delay started a run.
    QCOMPARE(firstDataBytes(x.tb.requests()), QList<int>({1, 2}));
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));

    // "Stop Sequencing" ends a long delay at once.
    x.load(listFile({"A0,Write,Yes,60000,01", "Sequence:01"}));
    x.tb.clearRecord();
    QTimer::singleShot(100, x.w, [&] { QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton); });
    t.restart();
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(x.tb.requests().size(), size_t(1));
}

void TestI2cExpert::closeDuringRun()
{
    Expert x;
    // Row 1 waits 60 s after being sent; closing the window at 100 ms must cut that wait short.
    x.load(listFile({"A0,Write,Yes,60000,01", "A0,Write,Yes,0,02"}));
    x.tb.clearRecord();
    QPointer<TfrmMessage> w = x.w;
    // Closing during the run ends it: Send All returns early with only row 1 sent.
    QTimer::singleShot(100, x.w, [&] { x.w->mnuClose->trigger(); });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(x.tb.requests().size(), size_t(1));
    // Waited for because the window may be deleted after the click returns; QPointer turns null
    // once the window is gone.
    QTRY_VERIFY(w.isNull());
    QTRY_COMPARE(x.tb.main().MDIChildCount(), 0);
    // Close All is disabled once no child windows remain.
    QVERIFY(!x.tb.main().mnuCloseAll->isEnabled());
}

void TestI2cExpert::fileRoundTrip()
{
    Expert x;
    // Compose a list: write three bytes to the EEPROM, set its address, read them back.
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("Yes"), {"20", "C3", "5A", "E1"}, 5,
                      QStringLiteral("write, then read – Grüße à 5 €")});
    composeRow(x, 2, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("No"), {"20"}});
    composeRow(x, 3, {QStringLiteral("A0"), QStringLiteral("Read"), QStringLiteral("Yes"), {"FF", "FF", "FF"}});
    QTest::mouseDClick(x.w->edtSequence, Qt::LeftButton);
    TfrmSequenceEditor *s = TfrmSequenceEditor::existing();
    // The typed 2 and 3 become the sequence "02,03" once OK is clicked.
    QVERIFY(typeCell(s->grdSequencer, 0, QStringLiteral("2")));
    QVERIFY(typeCell(s->grdSequencer, 1, QStringLiteral("3")));
    QTest::mouseClick(s->btnOK, Qt::LeftButton);
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // The read shows the three bytes that row 1 wrote.
    QCOMPARE(x.cell(3, TfrmMessage::colData), QStringLiteral("C3,5A,E1"));
    const auto firstRun = x.tb.requests();
    QCOMPARE(firstRun.size(), size_t(3));

    // Save.
    const QString path = x.dir.filePath(QStringLiteral("list.txt"));
    x.chosenFile = path;
    QTest::mouseClick(x.w->btnSave, Qt::LeftButton);
    QCOMPARE(x.dialogs.last().kind, files::FileDialogRequest::Kind::Save);
    // The filter is a single string of description and pattern pairs separated by vertical bars.
    QCOMPARE(x.dialogs.last().filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    QCOMPARE(x.dialogs.last().defaultSuffix, QStringLiteral("txt"));
    // A successful save clears the changed flag and titles the window with the file name.
    QVERIFY(!TfrmMessage::DataChanged);
    QCOMPARE(x.w->windowTitle(), QStringLiteral("list.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Notes follow a "Comments: " prefix and are stored one byte per character, not as UTF-8; the
    // read row is saved as A1 with the bytes it last read instead of FF placeholders.
    QCOMPARE(f.readAll(), QByteArray("Expert Mode Data File\r\n"
                                     "A0,Write,Yes,5,20,C3,5A,E1,Comments: write, then read \x96 Gr\xFC\xDF"
                                     "e \xE0 5 \x80\r\n"
                                     "A0,Write,No,0,20\r\n"
                                     "A1,Read,Yes,0,C3,5A,E1\r\n"
                                     "Sequence:02,03\r\n"));
    f.close();

    // A new page, then the file again: the same rows, records and sequence.
    QList<Report> records;
    QStringList texts;
    for (int r = 1; r <= 3; ++r) {
        records << x.record(r);
        texts << formatMessageLine(x.w->rowTexts(r));
    }
    x.w->mnuNew->trigger();
    QCOMPARE(x.w->windowTitle(), QStringLiteral("I²C Expert Mode"));
    // New returns to the default title and eight empty rows.
    QCOMPARE(x.grid()->rows(), 8);
    QVERIFY(MessageRecords::isEmpty(x.record(1)));
    x.chosenFile = path;
    QTest::mouseClick(x.w->btnOpen, Qt::LeftButton);
    QCOMPARE(x.dialogs.last().kind, files::FileDialogRequest::Kind::Open);
    QCOMPARE(x.dialogs.last().title, QStringLiteral("Open data file"));
    QCOMPARE(x.w->windowTitle(), QStringLiteral("list.txt"));
    QCOMPARE(x.grid()->rows(), 3);
    QCOMPARE(x.w->edtSequence->text(), QStringLiteral("02,03"));
    for (int r = 1; r <= 3; ++r) {
        QCOMPARE(formatMessageLine(x.w->rowTexts(r)), texts[r - 1]);
        // A read row's data are what it read last, as the file holds them.
        QCOMPARE(bytes(x.record(r), 0, 6), bytes(records[r - 1], 0, 6));
        if (r < 3)
            QCOMPARE(bytes(x.record(r), 7, 64), bytes(records[r - 1], 7, 64));
    }
    QCOMPARE(bytes(x.record(3), 7, 10), (std::vector<int>{0xC3, 0x5A, 0xE1, 0}));
    // And it runs again: the EEPROM is erased first, so the read shows what the list wrote.
    x.eeprom()->setByteAt(0x20, 0xFF);
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    const auto secondRun = x.tb.requests();
    QCOMPARE(secondRun.size(), size_t(3));
    QCOMPARE(secondRun[0], firstRun[0]);
    QCOMPARE(secondRun[1], firstRun[1]);
    // Rows 1 and 2 send identical requests; row 3 is compared on bytes 0 to 6 only, since its data
    // bytes now come from the file.
    QCOMPARE(bytes(secondRun[2], 0, 6), bytes(firstRun[2], 0, 6));
    QCOMPARE(x.cell(3, TfrmMessage::colData), QStringLiteral("C3,5A,E1"));
    x.tb.clearRecord();
    // The sequence 02,03 sends exactly two requests.
    QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);
    QCOMPARE(x.tb.requests().size(), size_t(2));
    QVERIFY(x.tb.takeMessages().isEmpty());
}

void TestI2cExpert::loadProblems_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("malformed line names the line")
        << listFile({"A0,Write,Yes,0,01", "// fine", "A0,Write,Yes,0,01,G7", "A0,Write,Yes,0,03"}) << 1
        << "load.txt:\nLoading stopped at line 4: the data \"01,G7\" is not two-digit hexadecimal bytes separated by commas. "
           "The rows before it (1) were loaded.";
    QByteArray many(kHeader);
    for (int i = 0; i < 66; ++i)
        many += "A0,Write,Yes,0,01\r\n";
    many += "A0,Write,Yes,0," + QByteArray("AB,").repeated(48) + "AB\r\nSequence:01\r\n";
    // Both refusals are reported in a single message box, and the 64 rows that fit are loaded.
    QTest::newRow("too many and too long, told once")
        << many << 64
        << "load.txt:\nNot loaded, because a list holds at most 64 messages: line 66, 67.\n"
           "Not loaded, because a message holds at most 48 data bytes: line 68.";
}

void TestI2cExpert::loadProblems()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    QFETCH(QString, message);
    Expert x;
    x.load(content);
    QCOMPARE(x.grid()->rows(), rows);
    QCOMPARE(x.tb.takeMessages(), QStringList{message});
    // In both cases the last row loaded holds 01, and the slot after it is empty.
    QCOMPARE(x.cell(rows, TfrmMessage::colData), QStringLiteral("01"));
    QCOMPARE(int(x.record(rows)[7]), 1);
    QVERIFY(MessageRecords::isEmpty(x.record(rows + 1)));
}

void TestI2cExpert::wrongFirstLine()
{
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01"}));
    // Editing after the load marks the list as changed, so the next load first asks whether to
    // save.
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("Yes"), {"42"}});
    x.tb.answer = QMessageBox::No;  // do not save first
    x.load("SPI Data File\r\nA0,Write,Yes,0,07\r\n");
    // The question comes before the header check, and the refusal follows it as a second message.
    QCOMPARE(x.tb.panel(0), QStringLiteral("Unspecified error"));
    QCOMPARE(x.tb.takeMessages(),
             QStringList({"Save changes?",
                          "load.txt is not an I2C message list: its first line is not \"Expert Mode Data File\". Nothing was loaded."}));
    // The window keeps its list, its title and its unsaved state.
    QCOMPARE(x.cell(1, TfrmMessage::colData), QStringLiteral("42"));
    QCOMPARE(int(x.record(1)[7]), 0x42);
    // The title still names the earlier load.txt, and the list is still marked unsaved.
    QCOMPARE(x.w->windowTitle(), QStringLiteral("load.txt"));
    QVERIFY(TfrmMessage::DataChanged);
}

void TestI2cExpert::failedSaveKeepsOldFile()
{
    Expert x;
    x.load(listFile({"A0,Write,Yes,0,01"}));
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("Yes"), {"42"}});
    // The target's folder is gone: the save fails, says why, and changes nothing.
    const QString path = x.dir.filePath(QStringLiteral("gone/list.txt"));
    x.chosenFile = path;
    x.w->mnuSave->trigger();
    const QStringList messages = x.tb.takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Could not save list.txt: ")), qPrintable(messages[0]));
    QVERIFY(TfrmMessage::DataChanged);
    QCOMPARE(x.w->windowTitle(), QStringLiteral("load.txt"));
    QCOMPARE(x.cell(1, TfrmMessage::colData), QStringLiteral("42"));

    // Closing with a failed save keeps the window open.
    x.tb.answer = QMessageBox::Yes;
    QPointer<TfrmMessage> w = x.w;
    x.w->mnuClose->trigger();
    // Processes pending events, so a deferred close or deletion would have happened before the
    // checks.
    QTest::qWait(0);
    QVERIFY(!w.isNull());
    QCOMPARE(x.tb.main().MDIChildCount(), 1);
    QCOMPARE(x.tb.takeMessages().size(), 2);  // the question and the failed save
    // Cleared so that any dialog raised during teardown is cancelled and not pointed at the
    // missing folder.
    x.chosenFile.clear();
}

void TestI2cExpert::saveChangesQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("listKept");
    QTest::newRow("close, Yes") << "close" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("close, No") << "close" << int(QMessageBox::No) << false << false;
    // Cancel keeps the window and its list; Yes saves to the save dialog's file first, and No
    // drops the changes.
    QTest::newRow("close, Cancel") << "close" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("new, Yes") << "new" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("new, No") << "new" << int(QMessageBox::No) << false << false;
    QTest::newRow("new, Cancel") << "new" << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("open, Yes") << "open" << int(QMessageBox::Yes) << true << false;
    QTest::newRow("open, No") << "open" << int(QMessageBox::No) << false << false;
}

void TestI2cExpert::saveChangesQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, listKept);
    Expert x;
    const QString other = x.dir.filePath(QStringLiteral("other.txt"));
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(listFile({"A0,Write,Yes,0,77"}));
    }
    composeRow(x, 1, {QStringLiteral("A0"), QStringLiteral("Write"), QStringLiteral("Yes"), {"42"}});
    QVERIFY(TfrmMessage::DataChanged);
    const QString target = x.dir.filePath(QStringLiteral("saved.txt"));
    x.tb.answer = static_cast<QMessageBox::StandardButton>(answer);
    // The save dialog picks `target`, the open dialog `other`.
    files::setFileDialogHandler([target, other](const files::FileDialogRequest &r) {
        return r.kind == files::FileDialogRequest::Kind::Save ? target : other;
    });
    QPointer<TfrmMessage> w = x.w;
    if (command == QLatin1String("close"))
        x.w->mnuClose->trigger();
    else if (command == QLatin1String("new"))
        x.w->mnuNew->trigger();
    else
        x.w->mnuOpen->trigger();
    // Processes pending events, so a deferred close has finished before the window is checked.
    QTest::qWait(0);
    QCOMPARE(x.tb.takeMessages(), QStringList{"Save changes?"});
    QCOMPARE(QFile::exists(target), saved);
    if (command == QLatin1String("close")) {
        QCOMPARE(w.isNull(), !listKept);
        return;
    }
    // A kept list still shows 42; Open with Yes or No shows the other file's 77; New leaves row 1
    // empty.
    QCOMPARE(x.cell(1, TfrmMessage::colData), listKept ? QStringLiteral("42") : command == QLatin1String("open") ? QStringLiteral("77") : QString());
}

void TestI2cExpert::screenshots()
{
    // TARROW_SCREENSHOTS=folder saves pictures of the window and both editors.
    const QString folder = qEnvironmentVariable("TARROW_SCREENSHOTS");
    // Without the variable the test is skipped, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("set TARROW_SCREENSHOTS to a folder to take screenshots");
    Expert x;
    x.tb.main().resize(1100, 600);
    x.tb.main().show();
    // Row 4 addresses 0x50 with no device, so Send All stops there and the picture shows the error
    // state.
    x.load(listFile({"A0,Write,Yes,0,00,12,34,56,Comments: three bytes to 00", "A0,Write,No,0,00", "A1,Read,Yes,10,FF,FF,FF,Comments: read them back",
                     "50,Write,Yes,0,01", "Sequence:01,02,03"}));
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // Waits briefly so pending paints are done before grab.
    QTest::qWait(50);
    x.tb.main().grab().save(folder + QStringLiteral("/expert-window.png"));
    TfrmEditor *e = x.openEditor(3);
    QTest::qWait(50);
    e->grab().save(folder + QStringLiteral("/expert-editor.png"));
    e->FormClose();
    QTest::mouseDClick(x.w->edtSequence, Qt::LeftButton);
    QTest::qWait(50);
    TfrmSequenceEditor::existing()->grab().save(folder + QStringLiteral("/expert-sequence.png"));
    // Narrow, scrolled to the right: the fixed columns stay.
    x.tb.main().resize(640, 400);
    QTest::qWait(50);
    // Scrolled to the far right, only the scrollable columns move.
    x.grid()->horizontalScrollBar()->setValue(x.grid()->horizontalScrollBar()->maximum());
    QTest::qWait(50);
    x.tb.main().grab().save(folder + QStringLiteral("/expert-window-scrolled.png"));
}

// QTEST_MAIN creates the application object and runs the test slots in the order they are
// declared.
QTEST_MAIN(TestI2cExpert)
#include "tst_i2cexpert.moc"
