// Every LED driver panel opens from its class name, lays out without squashed controls on every
// tab, and, when TARROW_SCREENSHOTS names a folder, saves a picture of each tab there.
#include "PanelFixture.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

using namespace tarrow;
using namespace tarrow::test;

class TestLedDriverScreens : public QObject {
    Q_OBJECT
private slots:
    void panelLaysOut_data();
    void panelLaysOut();
};

void TestLedDriverScreens::panelLaysOut_data()
{
    QTest::addColumn<QString>("className");
    // Each class name becomes its own data row.
    for (const char *c : {"TfrmLP1601", "TfrmLW0402", "TfrmLW0801", "TfrmLW1601", "TfrmLW2401", "TfrmLC1601", "TfrmLC1601A", "TfrmLC2401A"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestLedDriverScreens::panelLaysOut()
{
    QFETCH(QString, className);
    TestBoard tb;
    // The main window is sized before it is shown, so every panel is laid out in the same space.
    tb.main().resize(1280, 860);
    showMain(tb);
    QWidget *p = openPanel(tb, className);
    QVERIFY(p);
    QCoreApplication::processEvents();
    auto *tabs = p->findChild<QTabWidget *>();
    // A panel without a tab widget counts as one page. Only the first tab widget found is walked.
    const int pages = tabs ? tabs->count() : 1;
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    for (int t = 0; t < pages; ++t) {
        if (tabs)
            tabs->setCurrentIndex(t);
        QCoreApplication::processEvents();
        for (auto *b : p->findChildren<QAbstractButton *>()) {
            // Buttons on tabs that are not current are skipped; only those visible within the
            // panel are checked.
            if (!b->isVisibleTo(p))
                continue;
            // A button narrower than its minimum size hint would clip its text. The failure
            // message names the button by object name.
            QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
        }
        if (!dir.isEmpty())
            QVERIFY(tb.main().grab().save(QDir(dir).filePath(QStringLiteral("%1-%2.png").arg(className).arg(t))));
    }
}

QTEST_MAIN(TestLedDriverScreens)
#include "tst_leddrv_screens.moc"
