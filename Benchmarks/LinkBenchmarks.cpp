// Host overhead of the device link against the in-process virtual unit.
// Argument: the unit's reply latency in microseconds (0, or 1000 for a
// full-speed HID endpoint). Counters: see ExchangeMeter.h.
#include "ExchangeMeter.h"
#include "VirtualUnitHarness.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace Velorix;
using namespace Velorix::Benchmarks;
using namespace Velorix::Testing;

namespace
{
// Opens a fresh virtual unit and link for each run, then times one call of the operation per
// iteration; an operation returns false to end the run with an error, before any counters are set.
void runExchanges(benchmark::State& state, const std::function<bool(VelorixProtocol&)>& operation)
{
    VirtualUnitConfig config;
    config.latencyUs = int(state.range(0));
    VirtualUnitHarness link(config);
    if (!link.waitUntilOpen())
    {
        state.SkipWithError("link did not open");
        return;
    }
    // Built only once the link is open, so the exchanges, allocations and waits of start-up fall
    // before its baselines.
    const ExchangeMeter meter(*link.unit, config.latencyUs);
    for (auto _ : state)
    {
        if (!operation(*link.protocol))
        {
            state.SkipWithError("operation failed");
            return;
        }
    }
    meter.report(state);
}

void BM_PingExchange(benchmark::State& state)
{
    runExchanges(state, [](VelorixProtocol& protocol) {
        bool acknowledged = false;
        // Both are needed: the call must succeed and the acknowledged flag must be set.
        return protocol.ping(acknowledged).ok && acknowledged;
    });
}

void BM_ReadPresetData(benchmark::State& state)
{
    VelorixData::Preset preset;
    runExchanges(state, [&](VelorixProtocol& protocol) { return protocol.readPresetData(7, preset).ok; });
}

void BM_WriteUserCabinetData(benchmark::State& state)
{
    std::array<float, cabinetSampleCount> samples {};
    // A ramp repeating every 1024 samples and staying below 1.0: sample 1536 gives 512 / 1024 =
    // 0.5.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i % 1024) / 1024.0f;
    runExchanges(state, [&](VelorixProtocol& protocol) { return protocol.writeUserCabinetData(5, samples).ok; });
}
} // namespace

// Real time, because the calling thread sleeps while awaiting a reply and its processor time would
// omit that.
BENCHMARK(BM_PingExchange)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPresetData)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteUserCabinetData)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
