// The editor service over the in-process virtual unit, with the service's
// pauses skipped by a fast clock. Argument of the refresh and the backup: the
// unit's reply latency in microseconds (0, or 1000 for a full-speed HID
// endpoint, where a full backup takes half a minute). Counters: see
// ExchangeMeter.h; compare us_per_exchange with BM_PingExchange/0.
#include "ExchangeMeter.h"
#include "FastServiceClock.h"
#include "Logging.h"
#include "RunAndWait.h"
#include "VelorixEditorService.h"
#include "VirtualUnitHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <numeric>

using namespace Velorix;
using namespace Velorix::Benchmarks;
using namespace Velorix::Testing;

namespace
{
constexpr int ampModels = 8;

// The service traces every step; printing that would be measured too.
void discardLog(void*, const char*) {}
const bool logSilenced = []
{
    setLogSink(&discardLog, nullptr);
    return true;
}();

struct ServiceBench
{
    explicit ServiceBench(int latencyUs = 0) : link(withLatency(latencyUs), {}, 100), service(std::nullopt, clock)
    {
        const auto model = link.unit->ampModel(0);
        for (int slot = 0; slot < ampModelSlotCount; ++slot)
        {
            AmpModel amp = slot < ampModels ? model : AmpModel{};
            if (slot < ampModels)
            {
                amp.info.ampId = 100 + slot;
                amp.info.name = "Amp " + std::to_string(slot);
            }
            link.unit->setAmpModel(slot, amp);
        }
        link.waitUntilOpen();
        service.connectProtocol(link.protocol.get());
    }
    ~ServiceBench() { service.disconnect(); }

    bool ready() { return service.getState() == VelorixEditorService::State::Ready; }

    static VirtualUnitConfig withLatency(int latencyUs)
    {
        VirtualUnitConfig config;
        config.latencyUs = latencyUs;
        return config;
    }

    FastServiceClock clock{1000000};
    VirtualUnitHarness link;
    VelorixEditorService service;
};

void BM_RefreshAll(benchmark::State& state)
{
    ServiceBench bench(int(state.range(0)));
    const ExchangeMeter meter(*bench.link.unit, int(state.range(0)));
    for (auto _ : state)
    {
        const bool ok = runAndWait([&](auto done) { return bench.service.beginWaitForReady(done); }) && bench.ready() &&
                        runAndWait([&](auto done) { return bench.service.beginRefreshAll(done); }) && bench.ready();
        if (!ok)
        {
            state.SkipWithError("refresh failed");
            return;
        }
    }
    meter.report(state);
}

// A whole backup: every preset with its cabinet, every user cabinet, the
// globals.
void BM_FullBackup(benchmark::State& state)
{
    ServiceBench bench(int(state.range(0)));
    const ExchangeMeter meter(*bench.link.unit, int(state.range(0)));
    for (auto _ : state)
    {
        auto finished = std::make_shared<std::promise<bool>>();
        auto future = finished->get_future();
        auto completion = [finished](const VelorixData::Archive& archive)
        { finished->set_value(archive.presets.size() == size_t(presetCount)); };
        const bool started = bench.service.beginBackup({}, completion).ok;
        // The completion only comes on success; a failed backup leaves Error.
        const bool ok = started && future.wait_for(std::chrono::seconds(60)) == std::future_status::ready &&
                        future.get() && bench.ready();
        if (!ok)
        {
            state.SkipWithError("backup failed");
            return;
        }
    }
    meter.report(state);
}

void BM_ReorderReverse128(benchmark::State& state)
{
    ServiceBench bench;
    std::vector<int> from(presetCount);
    std::iota(from.begin(), from.end(), 0);
    std::vector<int> reversed(from.rbegin(), from.rend());
    if (!runAndWait([&](auto done) { return bench.service.beginRefreshAll(done); }))
    {
        state.SkipWithError("refresh failed");
        return;
    }
    const ExchangeMeter meter(*bench.link.unit, 0);
    for (auto _ : state)
    {
        const bool ok = runAndWait(
            [&](auto done) {
                return bench.service.beginReorderPresets({}, from, reversed, bench.service.getCurrentPresetIndex(),
                                                         done);
            });
        if (!ok || !bench.ready())
        {
            state.SkipWithError("reorder failed");
            return;
        }
    }
    meter.report(state);
}
} // namespace

BENCHMARK(BM_RefreshAll)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBackup)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBackup)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderReverse128)->UseRealTime()->Unit(benchmark::kMillisecond);
