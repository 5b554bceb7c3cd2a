// The preset library over a generated folder of preset files:
//   python3 Benchmarks/make-library.py /tmp/velorix-benchmark-library
//   build/Benchmarks/velorix_benchmarks --benchmark_filter=Library
// VELORIX_BENCHMARK_LIBRARY names another folder. The first index reads
// every file (from the system's file cache after the first run); a later
// start reads the index's cache and only looks at each file's size and time.
#include "LibraryEntry.h"
#include "Logging.h"
#include "PresetLibrary.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <memory>

using namespace Velorix;

namespace
{
void discardLog(void*, const char*) {}

juce::File libraryFolder()
{
    const auto chosen = juce::SystemStats::getEnvironmentVariable("VELORIX_BENCHMARK_LIBRARY", {});
    return juce::File(chosen.isNotEmpty() ? chosen : "/tmp/velorix-benchmark-library");
}

bool haveLibrary(benchmark::State& state)
{
    setLogSink(&discardLog, nullptr);
    if (libraryFolder().isDirectory())
        return true;
    state.SkipWithError("No library: run Benchmarks/make-library.py /tmp/velorix-benchmark-library");
    return false;
}

// The amp models a unit lists, so that every preset's amp has a name.
VelorixParamMap unitNames()
{
    VelorixParamMap names;
    std::vector<AmpInfo> amps;
    for (int32_t id = 0; id < 40; ++id)
        amps.push_back({id, "Amp " + std::to_string(id)});
    names.setAmpList(amps);
    return names;
}

// Heap bytes in use (all arenas, mapped blocks too).
double heapBytes()
{
    const auto info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

juce::File cacheIn(const juce::TemporaryFile& temporary)
{
    return temporary.getFile();
}

void BM_LibraryFirstIndex(benchmark::State& state)
{
    if (!haveLibrary(state))
        return;
    size_t files = 0;
    for (auto _ : state)
    {
        PresetLibrary library(libraryFolder(), juce::File());
        library.setNames(unitNames());
        library.rescan();
        files = library.entries().size();
    }
    state.counters["files"] = double(files);
}
BENCHMARK(BM_LibraryFirstIndex)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LibraryCachedStart(benchmark::State& state)
{
    if (!haveLibrary(state))
        return;
    juce::TemporaryFile cache(".bin");
    {
        PresetLibrary first(libraryFolder(), cacheIn(cache));
        first.rescan();
    }
    size_t files = 0;
    for (auto _ : state)
    {
        PresetLibrary library(libraryFolder(), cacheIn(cache));
        library.setNames(unitNames());
        library.rescan();
        files = library.entries().size();
    }
    state.counters["files"] = double(files);
    state.counters["cache_kB"] = double(cache.getFile().getSize()) / 1024.0;
}
BENCHMARK(BM_LibraryCachedStart)->Unit(benchmark::kMillisecond)->Iterations(10);

// One search per keystroke as the player types "chorus blues", then a
// second word that matches the amp, over the table sorted by amp model.
void BM_LibrarySearchKeystroke(benchmark::State& state)
{
    if (!haveLibrary(state))
        return;
    PresetLibrary library(libraryFolder(), juce::File());
    library.setNames(unitNames());
    library.rescan();
    library.sortBy(LibrarySort(LibrarySort::Column::ampModel));
    const juce::String typed = "chorus blues amp 1";
    size_t keystroke = 0;
    size_t matches = 0;
    for (auto _ : state)
    {
        const auto rows = library.search(typed.substring(0, int(keystroke % size_t(typed.length())) + 1));
        matches += rows.size();
        benchmark::DoNotOptimize(rows.data());
        ++keystroke;
    }
    state.counters["rows_per_search"] = double(matches) / double(state.iterations());
}
BENCHMARK(BM_LibrarySearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_LibrarySortByColumn(benchmark::State& state)
{
    if (!haveLibrary(state))
        return;
    PresetLibrary library(libraryFolder(), juce::File());
    library.rescan();
    const auto column = LibrarySort::Column(state.range(0));
    for (auto _ : state)
        library.sortBy(LibrarySort(column, false));
}
BENCHMARK(BM_LibrarySortByColumn)
    ->Unit(benchmark::kMillisecond)
    ->Arg(int(LibrarySort::Column::name))
    ->Arg(int(LibrarySort::Column::tags))
    ->Arg(int(LibrarySort::Column::modified));

// What the index adds to the program: heap in use and resident memory
// before the library is made and after its first index.
void BM_LibraryMemory(benchmark::State& state)
{
    if (!haveLibrary(state))
        return;
    double heap = 0, resident = 0;
    for (auto _ : state)
    {
        malloc_trim(0);
        const auto heapBefore = heapBytes();
        const auto residentBefore = residentBytes();
        auto library = std::make_unique<PresetLibrary>(libraryFolder(), juce::File());
        library->setNames(unitNames());
        library->rescan();
        malloc_trim(0);
        heap = heapBytes() - heapBefore;
        resident = residentBytes() - residentBefore;
        benchmark::DoNotOptimize(library->entries().data());
    }
    state.counters["heap_MB"] = heap / 1.0e6;
    state.counters["rss_MB"] = resident / 1.0e6;
}
BENCHMARK(BM_LibraryMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
