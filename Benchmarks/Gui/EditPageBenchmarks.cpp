// The edit page against the in-process virtual unit. Needs an X display:
//   bash Tests/Gui/with-display.sh build/Benchmarks/velorix_gui_benchmarks
// BM_KnobToWire: a synthetic drag event on GAIN, on the message thread, to
// the SET_PARAMETER report handed to the HID device; counters median_us and
// p99_us (and max_us) over 1,000 drags per run, and the exchanges with the
// unit meanwhile; argument 1 with the service following the unit, its poll
// every millisecond so that drags meet it, 0 without.
// BM_UpdatePassAllData / BM_UpdatePassOneParameter: the update pass after
// allDataChanged (128 rows, every widget, panel and chain) and after one
// parameterChanged. BM_UpdatePassAllDataPainted adds drawing the whole page
// into an image, the frame the pass leads to.
// BM_UpdatePassEqParameter: the update pass after one parameterChanged of
// the selected PEQ 1 block, its response curve recomputed and painted.
// BM_EqCurveOwnCost: the curve alone during a drag: its traces computed
// from the preset (counter compute_us) and painted (paint_us).
#include "EditComponent.h"
#include "StatusHost.h"
#include "FastServiceClock.h"
#include "Logging.h"
#include "RunAndWait.h"
#include "MessageType.h"
#include "VelorixEditorService.h"
#include "VelorixProtocol.h"
#include "VelorixUSBPacketIO.h"
#include "VirtualUnit.h"
#include "ResponseTraces.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace Velorix;
using namespace Velorix::Testing;
using Clock = std::chrono::steady_clock;

namespace
{
void discardLog(void*, const char*) {}

// The unit's HID handle, noting when each SET_PARAMETER report is written.
class TimedDevice : public IUSBHIDDevice
{
public:
    explicit TimedDevice(std::unique_ptr<IUSBHIDDevice> wrapped) : inner(std::move(wrapped)) {}

    int read(uint8_t* buffer, size_t length, int timeoutMs) override { return inner->read(buffer, length, timeoutMs); }
    int write(const uint8_t* data, size_t length) override
    {
        if (length > 1 && data[1] == SET_PARAMETER)
        {
            lastWrite.store(Clock::now().time_since_epoch().count());
            writes.fetch_add(1);
        }
        return inner->write(data, length);
    }
    void close() override { inner->close(); }
    uint16_t getVendorID() const override { return inner->getVendorID(); }
    uint16_t getProductID() const override { return inner->getProductID(); }

    std::atomic<int> writes{0};
    std::atomic<Clock::rep> lastWrite{0};

private:
    std::unique_ptr<IUSBHIDDevice> inner;
};

struct NoDisplay : iStatusDisplay
{
    void setStatusText(const juce::String&, bool) override {}
    void setBusy(bool) override {}
    void setShown(bool) override {}
    void setProgress(double) override {}
};

// The page on a refreshed virtual unit.
struct EditPageBench
{
    // Following the unit, the service's poll runs every millisecond (500
    // times as often as in the program), so that drags meet its exchanges.
    explicit EditPageBench(bool followUnit = false)
        : clock(followUnit ? 500 : 1000000), unit(std::make_shared<VirtualUnit>()),
          device(std::make_unique<TimedDevice>(unit->open())), io(std::make_unique<VelorixUSBPacketIO>(*device, 100)),
          protocol(std::make_unique<VelorixProtocol>(*io)), service(std::nullopt, clock)
    {
        while (protocol->getState() != LinkState::Open)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        service.setFollowUnit(followUnit);
        service.connectProtocol(protocol.get());
        runAndWait([this](auto done) { return service.beginWaitForReady(done); });
        runAndWait([this](auto done) { return service.beginRefreshAll(done); });
        model = std::make_unique<ParameterModel>(service);
        statusHost = std::make_unique<StatusHost>(*model, bar, overlay);
        commands = std::make_unique<EditorCommands>(*model, nullptr, *statusHost);
        page = std::make_unique<EditComponent>(*model, *statusHost, *commands);
        page->setBounds(0, 0, 1052, 677);
        page->flushUpdates();
    }
    ~EditPageBench()
    {
        page.reset();
        model.reset();
        service.disconnect();
        protocol.reset();
        io.reset();
        device.reset();
    }

    juce::ScopedJuceInitialiser_GUI gui;
    FastServiceClock clock;
    std::shared_ptr<VirtualUnit> unit;
    std::unique_ptr<TimedDevice> device;
    std::unique_ptr<VelorixUSBPacketIO> io;
    std::unique_ptr<VelorixProtocol> protocol;
    VelorixEditorService service;
    NoDisplay bar;
    NoDisplay overlay;
    std::unique_ptr<ParameterModel> model;
    std::unique_ptr<StatusHost> statusHost;
    std::unique_ptr<EditorCommands> commands;
    std::unique_ptr<EditComponent> page;

    // The model as the service sees it, to hand it notices directly.
    VelorixEditorService::Listener& notices() { return *model; }
};

juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position, juce::Point<float> downAt,
                         bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, downAt, now, 1, dragged);
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

void BM_KnobToWire(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench(state.range(0) != 0);
    ParameterKnob& gain = bench.page->getAmpKnob(0);
    const juce::Point<float> centre(41.0f, 41.0f);
    std::vector<double> latencies;
    const auto exchangesBefore = bench.unit->exchangeCount();
    for (auto _ : state)
    {
        latencies.clear();
        for (int drag = 0; drag < 1000; ++drag)
        {
            // Each drag starts from the middle, so that it always changes the
            // value: a drag that changes nothing sends nothing.
            gain.setValue(5.0);
            gain.mouseDown(mouseAt(gain, centre, centre, false));
            const float distance = float(1 + drag % 80);
            const int writesBefore = bench.device->writes.load();
            const auto start = Clock::now();
            gain.mouseDrag(mouseAt(gain, centre.translated(0.0f, -distance), centre, true));
            while (bench.device->writes.load() == writesBefore)
                std::this_thread::yield();
            const auto wrote = Clock::time_point(Clock::duration(bench.device->lastWrite.load()));
            latencies.push_back(std::chrono::duration<double, std::micro>(wrote - start).count());
            gain.mouseUp(mouseAt(gain, centre, centre, true));
            if (drag % 100 == 99)
                bench.page->flushUpdates();
        }
    }
    state.counters["median_us"] = percentile(latencies, 0.5);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["max_us"] = percentile(latencies, 1.0);
    state.counters["exchanges"] = double(bench.unit->exchangeCount() - exchangesBefore);
}
BENCHMARK(BM_KnobToWire)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdatePassAllData(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench;
    bench.page->blockSelected(CabinetBlock);
    bench.page->flushUpdates();
    for (auto _ : state)
    {
        bench.notices().allDataChanged();
        bench.page->flushUpdates();
    }
}
BENCHMARK(BM_UpdatePassAllData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdatePassAllDataPainted(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench;
    bench.page->blockSelected(CabinetBlock);
    bench.page->flushUpdates();
    juce::Image frame(juce::Image::ARGB, 1052, 677, true);
    for (auto _ : state)
    {
        bench.notices().allDataChanged();
        bench.page->flushUpdates();
        bench.page->getPresetList().updateContent();
        juce::Graphics g(frame);
        bench.page->paintEntireComponent(g, true);
    }
}
BENCHMARK(BM_UpdatePassAllDataPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdatePassOneParameter(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench;
    for (auto _ : state)
    {
        bench.notices().parameterChanged(ParameterId::ampGain, {});
        bench.page->flushUpdates();
    }
}
BENCHMARK(BM_UpdatePassOneParameter)->Unit(benchmark::kMicrosecond)->UseRealTime();
// PEQ 1 on, a peak at 1 kHz, as a drag of its Level would leave it.
void selectPeakingEq(EditPageBench& bench)
{
    // In display units: the frequency in kHz.
    // clang-format off
    const std::pair<int32_t, ParameterValue> values[] = {
        {ParameterId::parametricEQ1Enable,    {ParameterValue::Integer, 1.0}},
        {ParameterId::parametricEQ1Type,      {ParameterValue::Integer, 11.0}},
        {ParameterId::parametricEQ1Level,     {ParameterValue::Real, 6.0}},
        {ParameterId::parametricEQ1Frequency, {ParameterValue::Real, 1.0}},
        {ParameterId::parametricEQ1Q,         {ParameterValue::Real, 2.0}},
    };
    // clang-format on
    for (const auto& [id, value] : values)
        runAndWait([&](auto done) { return bench.service.setParameterValue(id, value, done); });
    bench.page->blockSelected(ParametricEQ1Block);
    bench.page->flushUpdates();
}

void BM_UpdatePassEqParameter(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench;
    selectPeakingEq(bench);
    auto* curve = bench.page->getPanel().getResponseCurve();
    juce::Image frame(juce::Image::ARGB, curve->getWidth(), curve->getHeight(), true);
    for (auto _ : state)
    {
        bench.notices().parameterChanged(ParameterId::parametricEQ1Level, {});
        bench.page->flushUpdates();
        juce::Graphics g(frame);
        curve->paintEntireComponent(g, true);
    }
}
BENCHMARK(BM_UpdatePassEqParameter)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_EqCurveOwnCost(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    EditPageBench bench;
    selectPeakingEq(bench);
    auto* curve = bench.page->getPanel().getResponseCurve();
    const auto params = bench.service.getCurrentPreset().params;
    juce::Image frame(juce::Image::ARGB, curve->getWidth(), curve->getHeight(), true);
    double computeUs = 0.0;
    double paintUs = 0.0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        curve->setTraces(ResponseTraces::forEqBlock(ParametricEQ1Block, params));
        const auto computed = Clock::now();
        juce::Graphics g(frame);
        curve->paintEntireComponent(g, true);
        const auto painted = Clock::now();
        computeUs += std::chrono::duration<double, std::micro>(computed - start).count();
        paintUs += std::chrono::duration<double, std::micro>(painted - computed).count();
    }
    state.counters["compute_us"] = computeUs / double(state.iterations());
    state.counters["paint_us"] = paintUs / double(state.iterations());
}
BENCHMARK(BM_EqCurveOwnCost)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
