// The SPI expert window on the virtual board: the editor, the row commands, the runs, the list
// file; driven through the real widgets, checked on the requests the board received and on the
// screen.
#include "support/TestBoard.h"

#include "expert/CellRowGrid.h"
#include "expert/ExpertMode.h"
#include "core/FileDialogs.h"
#include "expert/MessageEditor.h"
#include "expert/MessageGrid.h"
#include "expert/SPIMessageEditor.h"
#include "expert/Sequence.h"
#include "expert/SpiListFile.h"
#include "core/PanelRegistry.h"
#include "sim/models/SpiIdDevice.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace tarrow;
using namespace tarrow::expert;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

namespace {

using W = TfrmSPIexpert;

// The main window on the virtual board (probe devices and the SF0001) with the SPI expert window
// open. File dialogs answer with `chosenFile` (empty: cancelled).
struct Expert {
    // The dialog handler is installed before the window opens, so every file dialog the window
    // asks for is recorded and answered from chosenFile.
    Expert() : tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nspi SF0001 0x60\n"))
    {
        // Each request is kept in dialogs so tests can check its kind, title, filter and default
        // suffix.
        files::setFileDialogHandler([this](const files::FileDialogRequest &r) {
            dialogs << r;
            return chosenFile;
        });
        tb.main().show();
        // The window is created by class name; qobject_cast gives null if something else comes
        // back, which windowAndMenus checks.
        w = qobject_cast<TfrmSPIexpert *>(createChildWindow(&tb.main(), QStringLiteral("TfrmSPIexpert")));
    }
    // The handler captures this, so it is cleared here to stop a later dialog from calling into a
    // destroyed Expert.
    ~Expert()
    {
        tb.answer = QMessageBox::No;  // closing at the end asks nothing that could block
        files::setFileDialogHandler(nullptr);
    }

    MessageGrid *grid() const { return w->grdData; }
    QString cell(int row, int col) const { return w->grdData->cell(row, col); }
    // The index is the message number: tests pass 1 for the first message and 64 for the last of
    // 64.
    const Report &record(int m) const { return w->SPI_Message_Data()[m]; }
    // This is the first SPI device of the board, cast to SpiIdDevice; the cast gives null if that
    // device has another type.
    sim::SpiIdDevice *device() { return dynamic_cast<sim::SpiIdDevice *>(tb.board().spiDevices().front().second.get()); }

    // Rows are numbered from 1 as in the Msg # logic, so row r is model row r-1. The grid scrolls
    // first so that visualRect lies inside the viewport when the click lands.
    void clickRow(int row)
    {
        grid()->scrollToItem(grid()->item(row - 1, W::colData));
        const QRect r = grid()->visualRect(grid()->model()->index(row - 1, W::colData));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The single click makes the row current before the double-click opens the editor. The result
    // is whatever messageEditor returns and may be null.
    TfrmSPIEditor *openEditor(int row)
    {
        clickRow(row);
        const QRect r = grid()->visualRect(grid()->model()->index(row - 1, W::colData));
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
        return w->messageEditor();
    }
    // The file is truncated so that a second write under the same name leaves no tail of the
    // longer content.
    QString write(const QByteArray &content, const QString &name = QStringLiteral("load.txt"))
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
        return path;
    }
    // Writes a list file (bytes as given) and opens it through the File menu.
    void load(const QByteArray &content)
    {
        // chosenFile is cleared after the menu action, so any later dialog counts as cancelled
        // unless a test sets a file again.
        chosenFile = write(content);
        w->mnuOpen->trigger();
        chosenFile.clear();
    }

    TestBoard tb;
    TfrmSPIexpert *w = nullptr;
    QTemporaryDir dir;
    QString chosenFile;
    QList<files::FileDialogRequest> dialogs;
};

// Each message takes two lines: "delay,MOSI bytes" and then ",MISO bytes". For example,
// listFile({"0,11,01", ","}) gives "SPI Data File\r\n0,11,01\r\n,\r\n". Text goes through
// toLatin1, so list contents must stay within Latin-1.
QByteArray listFile(const QStringList &lines, const char *header = "SPI Data File")
{
    return QByteArray(header) + "\r\n" + lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

// Types into cell k of a one-row grid (an empty text empties the cell); the edit stays open.
QLineEdit *typeCell(CellRowGrid *g, int k, const QString &text)
{
    // An edit is opened only when none is open or the open one is in another column, so a second
    // call for the same cell keeps typing into the open edit.
    if (!g->openEditor() || g->currentColumn() != k) {
        g->setCurrentCell(0, k);
        g->editItem(g->item(0, k));
    }
    QLineEdit *e = g->openEditor();
    if (!e)
        return nullptr;
    // Selecting all and pressing Backspace empties the old text through the edit's own key
    // handling before the new text is typed.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
    return e;
}

// Composes a message through the editor, as a user would.
void compose(Expert &x, int message, const QStringList &data, int delay = 0, const QString &notes = QString())
{
    // Message m has its MOSI row at grid row 2m-1.
    TfrmSPIEditor *e = x.openEditor(2 * message - 1);
    QVERIFY(e && e->isVisible());
    // The byte count is changed by arrow keys, one step at a time, so that the editor adds or
    // drops cells as it does for a user.
    while (e->spnBytes->value() < data.size())
        QTest::keyClick(e->spnBytes, Qt::Key_Up);
    while (e->spnBytes->value() > data.size())
        QTest::keyClick(e->spnBytes, Qt::Key_Down);
    for (int k = 0; k < data.size(); ++k)
        QVERIFY(typeCell(e->grdWrite, k, data[k]));
    e->edtDelay->setValue(delay);
    e->edtComments->setText(notes);
    QTest::mouseClick(e->btnClose, Qt::LeftButton);
    QVERIFY(!e->isVisible());
}

// Which messages the requests came from: the lists below give each message its own last byte.
QList<int> lastBytes(const std::vector<Report> &requests)
{
    // r[3] holds the byte count and the data start at r[6], so the last data byte is r[5 + r[3]].
    // For "11,02", r[3]=2 and r[7]=0x02.
    QList<int> out;
    for (const auto &r : requests)
        out << r[static_cast<size_t>(5 + r[3])];
    return out;
}

// Three messages the SF0001 ignores (first byte 0x11), told apart by their last byte.
QStringList threeMessages(const QString &delays = QStringLiteral("0,0,0"))
{
    // The delays text must split into exactly three parts. For example, "20,0,0" gives message 1 a
    // 20 ms delay; every message is followed by an empty MISO line.
    const QStringList d = delays.split(QLatin1Char(','));
    return {d[0] + ",11,01", ",", d[1] + ",11,02", ",", d[2] + ",11,03", ","};
}

}  // namespace

class TestSpiExpert : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void windowAndMenus();
    void dataColumnFollowsWidth();
    void identification();
    void frames_data();
    void frames();
    void editorOpensOnMessage_data();
    void editorOpensOnMessage();
    void editorClosingWritesRowAndRecord();
    void sendAll();
    void sequence_data();
    void sequence();
    void continuous();
    void delayKeepsWindowResponsive();
    void rowCommands();
    void clearAndPaste();
    void compact();
    void fileRoundTrip();
    void secondHeaderAccepted();
    void wrongFirstLine();
    void loadWhatFits();
    void failedSaveKeepsOldFile();
    void closeQuestions_data();
    void closeQuestions();
    void newPage_data();
    void newPage();
    void screenshots();
};

// The sequence editor is a single instance that outlives each Expert, so it is deleted after every
// test; otherwise existing() would find the previous test's editor.
void TestSpiExpert::cleanup()
{
    if (auto *s = TfrmSequenceEditor::existing())
        delete s;
}

void TestSpiExpert::windowAndMenus()
{
    Expert x;
    QVERIFY(x.w);
    QCOMPARE(instanceReference(QStringLiteral("TfrmSPIexpert")).data(), static_cast<QWidget *>(x.w));
    QCOMPARE(x.w->windowTitle(), QStringLiteral("SPI Expert Mode"));
    QVERIFY(x.w->parentWidget()->isMaximized());
    // Sixteen rows hold the eight default messages, two rows each.
    QCOMPARE(x.grid()->rows(), 16);
    QCOMPARE(x.grid()->fixedColumns(), 2);
    QStringList headers;
    for (int c = 0; c < W::colCount; ++c)
        headers << x.grid()->horizontalHeaderItem(c)->text();
    QCOMPARE(headers, QStringList({"Msg #", "I/O", "Data", "Delay", "Notes"}));
    QCOMPARE(x.grid()->columnWidth(W::colNotes), 181);
    for (int m = 1; m <= 8; ++m) {
        QCOMPARE(x.cell(2 * m - 1, W::colMsg), QString::number(m));
        QCOMPARE(x.cell(2 * m - 1, W::colIO), QStringLiteral("MOSI"));
        // Row 2m-2 is the zero-based model row of message m's MOSI row.
        QCOMPARE(x.grid()->item(2 * m - 2, W::colIO)->foreground().color(), QColor(128, 128, 0));
        QCOMPARE(x.cell(2 * m, W::colMsg), QString());
        QCOMPARE(x.cell(2 * m, W::colIO), QStringLiteral("MISO"));
    }
    QCOMPARE(x.w->lblActiveMsg->text(), QStringLiteral("Active Msg. = 1"));
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Idle"));
    QCOMPARE(x.w->edtSequence->text(), QStringLiteral("01,02,03,04,05,06,07,08,09,10"));
    QCOMPARE(x.w->edtSequence->toolTip(), QStringLiteral(" Double-click to edit the sequence"));
    QCOMPARE(x.w->btnClearMISO->toolTip(), QStringLiteral("Clear all MISO rows"));
    QCOMPARE(x.w->btnCopy->toolTip(), QStringLiteral("Copy MOSI Row Data"));
    // DataChanged is static, so it is shared by all windows and carries over between tests unless
    // reset.
    QVERIFY(!TfrmSPIexpert::DataChanged);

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
    QCOMPARE(captions(menus[0]), QStringList({"New", "Open", "Save As..", "Close", "Close All", "Exit"}));
    QCOMPARE(menus[1]->title(), QStringLiteral("&Edit"));
    QCOMPARE(captions(menus[1]), QStringList({"Insert Row\tCtrl+Ins", "Delete Row\tCtrl+Del", "Clear current message\tShift+Del",
                                              "Clear MISO rows", "Copy Row\tCtrl+C", "Paste Row\tCtrl+V", "Compact Rows"}));

    // A click on the MISO row of message 3 makes message 3 the current one.
    x.clickRow(6);
    // Message = (row+1)/2, so row 6 and row 5 both give message 3.
    QCOMPARE(x.w->RowPointer, 3);
    QCOMPARE(x.w->lblActiveMsg->text(), QStringLiteral("Active Msg. = 3"));
}

void TestSpiExpert::dataColumnFollowsWidth()
{
    Expert x;
    auto *sub = qobject_cast<QMdiSubWindow *>(x.w->parentWidget());
    // A maximized subwindow ignores resize, so it is shown normal first; qWait(0) lets the resize
    // events reach the grid before the widths are read.
    sub->showNormal();
    for (int width : {1200, 900}) {
        sub->resize(width, 500);
        QTest::qWait(0);
        // The data column takes what remains after the Delay and Notes columns and 100 more
        // pixels.
        QCOMPARE(x.grid()->columnWidth(W::colData),
                 x.grid()->width() - x.grid()->columnWidth(W::colDelay) - x.grid()->columnWidth(W::colNotes) - 100);
    }
    // Too narrow for the rule: the data column keeps a usable width.
    sub->resize(300, 400);
    QTest::qWait(0);
    // Below the rule's range, the width is held at a minimum of at least 120 instead of going
    // negative.
    QVERIFY(x.grid()->columnWidth(W::colData) >= 120);
}

void TestSpiExpert::identification()
{
    Expert x;
    // Compose goes through the editor, so the record sent is the one the editor builds on close.
    compose(x, 1, {"9F", "00", "00"});
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.cell(2, W::colData), QStringLiteral("00,C2,20"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Transmission successful"));
    const auto rq = x.tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    // Request 9: byte 1 = T + 6, code 9, T twice, 0, the T bytes and one more (0).
    QCOMPARE(rq[0], test::report({0, 9, 9, 3, 3, 0, 0x9F, 0x00, 0x00, 0x00}));

    // Without a board nothing goes out, the refusal shows, and the MISO row keeps what it had.
    x.tb.hid().unplug();
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.tb.requests().size(), size_t(0));
    QCOMPARE(x.tb.panel(0), QStringLiteral("No Hardware Connected"));
    QCOMPARE(x.cell(2, W::colData), QStringLiteral("00,C2,20"));
}

// Each list entry is one message's MOSI bytes and the MISO bytes expected back for it.
void TestSpiExpert::frames_data()
{
    QTest::addColumn<QStringList>("mosi");  // one message each
    QTest::addColumn<QStringList>("miso");
    QTest::newRow("identifier, longer frame") << QStringList{"9F,00,00,00,00"} << QStringList{"00,C2,20,00,00"};
    QTest::newRow("identifier, one byte") << QStringList{"9F"} << QStringList{"00"};
    // The second message reads from FD, one address below where the write started. Its answer
    // shows FF for the unwritten address and the written bytes, which continue past FF back to the
    // start.
    QTest::newRow("scratchpad write then read, wrapping")
        << QStringList{"02,FE,11,22,33", "03,FD,00,00,00,00,00"} << QStringList{"00,00,00,00,00", "00,00,FF,11,22,33,FF"};
    QTest::newRow("other commands get no answer") << QStringList{"40,9F,00", "05,00"} << QStringList{"00,00,00", "00,00"};
}

void TestSpiExpert::frames()
{
    QFETCH(QStringList, mosi);
    QFETCH(QStringList, miso);
    Expert x;
    QStringList lines;
    // Each message gets delay 0 and an empty MISO line.
    for (const QString &m : mosi)
        lines << "0," + m << ",";
    x.load(listFile(lines));
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Done"));
    const auto rq = x.tb.requests();
    QCOMPARE(int(rq.size()), mosi.size());
    for (int i = 0; i < mosi.size(); ++i) {
        QCOMPARE(x.cell(2 * i + 2, W::colData), miso[i]);
        // Two-digit bytes with commas take 3n-1 characters, so n = (length+1)/3; for example
        // "9F,00" has length 5 and gives 2.
        const int n = static_cast<int>((mosi[i].size() + 1) / 3);
        // The request header is 0, n+6, 9, n, n, 0, the same shape as in identification.
        QCOMPARE(bytes(rq[static_cast<size_t>(i)], 0, 5), (std::vector<int>{0, n + 6, 9, n, n, 0}));
        QCOMPARE(QString(QByteArray(reinterpret_cast<const char *>(rq[static_cast<size_t>(i)].data() + 6), n).toHex(',')).toUpper(),
                 mosi[i]);
        // Every byte after the data must be zero, so a shorter message sent after a longer one
        // carries none of the longer one's bytes.
        for (int b = 6 + n; b < kReportSize; ++b)
            QCOMPARE(int(rq[static_cast<size_t>(i)][static_cast<size_t>(b)]), 0);
    }
}

void TestSpiExpert::editorOpensOnMessage_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("message");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("delay");
    QTest::newRow("MISO row of message 3") << 6 << 3 << QStringList{"03", "00", "FF"} << 25;
    QTest::newRow("MOSI row of message 3") << 5 << 3 << QStringList{"03", "00", "FF"} << 25;
    QTest::newRow("empty message") << 3 << 2 << QStringList{"FF"} << 0;
    // The grid shows data of 49 bytes that gave no record: the editor takes the record.
    QTest::newRow("bytes from the record") << 1 << 1 << QStringList{"FF"} << 7;
}

void TestSpiExpert::editorOpensOnMessage()
{
    QFETCH(int, row);
    QFETCH(int, message);
    QFETCH(QStringList, cells);
    QFETCH(int, delay);
    Expert x;
    // Message 1 has 49 bytes and delay 7, message 2 is empty, and message 3 holds "03,00,FF" with
    // delay 25 and the note "three".
    x.load(listFile({"7," + QString("AB,").repeated(48) + "AB", ",", ",", ",", "25,03,00,FF,Comments: three", "0,12"}));
    // This drains the load's report about the 49-byte line so it does not mix with what the editor
    // may show.
    x.tb.takeMessages();
    // The flag is cleared so that the check after opening shows that opening the editor alone sets
    // it.
    TfrmSPIexpert::DataChanged = false;
    TfrmSPIEditor *e = x.openEditor(row);
    QVERIFY(e && e->isVisible());
    QVERIFY(TfrmSPIexpert::DataChanged);
    QCOMPARE(e->message(), message);
    QCOMPARE(e->windowTitle(), QStringLiteral("Message Editor - Msg # %1").arg(message));
    QCOMPARE(e->spnBytes->value(), cells.size());
    QStringList shown;
    for (int k = 0; k < e->grdWrite->cells(); ++k)
        shown << e->grdWrite->cellText(k);
    QCOMPARE(shown, cells);
    QCOMPARE(e->edtDelay->value(), delay);
    QCOMPARE(e->edtComments->text(), message == 3 ? QStringLiteral("three") : QString());
    e->FormClose();
}

void TestSpiExpert::editorClosingWritesRowAndRecord()
{
    Expert x;
    TfrmSPIEditor *e = x.openEditor(1);
    QCOMPARE(e->size(), QSize(777, 272));
    QCOMPARE(e->spnBytes->maximum(), 48);
    QCOMPARE(e->edtDelay->maximum(), 60000);
    // Two steps up from the single cell of an empty message gives three cells.
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QTest::keyClick(e->spnBytes, Qt::Key_Up);
    QCOMPARE(e->grdWrite->cellText(2), QStringLiteral("FF"));  // a new cell
    // Keys that are no hex digit do not reach a cell; letters show in upper case.
    QCOMPARE(typeCell(e->grdWrite, 0, QStringLiteral("9xf"))->text(), QStringLiteral("9F"));
    // An emptied cell whose edit ends becomes FF.
    QTest::keyClick(typeCell(e->grdWrite, 1, QString()), Qt::Key_Return);
    QCOMPARE(e->grdWrite->cellText(1), QStringLiteral("FF"));
    typeCell(e->grdWrite, 1, QString());
    // The typed "1" is written as "01" when the editor closes with the edit still open.
    typeCell(e->grdWrite, 2, QStringLiteral("1"));  // still being typed when the editor closes
    e->edtDelay->setValue(12);
    e->edtComments->setText(QStringLiteral("id, please"));
    e->close();  // the close box writes like "Close Editor"
    QVERIFY(!e->isVisible());
    QCOMPARE(x.cell(1, W::colData), QStringLiteral("9F,FF,01"));
    QCOMPARE(x.cell(1, W::colDelay), QStringLiteral("12"));
    QCOMPARE(x.cell(1, W::colNotes), QStringLiteral("id, please"));
    // A stored record holds the count in byte 3 and the data from byte 4, unlike a request, where
    // the data start at byte 6; byte 7 after the three bytes is zero.
    QCOMPARE(bytes(x.record(1), 0, 7), (std::vector<int>{0, 0, 0, 3, 0x9F, 0xFF, 0x01, 0}));

    // Lowering the count drops cells; the record follows.
    e = x.openEditor(2);
    // Grid row 2 is the MISO row of message 1, so the editor opens on message 1.
    QCOMPARE(e->message(), 1);
    QTest::keyClick(e->spnBytes, Qt::Key_Down);
    QTest::mouseClick(e->btnClose, Qt::LeftButton);
    QCOMPARE(x.cell(1, W::colData), QStringLiteral("9F,FF"));
    // Byte 6, which held 0x01, is zero again after the count drops to 2.
    QCOMPARE(bytes(x.record(1), 3, 6), (std::vector<int>{2, 0x9F, 0xFF, 0}));
    QVERIFY(x.cell(2, W::colData).isEmpty());

    // A message deleted while its editor is open is not written anywhere.
    e = x.openEditor(3);
    // Row 3 is message 2; deleting it while its editor is open detaches the editor, which
    // message() 0 shows.
    x.clickRow(3);
    x.w->mnuDeleteRow->trigger();
    QCOMPARE(e->message(), 0);
    QTest::mouseClick(e->btnClose, Qt::LeftButton);
    // Every record and MOSI row from message 2 onward is empty, so the close wrote nowhere.
    for (int m = 2; m <= x.w->messages(); ++m)
        QVERIFY(spiMessageLength(x.record(m)) == 0 && x.cell(2 * m - 1, W::colData).isEmpty());
}

void TestSpiExpert::sendAll()
{
    Expert x;
    x.load(listFile(threeMessages()));
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(lastBytes(x.tb.requests()), QList<int>({1, 2, 3}));
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Done"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Transmission successful"));

    // A nonzero status stops the run and stays in the status bar.
    x.load(listFile(threeMessages(QStringLiteral("20,0,0"))));
    x.tb.clearRecord();
    // Only the first reply carries status 18, so the run stops after message 1.
    x.tb.hid().forceStatusNext(18);
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(lastBytes(x.tb.requests()), QList<int>({1}));
    QCOMPARE(x.w->lblProgress->text(), QStringLiteral("Done"));  // unchanged: nothing was waited for
    QCOMPARE(x.tb.panel(0), QStringLiteral("Invalid parameters are provided for the given Request"));
    QVERIFY(x.w->btnSendAll->isEnabled());

    // A delay shows the message it follows; a delay that is no number stops the run with a message.
    x.load(listFile({"20,11,01", ",", "x,11,02", ",", "0,11,03", ","}));
    x.tb.takeMessages();
    x.tb.clearRecord();
    QString during;
    // The 5 ms timer fires inside the 20 ms delay after message 1, which only happens if the run
    // processes events while it waits.
    QTimer::singleShot(5, x.w, [&] { during = x.w->lblProgress->text(); });
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(during, QStringLiteral("Sent Msg # 1"));
    QCOMPARE(lastBytes(x.tb.requests()), QList<int>({1, 2}));
    // Message 2 is still sent; the run stops at its bad delay, before message 3.
    QCOMPARE(x.tb.takeMessages(), QStringList{"'x' is not a valid integer value"});
}

void TestSpiExpert::sequence_data()
{
    QTest::addColumn<QString>("sequence");  // empty: the default one
    QTest::addColumn<int>("forcedStatus");  // status of the first reply, -1 for none
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<QString>("progress");
    // The default sequence names messages 1 to 10, but only the three with data go out; the label
    // still ends on message 10.
    QTest::newRow("default over three messages") << "" << -1 << QList<int>{1, 2, 3} << "Sending Msg # 10";
    QTest::newRow("02,02,01") << "02,02,01" << -1 << QList<int>{2, 2, 1} << "Sending Msg # 1";
    // Numbers outside 1 to 64, such as 00 and 99, are skipped without stopping the run.
    QTest::newRow("outside 1..64 passed over") << "03,00,99" << -1 << QList<int>{3} << "Sending Msg # 3";
    // An error status on the first reply ends the sequence after one request and puts the label
    // back to "Idle".
    QTest::newRow("status 11 stops") << "01,02" << 11 << QList<int>{1} << "Idle";
    QTest::newRow("status 2 stops") << "02,01" << 2 << QList<int>{2} << "Idle";
}

void TestSpiExpert::sequence()
{
    QFETCH(QString, sequence);
    QFETCH(int, forcedStatus);
    QFETCH(QList<int>, sent);
    QFETCH(QString, progress);
    Expert x;
    QStringList lines = threeMessages();
    if (!sequence.isEmpty())
        lines << "Sequence:" + sequence;
    x.load(listFile(lines));
    QCOMPARE(x.w->edtSequence->text(), sequence.isEmpty() ? QStringLiteral("01,02,03,04,05,06,07,08,09,10") : sequence);
    x.tb.clearRecord();
    if (forcedStatus >= 0)
        x.tb.hid().forceStatusNext(static_cast<uint8_t>(forcedStatus));
    QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);
    QCOMPARE(lastBytes(x.tb.requests()), sent);
    QCOMPARE(x.w->lblProgress->text(), progress);
}

void TestSpiExpert::continuous()
{
    Expert x;
    // Sequence 02 alone makes each pass send message 2 only.
    x.load(listFile(threeMessages() << "Sequence:02"));
    x.tb.clearRecord();
    bool stopShown = false, othersOff = false;
    // At 60 ms the run is going. The lambda records the button text and enabled states, then tries
    // a second run and a row delete, neither of which may take effect.
    QTimer::singleShot(60, x.w, [&] {
        stopShown = x.w->btnSendContinuously->text() == QLatin1String("Stop Sequencing");
        othersOff = !x.w->btnSendAll->isEnabled() && !x.w->mnuInsertRow->isEnabled() && !x.w->btnOpen->isEnabled();
        emit x.w->btnSendAll->clicked();  // must not start a second run
        x.w->mnuDeleteRow->trigger();
    });
    // The click that starts the loop returns only when the loop ends, so the stop click must come
    // from a timer.
    QTimer::singleShot(150, x.w, [&] { QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton); });
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);  // returns when stopped
    QVERIFY(stopShown);
    QVERIFY(othersOff);
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));
    const QList<int> sent = lastBytes(x.tb.requests());
    // At least two requests show that the loop repeated before the stop.
    QVERIFY(sent.size() >= 2);
    QVERIFY(std::all_of(sent.begin(), sent.end(), [](int b) { return b == 2; }));
    // The delete tried during the run changed nothing.
    QCOMPARE(x.w->messages(), 3);
    QVERIFY(x.w->btnSendAll->isEnabled() && x.w->mnuInsertRow->isEnabled());

    // Any nonzero status ends the loop, 11 as well.
    x.tb.clearRecord();
    // Status 11 does not end a sequence run differently here; a continuous run stops on it after
    // its first request.
    x.tb.hid().forceStatusNext(11);
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
    QCOMPARE(x.tb.requests().size(), size_t(1));
    QCOMPARE(x.w->btnSendContinuously->text(), QStringLiteral("Send Continuously"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Unspecified error"));
}

void TestSpiExpert::delayKeepsWindowResponsive()
{
    Expert x;
    x.load(listFile({"400,11,01", ",", "0,11,02", ",", "Sequence:01"}));
    x.tb.clearRecord();
    // This counts the paint events of the grid viewport. It returns false so the painting still
    // happens.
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
    // At 50 ms the run is inside the 400 ms delay. The counter is reset, a repaint is asked for,
    // and a Send Sequence click is made that must not start another run. The inner timer reads the
    // count 100 ms later, or -2 if the run has already ended.
    QTimer::singleShot(50, x.w, [&] {
        counter.paints = 0;
        x.grid()->viewport()->update();
        QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);  // disconnected during the run
        QTimer::singleShot(100, x.w, [&] { paintsDuringDelay = x.w->running() ? counter.paints : -2; });
    });
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    // The 400 ms delay must really be waited out, with 10 ms allowed for timer granularity.
    QVERIFY(t.elapsed() >= 390);
    QVERIFY2(paintsDuringDelay > 0, qPrintable(QString::number(paintsDuringDelay)));
    // The Send Sequence click during the delay added no requests.
    QCOMPARE(lastBytes(x.tb.requests()), QList<int>({1, 2}));

    // "Stop Sequencing" ends a long delay at once; so does closing the window.
    x.load(listFile({"60000,11,01", ",", "Sequence:01"}));
    x.tb.clearRecord();
    QTimer::singleShot(100, x.w, [&] { QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton); });
    t.restart();
    QTest::mouseClick(x.w->btnSendContinuously, Qt::LeftButton);
    QVERIFY(t.elapsed() < 5000);
    QCOMPARE(x.tb.requests().size(), size_t(1));

    QPointer<TfrmSPIexpert> w = x.w;
    // Closing the window during the delay must end the run; the deletion can be deferred, hence
    // QTRY_VERIFY.
    QTimer::singleShot(100, x.w, [&] { x.w->mnuClose->trigger(); });
    t.restart();
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QVERIFY(t.elapsed() < 5000);
    QTRY_VERIFY(w.isNull());
    QCOMPARE(x.tb.main().MDIChildCount(), 0);
}

void TestSpiExpert::rowCommands()
{
    Expert x;
    x.load(listFile(threeMessages()));
    // Insert after the current message moves the records behind it down.
    x.clickRow(2);
    QTest::mouseClick(x.w->btnAddRow, Qt::LeftButton);
    QCOMPARE(x.w->messages(), 4);
    QVERIFY(TfrmSPIexpert::DataChanged);
    QCOMPARE(spiMessageLength(x.record(2)), 0);
    // Record data start at byte 4, so [5] is the second byte, the 0x02 of "11,02".
    QCOMPARE(int(x.record(3)[5]), 2);
    QCOMPARE(x.cell(5, W::colData), QStringLiteral("11,02"));
    QCOMPARE(x.cell(7, W::colMsg), QStringLiteral("4"));
    QCOMPARE(x.cell(8, W::colIO), QStringLiteral("MISO"));
    // Delete removes the current pair and moves the records up; past the end it steps back.
    x.clickRow(7);
    QTest::mouseClick(x.w->btnDelete, Qt::LeftButton);
    QCOMPARE(x.w->messages(), 3);
    QCOMPARE(x.w->RowPointer, 3);
    QCOMPARE(x.grid()->currentRowNumber(), 5);
    QCOMPARE(spiMessageLength(x.record(4)), 0);
    // Deleting message 1 (empty since the insert) moves "11,02" from message 2's old place into
    // message 2's record.
    x.clickRow(1);
    x.w->mnuDeleteRow->trigger();
    QCOMPARE(int(x.record(2)[5]), 2);
    QCOMPARE(x.cell(3, W::colData), QStringLiteral("11,02"));

    // Insert stops at 32 messages; Delete at one.
    for (int i = 0; i < 40; ++i)
        x.w->mnuInsertRow->trigger();
    QCOMPARE(x.w->messages(), 32);
    QCOMPARE(x.grid()->rows(), 64);
    QCOMPARE(x.cell(63, W::colMsg), QStringLiteral("32"));
    for (int i = 0; i < 40; ++i)
        x.w->mnuDeleteRow->trigger();
    QCOMPARE(x.w->messages(), 1);
    QCOMPARE(x.cell(1, W::colIO), QStringLiteral("MOSI"));
    QCOMPARE(x.cell(2, W::colIO), QStringLiteral("MISO"));
}

void TestSpiExpert::clearAndPaste()
{
    Expert x;
    // Message 1 is "9F,00,00" with delay 5 and note "id", and its MISO row holds "00,C2,20".
    // Message 2 is "11,02".
    x.load(listFile({"5,9F,00,00,Comments: id", ",00,C2,20", "0,11,02", ",00,00"}));
    x.tb.clearRecord();
    // Clear on a MISO row empties that row and keeps the message.
    x.clickRow(2);
    TfrmSPIexpert::DataChanged = false;
    QTest::mouseClick(x.w->btnClear, Qt::LeftButton);
    QVERIFY(x.cell(2, W::colData).isEmpty());
    QCOMPARE(spiMessageLength(x.record(1)), 3);
    QVERIFY(TfrmSPIexpert::DataChanged);
    // Copy a MOSI row, paste into the MISO row of message 2: message 2 gets it.
    x.clickRow(1);
    QTest::mouseClick(x.w->btnCopy, Qt::LeftButton);
    x.clickRow(4);
    QTest::mouseClick(x.w->btnPaste, Qt::LeftButton);
    // rowTexts takes a grid row. Pasting into message 2's MISO row 4 fills its MOSI row 3 with the
    // copied data, delay and note.
    QCOMPARE(x.w->rowTexts(3), (SpiRowTexts{"9F,00,00", "5", "id"}));
    // The count becomes 3 and the old "11,02" is replaced; byte 7 after the new data is zero.
    QCOMPARE(bytes(x.record(2), 3, 7), (std::vector<int>{3, 0x9F, 0, 0, 0}));
    // Clear on a MOSI row empties it and the record.
    x.clickRow(1);
    x.w->mnuClear->trigger();
    QVERIFY(x.w->rowTexts(1).isBlank());
    QCOMPARE(spiMessageLength(x.record(1)), 0);
    // Clear MISO rows.
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(x.cell(4, W::colData), QStringLiteral("00,C2,20"));
    QTest::mouseClick(x.w->btnClearMISO, Qt::LeftButton);
    QVERIFY(x.cell(4, W::colData).isEmpty());
    QCOMPARE(x.cell(3, W::colData), QStringLiteral("9F,00,00"));
    // Pasting data that are not bytes fills the row but makes no message.
    TfrmSPIexpert::clipboard = {QStringLiteral("9F,0"), QString(), QString()};
    x.clickRow(3);
    x.w->mnuPasteRow->trigger();
    QCOMPARE(x.cell(3, W::colData), QStringLiteral("9F,0"));
    QCOMPARE(spiMessageLength(x.record(2)), 0);
}

void TestSpiExpert::compact()
{
    Expert x;
    // The five messages are "11,01", one with only MISO data "AA", "11,03", one with only the note
    // "kept", and an empty one. Compacting keeps the three with MOSI data or a note.
    x.load(listFile({"0,11,01", ",", ",", ",AA", "0,11,03", ",", ",,Comments: kept", ",", ",", ","}));
    QCOMPARE(x.w->messages(), 5);
    x.clickRow(9);
    QTest::mouseClick(x.w->btnCompress, Qt::LeftButton);
    QCOMPARE(x.w->messages(), 3);
    QCOMPARE(x.w->RowPointer, 1);
    QCOMPARE(x.grid()->currentRowNumber(), 1);
    QCOMPARE(x.cell(3, W::colData), QStringLiteral("11,03"));
    QCOMPARE(x.cell(3, W::colMsg), QStringLiteral("2"));
    QCOMPARE(int(x.record(2)[5]), 3);
    QCOMPARE(x.cell(5, W::colNotes), QStringLiteral("kept"));
    QCOMPARE(spiMessageLength(x.record(4)), 0);
    // An empty list keeps one message.
    x.tb.answer = QMessageBox::No;
    x.w->btnNew->click();
    x.w->mnuCompactRows->trigger();
    QCOMPARE(x.w->messages(), 1);
}

void TestSpiExpert::fileRoundTrip()
{
    Expert x;
    compose(x, 1, {"9F", "00", "00"}, 5, QStringLiteral("identifier, Grüße – 5 €"));
    compose(x, 2, {"03", "10", "00"});
    // Putting 0x5A at address 0x10 makes the read "03,10,00" clock it in as its third byte.
    x.device()->setByteAt(0x10, 0x5A);
    QTest::mouseDClick(x.w->edtSequence, Qt::LeftButton);
    TfrmSequenceEditor *s = TfrmSequenceEditor::existing();
    QVERIFY(s && s->isVisible());
    // The first two cells get "2" and "1" and the other eight are emptied; the field then shows
    // them with two digits as "02,01".
    for (int k = 0; k < 10; ++k)
        typeCell(s->grdSequencer, k, k == 0 ? QStringLiteral("2") : k == 1 ? QStringLiteral("1") : QString());
    QTest::mouseClick(s->btnOK, Qt::LeftButton);
    QCOMPARE(x.w->edtSequence->text(), QStringLiteral("02,01"));
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    QCOMPARE(x.cell(4, W::colData), QStringLiteral("00,00,5A"));

    const QString path = x.dir.filePath(QStringLiteral("list.txt"));
    x.chosenFile = path;
    // chosenFile is set, so the save dialog answers with the path, and the flag and title follow
    // the saved file.
    x.w->mnuSave->trigger();
    QCOMPARE(x.dialogs.last().kind, files::FileDialogRequest::Kind::Save);
    QCOMPARE(x.dialogs.last().filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    QCOMPARE(x.dialogs.last().defaultSuffix, QStringLiteral("txt"));
    QVERIFY(!TfrmSPIexpert::DataChanged);
    QCOMPARE(x.w->windowTitle(), QStringLiteral("list.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each message is written as delay and MOSI bytes with the note after ",Comments: ", then a
    // MISO line that starts with a comma. Lines end in CRLF and non-ASCII note characters are
    // single code-page bytes.
    QCOMPARE(f.readAll(), QByteArray("SPI Data File\r\n"
                                     "5,9F,00,00,Comments: identifier, Gr\xFC\xDF"
                                     "e \x96 5 \x80\r\n"
                                     ",00,C2,20\r\n"
                                     "0,03,10,00\r\n"
                                     ",00,00,5A\r\n"
                                     "Sequence:02,01\r\n"));
    f.close();

    // A new page, then the file again: two messages, what they clocked in, no third.
    x.w->btnNew->click();
    QCOMPARE(x.w->windowTitle(), QStringLiteral("SPI Expert Mode"));
    QCOMPARE(spiMessageLength(x.record(1)), 0);
    x.chosenFile = path;
    QTest::mouseClick(x.w->btnOpen, Qt::LeftButton);
    QCOMPARE(x.dialogs.last().title, QStringLiteral("Open data file"));
    QCOMPARE(x.dialogs.last().filter, QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    QCOMPARE(x.w->windowTitle(), QStringLiteral("list.txt"));
    QCOMPARE(x.w->messages(), 2);
    QCOMPARE(x.cell(2, W::colData), QStringLiteral("00,C2,20"));
    QCOMPARE(x.cell(4, W::colData), QStringLiteral("00,00,5A"));
    QCOMPARE(x.cell(1, W::colNotes), QStringLiteral("identifier, Grüße – 5 €"));
    // The reloaded records have the same layout as composed ones: the count in byte 3 and the data
    // from byte 4.
    QCOMPARE(bytes(x.record(1), 0, 7), (std::vector<int>{0, 0, 0, 3, 0x9F, 0, 0, 0}));
    QCOMPARE(bytes(x.record(2), 3, 7), (std::vector<int>{3, 0x03, 0x10, 0, 0}));
    QCOMPARE(spiMessageLength(x.record(3)), 0);
    QCOMPARE(x.w->edtSequence->text(), QStringLiteral("02,01"));
    QVERIFY(!TfrmSPIexpert::DataChanged);
    QVERIFY(x.tb.takeMessages().isEmpty());
    // And it runs again.
    x.tb.clearRecord();
    QTest::mouseClick(x.w->btnSendSequence, Qt::LeftButton);
    // Both messages end in 0x00, so the first request's first data byte, 0x03, is what shows that
    // message 2 went first.
    QCOMPARE(lastBytes(x.tb.requests()), QList<int>({0x00, 0x00}));
    QCOMPARE(x.tb.requests()[0][6], 0x03);
}

void TestSpiExpert::secondHeaderAccepted()
{
    Expert x;
    // A header of "SPI Data File 2" loads without any message.
    x.load(listFile({"0,9F,00,00", ","}, "SPI Data File 2"));
    QVERIFY(x.tb.takeMessages().isEmpty());
    QCOMPARE(x.w->messages(), 1);
    QCOMPARE(spiMessageLength(x.record(1)), 3);
    QTest::mouseClick(x.w->btnSendMessage, Qt::LeftButton);
    QCOMPARE(x.cell(2, W::colData), QStringLiteral("00,C2,20"));
}

void TestSpiExpert::wrongFirstLine()
{
    Expert x;
    compose(x, 1, {"42"});
    // The composed message makes the window ask to save before loading; No goes on to the load.
    x.tb.answer = QMessageBox::No;  // do not save first
    x.load(listFile({"A0,Write,Yes,0,07"}, "Expert Mode Data File"));
    QCOMPARE(x.tb.panel(0), QStringLiteral("Unspecified error"));
    QCOMPARE(x.tb.takeMessages(),
             QStringList({"Save changes?",
                          "load.txt is not an SPI message list: its first line is not \"SPI Data File\". Nothing was loaded."}));
    // The refused file leaves the grid, the record, the title and the changed flag as they were.
    QCOMPARE(x.cell(1, W::colData), QStringLiteral("42"));
    QCOMPARE(int(x.record(1)[4]), 0x42);
    QCOMPARE(x.w->windowTitle(), QStringLiteral("SPI Expert Mode"));
    QVERIFY(TfrmSPIexpert::DataChanged);
}

void TestSpiExpert::loadWhatFits()
{
    Expert x;
    QStringList lines{"0,11,01", ",", "0," + QString("AB,").repeated(48) + "AB", ",",  // lines 2-5
                      "0,9F,0", ",",                                                // 6-7
                      "// a comment line", "x,11,04,Comments: see http://example.invalid", ",",  // 8-10
                      "Sequence:01,2"};                                             // 11
    for (int m = 5; m <= 66; ++m)
        lines << QStringLiteral("0,11,%1").arg(m % 256, 2, 16, QLatin1Char('0')) << ",";
    x.load(listFile(lines));
    QCOMPARE(x.tb.takeMessages(),
             QStringList{"load.txt:\n"
                         "Not loaded, because a list holds at most 64 messages: line 132, 133, 134, 135.\n"
                         "Shown but not sent, because a message holds at most 48 bytes: line 4.\n"
                         "Shown but not sent, because the data are not two-digit hexadecimal bytes separated by commas: "
                         "line 6.\n"
                         "The delay is not a number of milliseconds from 0 to 60000 (a run stops there): line 9.\n"
                         "Not loaded, because the sequence is not two-digit message numbers separated by commas: line 11."});
    QCOMPARE(x.w->messages(), 64);
    // 49 bytes of "AB" with commas make 49*3-1 = 146 characters.
    QCOMPARE(x.cell(3, W::colData).size(), 146);  // shown
    QCOMPARE(spiMessageLength(x.record(2)), 0);   // not sent
    QCOMPARE(x.cell(5, W::colData), QStringLiteral("9F,0"));
    QCOMPARE(spiMessageLength(x.record(3)), 0);
    QCOMPARE(x.cell(7, W::colNotes), QStringLiteral("see http://example.invalid"));
    // A message whose delay is not a number still loads its bytes.
    QCOMPARE(int(x.record(4)[5]), 4);
    // Message 64 is the last loaded; its byte is 64, or 0x40.
    QCOMPARE(int(x.record(64)[5]), 0x40);
    // The refused sequence leaves the default one in the field.
    QCOMPARE(x.w->edtSequence->text(), QStringLiteral("01,02,03,04,05,06,07,08,09,10"));
    // Saved again, the shown texts are kept.
    x.chosenFile = x.dir.filePath(QStringLiteral("again.txt"));
    x.w->mnuSave->trigger();
    // Loading an empty list in between shows that the reload of again.txt restores everything.
    x.load(listFile({}));  // an empty list between
    QCOMPARE(x.w->messages(), 1);
    x.tb.takeMessages();
    x.chosenFile = x.dir.filePath(QStringLiteral("again.txt"));
    x.w->mnuOpen->trigger();
    QCOMPARE(x.w->messages(), 64);
    QCOMPARE(x.cell(3, W::colData).size(), 146);
}

void TestSpiExpert::failedSaveKeepsOldFile()
{
    Expert x;
    // The old file is written before the limit is set, so only the save hits it.
    const QString path = x.write(listFile({"0,11,01", ","}), QStringLiteral("keep.txt"));
    compose(x, 1, {"42"});
    // The save goes through a new file; when that cannot be written whole (no file may grow past
    // 20 bytes here) the old one stays.
    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, the save's write past 20 bytes fails instead of ending the process.
    auto *previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 20;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    x.chosenFile = path;
    x.w->mnuSave->trigger();
    // The limit and the handler are restored before any check, because a failing check returns
    // early.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    const QStringList messages = x.tb.takeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("Could not save keep.txt: ")), qPrintable(messages[0]));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The old content, the changed flag, the title and the grid are all left as they were before
    // the failed save.
    QCOMPARE(f.readAll(), listFile({"0,11,01", ","}));
    QVERIFY(TfrmSPIexpert::DataChanged);
    QCOMPARE(x.w->windowTitle(), QStringLiteral("SPI Expert Mode"));
    QCOMPARE(x.cell(1, W::colData), QStringLiteral("42"));
}

void TestSpiExpert::closeQuestions_data()
{
    QTest::addColumn<bool>("changed");
    // When true, the window is closed through its subwindow frame; when false, through the Close
    // button.
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged") << false << false << int(QMessageBox::Cancel) << false << false << true;
    QTest::newRow("unchanged, close box") << false << true << int(QMessageBox::Cancel) << false << false << true;
    QTest::newRow("Yes") << true << false << int(QMessageBox::Yes) << true << true << true;
    QTest::newRow("No") << true << false << int(QMessageBox::No) << true << false << true;
    QTest::newRow("Cancel") << true << false << int(QMessageBox::Cancel) << true << false << false;
    QTest::newRow("close box, Cancel") << true << true << int(QMessageBox::Cancel) << true << false << false;
}

void TestSpiExpert::closeQuestions()
{
    QFETCH(bool, changed);
    QFETCH(bool, closeBox);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    QFETCH(bool, closed);
    Expert x;
    if (changed)
        compose(x, 1, {"42"});
    QCOMPARE(TfrmSPIexpert::DataChanged, changed);
    const QString target = x.dir.filePath(QStringLiteral("saved.txt"));
    x.chosenFile = target;
    x.tb.answer = static_cast<QMessageBox::StandardButton>(answer);
    QPointer<TfrmSPIexpert> w = x.w;
    if (closeBox)
        x.w->parentWidget()->close();
    else
        QTest::mouseClick(x.w->btnClose, Qt::LeftButton);
    // qWait(0) lets queued close and delete events run before the checks.
    QTest::qWait(0);
    QCOMPARE(x.tb.takeMessages(), asked ? QStringList{"Save changes?"} : QStringList{});
    // A Yes answer saves through the save dialog to chosenFile, since the page has no file name
    // yet.
    QCOMPARE(QFile::exists(target), saved);
    QTRY_COMPARE(w.isNull(), closed);
    if (closed)
        QVERIFY(instanceReference(QStringLiteral("TfrmSPIexpert")).isNull());
}

void TestSpiExpert::newPage_data()
{
    // Here -1 means nothing is composed after loading, so New asks nothing.
    QTest::addColumn<int>("answer");  // -1: nothing changed, nothing asked
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("changedAfter");
    QTest::addColumn<QString>("title");
    QTest::newRow("unchanged") << -1 << true << false << "SPI Expert Mode";
    QTest::newRow("Yes saves first") << int(QMessageBox::Yes) << true << false << "saved.txt";
    // With No the page is reset, but the changed flag stays set and the title keeps the loaded
    // file's name.
    QTest::newRow("No keeps the flag") << int(QMessageBox::No) << true << true << "load.txt";
    // With Cancel nothing is reset: message 1 keeps the composed "42" and its MISO row keeps its
    // bytes.
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << true << "load.txt";
}

void TestSpiExpert::newPage()
{
    QFETCH(int, answer);
    QFETCH(bool, reset);
    QFETCH(bool, changedAfter);
    QFETCH(QString, title);
    Expert x;
    x.load(listFile({"0,9F,00,00", ",00,C2,20", "Sequence:01"}));
    if (answer >= 0)
        compose(x, 1, {"42"});
    // When nothing is asked, the answer is never used, so -1 is clamped to a valid button value.
    x.tb.answer = static_cast<QMessageBox::StandardButton>(std::max(answer, 0));
    x.chosenFile = x.dir.filePath(QStringLiteral("saved.txt"));
    x.w->mnuNew->trigger();  // the menu entry does what the tool button does
    QCOMPARE(x.tb.takeMessages(), answer >= 0 ? QStringList{"Save changes?"} : QStringList{});
    // A reset page has the eight default messages.
    QCOMPARE(x.w->messages(), reset ? 8 : 1);
    QCOMPARE(spiMessageLength(x.record(1)), reset ? 0 : 1);
    QCOMPARE(x.cell(2, W::colData), reset ? QString() : QStringLiteral("00,C2,20"));
    QCOMPARE(TfrmSPIexpert::DataChanged, changedAfter);
    QCOMPARE(x.w->windowTitle(), title);
}

// This is skipped unless TARROW_SCREENSHOTS names a folder. It loads a three-message list, runs it
// so the MISO rows fill, and saves pictures of the window and of the editor on message 3.
void TestSpiExpert::screenshots()
{
    // TARROW_SCREENSHOTS=folder saves pictures of the window and the editor.
    const QString folder = qEnvironmentVariable("TARROW_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set TARROW_SCREENSHOTS to a folder to take screenshots");
    Expert x;
    x.tb.main().resize(1100, 600);
    x.load(listFile({"0,9F,00,00,Comments: read the identifier", ",", "0,02,10,12,34,56,Comments: write three bytes at 10",
                     ",", "10,03,10,00,00,00,Comments: read them back", ",", "Sequence:01,02,03"}));
    QTest::mouseClick(x.w->btnSendAll, Qt::LeftButton);
    x.clickRow(3);
    QTest::qWait(50);
    x.tb.main().grab().save(folder + QStringLiteral("/spi-expert-window.png"));
    TfrmSPIEditor *e = x.openEditor(5);
    QTest::qWait(50);
    e->grab().save(folder + QStringLiteral("/spi-editor.png"));
    e->FormClose();
}

QTEST_MAIN(TestSpiExpert)
#include "tst_spiexpert.moc"
