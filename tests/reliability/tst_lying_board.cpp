// Every kind of window against a board that lies: replies cut short, unknown statuses, late and
// doubled replies, replies that never come, a board that answers every other time. Each window's
// main actions run under the lie; none may crash or hang, and none may show a value the device
// does not hold: what the window shows afterwards is what an honest board gave it before.
#include "support/TestBoard.h"

#include "core/PanelRegistry.h"
#include "expert/ExpertWindow.h"
#include "expert/FileDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tarrow;
using tarrow::test::TestBoard;
using Lie = sim::VirtualHid::Lie;

namespace {

// What a window shows: its edits, grids, combo boxes, labels and the state of its check boxes,
// by object name. Run-state controls (Auto Write, which a failed write unticks on purpose, the
// poll and run buttons, progress texts) are left out.
QStringList shown(QWidget *w)
{
    static const QRegularExpression runState(
        QStringLiteral("^(chbAutoWrite.*|btnPoll|btnCyclic|btnSend.*|lblProgress|lblActiveMsg)$"));
    QStringList out;
    auto named = [](QObject *o) { return !o->objectName().isEmpty() && !runState.match(o->objectName()).hasMatch(); };
    for (auto *e : w->findChildren<QLineEdit *>())
        if (named(e) && !qobject_cast<QComboBox *>(e->parentWidget()))
            out << e->objectName() + QLatin1Char('=') + e->text();
    for (auto *c : w->findChildren<QComboBox *>())
        if (named(c))
            out << c->objectName() + QLatin1Char('=') + c->currentText();
    for (auto *b : w->findChildren<QAbstractButton *>())
        if (named(b) && b->isCheckable())
            out << b->objectName() + (b->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"));
    for (auto *l : w->findChildren<QLabel *>())
        if (named(l))
            out << l->objectName() + QLatin1Char('=') + l->text();
    for (auto *t : w->findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (auto *item = t->item(r, c))
                    out << QStringLiteral("%1[%2,%3]=%4").arg(t->objectName()).arg(r).arg(c).arg(item->text());
    out.sort();
    return out;
}

// Clicks a button; a run that goes on by itself (polling, a continuous sequence, a board that
// answers) is ended after a short while by clicking it again.
void clickAndEnd(QAbstractButton *b)
{
    QTimer stopper;
    stopper.setSingleShot(true);
    QObject::connect(&stopper, &QTimer::timeout, b, [b] {
        if (b->isChecked() || b->text() == QLatin1String("Stop Sequencing"))
            QTest::mouseClick(b, Qt::LeftButton);
    });
    stopper.start(60);
    QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(1);
}

struct Window {
    QString className;
    int address;         // -1: the window has none
    QByteArray listFile;  // expert windows: the list they run
};

// The window open on the default board (its clock stopped, so that what the devices show holds
// still), with its list loaded.
struct Bench {
    TestBoard tb;
    QTemporaryDir dir;
    QWidget *w = nullptr;
    explicit Bench(const Window &win)
    {
        tb.board().clock().freeze();
        files::setFileDialogHandler([this](const files::FileDialogRequest &) { return dir.filePath("list.txt"); });
        tb.main().show();
        w = createChildWindow(&tb.main(), win.className);
        tb.main().EnableMenus();
        if (win.address >= 0)
            w->setProperty("deviceAddress", win.address);
        if (!win.listFile.isEmpty()) {
            QFile f(dir.filePath("list.txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write(win.listFile);
            f.close();
            static_cast<TExpertWindow *>(w)->mnuOpen->trigger();
        }
        QCoreApplication::processEvents();
    }
    ~Bench()
    {
        tb.answer = QMessageBox::No;
        files::setFileDialogHandler(nullptr);
    }
    // The window's main actions: every Read and Write button, polling and the cyclic read, the
    // expert windows' sends.
    void mainActions()
    {
        static const QRegularExpression action(QStringLiteral("^btn(Read|Write|Send|Poll|Cyclic).*"));
        QList<QAbstractButton *> buttons;
        for (auto *b : w->findChildren<QAbstractButton *>())
            if (action.match(b->objectName()).hasMatch() && b->isVisible())
                buttons << b;
        std::sort(buttons.begin(), buttons.end(),
                  [](QAbstractButton *a, QAbstractButton *b) { return a->objectName() < b->objectName(); });
        if (auto *timer = w->findChild<QTimer *>(QStringLiteral("Timer")))
            timer->setInterval(5);  // the clock's cyclic read, sped up
        for (auto *b : buttons) {
            if (!b->isEnabled())
                continue;
            if (b->objectName() == QLatin1String("btnCyclic")) {
                QTest::mouseClick(b, Qt::LeftButton);  // starts; a failed read stops it
                QTest::qWait(40);
                if (b->text() == QLatin1String("Cyclic Read Stop"))
                    QTest::mouseClick(b, Qt::LeftButton);
            } else {
                clickAndEnd(b);
            }
        }
    }
};

const QByteArray kI2cList = "Expert Mode Data File\r\n"
                            "A0,Write,Yes,0,00,12,34,56\r\n"
                            "A0,Write,No,0,00\r\n"
                            "A1,Read,Yes,0,FF,FF,FF\r\n"
                            "Sequence:01,02,03\r\n";
const QByteArray kSpiList = "SPI Data File\r\n"
                            "0,9F,00,00\r\n"
                            ",\r\n"
                            "0,02,10,12,34\r\n"
                            ",\r\n"
                            "0,03,10,00,00\r\n"
                            ",\r\n"
                            "Sequence:01,02,03\r\n";

}  // namespace

class TestLyingBoard : public QObject {
    Q_OBJECT
private slots:
    void windowsKeepTheTruth_data();
    void windowsKeepTheTruth();
};

void TestLyingBoard::windowsKeepTheTruth_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("listFile");
    QTest::addColumn<int>("lie");
    const QList<Window> windows = {
        {QStringLiteral("TfrmXP1605"), 0x40, {}},   {QStringLiteral("TfrmXP0808"), 0x70, {}},
        {QStringLiteral("TfrmLD0801"), 0xC8, {}},   {QStringLiteral("TfrmLB0401"), 0xC6, {}},
        {QStringLiteral("TfrmTS0001A"), 0x90, {}},  {QStringLiteral("TfrmTS0002"), 0x50, {}},
        {QStringLiteral("TfrmXP0401"), 0x82, {}},   {QStringLiteral("TfrmTS0004"), 0x92, {}},
        {QStringLiteral("TfrmRT0001"), -1, {}},     {QStringLiteral("TfrmMessage"), -1, kI2cList},
        {QStringLiteral("TfrmSPIexpert"), -1, kSpiList},
    };
    const QList<QPair<const char *, Lie>> lies = {
        {"short reply", Lie::ShortReply}, {"unknown status", Lie::UnknownStatus}, {"late reply", Lie::LateReply},
        {"doubled reply", Lie::DuplicateReply}, {"no reply", Lie::NoReply}, {"every other time", Lie::EveryOtherTime},
    };
    for (const Window &w : windows)
        for (const auto &[name, lie] : lies)
            QTest::addRow("%s %s", qPrintable(w.className), name) << w.className << w.address << w.listFile << int(lie);
}

void TestLyingBoard::windowsKeepTheTruth()
{
    QFETCH(QString, className);
    QFETCH(int, address);
    QFETCH(QByteArray, listFile);
    QFETCH(int, lie);
    Bench b({className, address, listFile});
    QVERIFY(b.w);

    // The truth: what the window shows after its actions on an honest board (twice the same).
    b.mainActions();
    QCOMPARE(b.tb.panel(0), QStringLiteral("Transmission successful"));
    const QStringList truth = shown(b.w);
    b.mainActions();
    QCOMPARE(shown(b.w), truth);

    // The same actions on a board that lies: nothing hangs, nothing wrong is shown.
    b.tb.hid().setLie(Lie(lie));
    QElapsedTimer t;
    t.start();
    b.mainActions();
    QVERIFY2(t.elapsed() < 10000, "the actions took too long");
    QCOMPARE(shown(b.w), truth);
    if (Lie(lie) != Lie::DuplicateReply && Lie(lie) != Lie::EveryOtherTime)
        QVERIFY2(b.tb.panel(0) != QLatin1String("Transmission successful"), "a lie passed for success");
    QVERIFY(b.tb.link().attached());

    // Honest again: the window works as before.
    b.tb.hid().setLie(Lie::None);
    b.mainActions();
    QCOMPARE(b.tb.panel(0), QStringLiteral("Transmission successful"));
    QCOMPARE(shown(b.w), truth);
}

QTEST_MAIN(TestLyingBoard)
#include "tst_lying_board.moc"
