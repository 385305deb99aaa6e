// The segment driver and bus switch panels open from their class names, lay out without clipped
// buttons, and, when TARROW_SCREENSHOTS names a folder, save a picture of themselves there (with
// a few controls set, so the pictures show something).
#include "PanelFixture.h"

#include <QDir>
#include <QSlider>
#include <map>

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
    QTest::newRow("TfrmBS0201") << QStringLiteral("TfrmBS0201")
                                << QStringList{"chbRegister1Bit0", "chbRegister1Bit2", "btnReadRegister1",
                                               "btnReadRegister2", "chbRegister0Bit2"};
    QTest::newRow("TfrmBW0201") << QStringLiteral("TfrmBW0201")
                                << QStringList{"chbChannel0_1", "btnRead0", "chbChannel3_2", "chbChannel3_5",
                                               "chbAutoWrite1"};
    QTest::newRow("TfrmBM00xx") << QStringLiteral("TfrmBM00xx")
                                << QStringList{"rbChannel0_2", "rbChannel3_4", "btnRead1", "chbAutoWrite2"};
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
    // The default population's LS0401 and BS0201 sit at 0x72 and 0xF0.
    if (auto *cmb = p->findChild<QComboBox *>(QStringLiteral("cmbAddress"))) {
        const int item = className == "TfrmLS0401" ? 1 : className == "TfrmBS0201" ? 8 : -1;
        if (item >= 0) {
            cmb->setCurrentIndex(item);
            emit cmb->activated(item);
        }
    }
    // The switch groups' default addresses: BW0401A at 0xE4, BW0402A at 0xE8, BW0801A at 0xEA;
    // BM0202A at 0xE6, BM0401A at 0xEC, BM0801 at 0xEE.
    const std::map<QString, int> items{{"TfrmBW0201/cmbAddress1", 2}, {"TfrmBW0201/cmbAddress2", 4},
                                       {"TfrmBW0201/cmbAddress3", 5}, {"TfrmBM00xx/cmbAddress1", 3},
                                       {"TfrmBM00xx/cmbAddress2", 6}, {"TfrmBM00xx/cmbAddress3", 7}};
    for (const auto &[key, item] : items)
        if (key.startsWith(className + QLatin1Char('/'))) {
            auto *cmb = child<QComboBox>(p, key.section(QLatin1Char('/'), 1));
            cmb->setCurrentIndex(item);
            emit cmb->activated(item);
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
