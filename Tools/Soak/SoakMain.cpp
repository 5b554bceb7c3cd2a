// velorix-soak: the editor service against a virtual unit that answers
// after 1 ms, attached through the editor's own device attachment and
// polled as the editor polls, doing mixed work for a given time: preset
// changes, bursts of parameter edits, renames, a backup, a restore of it,
// and an unplug and replug. Once a second it samples the process's resident
// memory, open files and threads; at the end it compares the first minute
// with the last.
//
// Usage: velorix-soak [seconds (default 600)] [samples.csv]

#include "DeviceAttachment.h"
#include "Logging.h"
#include "ParameterCatalogue.h"
#include "ProcessSampler.h"
#include "USBDeviceManager.h"
#include "USBDeviceScanner.h"
#include "VelorixEditorService.h"
#include "VirtualHidBackend.h"
#include "VirtualUnit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace Velorix;
using Clock = std::chrono::steady_clock;
using State = VelorixEditorService::State;

namespace
{
constexpr int unitLatencyUs = 1000;
// About three polls a second.
constexpr auto pollInterval = std::chrono::milliseconds(333);
constexpr int editBurst = 30;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // The condition is tested before the deadline, so it is tried at least once even with a limit
    // of zero. The steady clock keeps the wait independent of changes to the system time.
    const auto end = Clock::now() + limit;
    while (!condition())
    {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The main thread counts while the sampling thread reads, hence the atomics. Each value is read on
// its own, so one CSV row may mix slightly different moments.
struct Counters
{
    std::atomic<int> presetChanges{0};
    std::atomic<int> edits{0};
    std::atomic<int> renames{0};
    std::atomic<int> refusals{0};
};

// The unit, the bus, the service and the attachment, wired as the editor
// wires them.
struct Rig
{
    // Built in order of dependence: the attachment needs the service, the manager needs the
    // attachment and the backend, and the scanner needs the manager.
    Rig() : unit(std::make_shared<VirtualUnit>(config()))
    {
        backend.attach(unit);
        attachment = std::make_unique<DeviceAttachment>(service, DeviceConnection::Settings{},
                                                        &DeviceAttachment::waitThenRefresh);
        manager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities(), backend);
        scanner = std::make_unique<USBDeviceScanner>(*manager, pollInterval);
    }
    // As the editor shuts down: polling stops, the service lets go of the
    // unit's connection, then the devices close.
    ~Rig()
    {
        service.cancelAll();
        scanner.reset();
        attachment.reset();
        manager.reset();
    }

    static VirtualUnitConfig config()
    {
        VirtualUnitConfig unitConfig;
        unitConfig.latencyUs = unitLatencyUs;
        // The unit's record of what it received is for tests; kept small, it
        // does not hide the service's own memory.
        unitConfig.hostLogLimitBytes = size_t(64) << 10;
        return unitConfig;
    }
    // Asks for both the state and an idle service, so work still running in the wanted state does
    // not count as finished.
    bool idleIn(State state, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        return waitFor([&] { return service.getState() == state && !service.isBusy(); }, limit);
    }

    std::shared_ptr<VirtualUnit> unit;
    VirtualHidBackend backend;
    VelorixEditorService service;
    std::unique_ptr<DeviceAttachment> attachment;
    std::unique_ptr<USBDeviceManager> manager;
    std::unique_ptr<USBDeviceScanner> scanner;
};

// Picks the real-valued preset parameters whose range is not empty. A parameter with equal limits
// would have only one value to set, and the random distribution needs ordered limits.
std::vector<int32_t> editableParameters()
{
    std::vector<int32_t> ids;
    VelorixParamMap map;
    for (const auto& [id, info] : map.allInfos())
        if (info.scope == ScopePreset && info.kind == ParameterValue::Real && info.minimum.value < info.maximum.value)
            ids.push_back(id);
    return ids;
}

void editBurstOn(Rig& rig, const std::vector<int32_t>& ids, std::mt19937& random, Counters& counters)
{
    // The test for an empty list also protects the modulo below from dividing by zero.
    for (int k = 0; k < editBurst && !ids.empty(); ++k)
    {
        const int32_t id = ids[random() % ids.size()];
        ParameterInfo info;
        // A parameter that the service does not know is skipped but still uses up one of the 30
        // turns.
        if (!rig.service.getParameterInfo(id, info).ok)
            continue;
        std::uniform_real_distribution<double> range(info.minimum.value, info.maximum.value);
        // Only edits add to refusals; a preset change or rename that is refused simply goes
        // uncounted.
        if (rig.service.setParameterValue(id, {ParameterValue::Real, range(random)}, nullptr).ok)
            ++counters.edits;
        else
            ++counters.refusals;
    }
}

// Does one cycle: change to a random preset, edit it in a burst, and on every tenth cycle, the
// first included, rename it. The waits between steps let the service finish, but their outcome is
// ignored, so a wait that runs out does not end the soak.
void presetWork(Rig& rig, int cycle, const std::vector<int32_t>& ids, std::mt19937& random, Counters& counters)
{
    const int slot = int(random() % presetCount);
    if (rig.service.requestChangePreset(slot).ok)
        ++counters.presetChanges;
    rig.idleIn(State::Ready, std::chrono::seconds(10));
    editBurstOn(rig, ids, random, counters);
    rig.idleIn(State::Ready, std::chrono::seconds(10));
    if (cycle % 10 == 0 &&
        rig.service.setPresetName(rig.service.getCurrentPresetIndex(), "Soak " + std::to_string(cycle), nullptr).ok)
        ++counters.renames;
    rig.idleIn(State::Ready, std::chrono::seconds(10));
}

// beginBackup only starts the work, so this waits until the service is idle again. The archive
// arrives through a callback, and the lock guards it between that callback and this thread. The
// result is none if the start was refused, the wait ran out or no archive came.
std::optional<VelorixData::Archive> backUp(Rig& rig)
{
    std::mutex lock;
    std::optional<VelorixData::Archive> taken;
    const auto started = rig.service.beginBackup(
        nullptr,
        [&](const VelorixData::Archive& archive)
        {
            std::lock_guard<std::mutex> guard(lock);
            taken = archive;
        });
    if (!started.ok || !rig.idleIn(State::Ready, std::chrono::minutes(5)))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(lock);
    return taken;
}

// Restores presets, cabinets and globals but not amp models. True means that the start was
// accepted and the service came back to Ready in time; the contents are not compared.
bool restore(Rig& rig, const VelorixData::Archive& archive)
{
    const auto started = rig.service.beginRestore(archive, {true, true, true, false}, nullptr, nullptr);
    return started.ok && rig.idleIn(State::Ready, std::chrono::minutes(5));
}

bool unplugAndReplug(Rig& rig)
{
    rig.unit->unplug();
    if (!waitFor([&] { return rig.service.getState() == State::Disconnected; }, std::chrono::seconds(10)))
        return false;
    // Two seconds cover about six polls at 333 ms, so the unit stays away for several of them.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    rig.unit->plugIn();
    // Attached, waited for (with the unit's settle pause) and read again.
    return waitFor([&] { return rig.service.getState() == State::Refreshing; }, std::chrono::seconds(30)) &&
           rig.idleIn(State::Ready, std::chrono::minutes(2));
}

struct Sample
{
    int second;
    ProcessSample process;
};

// Samples once a second until told to stop, writing each line as it comes.
class SamplingThread
{
public:
    // The thread starts as soon as this member is built, so everything that run uses must already
    // exist by then.
    SamplingThread(std::FILE* csv, Rig& rig, Counters& counters)
        : thread([this, csv, &rig, &counters] { run(csv, rig, counters); })
    {
    }
    ~SamplingThread() { stop(); }

    // May be called twice, as main and the destructor both do: joinable is false after the first
    // join. It can take up to a second, because the thread notices the flag only after its sleep.
    void stop()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
    }
    // Returns a copy made under the lock, so it may be called while sampling goes on.
    std::vector<Sample> samples() const
    {
        std::lock_guard<std::mutex> guard(lock);
        return taken;
    }

private:
    void run(std::FILE* csv, Rig& rig, Counters& counters)
    {
        std::fprintf(csv, "second,rss_kb,open_files,threads,state,preset_changes,edits,renames\n");
        const auto start = Clock::now();
        for (int second = 0; !stopping; ++second)
        {
            const auto sample = ProcessSampler::sample();
            {
                std::lock_guard<std::mutex> guard(lock);
                taken.push_back({second, sample});
            }
            std::fprintf(csv, "%d,%lld,%d,%d,%d,%d,%d,%d\n", second, (long long)sample.residentKb, sample.openFiles,
                         sample.threads, int(rig.service.getState()), counters.presetChanges.load(),
                         counters.edits.load(), counters.renames.load());
            std::fflush(csv);
            // Sleeps until a time counted from the start rather than for one second, so the time
            // spent on sampling does not add up over a long run.
            std::this_thread::sleep_until(start + std::chrono::seconds(second + 1));
        }
    }

    mutable std::mutex lock;
    std::vector<Sample> taken;
    std::atomic<bool> stopping{false};
    // Must stay the last member. Members are built in order of declaration, and the thread uses
    // the lock, the list and the flag at once.
    std::thread thread;
};

// The minimums start at the largest value and the maximums at 0, so the first sample sets them. A
// reading of -1, from a value that could not be read, shows up as the minimum.
struct Span
{
    int64_t minRss = INT64_MAX, maxRss = 0;
    int minFiles = INT32_MAX, maxFiles = 0, minThreads = INT32_MAX, maxThreads = 0;

    void add(const ProcessSample& s)
    {
        minRss = std::min(minRss, s.residentKb);
        maxRss = std::max(maxRss, s.residentKb);
        minFiles = std::min(minFiles, s.openFiles);
        maxFiles = std::max(maxFiles, s.openFiles);
        minThreads = std::min(minThreads, s.threads);
        maxThreads = std::max(maxThreads, s.threads);
    }
};

// The first and the last minute (or sixth of the run, when shorter).
void report(const std::vector<Sample>& samples, const Counters& counters, bool allSteps)
{
    // 600 samples give a window of 60, 120 give 20, and fewer than six still give 1.
    const size_t window = std::max<size_t>(1, std::min<size_t>(60, samples.size() / 6));
    Span first, last, all;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        all.add(samples[i].process);
        if (i < window)
            first.add(samples[i].process);
        // Written as a sum to avoid unsigned subtraction. With 600 samples and a window of 60 it
        // takes indices 540 to 599.
        if (i + window >= samples.size())
            last.add(samples[i].process);
    }
    // The figures are printed for a reader to compare and are not judged here; the exit code
    // depends only on whether the backup, restore and replug succeeded.
    std::printf("samples: %zu (window %zu s)\n", samples.size(), window);
    std::printf("work: %d preset changes, %d parameter edits, %d renames, %d refused starts, backup/restore/replug %s\n",
                counters.presetChanges.load(), counters.edits.load(), counters.renames.load(),
                counters.refusals.load(), allSteps ? "done" : "FAILED");
    std::printf("RSS kB       first %lld..%lld  last %lld..%lld  whole run %lld..%lld\n", (long long)first.minRss,
                (long long)first.maxRss, (long long)last.minRss, (long long)last.maxRss, (long long)all.minRss,
                (long long)all.maxRss);
    std::printf("open files   first %d..%d  last %d..%d  whole run %d..%d\n", first.minFiles, first.maxFiles,
                last.minFiles, last.maxFiles, all.minFiles, all.maxFiles);
    std::printf("threads      first %d..%d  last %d..%d  whole run %d..%d\n", first.minThreads, first.maxThreads,
                last.minThreads, last.maxThreads, all.minThreads, all.maxThreads);
}
} // namespace

int main(int argc, char** argv)
{
    // Runs last at least 30 seconds. Text that is not a number reads as 0 and so gives 30 too.
    const int seconds = argc > 1 ? std::max(30, std::atoi(argv[1])) : 600;
    std::FILE* csv = argc > 2 ? std::fopen(argv[2], "w") : stdout;
    if (csv == nullptr)
    {
        std::fprintf(stderr, "velorix-soak: cannot write %s\n", argv[2]);
        return 2;
    }
    setLogSink([](void*, const char*) {}, nullptr);

    Rig rig;
    // The work starts only after the first read of the unit has been seen to begin and end.
    if (!waitFor([&] { return rig.service.getState() == State::Refreshing; }, std::chrono::seconds(30)) ||
        !rig.idleIn(State::Ready))
    {
        std::fprintf(stderr, "velorix-soak: the virtual unit was not attached and read\n");
        return 1;
    }
    Counters counters;
    // Declared after rig and counters, so it is destroyed, and its thread joined, before the
    // objects it reads.
    SamplingThread sampler(csv, rig, counters);
    const auto ids = editableParameters();
    // The fixed seed gives the same sequence of random draws in each run, though timing decides
    // how far a run gets through it.
    std::mt19937 random(1234);
    const auto start = Clock::now();
    const auto at = [&](double fraction) { return start + std::chrono::milliseconds(int64_t(seconds * 1000 * fraction)); };
    std::optional<VelorixData::Archive> backup;
    bool restored = false, replugged = false;
    // With 600 seconds, the backup is due after 180, the restore after 300 and the replug after
    // 420. A step that fails is tried again in the next cycle, and one that succeeds is not
    // repeated. The time is checked between cycles, so the last cycle can run past the end.
    for (int cycle = 0; Clock::now() < at(1.0); ++cycle)
    {
        presetWork(rig, cycle, ids, random, counters);
        if (!backup && Clock::now() > at(0.3))
            backup = backUp(rig);
        if (backup && !restored && Clock::now() > at(0.5))
            restored = restore(rig, *backup);
        if (!replugged && Clock::now() > at(0.7))
            replugged = unplugAndReplug(rig);
    }
    // The sampling thread writes to csv, so it must be joined before the file is closed and the
    // samples are reported.
    sampler.stop();
    if (csv != stdout)
        std::fclose(csv);
    report(sampler.samples(), counters, backup && restored && replugged);
    std::fflush(stdout);
    return backup && restored && replugged ? 0 : 1;
}
