// The main window's pages against the in-process virtual unit, with the
// built-in artwork. Needs an X display:
//   bash Tests/Gui/with-display.sh build/Benchmarks/velorix_gui_benchmarks --benchmark_filter=Page
// BM_FirstPageSwitch/N/W: the first switch to page N after start-up, which
// builds it: the page made, its update pass run and its first frame drawn
// into an image (counter first_switch_ms). The first page's frame is drawn
// before, which sets the other pages' backdrops decoding on a worker; W 1
// waits for that to end before the switch (a click a moment after the
// window shows), W 0 does not (a click at once: the switch then waits for
// its backdrop). Pages other than the first are built only when first
// shown; a later switch costs only the frame.
// BM_MainWindowBuilt: the main component with its first page, from nothing
// to its first frame (counter build_ms), and how many pages that built.
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "Logging.h"
#include "MainComponent.h"
#include "RunAndWait.h"
#include "VelorixEditorService.h"
#include "VirtualUnitHarness.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <memory>

using namespace Velorix;
using namespace Velorix::Testing;
using Clock = std::chrono::steady_clock;

namespace
{
void quiet(void*, const char*) {}

// A refreshed unit and the artwork, for the window's pages.
struct WindowBench
{
    WindowBench()
    {
        setLogSink(&quiet, nullptr);
        loadImagePack(builtInImagePackReader());
        link.waitUntilOpen();
        service.connectProtocol(link.protocol.get());
        ready = runAndWait([this](auto done) { return service.beginWaitForReady(done); }) &&
                runAndWait([this](auto done) { return service.beginRefreshAll(done); });
    }
    ~WindowBench()
    {
        service.disconnect();
        releaseImagePack();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    VirtualUnitHarness link{VirtualUnitConfig{}, {}, 100};
    VelorixEditorService service;
    bool ready = false;
};

// Runs the window's update pass and draws its frame, then sets the
// iteration's time from `start` and returns it in milliseconds.
double drawnSince(Clock::time_point start, MainComponent& window, benchmark::State& state)
{
    window.getModel().flushUpdates();
    benchmark::DoNotOptimize(window.createComponentSnapshot(window.getLocalBounds()));
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(elapsed / 1000.0);
    return elapsed;
}

void BM_FirstPageSwitch(benchmark::State& state)
{
    WindowBench bench;
    if (!bench.ready)
    {
        state.SkipWithError("the unit did not come up");
        return;
    }
    const int page = int(state.range(0));
    const bool settled = state.range(1) != 0;
    double total = 0.0;
    for (auto _ : state)
    {
        // A fresh start each time: no artwork decoded yet but the first
        // page's, as after start-up.
        releaseImagePack();
        loadImagePack(builtInImagePackReader());
        auto window = std::make_unique<MainComponent>(bench.service, nullptr);
        window->getModel().flushUpdates();
        benchmark::DoNotOptimize(window->createComponentSnapshot(window->getLocalBounds()));
        if (settled)
            waitUntilImagesPrefetched();
        const auto start = Clock::now();
        window->selectPage(page);
        total += drawnSince(start, *window, state);
    }
    state.counters["first_switch_ms"] = total / double(state.iterations());
}

void BM_MainWindowBuilt(benchmark::State& state)
{
    WindowBench bench;
    if (!bench.ready)
    {
        state.SkipWithError("the unit did not come up");
        return;
    }
    double total = 0.0;
    int built = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto window = std::make_unique<MainComponent>(bench.service, nullptr);
        total += drawnSince(start, *window, state);
        built = 0;
        for (int index = 0; index < MainComponent::pageCount(); ++index)
            built += window->isPageBuilt(index) ? 1 : 0;
    }
    state.counters["build_ms"] = total / double(state.iterations());
    state.counters["pages_built"] = built;
}
} // namespace

BENCHMARK(BM_FirstPageSwitch)
    ->ArgsProduct({benchmark::CreateDenseRange(1, MainComponent::pageCount() - 1, 1), {1, 0}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowBuilt)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
