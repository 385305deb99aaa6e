// The expander-with-EEPROM panel (TfrmPN00001) on its virtual device (XP0803 at 0xB0 and 0x30):
// whole-memory write and verify, verify failures, the data file (save, open, short form, bad
// files, failed saves), the cell editor, the port lamps and closing with changes.
#include "PanelFixture.h"

#include "core/FileDialogs.h"
#include "panels/clock_memory/PN00001.h"
#include "panels/clock_memory/PN00001File.h"
#include "sim/models/ExpanderEeprom.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <sys/resource.h>

using namespace tarrow;
using namespace tarrow::test;

namespace {
// Two register files and one XP0803 answering at 0xB0 (the EEPROM function) and 0x30 (the port
// function).
const QString kBoard = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nXP0803 0xB0 0x30\n");

// Opens one panel on a fresh board for each test and undoes the static state, file dialog handler
// and message answer afterwards, so tests do not leak into each other.
struct Fixture {
    TestBoard tb{kBoard};
    TfrmPN00001 *panel = nullptr;
    QTemporaryDir dir;
    Fixture()
    {
        // kind().address is static and other tests change it (openShortFile sets 0xB4,
        // addressChecks sets 0x50 and 0xB2), so it is reset before every panel opens.
        TfrmPN00001::kind().address = 0xB0;
        // Resets the panel's stored state, including the IO address, to defaults before the panel
        // reads it.
        TfrmPN00001::state() = {};
        panel = qobject_cast<TfrmPN00001 *>(openPanel(tb, QStringLiteral("TfrmPN00001")));
        // Drops the transfers made while opening, so each test's request list starts empty.
        tb.clearRecord();
    }
    ~Fixture()
    {
        // Removes the test's dialog handler and answers No, so closing a changed panel neither
        // blocks on a question nor saves.
        files::setFileDialogHandler(nullptr);
        tb.answer = QMessageBox::No;
        closeWindowOf(panel);
    }
    template <class T = QWidget> T *find(const QString &name) { return child<T>(panel, name); }
    void click(const QString &name) { find<QAbstractButton>(name)->click(); }
    QTableWidget *grid() { return find<QTableWidget>("stgMemory"); }
    // Row 0 and column 0 of the grid are headers, so address a sits at row a/16+1, column a%16+1;
    // for example 0x1F lands in row 2, column 16.
    void setCell(int a, const QString &text) { grid()->item(a / 16 + 1, a % 16 + 1)->setText(text); }
    sim::ExpanderEeprom::EepromFunction *eeprom() { return tb.board().i2cAs<sim::ExpanderEeprom::EepromFunction>(0xB0); }
    sim::ExpanderEeprom::PortFunction *port() { return tb.board().i2cAs<sim::ExpanderEeprom::PortFunction>(0x30); }
    // A distinct byte per address.
    static int pattern(int a) { return (a * 7 + 3) & 0xFF; }
    void fillPattern()
    {
        for (int a = 0; a < 256; ++a)
            setCell(a, hexText(pattern(a)));
    }
    // The next file dialog answers with path (and records its title).
    QString lastTitle;
    void answerDialogs(const QString &path)
    {
        lastTitle.clear();
        // Captures this and path by value; returning an empty path is how a test checks that no
        // dialog was needed (lastTitle stays empty).
        files::setFileDialogHandler([this, path](const files::FileDialogRequest &r) {
            lastTitle = r.title;
            return path;
        });
    }
    QString path(const QString &name) { return dir.filePath(name); }
    void menu(const QString &name) { panel->findChild<QAction *>(name)->trigger(); }
};
}  // namespace

class TestPN00001 : public QObject {
    Q_OBJECT
private slots:
    void creation();
    void cellEditingAndWordAddress();
    void writeAllThenVerify();
    void writeAllStopsWhenTheDeviceIsBusy();
    void writeAllCancelled();
    void verifyFindsDifference();
    void verifyReadFails();
    void readAllAndReadByte();
    void saveThenOpenRestoresEverything();
    void openShortFile();
    void openBadFiles_data();
    void openBadFiles();
    void failedSaveKeepsOldFile();
    void lampsAndPort();
    void addressChecks();
    void closingAsksToSave();
    void screenshot();
};

void TestPN00001::creation()
{
    Fixture f;
    QCOMPARE(f.panel->windowTitle(), TfrmPN00001::defaultCaption());
    // Sixteen data rows plus the header row; item(0, 16) is the last column header and item(11, 0)
    // is the row header of row 10.
    QCOMPARE(f.grid()->rowCount(), 17);
    QCOMPARE(f.grid()->item(0, 16)->text(), QStringLiteral("F"));
    QCOMPARE(f.grid()->item(11, 0)->text(), QStringLiteral("A"));
    QCOMPARE(f.panel->cellText(0xFF), QStringLiteral("FF"));
    QCOMPARE(f.find<QLabel>("lblWord")->text(), QStringLiteral("00h    0d"));
    QCOMPARE(f.find<QSpinBox>("spnCycleTime")->value(), 10);
    QCOMPARE(f.find<QLineEdit>("edtAddress")->text(), QStringLiteral("B0"));
    QCOMPARE(f.find<QLineEdit>("edtIOAddress")->text(), QStringLiteral("30"));
    QCOMPARE(f.find<QAbstractButton>("chbAuto")->text(), QStringLiteral("Auto Write On"));
    // All eight port lamps start lit.
    for (int bit = 0; bit < 8; ++bit)
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("chbP%1").arg(bit))->isChecked());
    QStringList menu;
    for (QAction *a : f.panel->mergedMenus().at(0)->actions())
        if (!a->isSeparator())
            menu << a->text();
    QCOMPARE(menu, (QStringList{"Open", "Save", "Save As...", "Close", "Close All", "E&xit"}));
    QVERIFY(!f.panel->changed());
    // Active, the panel shows its File menu in the main window's place, maximised.
    showMain(f.tb);
    QCoreApplication::processEvents();
    QList<QMenu *> bar;
    for (QAction *a : f.tb.main().menuBar()->actions())
        if (a->isVisible() && a->menu() && a->menu()->title() == QLatin1String("&File"))
            bar << a->menu();
    QCOMPARE(bar, f.panel->mergedMenus());
    QVERIFY(f.panel->subWindow()->isMaximized());
}

void TestPN00001::cellEditingAndWordAddress()
{
    Fixture f;
    showMain(f.tb);
    auto *grid = f.grid();
    grid->setCurrentCell(2, 16);  // row "1", column "F"
    // Row 2, column 16 is address 0x1F, shown in hex and in decimal.
    QCOMPARE(f.find<QLabel>("lblWord")->text(), QStringLiteral("1Fh     31d"));
    QTest::keyClick(grid->viewport(), Qt::Key_F2);
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("edtCell"));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("7"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits queued
    QCOMPARE(f.panel->cellText(0x1F), QStringLiteral("07"));
    QVERIFY(f.panel->changed());
    f.click("btnReadOne");
    // Read One reads a single byte at the current cell's address; the fresh simulated EEPROM holds
    // FF there, which overwrites the edited 07.
    QCOMPARE(transfers(f.tb.requests()), (QStringList{"B0 R 1F #1"}));
    QCOMPARE(f.panel->cellText(0x1F), QStringLiteral("FF"));

    // An emptied cell becomes FF; the preset completes on leaving and fills every cell.
    auto *preset = f.find<QLineEdit>("edtPreset");
    typeInto(preset, QStringLiteral("a"));
    // The preset is padded to two digits only when focus leaves the edit, so the Set button is
    // clicked afterwards.
    leave(f.panel, f.find("btnSet"));
    QCOMPARE(preset->text(), QStringLiteral("0A"));
    f.click("btnSet");
    QCOMPARE(f.panel->cellText(0x00), QStringLiteral("0A"));
    QCOMPARE(f.panel->cellText(0xFF), QStringLiteral("0A"));
}

void TestPN00001::writeAllThenVerify()
{
    Fixture f;
    f.fillPattern();
    f.click("btnWrite");
    const auto rq = f.tb.requests();
    // 256 bytes written four at a time gives 64 page requests.
    QCOMPARE(rq.size(), size_t(64));
    // Page 1: register 0x04, count 4, bytes 4..7 and the next page's first byte in the request.
    QCOMPARE(bytes(rq[1], 1, 12), (std::vector<int>{11, 5, 4, 0, 0, 0xB0, 0x04, Fixture::pattern(4), Fixture::pattern(5),
                                                     Fixture::pattern(6), Fixture::pattern(7), Fixture::pattern(8)}));
    // The last page, at 0xFC, has no following page, so the slot after its four bytes holds 0.
    QCOMPARE(bytes(rq[63], 7, 12), (std::vector<int>{0xFC, Fixture::pattern(252), Fixture::pattern(253),
                                                     Fixture::pattern(254), Fixture::pattern(255), 0}));
    for (int a = 0; a < 256; ++a)
        QCOMPARE(int(f.eeprom()->byteAt(a)), Fixture::pattern(a));
    // No page was refused, because the default cycle time of 10 covers the device's write cycle.
    QCOMPARE(f.eeprom()->refused(), 0);
    // The progress bar's container is hidden again once Write All ends.
    QVERIFY(f.tb.main().progressBar()->parentWidget()->isHidden());
    f.tb.clearRecord();

    f.click("btnVerify");
    // Verify reads sixteen 16-byte rows; the last row starts at 0xF0.
    QCOMPARE(transfers(f.tb.requests()).size(), 16);
    QCOMPARE(transfers(f.tb.requests()).at(15), QStringLiteral("B0 R F0 #16"));
    QVERIFY(f.tb.takeMessages().isEmpty());
    QCOMPARE(f.tb.panel(0), QStringLiteral("Verified: all 256 bytes match the grid"));
    QVERIFY(f.tb.panelMarkup(0).contains(QLatin1String("clGreen")));
    QVERIFY(f.grid()->isEnabled());
}

void TestPN00001::writeAllStopsWhenTheDeviceIsBusy()
{
    // A write time shorter than the device's write cycle: the second page is not acknowledged.
    Fixture f;
    f.fillPattern();
    // A cycle time of 0 with a frozen clock means the device is still busy when the second page
    // arrives, so only two requests are made.
    f.find<QSpinBox>("spnCycleTime")->setValue(0);
    f.tb.board().clock().freeze();  // the write cycle never ends by itself
    f.click("btnWrite");
    QCOMPARE(f.tb.requests().size(), size_t(2));
    QCOMPARE(f.tb.panel(0), QStringLiteral("Write All failed at 0x04 (%1): bytes 0x00..0x03 are written, 0x04..0xFF are not")
                                .arg(statusText(Status::AddressNacked)));
    // Page 0 (addresses 0x00 to 0x03) reached the EEPROM; address 4 still holds the erased value.
    QCOMPARE(int(f.eeprom()->byteAt(3)), Fixture::pattern(3));
    QCOMPARE(int(f.eeprom()->byteAt(4)), 0xFF);
}

void TestPN00001::writeAllCancelled()
{
    Fixture f;
    f.fillPattern();
    bool cancelShown = false, verifyShown = true, progressShown = false;
    int progress = 0;
    // Runs during Write All, which keeps the event loop turning between pages, so the button and
    // progress states seen here are the ones shown mid-write.
    QTimer::singleShot(60, f.panel, [&] {
        cancelShown = f.find<QAbstractButton>("btnCancel")->isEnabled();
        verifyShown = f.find<QAbstractButton>("btnVerify")->isEnabled();
        progressShown = !f.tb.main().progressBar()->parentWidget()->isHidden();
        progress = f.tb.main().progressBar()->value();
        f.click("btnCancel");
    });
    f.click("btnWrite");
    const int pages = int(f.tb.requests().size());
    QVERIFY(pages > 0 && pages < 64);
    QVERIFY(cancelShown && !verifyShown && progressShown);
    // The progress bar counts pages, so its value equals the number of page requests sent before
    // the cancel.
    QCOMPARE(progress, pages);
    // Each page holds 4 bytes: with, say, 10 pages sent, bytes 0x00..0x27 are written and
    // 0x28..0xFF are not.
    QCOMPARE(f.tb.panel(0), QStringLiteral("Write All cancelled: bytes 0x00..0x%1 are written, 0x%2..0xFF are not")
                                .arg(hexText(pages * 4 - 1), hexText(pages * 4)));
    QCOMPARE(int(f.eeprom()->byteAt(pages * 4 - 1)), Fixture::pattern(pages * 4 - 1));
    QCOMPARE(int(f.eeprom()->byteAt(pages * 4)), 0xFF);
    QVERIFY(!f.find<QAbstractButton>("btnCancel")->isEnabled());
    QVERIFY(f.find<QAbstractButton>("btnVerify")->isEnabled());
}

void TestPN00001::verifyFindsDifference()
{
    Fixture f;
    for (int a = 0; a < 256; ++a)
        f.eeprom()->setByteAt(a, 0xFF);
    // A single difference at 0x23, with every other cell matching the erased device.
    f.eeprom()->setByteAt(0x23, 0x00);
    f.setCell(0x23, QStringLiteral("12"));
    f.click("btnVerify");
    QCOMPARE(f.tb.takeMessages(),
             (QStringList{"Device failed Verify at Address 0x23\rRead value=0x00\rCorrect value=0x12"}));
    // 0x23 falls in the third 16-byte row (0x20 to 0x2F), so Verify stops after three reads.
    QCOMPARE(transfers(f.tb.requests()).size(), 3);  // stopped at the row of the difference
    QCOMPARE(f.tb.panel(0), QStringLiteral("Verify failed at address 0x23"));
    // The grid is enabled again after Verify fails.
    QVERIFY(f.grid()->isEnabled());
}

void TestPN00001::verifyReadFails()
{
    Fixture f;
    // With the device gone, the very first read at address 0x00 fails and produces one message.
    f.tb.board().removeI2c(0xB0);
    f.click("btnVerify");
    const QStringList m = f.tb.takeMessages();
    QCOMPARE(m.size(), 1);
    QVERIFY2(m[0].startsWith(QStringLiteral("Verify could not read the EEPROM at address 0x00")), qPrintable(m[0]));
    QVERIFY(!f.tb.panel(0).contains(QLatin1String("Verified")));
    QVERIFY(f.grid()->isEnabled());
}

void TestPN00001::readAllAndReadByte()
{
    Fixture f;
    for (int a = 0; a < 256; ++a)
        f.eeprom()->setByteAt(a, static_cast<uint8_t>(Fixture::pattern(a)));
    f.click("btnRead");
    const QStringList t = transfers(f.tb.requests());
    // Read All uses eight 32-byte reads; the second one starts at 0x20.
    QCOMPARE(t.size(), 8);
    QCOMPARE(t[1], QStringLiteral("B0 R 20 #32"));
    for (int a = 0; a < 256; ++a)
        QCOMPARE(f.panel->cellText(a), hexText(Fixture::pattern(a)));
    // A failed Read All stops at once and leaves the grid.
    f.setCell(0, QStringLiteral("AA"));
    // Removing the device makes the first read fail; the grid keeps the "AA" typed beforehand.
    f.tb.board().removeI2c(0xB0);
    f.tb.clearRecord();
    f.click("btnRead");
    QCOMPARE(f.tb.requests().size(), size_t(1));
    QCOMPARE(f.panel->cellText(0), QStringLiteral("AA"));
}

void TestPN00001::saveThenOpenRestoresEverything()
{
    Fixture f;
    f.fillPattern();
    // Auto Write is on, so typing into the IO edit also writes the port; the saved file records
    // 5A.
    typeInto(f.find<QLineEdit>("edtIO"), QStringLiteral("5A"));  // writes the port (Auto Write on)
    f.find<QSpinBox>("spnCycleTime")->setValue(25);
    const QString file = f.path(QStringLiteral("image.mem"));
    f.answerDialogs(file);
    f.menu(QStringLiteral("mnuSave"));
    // The first Save on a panel with no file name falls through to the Save As dialog.
    QCOMPARE(f.lastTitle, QStringLiteral("Save As..."));
    QVERIFY(!f.panel->changed());
    QCOMPARE(f.panel->windowTitle(), QStringLiteral("image.mem"));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // 302 bytes: cell 0xFF sits at offset 42 + 0xFF, so the 256 grid bytes fill offsets 42 to 297
    // and the last four bytes hold the port value 0x5A.
    QCOMPARE(bytes.size(), 302);
    QCOMPARE(bytes.left(6), QByteArray("\xB0\x00\x50\x00\x4E\x00", 6));
    QCOMPARE(bytes.mid(36, 6), QByteArray("\xB0\x00\x19\x00\x00\x01", 6));
    QCOMPARE(uint8_t(bytes[42 + 0xFF]), uint8_t(Fixture::pattern(0xFF)));
    QCOMPARE(bytes.mid(298, 4), QByteArray("\x30\x00\x5A\x00", 4));

    // Everything changed, then the file opened: every byte back, 0xF2..0xFF too.
    typeInto(f.find<QLineEdit>("edtPreset"), QStringLiteral("00"));
    f.click("btnSet");
    f.find<QSpinBox>("spnCycleTime")->setValue(10);
    f.tb.clearRecord();
    f.menu(QStringLiteral("mnuOpen"));
    QCOMPARE(f.lastTitle, QStringLiteral("Open PN0000x Data File"));
    for (int a = 0; a < 256; ++a)
        QCOMPARE(f.panel->cellText(a), hexText(Fixture::pattern(a)));
    QCOMPARE(f.find<QSpinBox>("spnCycleTime")->value(), 25);
    QCOMPARE(f.find<QLineEdit>("edtIO")->text(), QStringLiteral("5A"));
    QVERIFY(!f.find<QAbstractButton>("chbP0")->isChecked());
    QVERIFY(f.find<QAbstractButton>("chbP1")->isChecked());
    // Opening a file restores the IO edit and the lamps without writing the port.
    QVERIFY(f.tb.requests().empty());  // opening writes nothing to the port
    QVERIFY(!f.panel->changed());
    QCOMPARE(f.panel->windowTitle(), QStringLiteral("image.mem"));
    // Save again: no dialog, the second title from now on.
    f.answerDialogs(QString());
    f.menu(QStringLiteral("mnuSave"));
    QVERIFY(f.lastTitle.isEmpty());
    f.menu(QStringLiteral("mnuSaveAs"));
    QCOMPARE(f.lastTitle, QStringLiteral("Save PN0000x Data As"));
}

void TestPN00001::openShortFile()
{
    Fixture f;
    pnfile::MemImage image;
    image.eepromAddress = 0xB4;
    image.writeTime = 12;
    for (int a = 0; a < 256; ++a)
        image.eeprom[static_cast<size_t>(a)] = static_cast<uint8_t>(Fixture::pattern(a));
    const QString file = f.path(QStringLiteral("old.mem"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Cutting the file to 284 bytes keeps the 42 bytes before the memory plus 242 grid bytes,
    // which covers addresses 0x00..0xF1.
    out.write(pnfile::encode(image).left(284));
    out.close();
    f.setCell(0xF2, QStringLiteral("C3"));
    f.answerDialogs(file);
    f.menu(QStringLiteral("mnuOpen"));
    QCOMPARE(f.panel->cellText(0xF1), hexText(Fixture::pattern(0xF1)));
    // Cells from 0xF2 up are missing from the file, so they keep their grid values: the "C3" typed
    // here and the FF at 0xFF.
    QCOMPARE(f.panel->cellText(0xF2), QStringLiteral("C3"));
    QCOMPARE(f.panel->cellText(0xFF), QStringLiteral("FF"));
    QCOMPARE(f.find<QLineEdit>("edtAddress")->text(), QStringLiteral("B4"));
    // Opening the file also sets the panel kind's static address, not just the edit field.
    QCOMPARE(int(TfrmPN00001::kind().address), 0xB4);
    QCOMPARE(f.find<QSpinBox>("spnCycleTime")->value(), 12);
    QVERIFY2(f.tb.panel(0).contains(QLatin1String("0xF2..0xFF")), qPrintable(f.tb.panel(0)));
}

void TestPN00001::openBadFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("message");  // a message box (else "Invalid Data File" in the status)
    // A valid file made from a default image; each row below spoils one part of it.
    const QByteArray good = pnfile::encode({});
    QByteArray wrongId = good;
    wrongId[2] = 'Q';
    QByteArray wrongSize = good;
    wrongSize[41] = 2;
    QTest::newRow("identification") << wrongId << false;
    QTest::newRow("size word") << wrongSize << false;
    // 283 bytes is one byte under the shortest file openShortFile accepts, and it is reported in a
    // message box.
    QTest::newRow("too short") << good.left(283) << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("text") << QByteArray("hello\r\n") << true;
}

void TestPN00001::openBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, message);
    Fixture f;
    f.fillPattern();
    f.find<QSpinBox>("spnCycleTime")->setValue(30);
    const QString file = f.path(QStringLiteral("bad.mem"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    f.answerDialogs(file);
    f.menu(QStringLiteral("mnuOpen"));
    const QStringList m = f.tb.takeMessages();
    if (message) {
        QCOMPARE(m.size(), 1);
        QVERIFY2(m[0].contains(QLatin1String("bad.mem")), qPrintable(m[0]));
    } else {
        QVERIFY(m.isEmpty());
        QCOMPARE(f.tb.panelMarkup(0), QStringLiteral("<FONT color=\"clRed\"> Invalid Data File</FONT>"));
    }
    // However the open fails, the grid, the cycle time and the window title stay as they were.
    for (int a = 0; a < 256; ++a)
        QCOMPARE(f.panel->cellText(a), hexText(Fixture::pattern(a)));
    QCOMPARE(f.find<QSpinBox>("spnCycleTime")->value(), 30);
    QCOMPARE(f.panel->windowTitle(), TfrmPN00001::defaultCaption());
}

void TestPN00001::failedSaveKeepsOldFile()
{
    Fixture f;
    const QString file = f.path(QStringLiteral("keep.mem"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("old contents");
    out.close();
    typeInto(f.find<QLineEdit>("edtPreset"), QStringLiteral("11"));
    f.answerDialogs(file);
    // The disk takes no more than 100 bytes per file (also for root): the new file cannot be written.
    struct rlimit was {};
    // Keeps the current limit so it can be restored.
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &was), 0);
    // Writing past the limit raises SIGXFSZ, which would end the process; ignoring it makes the
    // write fail with an error instead.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 100;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = f.panel->mnuSaveAsClick();
    // Limit and handler are restored before any QVERIFY, since a failing check returns at once and
    // would leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, oldHandler);
    // The 302-byte file cannot fit under the 100-byte limit, so the save reports failure.
    QVERIFY(!saved);
    const QStringList m = f.tb.takeMessages();
    QCOMPARE(m.size(), 1);
    QVERIFY2(m[0].contains(QLatin1String("the file is unchanged")), qPrintable(m[0]));
    QFile check(file);
    QVERIFY(check.open(QIODevice::ReadOnly));
    // The existing 12-byte file is untouched.
    QCOMPARE(check.readAll(), QByteArray("old contents"));
    // A failed save leaves the panel marked changed and keeps the default title.
    QVERIFY(f.panel->changed());
    QCOMPARE(f.panel->windowTitle(), TfrmPN00001::defaultCaption());
}

void TestPN00001::lampsAndPort()
{
    Fixture f;
    // Auto Write on: clicking the lit lamp P3 clears bit 3 and writes the byte.
    f.click("chbP3");
    // All lamps were lit, so the byte was 0xFF; clearing bit 3 gives 0xFF & ~0x08 = 0xF7.
    QCOMPARE(f.find<QLineEdit>("edtIO")->text(), QStringLiteral("F7"));
    QCOMPARE(transfers(f.tb.requests()), (QStringList{"30 W F7"}));
    QCOMPARE(int(f.port()->latch()), 0xF7);
    f.tb.clearRecord();

    // Read IO: the pins (one held low outside) show in the edit and the lamps; nothing is written.
    f.port()->setExternalLow(0x01);
    f.click("btnReadIO");
    QCOMPARE(transfers(f.tb.requests()), (QStringList{"30 R #1"}));
    // The latch is F7 and pin 0 is held low from outside, so the pins read F7 & ~0x01 = F6.
    QCOMPARE(f.find<QLineEdit>("edtIO")->text(), QStringLiteral("F6"));
    QVERIFY(!f.find<QAbstractButton>("chbP0")->isChecked());
    QVERIFY(!f.find<QAbstractButton>("chbP3")->isChecked());
    QVERIFY(f.find<QAbstractButton>("chbP7")->isChecked());
    f.tb.clearRecord();

    // Auto Write off: lamps change the edit only; Write IO sends it.
    f.click("chbAuto");
    QCOMPARE(f.find<QAbstractButton>("chbAuto")->text(), QStringLiteral("Auto Write Off"));
    f.click("chbP0");
    // Ticking lamp P0 sets bit 0 again: F6 | 0x01 = F7, with no transfer while Auto Write is off.
    QCOMPARE(f.find<QLineEdit>("edtIO")->text(), QStringLiteral("F7"));
    QVERIFY(f.tb.requests().empty());
    f.click("btnWriteIO");
    QCOMPARE(transfers(f.tb.requests()), (QStringList{"30 W F7"}));
    f.tb.clearRecord();
    typeInto(f.find<QLineEdit>("edtIO"), QString());
    // With an empty IO edit, Write IO sends nothing and shows one message instead.
    f.click("btnWriteIO");
    QVERIFY(f.tb.requests().empty());
    QCOMPARE(f.tb.takeMessages().size(), 1);
}

void TestPN00001::addressChecks()
{
    Fixture f;
    showMain(f.tb);
    typeInto(f.find<QLineEdit>("edtAddress"), QStringLiteral("50"));
    // 0x50 is rejected with a message, yet the kind's address is still set to it.
    QCOMPARE(f.tb.takeMessages(), (QStringList{"Invalid Address Entered for EEPROM"}));
    QCOMPARE(int(TfrmPN00001::kind().address), 0x50);
    typeInto(f.find<QLineEdit>("edtAddress"), QStringLiteral("B3"));
    QVERIFY(f.tb.takeMessages().isEmpty());
    // B3 is accepted without a message but stored with bit 0 cleared, as 0xB2.
    QCOMPARE(int(TfrmPN00001::kind().address), 0xB2);
    typeInto(f.find<QLineEdit>("edtIOAddress"), QStringLiteral("91"));
    // The IO address is checked only when focus leaves the edit; 91 is stored as 0x90.
    leave(f.panel, f.find("btnReadIO"));
    QCOMPARE(f.tb.takeMessages(), (QStringList{"Invalid Address Entered for IO Expander"}));
    QCOMPARE(int(TfrmPN00001::state().ioAddress), 0x90);
}

void TestPN00001::closingAsksToSave()
{
    Fixture f;
    showMain(f.tb);
    typeInto(f.find<QLineEdit>("edtPreset"), QStringLiteral("1"));
    QVERIFY(f.panel->changed());
    QPointer<QWidget> p = f.panel;
    // Cancel at the save prompt keeps the panel open and visible.
    f.tb.answer = QMessageBox::Cancel;
    f.panel->subWindow()->close();
    QCOMPARE(f.tb.takeMessages(), (QStringList{"Save changes?"}));
    QVERIFY(p && p->isVisible());
    f.tb.answer = QMessageBox::No;
    closeWindowOf(f.panel);
    QVERIFY(!p);
    // A panel reopened after closing without saving starts unchanged.
    f.panel = qobject_cast<TfrmPN00001 *>(openPanel(f.tb, QStringLiteral("TfrmPN00001")));
    QVERIFY(!f.panel->changed());
}

void TestPN00001::screenshot()
{
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    // Runs only when a screenshot directory is given in the environment.
    if (dir.isEmpty())
        QSKIP("TARROW_SCREENSHOTS not set");
    Fixture f;
    f.tb.main().resize(1200, 760);
    showMain(f.tb);
    f.fillPattern();
    f.click("chbP3");
    f.grid()->setCurrentCell(3, 5);
    QVERIFY(f.tb.main().grab().save(dir + QStringLiteral("/pn00001.png")));
    auto *nv = openPanel(f.tb, QStringLiteral("TfrmNV0501"));
    // Gives the second panel time to paint before the grab.
    QTest::qWait(50);
    QVERIFY(f.tb.main().grab().save(dir + QStringLiteral("/nv0501.png")));
    closeWindowOf(nv);
}

QTEST_MAIN(TestPN00001)
#include "tst_pn00001.moc"
