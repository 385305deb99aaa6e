// Plug/unplug soak: the board is pulled at random points of a running Send Continuously (I2C
// expert window), of a TS0001A Poll and of the RT0001 cyclic read, in the middle of an exchange
// or between two, now and then also during the attach sequence, and plugged back; cycle after
// cycle. Nothing may crash or hang, the main window
// must follow the board (Options menu, status bar, Virtual Board menu), the windows must show
// "No Hardware Connected" and work again once the board is back, and the expert window's list
// and its file must come through unchanged.
//
// TARROW_SOAK_CYCLES sets the number of cycles (60 by default, a few seconds for CI; scripts/soak runs
// the full count under the sanitizers), TARROW_SOAK_SEED the random sequence.
#include "support/TestBoard.h"

#include "core/PanelRegistry.h"
#include "expert/FileDialogs.h"
#include "expert/MessageGrid.h"
#include "expert/Universal_III.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;

namespace {

const QByteArray kList = "Expert Mode Data File\r\n"
                         "A0,Write,Yes,0,00,12,34,56,Comments: three bytes into the EEPROM\r\n"
                         "A0,Write,No,0,00\r\n"
                         "A1,Read,Yes,0,FF,FF,FF,Comments: and back\r\n"
                         "Sequence:01,02,03\r\n";

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

QMdiSubWindow *subOf(QWidget *w) { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }

QStringList gridTexts(const TfrmMessage *w)
{
    QStringList out;
    for (int r = 1; r <= w->grdData->rows(); ++r)
        for (int c = 0; c < w->grdData->columnCount(); ++c)
            out << w->grdData->cell(r, c);
    return out;
}

}  // namespace

class TestSoak : public QObject {
    Q_OBJECT
private slots:
    void plugAndUnplug();
};

void TestSoak::plugAndUnplug()
{
    const int cycles = envInt("TARROW_SOAK_CYCLES", 60);
    const quint32 seed = static_cast<quint32>(envInt("TARROW_SOAK_SEED", 20261213));
    qInfo("%d cycles, seed %u", cycles, seed);
    QRandomGenerator rng(seed);

    TestBoard tb;
    TfrmMain &main = tb.main();
    QTemporaryDir dir;
    const QString listPath = dir.filePath(QStringLiteral("soak.txt"));
    {
        QFile f(listPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kList);
    }
    files::setFileDialogHandler([&](const files::FileDialogRequest &) { return listPath; });
    main.show();

    auto *expert = qobject_cast<TfrmMessage *>(createChildWindow(&main, QStringLiteral("TfrmMessage")));
    QVERIFY(expert);
    expert->mnuOpen->trigger();
    QWidget *poll = createChildWindow(&main, QStringLiteral("TfrmTS0001A"));
    QWidget *clock = createChildWindow(&main, QStringLiteral("TfrmRT0001"));
    QVERIFY(poll && clock);
    main.EnableMenus();
    auto *btnSendContinuously = expert->btnSendContinuously;
    auto *btnPoll = poll->findChild<QPushButton *>(QStringLiteral("btnPoll"));
    auto *btnCyclic = clock->findChild<QPushButton *>(QStringLiteral("btnCyclic"));
    auto *cyclicTimer = clock->findChild<QTimer *>(QStringLiteral("Timer"));
    QVERIFY(btnPoll && btnCyclic && cyclicTimer);
    cyclicTimer->setInterval(1);  // the 450 ms cyclic read, sped up

    // One honest pass first: the read row then shows what the EEPROM holds.
    QTest::mouseClick(expert->btnSendAll, Qt::LeftButton);
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    QCOMPARE(expert->grdData->cell(3, TfrmMessage::colData), QStringLiteral("12,34,56"));
    const QStringList listBefore = gridTexts(expert);

    int midExchange = 0, betweenExchanges = 0, duringAttach = 0, viaMenu = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const int activity = cycle % 3;
        const bool byCount = rng.bounded(2) == 0;
        const int n = 1 + static_cast<int>(rng.bounded(25));
        const bool afterWrite = rng.bounded(2) == 0;
        const int ms = static_cast<int>(rng.bounded(15));
        const QString where = QStringLiteral("cycle %1 (activity %2, %3)")
                                  .arg(cycle)
                                  .arg(activity)
                                  .arg(byCount ? QStringLiteral("exchange %1%2").arg(n).arg(afterWrite ? "+" : "")
                                               : QStringLiteral("%1 ms").arg(ms));

        main.mdiArea()->setActiveSubWindow(subOf(activity == 0 ? static_cast<QWidget *>(expert) : activity == 1 ? poll : clock));
        tb.clearRecord();
        QTimer pull;
        pull.setSingleShot(true);
        connect(&pull, &QTimer::timeout, this, [&] { tb.hid().unplug(); });
        if (byCount) {
            tb.hid().unplugDuringExchange(n, afterWrite);
            ++midExchange;
        } else {
            pull.start(ms);
            ++betweenExchanges;
        }
        // A run that outlives this is a hang: the watchdog ends it and the cycle fails.
        bool hung = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, this, [&] {
            hung = true;
            if (btnSendContinuously->text() == QLatin1String("Stop Sequencing"))
                QTest::mouseClick(btnSendContinuously, Qt::LeftButton);
            if (btnPoll->isChecked())
                QTest::mouseClick(btnPoll, Qt::LeftButton);
            if (btnCyclic->text() == QLatin1String("Cyclic Read Stop"))
                QTest::mouseClick(btnCyclic, Qt::LeftButton);
        });
        watchdog.start(5000);
        switch (activity) {
        case 0:
            QTest::mouseClick(btnSendContinuously, Qt::LeftButton);  // returns when the run has ended
            break;
        case 1:
            QTest::mouseClick(btnPoll, Qt::LeftButton);
            break;
        default:
            QTest::mouseClick(btnCyclic, Qt::LeftButton);
            // Until a failed read stops it (the watchdog wakes this loop up at the latest).
            while (btnCyclic->text() != QLatin1String("Cyclic Read Start") && !hung)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            break;
        }
        QVERIFY2(!hung, qPrintable(where + QStringLiteral(": the run did not end")));
        QCoreApplication::processEvents();  // the desktop's notification
        watchdog.stop();
        pull.stop();

        // Until the board was pulled the activity ran on it.
        if (byCount && n > 1) {
            int answered = 0;
            for (const auto &e : tb.hid().record())
                answered += e.reply && (*e.reply)[kReplyStatus] == 0;
            QVERIFY2(answered >= n - 1, qPrintable(where + QStringLiteral(": %1 answered").arg(answered)));
        }
        // The board is gone, and everything says so.
        QVERIFY2(!tb.link().attached(), qPrintable(where));
        QVERIFY2(!main.mnuOptions->isEnabled(), qPrintable(where));
        QVERIFY2(!main.statusPanels()->isEnabled(), qPrintable(where));
        QCOMPARE(tb.panel(0), QStringLiteral("No Hardware Connected"));
        QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
        QVERIFY2(main.mnuPlugIn->isEnabled() && !main.mnuUnplug->isEnabled(), qPrintable(where));
        QCOMPARE(btnSendContinuously->text(), QStringLiteral("Send Continuously"));
        QVERIFY2(expert->btnSendAll->isEnabled() && expert->btnSendMessage->isEnabled(), qPrintable(where));
        QVERIFY2(!btnPoll->isChecked(), qPrintable(where));
        QCOMPARE(btnPoll->text(), QStringLiteral("Poll"));
        QCOMPARE(btnCyclic->text(), QStringLiteral("Cyclic Read Start"));

        // Now and then pulled again while the attach sequence reads the revision and probes.
        if (rng.bounded(5) == 0) {
            tb.hid().unplugDuringExchange(1 + static_cast<int>(rng.bounded(3)), rng.bounded(2) == 0);
            tb.hid().plug();
            QCoreApplication::processEvents();
            QVERIFY2(!tb.link().attached() && !main.mnuOptions->isEnabled(), qPrintable(where));
            QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Not Detected"));
            QVERIFY2(main.mnuPlugIn->isEnabled(), qPrintable(where));
            ++duringAttach;
        }
        // Plugged back (now and then through the Virtual Board menu).
        if (rng.bounded(4) == 0) {
            main.mnuPlugIn->trigger();
            ++viaMenu;
        } else {
            tb.hid().plug();
        }
        QVERIFY2(tb.link().attached() && tb.link().FMPlusDetected, qPrintable(where));
        QVERIFY2(main.mnuOptions->isEnabled() && main.statusPanels()->isEnabled(), qPrintable(where));
        QCOMPARE(tb.panel(2), QStringLiteral("USB-I2C Hardware Detected"));
        QVERIFY2(main.mnuUnplug->isEnabled() && !main.mnuPlugIn->isEnabled(), qPrintable(where));
        QVERIFY(tb.takeMessages().isEmpty());
    }
    qInfo("%d cycles: %d pulled in an exchange, %d between exchanges, %d more during the attach, %d plugged "
          "through the menu",
          cycles, midExchange, betweenExchanges, duringAttach, viaMenu);

    // Every window works again, and the list and its file came through.
    QTest::mouseClick(expert->btnSendAll, Qt::LeftButton);
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    QCOMPARE(gridTexts(expert), listBefore);
    QFile f(listPath);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kList);
    main.mdiArea()->setActiveSubWindow(subOf(clock));
    QTest::mouseClick(clock->findChild<QPushButton *>(QStringLiteral("btnReadTime")), Qt::LeftButton);
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    QTest::mouseClick(poll->findChild<QPushButton *>(QStringLiteral("btnReadTemp")), Qt::LeftButton);
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));

    tb.answer = QMessageBox::No;
    files::setFileDialogHandler(nullptr);
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
