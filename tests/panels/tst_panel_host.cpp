// A panel needs no main window: built against a host of the test's own, it sends its transfers
// through the host, switches Auto Write off on the host's failure status, and tidies the host's
// window menu when it goes.
#include "PanelFixture.h"

#include "core/PanelHost.h"
#include "panels/expanders/XP1605.h"

#include <QMainWindow>
#include <QMdiArea>

using namespace tarrow;
using namespace tarrow::test;

namespace {

// Formats a byte as two zero-padded lowercase hex digits, so 4 gives "04" and 0x5A gives "5a",
// which lets the logged calls be compared as fixed strings.
QString hex(int v) { return QString::number(v, 16).rightJustified(2, QLatin1Char('0')); }

// Stands in for the main window: every bus transfer is logged as one line of text in calls and
// answered with the test-set status, while the menu, status and close entry points are no-ops or
// simple flags the test reads back.
class FakeHost : public IPanelHost {
public:
    FakeHost()
    {
        // The window takes ownership of the area through setCentralWidget; area keeps only a
        // pointer for mdiArea and MDIChildCount.
        window.setCentralWidget(area = new QMdiArea);
        setLiveHost(this);
    }
    // Clears the live host before the members are destroyed, so nothing can reach this object once
    // the test has ended.
    ~FakeHost() override { setLiveHost(nullptr); }

    uint8_t I2CWrite(uint8_t a, uint8_t d) override { return log(QStringLiteral("W %1 %2").arg(hex(a)).arg(hex(d))); }
    uint8_t I2CWriteByte(uint8_t a, uint8_t s, uint8_t d) override
    {
        return log(QStringLiteral("WB %1 %2 %3").arg(hex(a)).arg(hex(s)).arg(hex(d)));
    }
    uint8_t I2CWriteArray(uint8_t a, uint8_t s, uint16_t n, std::span<const uint8_t> data) override
    {
        QString t = QStringLiteral("WA %1 %2 #%3").arg(hex(a)).arg(hex(s)).arg(n);
        for (uint8_t b : data)
            t += QStringLiteral(" %1").arg(hex(b));
        return log(t);
    }
    // Reads return nothing, so the current status is stored in byte 2 of the report instead.
    void I2CRead(uint8_t, Report &in) override { in[2] = log(QStringLiteral("R")); }
    void I2CReadCount(uint8_t, uint8_t, Report &in) override { in[2] = log(QStringLiteral("RC")); }
    void I2CReadByte(uint8_t, uint8_t, Report &in) override { in[2] = log(QStringLiteral("RB")); }
    void I2CReadArray(uint8_t, uint8_t, int, Report &in) override { in[2] = log(QStringLiteral("RA")); }
    uint8_t I2CDeviceWrite(const Report &) override { return log(QStringLiteral("DW")); }
    uint8_t I2CDeviceRead(const Report &, Report &) override { return log(QStringLiteral("DR")); }
    uint8_t SPIWriteArray(uint16_t, uint16_t, std::span<const uint8_t>, Report &) override { return log(QStringLiteral("SA")); }
    uint8_t SPIWriteRead(uint16_t, std::span<const uint8_t>, Report &) override { return log(QStringLiteral("SW")); }
    void ErrorMessage(uint8_t status) override { shown << status; }
    QProgressBar *progressBar() const override { return nullptr; }
    void repaintStatus() override {}
    void showStatusText(const QString &) override {}
    QMdiArea *mdiArea() const override { return area; }
    void EnableMenus() override { menus = true; }
    void DisableMenus() override { menus = false; }
    void ResetWarning() override {}
    int MDIChildCount() const override { return int(area->subWindowList().size()); }
    void mnuCloseClick() override {}
    void mnuCloseAllClick() override {}
    void mnuExitClick() override {}
    QWidget *hostWidget() override { return &window; }

    QMainWindow window;
    QMdiArea *area = nullptr;
    QStringList calls;
    QList<int> shown;
    uint8_t status = 0;
    bool menus = false;

private:
    // Shared by every transfer method: the list keeps the order of the calls, and each call
    // answers with whatever status the test set last.
    uint8_t log(const QString &call)
    {
        calls << call;
        return status;
    }
};

}  // namespace

class TestPanelHost : public QObject {
    Q_OBJECT
private slots:
    void panelTalksOnlyToItsHost();
};

void TestPanelHost::panelTalksOnlyToItsHost()
{
    // The panel kind's address is static and is set before the panel is created, so its writes log
    // as "WB 40 ...".
    TfrmXP1605::kind().address = 0x40;
    FakeHost host;
    host.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QWidget *p = createChildWindow(&host, QStringLiteral("TfrmXP1605"));
    QVERIFY(p);
    // Menus are switched on by hand so that the final check can only pass if closing the panel
    // called DisableMenus.
    host.EnableMenus();
    QCoreApplication::processEvents();

    auto *autoWrite = child<QCheckBox>(p, QStringLiteral("chbAutoWrite"));
    QVERIFY(autoWrite->isChecked());  // ticked at creation
    typeInto(child<QLineEdit>(p, QStringLiteral("edtPolarity0")), QStringLiteral("5A"));
    // Exactly one write-byte call: device 0x40, register 04, data 0x5a taken from the typed "5A".
    QCOMPARE(host.calls, QStringList{QStringLiteral("WB 40 04 5a")});

    // The host's failure status switches Auto Write off.
    host.status = 2;
    // Cleared so that the size check below counts only the write made under the failing status.
    host.calls.clear();
    typeInto(child<QLineEdit>(p, QStringLiteral("edtPolarity0")), QStringLiteral("A5"));
    // The failing write is still sent once; only after its status comes back is Auto Write
    // unticked.
    QCOMPARE(host.calls.size(), 1);
    QVERIFY(!autoWrite->isChecked());

    // The last window gone, the host's window entries are disabled.
    closeWindowOf(p);
    QVERIFY(!host.menus);
}

QTEST_MAIN(TestPanelHost)
#include "tst_panel_host.moc"
