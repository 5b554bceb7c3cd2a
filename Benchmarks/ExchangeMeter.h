#pragma once

#include "AllocationCounter.h"
#include "VirtualUnit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

namespace Velorix::Benchmarks
{
// Measures a run of request/reply exchanges with the virtual unit, from
// construction to report(), and sets the link's counters:
//   exchanges              exchanges per iteration
//   us_per_exchange        wall microseconds per exchange
//   cpu_us_per_exchange    processor time of every thread of the program
//                          (host and unit) per exchange: less at the mercy
//                          of other programs than the wall time
//   efficiency             the wire's pace over ours, (exchanges x latency) /
//                          elapsed; only when the unit has a latency
//   unit_late_us_per_exchange  with a latency: how much later than due the
//                          virtual unit handed its replies over, on
//                          average; the emulation's error, inside the
//                          elapsed time but no time of the host's
//   host_efficiency        efficiency with that lateness taken out: the
//                          pace the host keeps against a wire that hands
//                          its reports over on time
//   host_us_per_exchange   the host's own time per exchange: the wall time
//                          less the latency and the unit's lateness (at no
//                          latency a reply is due at once, and the reader's
//                          wake-up for it is the host's)
//   waits_per_exchange     times a thread of the program went to sleep, per
//                          exchange: the caller for its reply and the reader
//                          for the next report need 2 (less when one finds
//                          its work already there); with a latency the
//                          virtual unit wakes the reader once more, to time
//                          the reply's delivery
//   allocs_per_exchange    heap allocations per exchange, host and unit
class ExchangeMeter
{
public:
    ExchangeMeter(const VirtualUnit& measuredUnit, int unitLatencyUs)
        : unit(measuredUnit), latencyUs(unitLatencyUs), exchangesBefore(unit.exchangeCount()),
          latenessBefore(unit.deliveryLateness()), waitsBefore(voluntarySwitches()),
          cpuUsBefore(processorMicroseconds()), allocationsBefore(allocationCount()),
          start(std::chrono::steady_clock::now())
    {
    }

    void report(benchmark::State& state) const
    {
        const double elapsedUs =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        const double exchanges = double(unit.exchangeCount() - exchangesBefore);
        if (exchanges <= 0.0)
            return;
        state.counters["exchanges"] = exchanges / double(state.iterations());
        state.counters["us_per_exchange"] = elapsedUs / exchanges;
        double lateUs = 0.0;
        if (latencyUs > 0)
        {
            state.counters["efficiency"] = exchanges * double(latencyUs) / elapsedUs;
            lateUs = double((unit.deliveryLateness() - latenessBefore).count()) / exchanges;
            state.counters["unit_late_us_per_exchange"] = lateUs;
            state.counters["host_efficiency"] = double(latencyUs) / (elapsedUs / exchanges - lateUs);
        }
        state.counters["host_us_per_exchange"] = elapsedUs / exchanges - double(latencyUs) - lateUs;
        state.counters["cpu_us_per_exchange"] = (processorMicroseconds() - cpuUsBefore) / exchanges;
        state.counters["waits_per_exchange"] = double(voluntarySwitches() - waitsBefore) / exchanges;
        state.counters["allocs_per_exchange"] = double(allocationCount() - allocationsBefore) / exchanges;
    }

private:
    // Voluntary context switches of the whole process: each is a thread
    // going to sleep on a lock, a condition or a read.
    static long voluntarySwitches() { return usage().ru_nvcsw; }

    static double processorMicroseconds()
    {
        const auto run = usage();
        const auto us = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
        return us(run.ru_utime) + us(run.ru_stime);
    }

    static rusage usage()
    {
        rusage run{};
        getrusage(RUSAGE_SELF, &run);
        return run;
    }

    const VirtualUnit& unit;
    const int latencyUs;
    const uint64_t exchangesBefore;
    const std::chrono::microseconds latenessBefore;
    const long waitsBefore;
    const double cpuUsBefore;
    const uint64_t allocationsBefore;
    const std::chrono::steady_clock::time_point start;
};
} // namespace Velorix::Benchmarks
