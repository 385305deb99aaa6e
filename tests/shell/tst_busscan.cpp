// The I2C bus scan: the addresses probed, the grid for a population, the models listed for an
// address several panels offer, opening a panel from a hit, cancel, unplug and a silent board.
#include "panels/PanelFixture.h"

#include "panels/common/DevicePanel.h"
#include "shell/PanelAddresses.h"
#include "shell/ScanWindow.h"
#include "tools/BusScan.h"

#include <QAction>
#include <QDir>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <set>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// A population for the board, one device per line: model and 8-bit address. 0x04 lies in the
// reserved range, so it answers only when reserved addresses are included, and the SPI entry at
// 0x60 is never found by an I2C probe. With reserved addresses left out, this gives the four hits
// 0x56, 0x70, 0xA0 and 0xD0; with them, five.
const QString kPopulation = QStringLiteral(
    "REGFILE 0xD0\n"
    "REGFILE 0x56\n"
    "XP0808 0x70\n"
    "EE0256 0xA0\n"
    "REGFILE 0x04   # reserved range\n"
    "spi SF0001 0x60\n");

// Returns null when the main window has no scan entry or the entry is disabled, as it is once the
// board is unplugged; otherwise it triggers the entry and hands back the one scan window it
// opened.
TfrmScanI2CBus *openScan(TestBoard &tb)
{
    QAction *entry = tb.main().findChild<QAction *>(QStringLiteral("mnuScanI2CBus"));
    if (!entry || !entry->isEnabled())
        return nullptr;
    entry->trigger();
    return TfrmScanI2CBus::instance();
}

QString cell(TfrmScanI2CBus *w, int address)
{
    // The grid has 16 columns: the row is the high nibble and the column the low nibble, so 0x72
    // is row 7, column 2. The item is used without a check, so every cell must hold an item; cells
    // that were not probed hold empty text.
    return w->findChild<QTableWidget *>(QStringLiteral("grdScan"))->item(address / 16, address % 16)->text();
}

}  // namespace

class TstBusScan : public QObject {
    Q_OBJECT
private slots:
    // Deletes the scan window after each test, so its result and the state of its reserved-range
    // box do not carry into the next test.
    void cleanup() { delete TfrmScanI2CBus::instance(); }
    void addressRanges();
    void defaultPopulation();
    void gridForPopulation();
    void modelsOfSharedAddress();
    void cancelAndUnplug_data();
    void cancelAndUnplug();
};

void TstBusScan::addressRanges()
{
    // Only even (write-form) addresses are probed: 0x10 to 0xEE in steps of 2 gives (0xEE − 0x10)
    // / 2 + 1 = 112.
    const auto usual = scan::addresses(false);
    QCOMPARE(usual.size(), size_t(112));
    QCOMPARE(usual.front(), uint8_t(0x10));
    QCOMPARE(usual.back(), uint8_t(0xEE));
    // With reserved addresses, 0x02 to 0xFE in steps of 2 gives 127; leaving out 0xF8 makes 126,
    // and 0x00 is never probed.
    const auto wide = scan::addresses(true);
    QCOMPARE(wide.size(), size_t(126));
    QCOMPARE(wide.front(), uint8_t(0x02));
    QCOMPARE(wide.back(), uint8_t(0xFE));
    QVERIFY(std::find(wide.begin(), wide.end(), 0xF8) == wide.end());
    QVERIFY(std::find(wide.begin(), wide.end(), 0x00) == wide.end());
}

void TstBusScan::defaultPopulation()
{
    TestBoard tb;
    // The scan runs straight on the link, with reserved addresses included, and returns when every
    // address has been tried.
    const scan::Result r = scan::run(tb.link(), true);
    QVERIFY(r.ok());
    // Every I2C device on the main bus; those behind a bus switch only answer once it selects
    // their channel, which it does not at reset.
    std::set<uint8_t> expected;
    for (const auto &e : sim::defaultPopulation()) {
        if (!e.spi && e.channel < 0 && e.model != QLatin1String("LEDRST"))  // the reset address takes writes only
            expected.insert(e.address);
    }
    // Guards against a small population, which would let the checks below pass with almost nothing
    // checked.
    QVERIFY(expected.size() > 20);
    const std::set<uint8_t> found(r.found.begin(), r.found.end());
    for (uint8_t a : expected)
        QVERIFY2(found.count(a), qPrintable(addressText(a)));
    // Whatever else answers is a device the board holds (a model that sits at two addresses).
    for (uint8_t a : found)
        QVERIFY2(expected.count(a) || tb.board().i2c(a), qPrintable(addressText(a)));
    // A device behind a bus switch must stay silent, unless a main-bus device shares its address.
    for (const auto &e : sim::defaultPopulation())
        if (e.channel >= 0 && !expected.count(e.address))
            QVERIFY(!r.answered(e.address));
    // Only one-byte plain reads went out.
    for (const Report &rq : tb.requests())
        QCOMPARE(bytes(rq, 1, 4), (std::vector<int>{6, 5, 0, 1}));
}

void TstBusScan::gridForPopulation()
{
    TestBoard tb(kPopulation);
    TfrmScanI2CBus *w = openScan(tb);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Scan I2C Bus"));
    // The click runs the whole scan before it returns, so the result can be read on the next line.
    w->findChild<QPushButton *>(QStringLiteral("btnScan"))->click();
    QCOMPARE(w->result().found, (std::vector<uint8_t>{0x56, 0x70, 0xA0, 0xD0}));
    QCOMPARE(cell(w, 0x70), QStringLiteral("70"));
    QCOMPARE(cell(w, 0x72), QStringLiteral("--"));
    // 0x71 is the read form of 0x70 and 0x04 is reserved; their cells stay empty rather than
    // showing "--".
    QCOMPARE(cell(w, 0x71), QString());  // odd: the read form, not probed
    QCOMPARE(cell(w, 0x04), QString());  // reserved: left out
    QCOMPARE(w->findChild<QProgressBar *>(QStringLiteral("prgScan"))->value(), 100);
    QCOMPARE(tb.panel(0), QStringLiteral("Scan complete: 4 devices answer"));

    // Including reserved addresses makes 0x04 answer and fills 0xFE with "--". 0xF8 is still
    // skipped, so its cell stays empty.
    w->findChild<QCheckBox *>(QStringLiteral("chbIncludeReserved"))->setChecked(true);
    w->findChild<QPushButton *>(QStringLiteral("btnScan"))->click();
    QCOMPARE(cell(w, 0x04), QStringLiteral("04"));
    QCOMPARE(cell(w, 0xFE), QStringLiteral("--"));
    QCOMPARE(cell(w, 0xF8), QString());
    QCOMPARE(tb.panel(0), QStringLiteral("Scan complete: 5 devices answer"));

    // The same grid as text, for the terminal.
    const QStringList lines = scan::textGrid(w->result()).split(QLatin1Char('\n'));
    // The text grid has a header line, then one line per high nibble, with 3 characters per cell.
    // Row 0x70 is therefore lines[8]. In row 00, columns 0 and 1 are blank: 0x00 is not probed and
    // 0x01 is odd.
    QCOMPARE(lines[0], QStringLiteral("      0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F"));
    QCOMPARE(lines[1], QStringLiteral("00:       --    04    --    --    --    --    --   "));
    QVERIFY(lines[8].startsWith(QStringLiteral("70: 70    --")));
}

void TstBusScan::modelsOfSharedAddress()
{
    // An address no panel offers, for a device of its own.
    int unserved = -1;
    {
        // A throwaway board finds the first wide-range address that no panel offers and that
        // kPopulation does not already use. The `unserved < 0` test keeps that first hit.
        TestBoard probe;
        for (uint8_t a : scan::addresses(true))
            if (paneladdresses::entriesServing(&probe.main(), a).empty() && a != 0x56 && a != 0x70 && a != 0xA0 &&
                a != 0xD0 && a != 0x04 && unserved < 0)
                unserved = a;
    }
    // If such an address exists, a REGFILE is placed there so that it answers the scan. For
    // example, 0x12 appends "REGFILE 0x12".
    TestBoard tb(unserved < 0 ? kPopulation
                              : kPopulation + QStringLiteral("REGFILE 0x%1\n").arg(unserved, 2, 16, QLatin1Char('0')));
    showMain(tb);
    TfrmScanI2CBus *w = openScan(tb);
    w->findChild<QCheckBox *>(QStringLiteral("chbIncludeReserved"))->setChecked(true);
    w->scanBus();
    auto *list = w->findChild<QListWidget *>(QStringLiteral("lstModels"));
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("grdScan"));
    // Selecting row 7, column 0 picks 0x70, and the model list then fills with the panels that
    // offer that address.
    grid->setCurrentCell(0x7, 0x0);
    QStringList models;
    for (int i = 0; i < list->count(); ++i)
        models << list->item(i)->text();
    QVERIFY2(models.contains(QStringLiteral("XP0806")) && models.contains(QStringLiteral("XP0808A/C")),
             qPrintable(models.join(QLatin1Char('|'))));
    QVERIFY(!models.contains(QStringLiteral("XP1603/A/C")));  // its list stops at 0x4E
    if (const QString dir = qEnvironmentVariable("TARROW_SCREENSHOTS"); !dir.isEmpty())
        QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("scan.png"))));

    // A double-click on a model opens its panel set to the address.
    const auto hit = list->findItems(QStringLiteral("XP0808A/C"), Qt::MatchExactly);
    QVERIFY(!hit.isEmpty());
    // The double-click comes from an emitted signal, so no view geometry is needed.
    emit list->itemDoubleClicked(hit.first());
    auto *panel = qobject_cast<TDevicePanel *>(instanceReference(QStringLiteral("TfrmXP0808")).data());
    QVERIFY(panel);
    QCOMPARE(panel->deviceAddress(), uint8_t(0x70));
    tb.clearRecord();
    // The request "70 W 01 0F" shows that the opened panel writes to the address it was set to,
    // not to its own default.
    panel->WriteByte(0x01, 0x0F);
    QCOMPARE(transfers(tb.requests()), QStringList{QStringLiteral("70 W 01 0F")});

    // An address nobody offers says so; a silent address lists nothing.
    if (unserved > 0) {  // every address may have a panel
        // For the unserved address the list holds a single placeholder line, not a model.
        grid->setCurrentCell(unserved / 16, unserved % 16);
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(),
                 QStringLiteral("(no panel serves %1)").arg(addressText(static_cast<uint8_t>(unserved))));
    }
    // 0x72 did not answer, so no models are listed.
    grid->setCurrentCell(0x7, 0x2);
    QCOMPARE(list->count(), 0);
}

void TstBusScan::cancelAndUnplug_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("probes");
    QTest::addColumn<QString>("outcome");
    // The scan starts at 0x10 and goes up in steps of 2. Cancelling after the tenth probe leaves
    // 10 probed, the last at 0x10 + 2 × 9 = 0x22. An unplug after the fifth probe makes the sixth
    // probe, at 0x1A, fail. The silent board stops after three probes, at 0x14.
    QTest::newRow("cancel") << "cancel" << 10 << "Scan cancelled at 0x22: 0 devices answer so far";
    QTest::newRow("unplug") << "unplug" << 6 << "Scan stopped at 0x1A: the board was unplugged";
    QTest::newRow("silent board") << "silent" << 3 << "Scan stopped at 0x14: the board stopped answering";
}

void TstBusScan::cancelAndUnplug()
{
    QFETCH(QString, action);
    QFETCH(int, probes);
    QFETCH(QString, outcome);
    TestBoard tb(kPopulation);
    TfrmScanI2CBus *w = openScan(tb);
    auto *cancel = w->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    QVERIFY(!cancel->isEnabled());
    // The next five exchanges time out, so the board goes silent from the first probe.
    if (action == QLatin1String("silent"))
        tb.hid().timeOutNext(5);
    // The probed signal fires after each probe with the count done so far. Cancel must stay
    // enabled during the whole scan.
    connect(w, &TfrmScanI2CBus::probed, this, [&](int done, int) {
        QVERIFY(cancel->isEnabled());
        if (action == QLatin1String("cancel") && done == 10)
            cancel->click();
        if (action == QLatin1String("unplug") && done == 5)
            tb.hid().unplug();
    });
    w->findChild<QPushButton *>(QStringLiteral("btnScan"))->click();
    QCOMPARE(static_cast<int>(w->result().probed.size()), probes);
    QVERIFY(!w->result().ok());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblResult"))->text(), outcome);
    QCOMPARE(tb.panel(0), outcome);
    QVERIFY(!cancel->isEnabled());
    // Unplugging also disables the scan entry, so openScan would now return null.
    if (action == QLatin1String("unplug"))
        QVERIFY(!tb.main().findChild<QAction *>(QStringLiteral("mnuScanI2CBus"))->isEnabled());
}

QTEST_MAIN(TstBusScan)
#include "tst_busscan.moc"
