// The preset library's own files: a folder's tags file (JSON the player may
// edit or copy between machines) and the index's cache. Each reader either
// reports damage and yields nothing, or yields what writing it back and
// reading that again gives unchanged.
#include "FuzzSupport.h"
#include "LibraryCache.h"
#include "LibraryTags.h"

using namespace Velorix;

namespace
{
void checkTags(const uint8_t* data, size_t size)
{
    const auto tags = LibraryTags::parse(data, size);
    if (tags.damage().isNotEmpty())
    {
        FUZZ_CHECK(tags.isEmpty());
        return;
    }
    const auto written = tags.toText();
    const auto again = LibraryTags::parse(written.toRawUTF8(), written.getNumBytesAsUTF8());
    FUZZ_CHECK(again.damage().isEmpty());
    FUZZ_CHECK(again.toText() == written);
}

void checkCache(const uint8_t* data, size_t size)
{
    const juce::File folder("/library");
    const auto entries = LibraryCache::parse(data, size, folder);
    if (entries.empty())
        return;
    const auto bytes = LibraryCache::bytesOf(entries, folder);
    const auto again = LibraryCache::parse(bytes.getData(), bytes.getSize(), folder);
    FUZZ_CHECK(again.size() == entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        FUZZ_CHECK(again[i].file == entries[i].file && again[i].size == entries[i].size);
        FUZZ_CHECK(again[i].modified == entries[i].modified && again[i].damage == entries[i].damage);
        FUZZ_CHECK(again[i].summary == entries[i].summary);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkTags(data, size);
    checkCache(data, size);
    return 0;
}
