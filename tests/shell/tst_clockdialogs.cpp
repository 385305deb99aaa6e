// The bus clock dialogs and the About box against the virtual board: what "OK" sends, what the
// status bar shows, what a reopened dialog shows, and how the windows can (not) be dismissed.
#include "support/TestBoard.h"

#include "shell/About.h"
#include "shell/Bitrate.h"
#include "shell/SPIClk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace tarrow;
using tarrow::test::bytes;
using tarrow::test::TestBoard;

namespace {

// Drives the I²C and SPI clock dialogs and the About box through a TestBoard, checking what
// pressing OK sends to the virtual board, what the status panels then show, and what a reopened
// dialog shows. Each dialog is reached through its static instance(), which is non-null only while
// that dialog lives; OK releases it, so tests call settle() to run the deferred deletion before
// opening it again. The status panels open the dialogs only after the link has seen a device
// change. WindowSystem exposes the protected closeEvent so a spontaneous close can be handed
// straight to a dialog, and UrlCatcher records the addresses the About box asks the desktop to
// open.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Clicks the status panel widget at the given index; panel 4 opens the I²C dialog and panel 5 the
// SPI dialog, but only once a board is attached.
void clickPanel(TestBoard &tb, int panel)
{
    QTest::mouseClick(tb.main().statusPanels()->panel(panel), Qt::LeftButton);
}

// Reaches the dialogs' close handling the way the window system does (sendEvent would mark the
// event as coming from the program).
struct WindowSystem : TClockDialog {
    using TClockDialog::closeEvent;
};

}  // namespace

// Registered with QDesktopServices::setUrlHandler by the slot name "open", so the slot must keep
// this name and signature; URLs collect in the order they were opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Each private slot is one test run by QTEST_MAIN; spiClockSent_data supplies the rows that
// spiClockSent runs once each.
class TestClockDialogs : public QObject {
    Q_OBJECT
private slots:
    void i2cClockSent();
    void i2cDialogKeepsItsEditedValue();
    void spiClockSent_data();
    void spiClockSent();
    void spiSelectionResetOnReopen();
    void attachResetsPanel5ButNotTheChoice();
    void openedByStatusPanelsOnlyWithBoard();
    void dialogsCannotBeDismissed();
    void spiWithoutBoard();
    void aboutBox();
    void aboutBoxIsModalAndReleasedByOK();
};

// The I²C dialog starts at 1000 within 1..1000, with its drive box checked but hidden and OK as
// the default button.
void TestClockDialogs::i2cClockSent()
{
    TestBoard tb;
    tb.main().mnuI2CFrequency->trigger();
    TfrmBitrate *dlg = TfrmBitrate::instance();
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("I²C Frequency"));
    QCOMPARE(dlg->spnClock->value(), 1000);
    QCOMPARE(dlg->spnClock->minimum(), 1);
    QCOMPARE(dlg->spnClock->maximum(), 1000);
    QVERIFY(dlg->chbDrive->isChecked());
    QVERIFY(dlg->chbDrive->isHidden());
    QVERIFY(dlg->btnOK->isDefault());

    // Selecting all first makes the typed "700" replace the 1000 rather than being inserted into
    // the existing text.
    dlg->spnClock->selectAll();
    QTest::keyClicks(dlg->spnClock, QStringLiteral("700"));
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);
    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 0, 10), (std::vector<int>{0, 10, 1, 0x5A, 0xC5, 0x0A, 0x00, 1, 0, 0, 0}));
    // The panel shows the clock actually in effect rather than the value typed: the board's 705882
    // Hz, checked below, is 705 in whole kHz.
    QCOMPARE(tb.panel(4), QStringLiteral("I2C: 705 kHz"));
    QVERIFY(tb.panelMarkup(4).contains(QLatin1String("clBlue")));
    QCOMPARE(int(tb.board().i2cClockHz()), 705882);

    // Released by OK; the next opening is a new dialog showing the clock last sent.
    QVERIFY(!TfrmBitrate::instance());
    // Runs the deferred deletion of the released dialog, so the next open builds a new one instead
    // of finding the old one.
    settle();
    tb.main().openI2CClockDialog();
    QVERIFY(TfrmBitrate::instance());
    // The new dialog starts from the clock last sent (705), not from the 700 typed.
    QCOMPARE(TfrmBitrate::instance()->spnClock->value(), 705);
}

// Reopening while the dialog is still open returns the same instance and keeps the unsent edit;
// nothing is sent.
void TestClockDialogs::i2cDialogKeepsItsEditedValue()
{
    TestBoard tb;
    tb.main().openI2CClockDialog();
    TfrmBitrate *dlg = TfrmBitrate::instance();
    dlg->spnClock->setValue(123);
    tb.main().openI2CClockDialog();
    QCOMPARE(TfrmBitrate::instance(), dlg);
    QCOMPARE(dlg->spnClock->value(), 123);
    QVERIFY(tb.requests().empty());
}

// Each row gives the combo index, its caption, the divider expected in the request, the panel text
// and the resulting Hz.
void TestClockDialogs::spiClockSent_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("divider");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("hz");
    QTest::newRow("500 kHz") << 0 << "500 kHz" << 71 << "SPI: 500 kHz" << 500000;
    QTest::newRow("1 MHz") << 1 << "1 MHz" << 35 << "SPI: 1 MHz" << 1000000;
    QTest::newRow("2 MHz") << 2 << "2 MHz" << 17 << "SPI: 2 MHz" << 2000000;
    QTest::newRow("4 MHz") << 3 << "4 MHz" << 8 << "SPI: 4 MHz" << 4000000;
    QTest::newRow("6 MHz") << 4 << "6 MHz" << 5 << "SPI: 6 MHz" << 6000000;
    QTest::newRow("12 MHz") << 5 << "12 MHz" << 2 << "SPI: 12 MHz" << 12000000;
}

void TestClockDialogs::spiClockSent()
{
    QFETCH(int, item);
    QFETCH(QString, caption);
    QFETCH(int, divider);
    QFETCH(QString, panel);
    QFETCH(int, hz);
    // Checks the row itself before any GUI work, e.g. divider 71 gives 36000000 / 72 = 500000 Hz
    // and divider 8 gives 36000000 / 9 = 4000000 Hz.
    QCOMPARE(36000000 / (divider + 1), hz);  // the bridge's SPI clock for that divider

    TestBoard tb;
    tb.main().mnuSPIClock->trigger();
    TfrmSPIclk *dlg = TfrmSPIclk::instance();
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("SPI Clock Frequency"));
    QCOMPARE(dlg->cmbSPIclk->count(), 6);
    // The dialog opens on index 1 (1 MHz), the main window's starting SCLK.
    QCOMPARE(dlg->cmbSPIclk->currentIndex(), 1);
    QCOMPARE(dlg->cmbSPIclk->itemText(item), caption);
    dlg->cmbSPIclk->setCurrentIndex(item);
    QTest::mouseClick(dlg->btnOK, Qt::LeftButton);

    const auto rq = tb.requests();
    QCOMPARE(rq.size(), size_t(1));
    QCOMPARE(bytes(rq[0], 0, 6), (std::vector<int>{0, 4, 8, divider, 0, 0, 0}));
    QCOMPARE(int(tb.board().spiDivider()), divider);
    QCOMPARE(tb.panel(5), panel);
    QCOMPARE(tb.panelMarkup(5), panelMarkup(panel, "clBlue"));
    // SCLK keeps the combo index that was sent; the next opening starts from it.
    QCOMPARE(tb.main().SCLK, item);
    QVERIFY(!TfrmSPIclk::instance());

    settle();
    tb.main().openSPIClockDialog();
    QCOMPARE(TfrmSPIclk::instance()->cmbSPIclk->currentIndex(), item);
    QCOMPARE(TfrmSPIclk::instance()->cmbSPIclk->currentText(), caption);
}

// Unlike the I²C dialog, reopening the SPI dialog puts its combo back to SCLK (3), dropping the
// unsent choice of index 5.
void TestClockDialogs::spiSelectionResetOnReopen()
{
    TestBoard tb;
    tb.main().SCLK = 3;
    tb.main().openSPIClockDialog();
    TfrmSPIclk *dlg = TfrmSPIclk::instance();
    QCOMPARE(dlg->cmbSPIclk->currentText(), QStringLiteral("4 MHz"));
    dlg->cmbSPIclk->setCurrentIndex(5);
    tb.main().openSPIClockDialog();
    QCOMPARE(TfrmSPIclk::instance(), dlg);
    QCOMPARE(dlg->cmbSPIclk->currentIndex(), 3);
    QVERIFY(tb.requests().empty());
}

// btnOKClick is called directly to send 4 MHz; after that, unplugging resets only the panel text
// to 1 MHz, while SCLK and the dialog's starting choice stay at 4 MHz.
void TestClockDialogs::attachResetsPanel5ButNotTheChoice()
{
    TestBoard tb;
    tb.main().openSPIClockDialog();
    TfrmSPIclk::instance()->cmbSPIclk->setCurrentIndex(3);
    TfrmSPIclk::instance()->btnOKClick();
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 4 MHz"));
    settle();

    tb.hid().unplug();
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 1 MHz"));
    tb.hid().plug();
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 1 MHz"));
    QVERIFY(tb.panelMarkup(5).contains(QLatin1String("clBlue")));
    QCOMPARE(tb.main().SCLK, 3);
    tb.main().openSPIClockDialog();
    QCOMPARE(TfrmSPIclk::instance()->cmbSPIclk->currentText(), QStringLiteral("4 MHz"));
}

// With no board, clicks on panels 4 and 5 open nothing. After a device change, only panels 4 and 5
// open dialogs, and repeated requests reuse the one instance.
void TestClockDialogs::openedByStatusPanelsOnlyWithBoard()
{
    TestBoard tb(QString(), false);
    clickPanel(tb, 4);
    clickPanel(tb, 5);
    QVERIFY(!TfrmBitrate::instance());
    QVERIFY(!TfrmSPIclk::instance());

    tb.link().HIDCtlDeviceChange();
    clickPanel(tb, 0);
    clickPanel(tb, 2);
    QVERIFY(!TfrmBitrate::instance());
    QVERIFY(!TfrmSPIclk::instance());
    clickPanel(tb, 4);
    QVERIFY(TfrmBitrate::instance());
    QVERIFY(TfrmBitrate::instance()->isVisible());
    clickPanel(tb, 5);
    QVERIFY(TfrmSPIclk::instance());
    QVERIFY(TfrmSPIclk::instance()->isVisible());
    // At most one of each.
    TfrmBitrate *first = TfrmBitrate::instance();
    clickPanel(tb, 4);
    tb.main().mnuI2CFrequency->trigger();
    QCOMPARE(TfrmBitrate::instance(), first);
    // Counting the main window's children confirms that a second click or the menu entry did not
    // create another dialog.
    QCOMPARE(tb.main().findChildren<TfrmBitrate *>().size(), qsizetype(1));
}

// Both dialogs stay on top, have no close or minimise/maximise buttons and are not modal; a
// window-system close and Escape both leave them open.
void TestClockDialogs::dialogsCannotBeDismissed()
{
    TestBoard tb;
    tb.main().openI2CClockDialog();
    tb.main().openSPIClockDialog();
    for (TClockDialog *dlg : std::initializer_list<TClockDialog *>{TfrmBitrate::instance(), TfrmSPIclk::instance()}) {
        const Qt::WindowFlags f = dlg->windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(!(f & Qt::WindowCloseButtonHint));
        QVERIFY(!(f & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!dlg->isModal());
        QCloseEvent fromWindowSystem;  // as the window system asks (Alt+F4)
        // Marks the event as spontaneous, the way a close from the window system arrives; that
        // close must be refused.
        QSpontaneKeyEvent::setSpontaneous(&fromWindowSystem);
        (dlg->*(&WindowSystem::closeEvent))(&fromWindowSystem);
        QVERIFY(!fromWindowSystem.isAccepted());
        QTest::keyClick(dlg, Qt::Key_Escape);
        QVERIFY(dlg->isVisible());
    }
    QVERIFY(TfrmBitrate::instance() && TfrmSPIclk::instance());
    QVERIFY(tb.requests().empty());
    // Return presses the default button.
    QTest::keyClick(TfrmSPIclk::instance()->cmbSPIclk, Qt::Key_Return);
    QVERIFY(!TfrmSPIclk::instance());
    QCOMPARE(tb.requests().size(), size_t(1));
    // The program itself may close it (quitting): that releases it, sending nothing.
    QPointer<TfrmBitrate> i2c = TfrmBitrate::instance();
    // A close started by the program is accepted, unlike the window-system close refused above.
    QVERIFY(i2c->close());
    settle();
    QVERIFY(!i2c);
    QVERIFY(!TfrmBitrate::instance());
    QCOMPARE(tb.requests().size(), size_t(1));
}

// OK with the board unplugged sends nothing, but still stores SCLK 2 and shows 2 MHz, while panel
// 0 reports no hardware.
void TestClockDialogs::spiWithoutBoard()
{
    TestBoard tb;
    tb.main().openSPIClockDialog();
    TfrmSPIclk::instance()->cmbSPIclk->setCurrentIndex(2);
    tb.hid().unplug();
    TfrmSPIclk::instance()->btnOKClick();
    QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
    QCOMPARE(tb.main().SCLK, 2);
    QCOMPARE(tb.panel(5), QStringLiteral("SPI: 2 MHz"));
    QVERIFY(tb.requests().empty());
}

// aboutBox() returns the same instance each time, and it matches TAboutBox::instance();
// versionText gives a fixed message for an empty version.
void TestClockDialogs::aboutBox()
{
    TestBoard tb;
    TAboutBox *box = tb.main().aboutBox();
    QCOMPARE(TAboutBox::instance(), box);
    QCOMPARE(tb.main().aboutBox(), box);
    QCOMPARE(box->windowTitle(), QStringLiteral("About Quorvane Tarrow GUI"));
    QCOMPARE(box->lblVersion->text(), QStringLiteral("Software Version:  ") + QStringLiteral(TARROW_VERSION));
    QCOMPARE(box->lblFirmware->text(), QStringLiteral("Firmware Revision:  ") + tb.link().firmwareRev);
    QVERIFY(!tb.link().firmwareRev.isEmpty());
    QCOMPARE(TAboutBox::versionText(QString()), QStringLiteral("No version information found"));
    QCOMPARE(TAboutBox::versionText(QStringLiteral("2.5.1")), QStringLiteral("Software Version:  2.5.1"));
    QVERIFY(box->findChild<QLabel *>(QStringLiteral("lblTools"))->text() ==
            QStringLiteral("Information regarding other I2C tools can be found at: "));

    // Links: blue, green while the mouse is over them; a click opens the address.
    for (THoverLink *link : {box->lblOrders, box->lblEmail}) {
        // Colours are checked by their dominant channel, not by exact values: blue at rest, green
        // while hovered, and blue again after leaving.
        const QColor blue = link->currentColour();
        QVERIFY(blue.blue() > blue.green() && blue.blue() > blue.red());
        // Local, scene and global positions all at (2,2), a point inside the label.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(link, &enter);
        const QColor green = link->currentColour();
        QVERIFY(green.green() > green.blue() && green.green() > green.red());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(link, &leave);
        QCOMPARE(link->currentColour(), blue);
    }
    QCOMPARE(box->lblEmail->url().scheme(), QStringLiteral("mailto"));
    UrlCatcher catcher;
    // Routes https openings to the catcher's "open" slot instead of the desktop; the handler is
    // removed right after the click so later tests are unaffected.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QTest::mouseClick(box->lblOrders, Qt::LeftButton, {}, QPoint(2, 2));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(catcher.urls, QList<QUrl>{box->lblOrders->url()});
}

// Triggering About runs a modal loop that returns only when the box closes. The zero timer fires
// inside that loop, records that the box is modal and visible, and clicks OK to end it. A failing
// QVERIFY in the lambda returns only from the lambda.
void TestClockDialogs::aboutBoxIsModalAndReleasedByOK()
{
    TestBoard tb;
    bool sawModal = false;
    QTimer::singleShot(0, [&] {
        TAboutBox *box = TAboutBox::instance();
        QVERIFY(box);
        sawModal = box->isModal() && box->isVisible();
        QTest::mouseClick(box->btnOK, Qt::LeftButton);
    });
    tb.main().mnuAbout->trigger();  // returns when the box is closed
    QVERIFY(sawModal);
    // Closing with OK also releases the box, so instance() is null afterwards.
    QVERIFY(!TAboutBox::instance());
}

QTEST_MAIN(TestClockDialogs)
#include "tst_clockdialogs.moc"
