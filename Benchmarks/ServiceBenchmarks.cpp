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
#include <sys/resource.h>
#include <thread>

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
    // `clockSpeedup` 1 runs the service's pauses and its poll in real time.
    explicit ServiceBench(int latencyUs = 0, int clockSpeedup = 1000000)
        : clock(clockSpeedup), link(withLatency(latencyUs), {}, 100), service(std::nullopt, clock)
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

    FastServiceClock clock;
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
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A refreshed, idle service for ten seconds of real time, following the unit
// (argument 1) or not (0). Counters per minute: the exchanges with the unit
// and the processor time of the whole program, the in-process unit's side
// included; the difference between the two rows is the poll's cost.
void BM_IdleService(benchmark::State& state)
{
    const bool follow = state.range(0) != 0;
    ServiceBench bench(0, 1);
    bench.service.setFollowUnit(follow);
    bench.service.connectProtocol(bench.link.protocol.get());
    if (!runAndWait([&](auto done) { return bench.service.beginWaitForReady(done); }) ||
        !runAndWait([&](auto done) { return bench.service.beginRefreshAll(done); }) || !bench.ready())
    {
        state.SkipWithError("refresh failed");
        return;
    }
    constexpr double seconds = 10.0;
    uint64_t exchanges = 0;
    double processor = 0.0;
    for (auto _ : state)
    {
        const auto exchangesBefore = bench.link.unit->exchangeCount();
        const double processorBefore = processorSeconds();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        exchanges = bench.link.unit->exchangeCount() - exchangesBefore;
        processor = processorSeconds() - processorBefore;
    }
    state.counters["exchanges_per_min"] = double(exchanges) * 60.0 / seconds;
    state.counters["cpu_ms_per_min"] = processor * 1000.0 * 60.0 / seconds;
}
} // namespace

BENCHMARK(BM_IdleService)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshAll)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBackup)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBackup)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReorderReverse128)->UseRealTime()->Unit(benchmark::kMillisecond);
