// The preset manager's SAVE against the in-process virtual unit answering
// after 1 ms, on the real clock: preset 0 dragged onto the last cell, so
// every one of the 128 slots changes, then SAVE, timed until the reorder
// has finished and the service is Ready again. Needs an X display:
//   bash Tests/Gui/with-display.sh build/Benchmarks/velorix_gui_benchmarks --benchmark_filter=PresetManager
// Counters: exchanges (request/reply exchanges per SAVE) and ms_per_exchange,
// against the floor of one exchange per millisecond. One SAVE takes about a
// minute.
#include "Logging.h"
#include "MessagePump.h"
#include "PresetCommands.h"
#include "PresetManagerDialog.h"
#include "RunAndWait.h"
#include "VelorixEditorService.h"
#include "VirtualUnitHarness.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Velorix;
using namespace Velorix::Testing;
using Clock = std::chrono::steady_clock;

namespace
{
void silence(void*, const char*) {}

class BenchHost : public PresetCommands::Host
{
public:
    void showError(const juce::String&) override { failed = true; }
    void setProgress(double) override {}
    void changePresetWhenReady(int) override {}
    void redisplayAllPresets() override { finished = true; }
    void runOnMessageThread(std::function<void()> call) override { juce::MessageManager::callAsync(std::move(call)); }
    void askAsync(const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                  std::function<void(bool)> answer) override
    {
        answer(false);
    }
    void confirmImpulseAsync(const VelorixData::Cabinet&, const juce::String&,
                             std::function<void(bool)> answer) override
    {
        answer(false);
    }
    void showInfoAsync(const juce::String&, const juce::String&) override {}

    std::atomic<bool> finished{false};
    std::atomic<bool> failed{false};
};

VirtualUnitConfig oneMillisecondUnit()
{
    VirtualUnitConfig config;
    config.latencyUs = 1000;
    return config;
}

// Once the manager is open: preset 0 onto the last cell, then SAVE.
void arrangeAndSave(Clock::time_point& savedAt)
{
    juce::Timer::callAfterDelay(20, [&savedAt] {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        auto* window = dynamic_cast<juce::DialogWindow*>(modal);
        auto* dialog = window != nullptr ? dynamic_cast<PresetManagerDialog*>(window->getContentComponent()) : nullptr;
        if (dialog == nullptr)
            return;
        auto& arrangement = dialog->getList().getArrangement();
        arrangement.click(0, false, false);
        arrangement.hover(arrangement.size() - 1, 0);
        arrangement.drop();
        savedAt = Clock::now();
        dialog->getSaveButton().triggerClick();
    });
}

void BM_PresetManagerSaveToReady(benchmark::State& state)
{
    setLogSink(&silence, nullptr);
    juce::ScopedJuceInitialiser_GUI gui;
    VirtualUnitHarness link(oneMillisecondUnit(), {}, 100);
    VelorixEditorService service;
    link.waitUntilOpen();
    service.connectProtocol(link.protocol.get());
    if (!runAndWait([&](auto done) { return service.beginWaitForReady(done); }) ||
        !runAndWait([&](auto done) { return service.beginRefreshAll(done); }))
    {
        state.SkipWithError("the unit did not come up");
        return;
    }
    FileSteps files(nullptr);
    BenchHost host;
    PresetCommands commands(service, files, host, [] { return int32_t(1); });
    double exchanges = 0.0;
    double elapsedMs = 0.0;
    for (auto _ : state)
    {
        host.finished = false;
        Clock::time_point savedAt;
        arrangeAndSave(savedAt);
        const uint64_t before = link.unit->exchangeCount();
        commands.openPresetManager();
        // The manager opens without waiting: its window, the SAVE and the
        // service's news all come through the message loop.
        Testing::pumpUntil(
            [&] { return host.finished && service.getState() == VelorixEditorService::State::Ready; }, 600000);
        const auto end = Clock::now();
        if (host.failed)
        {
            state.SkipWithError("the reorder failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - savedAt).count());
        exchanges += double(link.unit->exchangeCount() - before);
        elapsedMs += std::chrono::duration<double, std::milli>(end - savedAt).count();
    }
    service.disconnect();
    const double runs = double(state.iterations());
    state.counters["exchanges"] = exchanges / runs;
    state.counters["ms_per_exchange"] = elapsedMs / exchanges;
}
} // namespace

BENCHMARK(BM_PresetManagerSaveToReady)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
