// The extended expander panels open from their class names, lay out without squashed controls
// (every page of the tabbed ones), and, when TARROW_SCREENSHOTS names a folder, save pictures of
// themselves there.
#include "PanelFixture.h"

#include "shell/Catalogue.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

using namespace tarrow;
using namespace tarrow::test;

class TestXpExtScreens : public QObject {
    Q_OBJECT
private slots:
    void panelLaysOut_data();
    void panelLaysOut();
    void everyCatalogueRowOpensItsPanel();
};

void TestXpExtScreens::panelLaysOut_data()
{
    QTest::addColumn<QString>("className");
    for (const char *c : {"TfrmXP0816A", "TfrmXP1614A", "TfrmXP2401", "TfrmXS2201"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestXpExtScreens::panelLaysOut()
{
    QFETCH(QString, className);
    TestBoard tb;
    // The large main window leaves the panel room, so a control narrower than its size hint
    // reflects the panel's own layout rather than a cramped window.
    tb.main().resize(1400, 900);
    showMain(tb);
    QWidget *p = openPanel(tb, className);
    QVERIFY(p);
    auto *tabs = p->findChild<QTabWidget *>(QStringLiteral("pgcRegisters"));
    // A panel without a pgcRegisters tab widget is measured as a single page.
    const int pages = tabs ? tabs->count() : 1;
    const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
    for (int page = 0; page < pages; ++page) {
        if (tabs)
            tabs->setCurrentIndex(page);
        // After switching pages, events are processed so the new page is laid out before
        // measuring. isVisible, unlike isVisibleTo, skips widgets sitting on the other pages.
        QCoreApplication::processEvents();
        for (auto *b : p->findChildren<QAbstractButton *>()) {
            if (!b->isVisible())
                continue;
            QVERIFY2(b->width() >= b->minimumSizeHint().width(), qPrintable(b->objectName()));
            QVERIFY2(b->height() >= b->minimumSizeHint().height(), qPrintable(b->objectName()));
        }
        for (auto *c : p->findChildren<QComboBox *>()) {
            if (c->isVisible())
                QVERIFY2(c->width() >= c->minimumSizeHint().width(), qPrintable(c->objectName()));
        }
        // One picture is saved per page, named after the class and page index, for example
        // TfrmXS2201_0.png.
        if (!dir.isEmpty())
            QVERIFY(tb.main().grab().save(QDir(dir).filePath(QStringLiteral("%1_%2.png").arg(className).arg(page))));
    }
}

// The test walks the whole catalogue and, for each row whose class is one of the four, triggers
// that row's Device menu action. It then checks that a visible panel of that class exists. Ten
// rows for four classes means some panel classes serve more than one catalogue row.
void TestXpExtScreens::everyCatalogueRowOpensItsPanel()
{
    const QStringList classes{"TfrmXP0816A", "TfrmXP1614A", "TfrmXP2401", "TfrmXS2201"};
    TestBoard tb;
    showMain(tb);
    int rows = 0;
    const auto &entries = catalogue::entries();
    for (int r = 0; r < static_cast<int>(entries.size()); ++r) {
        const auto &e = entries[static_cast<size_t>(r)];
        if (!classes.contains(e.className))
            continue;
        ++rows;
        QAction *action = tb.main().deviceAction(r);
        QVERIFY2(action->isEnabled(), qPrintable(e.caption));
        action->trigger();
        QCoreApplication::processEvents();
        QWidget *w = instanceReference(e.className);
        QVERIFY2(w && w->isVisible(), qPrintable(e.caption));
    }
    QCOMPARE(rows, 10);
}

QTEST_MAIN(TestXpExtScreens)
#include "tst_xpext_screens.moc"
