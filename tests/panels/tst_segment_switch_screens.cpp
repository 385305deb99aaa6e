// The segment driver and bus switch panels open from their class names, lay out without clipped
// buttons, and, when TARROW_SCREENSHOTS names a folder, save a picture of themselves there (with
// a few controls set, so the pictures show something).
#include "PanelFixture.h"

#include <QDir>
#include <QSlider>

using namespace tarrow;
using namespace tarrow::test;

class TestSegmentSwitchScreens : public QObject {
    Q_OBJECT
private slots:
    void panelLaysOut_data();
    void panelLaysOut();
};

void TestSegmentSwitchScreens::panelLaysOut_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("clicks");  // check boxes to tick before the picture
    QTest::newRow("TfrmLS0401") << QStringLiteral("TfrmLS0401")
                                << QStringList{"chbControl0", "chbControl1", "chbControl2", "chbDigit1Bit1",
                                               "chbDigit1Bit2", "chbDigit2Bit0", "chbDigit2Bit1", "chbDigit2Bit3",
                                               "chbDigit2Bit4", "chbDigit2Bit6", "chbDigit2Bit7", "chbDigit3Bit0",
                                               "chbDigit3Bit1", "chbDigit3Bit2", "chbDigit3Bit3", "chbDigit3Bit6",
                                               "chbDigit4Bit1", "chbDigit4Bit2", "chbDigit4Bit5", "chbDigit4Bit6"};
}

void TestSegmentSwitchScreens::panelLaysOut()
{
    QFETCH(QString, className);
    QFETCH(QStringList, clicks);
    TestBoard tb;
    tb.main().resize(1280, 800);
    showMain(tb);
    QWidget *p = openPanel(tb, className);
    QVERIFY(p);
    if (auto *cmb = p->findChild<QComboBox *>(QStringLiteral("cmbAddress")); cmb && className == "TfrmLS0401") {
        cmb->setCurrentIndex(1);
        emit cmb->activated(1);
    }
    for (const QString &name : clicks)
        child<QAbstractButton>(p, name)->click();
    if (auto *s = p->findChild<QSlider *>(QStringLiteral("trbBright")))
        s->setValue(5);
    QCoreApplication::processEvents();
    // Buttons and check boxes get at least the room their captions ask for.
    for (auto *b : p->findChildren<QAbstractButton *>()) {
        if (!b->isVisibleTo(p))
            continue;
        QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
    }
    QCOMPARE(tb.panel(0), QStringLiteral("Transmission successful"));
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    if (!dir.isEmpty())
        QVERIFY(tb.main().grab().save(QDir(dir).filePath(className + QStringLiteral(".png"))));
}

QTEST_MAIN(TestSegmentSwitchScreens)
#include "tst_segment_switch_screens.moc"
