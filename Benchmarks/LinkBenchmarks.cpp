// Host overhead of the device link against the in-process virtual unit.
// Argument: the unit's reply latency in microseconds (0, or 1000 for a
// full-speed HID endpoint). Counters:
//   us_per_exchange  wall microseconds per request/reply exchange
//   efficiency       (exchanges x 1 ms) / elapsed, at 1 ms latency
#include "VirtualUnitHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace Velorix;
using namespace Velorix::Testing;

namespace
{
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
    const uint64_t before = link.unit->exchangeCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (!operation(*link.protocol))
        {
            state.SkipWithError("operation failed");
            return;
        }
    }
    const double elapsedUs =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double exchanges = double(link.unit->exchangeCount() - before);
    state.counters["exchanges_per_iteration"] = exchanges / double(state.iterations());
    state.counters["us_per_exchange"] = elapsedUs / exchanges;
    if (state.range(0) > 0)
        state.counters["efficiency"] = exchanges * double(state.range(0)) / elapsedUs;
}

void BM_PingExchange(benchmark::State& state)
{
    runExchanges(state, [](VelorixProtocol& protocol) {
        bool acknowledged = false;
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
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i % 1024) / 1024.0f;
    runExchanges(state, [&](VelorixProtocol& protocol) { return protocol.writeUserCabinetData(5, samples).ok; });
}
} // namespace

BENCHMARK(BM_PingExchange)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPresetData)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteUserCabinetData)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
