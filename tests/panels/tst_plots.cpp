// The live plots of the polling panels: the series fed by a poll on a frozen board clock, the
// thresholds and flags drawn from the panel's values, the exports, the window going with its
// panel, and a Plot button on every panel that polls or reads cyclically.

#include "PanelFixture.h"

#include "panels/common/PlotFeed.h"
#include "panels/common/PlotWindow.h"
#include "panels/common/UpDownButtons.h"
#include "panels/temperature/TR0002.h"
#include "sim/models/ThermalWatchdogSensor.h"

#include <QAreaSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

using namespace tarrow;
using namespace tarrow::test;

namespace {

const QString kBoard = QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nTS0001A 0x90\n");

struct Fixture {
    TestBoard tb{kBoard};
    QWidget *panel = nullptr;
    TPlotFeed *feed = nullptr;
    sim::ThermalWatchdogSensor *sensor = nullptr;

    Fixture()
    {
        showMain(tb);
        panel = openPanel(tb, QStringLiteral("TfrmTS0001A"));
        feed = panel->findChild<TPlotFeed *>();
        sensor = dynamic_cast<sim::ThermalWatchdogSensor *>(tb.board().i2c(0x90));
        tb.board().clock().freeze();
        auto &clock = tb.board().clock();
        feed->setClock([&clock] { return static_cast<double>(clock.nowMs()) / 1000.0; });
    }
    TPlotWindow *openPlot()
    {
        QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("btnPlot")), Qt::LeftButton);
        auto *w = panel->findChild<TPlotWindow *>();
        if (w)
            w->flush();
        return w;
    }
    void readOnce() { QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("btnReadTemp")), Qt::LeftButton); }
    // The clock moves on by ms and the sensor reads celsius from then on.
    void after(int ms, double celsius)
    {
        sensor->setTemperature(celsius);
        tb.board().clock().advance(ms);
    }
};

QList<QPointF> points(QLineSeries *s) { return s->points(); }

}  // namespace

class TestPlots : public QObject {
    Q_OBJECT
private slots:
    void seriesFollowThePollLoop()
    {
        Fixture f;
        TPlotWindow *w = f.openPlot();
        QVERIFY(w);
        f.sensor->setTemperature(25.0);
        // Poll: half-way the clock moves on by 2 s and the sensor warms; then the loop is stopped.
        auto *poll = child<QPushButton>(f.panel, QStringLiteral("btnPoll"));
        QTimer::singleShot(40, [&] { f.after(2000, 26.5); });
        QTimer::singleShot(120, [&] { poll->click(); });
        poll->click();
        QVERIFY(!poll->isChecked());
        w->flush();
        const QList<QPointF> temp = points(w->line(0));
        QVERIFY2(temp.size() >= 2, qPrintable(QString::number(temp.size())));
        QCOMPARE(temp.first(), QPointF(0, 25.0));
        QCOMPARE(temp.last(), QPointF(2, 26.5));
        // Thousands of passes on a frozen clock: a handful of rows, not one per pass.
        QVERIFY(f.feed->rows().size() < 10);
        // Following: the newest samples in view.
        QCOMPARE(w->timeAxis()->min(), 0.0);
        QVERIFY(w->timeAxis()->max() >= 2.0);
        QVERIFY(w->valueAxis()->min() < 25.0 && w->valueAxis()->max() > 80.0);
    }

    void thresholdsAndFlagsFromThePanel()
    {
        Fixture f;
        TPlotWindow *w = f.openPlot();
        f.after(0, 25.0);
        f.readOnce();
        // Thyst up by 0.5 °C in the panel; the next sample draws the step.
        auto *spn = child<TUpDownButtons>(f.panel, QStringLiteral("spnThyst"));
        QTest::mouseClick(spn->upButton(), Qt::LeftButton);
        f.after(1000, 81.0);  // above TOS: over temperature
        f.readOnce();
        f.after(1000, 78.0);  // between Thyst and TOS: still over (comparator)
        f.readOnce();
        f.after(1000, 70.0);  // below Thyst: cleared
        f.readOnce();
        w->flush();
        QCOMPARE(points(w->line(1)), (QList<QPointF>{{0, 80.0}, {3, 80.0}}));
        QCOMPARE(points(w->line(2)), (QList<QPointF>{{0, 75.0}, {1, 75.0}, {1, 75.5}, {3, 75.5}}));
        // One shaded span from 1 s to 3 s, reaching the top of the value axis.
        const QList<QPointF> upper = w->area(3)->upperSeries()->points();
        const double top = w->valueAxis()->max();
        QVERIFY(upper.contains(QPointF(1, top)));
        QVERIFY(upper.contains(QPointF(3, top)));
        QCOMPARE(std::count_if(upper.begin(), upper.end(), [top](const QPointF &p) { return p.y() == top; }), 2);

        // Zoom, pause and reset.
        w->zoomTo(0.5, 1.5);
        QVERIFY(!w->following());
        f.after(1000, 70.0);
        f.readOnce();
        w->flush();
        QCOMPARE(w->timeAxis()->max(), 1.5);
        w->setPaused(true);
        f.after(1000, 60.0);
        f.readOnce();
        w->flush();
        QCOMPARE(points(w->line(0)).last().y(), 70.0);
        w->setPaused(false);
        w->resetZoom();
        QVERIFY(w->following());
        QCOMPARE(points(w->line(0)).last(), QPointF(5, 60.0));
    }

    void exports()
    {
        Fixture f;
        TPlotWindow *w = f.openPlot();
        f.after(0, 25.0);
        f.readOnce();
        f.after(1500, 81.0);
        f.readOnce();
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(QStringLiteral("run.csv"));
        QCOMPARE(w->exportCsv(csvPath), QString());
        QFile csv(csvPath);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(csv.readAll()),
                 QStringLiteral("Time (s),\"Temperature\",\"TOS\",\"Thyst\",\"Over temperature (comparator)\"\r\n"
                                "0.000,25,80,75,0\r\n"
                                "1.500,81,80,75,1\r\n"));
        // A save that cannot be done says why and leaves the file that was there.
        QVERIFY(!w->exportCsv(dir.path()).isEmpty());
        const QString pngPath = dir.filePath(QStringLiteral("run.png"));
        QCOMPARE(w->exportPng(pngPath), QString());
        QFile png(pngPath);
        QVERIFY(png.open(QIODevice::ReadOnly));
        QCOMPARE(png.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    }

    void windowGoesWithItsPanel()
    {
        Fixture f;
        QPointer<TPlotWindow> w = f.openPlot();
        QVERIFY(w && w->isVisible());
        // A second click raises the same window.
        QTest::mouseClick(child<QPushButton>(f.panel, QStringLiteral("btnPlot")), Qt::LeftButton);
        QCOMPARE(f.panel->findChildren<TPlotWindow *>().size(), 1);
        closeWindowOf(f.panel);
        QVERIFY(w.isNull());
    }

    // With TARROW_SCREENSHOTS set: two minutes of the TR0002's cyclic read on the virtual board,
    // the remote limit set low enough to be crossed, as a picture to look at.
    void plotLooksRight()
    {
        const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("no TARROW_SCREENSHOTS");
        TestBoard tb;
        showMain(tb);
        QWidget *panel = openPanel(tb, QStringLiteral("TfrmTR0002"));
        auto &clock = tb.board().clock();
        clock.freeze();
        auto *feed = panel->findChild<TPlotFeed *>();
        feed->setClock([&clock] { return static_cast<double>(clock.nowMs()) / 1000.0; });
        panel->findChild<QSpinBox *>(QStringLiteral("spnRHSHB"))->setValue(46);
        QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("btnPlot")), Qt::LeftButton);
        auto *w = panel->findChild<TPlotWindow *>();
        auto *tr = qobject_cast<TfrmTR0002 *>(panel);
        for (int i = 0; i < 200; ++i) {
            tr->tmrCyclicReadTimer();
            clock.advance(1250);
        }
        w->flush();
        QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("plot_TR0002_run.png"))));
    }

    void everyPollingPanelPlots_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("read");
        QTest::newRow("TS0001A") << QStringLiteral("TfrmTS0001A") << QStringLiteral("btnReadTemp");
        QTest::newRow("TS0002") << QStringLiteral("TfrmTS0002") << QStringLiteral("btnReadTemp");
        QTest::newRow("TS0004") << QStringLiteral("TfrmTS0004") << QStringLiteral("btnReadTemp");
        QTest::newRow("TR0001") << QStringLiteral("TfrmTR0001") << QStringLiteral("btnReadReg0");
        QTest::newRow("TR0002") << QStringLiteral("TfrmTR0002") << QStringLiteral("btnLocalTemp");
        QTest::newRow("TM0001") << QStringLiteral("TfrmTM0001") << QStringLiteral("btnLocalTemp");
        QTest::newRow("TM0002") << QStringLiteral("TfrmTM0002") << QStringLiteral("btnLocalTemp");
    }
    void everyPollingPanelPlots()
    {
        QFETCH(QString, className);
        QFETCH(QString, read);
        // Every kind on its panel's first address.
        TestBoard tb(QStringLiteral("REGFILE 0xD0\nREGFILE 0x56\nTS0001A 0x90\nTS0002 0x50\nTR0001 0x30\n"
                                    "TR0002 0x98\nTM0001B 0x32\n"));
        showMain(tb);
        QWidget *panel = openPanel(tb, className);
        if (className.startsWith(QLatin1String("TfrmTM")))
            panel->setProperty("deviceAddress", 0x32);
        QTest::mouseClick(child<QPushButton>(panel, QStringLiteral("btnPlot")), Qt::LeftButton);
        auto *w = panel->findChild<TPlotWindow *>();
        QVERIFY(w);
        QTest::mouseClick(child<QPushButton>(panel, read), Qt::LeftButton);
        w->flush();
        QCOMPARE(w->line(0)->count(), 1);
        const double t = w->line(0)->at(0).y();
        QVERIFY2(t > 10 && t < 60, qPrintable(QString::number(t)));
        // Every threshold is drawn at a value the panel holds.
        for (int c = 0; c < static_cast<int>(w->feed()->channels().size()); ++c)
            if (w->feed()->channels()[static_cast<size_t>(c)].kind == TPlotFeed::Kind::Threshold)
                QVERIFY2(w->line(c)->count() == 2, qPrintable(w->feed()->channels()[static_cast<size_t>(c)].name));
        panel->setProperty("deviceAddress", className.startsWith(QLatin1String("TfrmTM")) ? 0x30 : panel->property("deviceAddress"));
    }
};

QTEST_MAIN(TestPlots)
#include "tst_plots.moc"
