// Cost of one exchange: the bare virtual board, the board link alone, and the main window's
// I2CWriteByte with its status panel update.
#include "board/BoardLink.h"
#include "shell/BusTraffic.h"
#include "shell/Main.h"
#include "shell/ScanWindow.h"
#include "tools/BusScan.h"
#include "sim/Population.h"
#include "sim/VirtualBoard.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace tarrow;

namespace {

std::unique_ptr<sim::VirtualHid> makeHid()
{
    auto hid = std::make_unique<sim::VirtualHid>(sim::buildBoard(sim::defaultPopulation()));
    hid->setStartNotification(false);
    return hid;
}

// The main window on the virtual board, attached and shown.
std::unique_ptr<TfrmMain> shownMain()
{
    auto main = std::make_unique<TfrmMain>(makeHid());
    main->link().HIDCtlDeviceChange();
    main->show();
    return main;
}

Report writeByteRequest()
{
    Report r{};
    r[1] = 8; r[2] = 5; r[3] = 2; r[6] = 0xD0; r[7] = 0x01; r[8] = 0x55;
    return r;
}

void BM_VirtualExchange(benchmark::State &state)
{
    auto hid = makeHid();
    std::unique_ptr<HidDevice> dev;
    hid->enumerate([&](const HidDeviceInfo &d) { dev = hid->checkOut(d.index, nullptr); return !dev; });
    const Report out = writeByteRequest();
    Report in{};
    for (auto _ : state) {
        dev->write(out.data(), kReportSize);
        dev->read(in.data(), kReportSize, 1000);
        hid->clearRecord();
        benchmark::DoNotOptimize(in);
    }
}
BENCHMARK(BM_VirtualExchange);

void BM_BoardLinkWriteByte(benchmark::State &state)
{
    BoardLink link(makeHid());
    link.HIDCtlDeviceChange();
    auto *hid = static_cast<sim::VirtualHid *>(link.controller());
    for (auto _ : state) {
        benchmark::DoNotOptimize(link.I2CWriteByte(0xD0, 0x01, 0x55));
        hid->clearRecord();
    }
}
BENCHMARK(BM_BoardLinkWriteByte);

void BM_MainI2CWriteByte(benchmark::State &state)
{
    TfrmMain main(makeHid());
    main.link().HIDCtlDeviceChange();
    main.show();
    auto *hid = main.virtualHid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(main.I2CWriteByte(0xD0, 0x01, 0x55));
        hid->clearRecord();
    }
}
BENCHMARK(BM_MainI2CWriteByte);

// Alternating success and failure, so the status panel really changes on every exchange.
void BM_MainI2CWriteByteChangingStatus(benchmark::State &state)
{
    TfrmMain main(makeHid());
    main.link().HIDCtlDeviceChange();
    main.show();
    auto *hid = main.virtualHid();
    bool ok = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(main.I2CWriteByte(ok ? 0xD0 : 0x10, 0x01, 0x55));
        ok = !ok;
        hid->clearRecord();
    }
}
BENCHMARK(BM_MainI2CWriteByteChangingStatus);

// The bus traffic window open and receiving: each exchange is recorded, and the rows are
// published from the event loop, which a poll loop lets through every few passes.
void BM_MainI2CWriteByteTrafficOpen(benchmark::State &state)
{
    auto owner = shownMain();
    TfrmMain &main = *owner;
    main.showBusTraffic(true);
    QCoreApplication::processEvents();
    auto *hid = main.virtualHid();
    int pass = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(main.I2CWriteByte(0xD0, 0x01, 0x55));
        hid->clearRecord();
        if (++pass % 64 == 0)
            QCoreApplication::processEvents();
    }
    main.busTraffic()->model()->flush();
    state.counters["rows"] = main.busTraffic()->model()->rowCount();
}
BENCHMARK(BM_MainI2CWriteByteTrafficOpen);

// The window opened once and closed again: it records nothing.
void BM_MainI2CWriteByteTrafficClosed(benchmark::State &state)
{
    auto owner = shownMain();
    TfrmMain &main = *owner;
    main.showBusTraffic(true);
    main.showBusTraffic(false);
    auto *hid = main.virtualHid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(main.I2CWriteByte(0xD0, 0x01, 0x55));
        hid->clearRecord();
    }
}
BENCHMARK(BM_MainI2CWriteByteTrafficClosed);

// A full scan of the usual range (112 probes) on the virtual board: the bare scan, and the scan
// window's, which repaints after every probe.
void BM_ScanI2CBus(benchmark::State &state)
{
    auto owner = shownMain();
    TfrmMain &main = *owner;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scan::run(main.link(), false));
        main.virtualHid()->clearRecord();
    }
}
BENCHMARK(BM_ScanI2CBus)->Unit(benchmark::kMillisecond);

void BM_ScanWindow(benchmark::State &state)
{
    auto owner = shownMain();
    TfrmMain &main = *owner;
    TfrmScanI2CBus *window = TfrmScanI2CBus::open(&main);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->scanBus());
        main.virtualHid()->clearRecord();
    }
}
BENCHMARK(BM_ScanWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
