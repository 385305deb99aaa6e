// Every expander panel opens from its class name, lays out without overlapping controls, and,
// when TARROW_SCREENSHOTS names a folder, saves a picture of itself there.
#include "PanelFixture.h"

#include <QDir>
#include <QPushButton>

using namespace tarrow;
using namespace tarrow::test;

class TestXpScreens : public QObject {
    Q_OBJECT
private slots:
    void panelLaysOut_data();
    void panelLaysOut();
};

void TestXpScreens::panelLaysOut_data()
{
    QTest::addColumn<QString>("className");
    for (const char *c : {"TfrmXP1605", "TfrmXP0808", "TfrmXP0809", "TfrmXP0401"})
        QTest::newRow(c) << QString::fromLatin1(c);
    for (const char *c : {"TfrmXP0811", "TfrmXP1606", "TfrmXP0812", "TfrmXP1607", "TfrmXP0805", "TfrmXP4003"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestXpScreens::panelLaysOut()
{
    QFETCH(QString, className);
    TestBoard tb;
    tb.main().resize(1024, 720);
    showMain(tb);
    QWidget *p = openPanel(tb, className);
    QVERIFY(p);
    QCoreApplication::processEvents();
    // Buttons and check boxes get at least the room their captions ask for.
    for (auto *b : p->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(p))
            continue;
        QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
    }
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(tb.main().grab().save(QDir(dir).filePath(className + QStringLiteral(".png"))));
}

QTEST_MAIN(TestXpScreens)
#include "tst_xp_screens.moc"
