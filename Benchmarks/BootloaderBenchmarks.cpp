// The system-firmware update against the in-process virtual unit in its
// bootloader, with the release's HEX image, and the HEX reader alone.
// Argument of BM_SystemFirmwareUpdate: the unit's reply latency in
// microseconds (0, or 1000 for a full-speed HID endpoint). Counters:
//   reports  output reports written per update
#include "HexImporter.h"
#include "Logging.h"
#include "VelorixBootloader.h"
#include "VirtualUnit.h"
#include "VirtualUnitFirmware.h"

#include <benchmark/benchmark.h>

using namespace Velorix;

namespace
{
std::vector<uint8_t> releaseHex()
{
    const auto text = VirtualUnitFirmware::systemHex(FirmwareVersion{3, 4, 1, 0});
    return std::vector<uint8_t>(text.begin(), text.end());
}

void BM_HexImport(benchmark::State& state)
{
    const auto hex = releaseHex();
    size_t stored = 0;
    for (auto _ : state)
    {
        PICLoader::HexImporter::import(hex, [&](uint64_t, uint8_t) { return ++stored, true; });
        benchmark::DoNotOptimize(stored);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(hex.size()));
}
BENCHMARK(BM_HexImport);

void BM_SystemFirmwareUpdate(benchmark::State& state)
{
    setLogSink([](void*, const char*) {}, nullptr);
    const auto hex = releaseHex();
    VirtualUnitConfig config;
    config.mode = VirtualUnitMode::Bootloader;
    config.latencyUs = int(state.range(0));
    size_t reports = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        VirtualUnit unit(config);
        auto device = unit.open();
        BootloaderDevice bootloader(*device, {40000, 0});
        state.ResumeTiming();
        if (!updateSystemFirmware(bootloader, hex).ok)
        {
            state.SkipWithError("update failed");
            return;
        }
        reports = unit.hostMessages().size();
    }
    state.counters["reports"] = double(reports);
}
BENCHMARK(BM_SystemFirmwareUpdate)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace
