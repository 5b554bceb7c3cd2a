// Intel HEX system firmware and the bootloader's use of it: the text is
// parsed into the memory image of each device family's layout. The import
// reports what happened truthfully and never grows or moves past the image.
#include "DeviceData.h"
#include "FuzzSupport.h"
#include "HexImporter.h"
#include "MemoryImage.h"
#include "VelorixBootloader.h"

#include <array>
#include <vector>

using namespace Velorix;
using namespace Velorix::PICLoader;

namespace
{
void putWord(uint8_t* at, uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        at[k] = uint8_t(value >> (8 * k));
}

// The layout a unit's bootloader of `family` describes in its query reply:
// program memory and configuration words.
DeviceData layout(uint8_t family)
{
    std::array<uint8_t, DeviceData::queryReplySize> reply {};
    reply.fill(0);
    reply[0] = 0x02;
    reply[1] = 56;
    reply[2] = family;
    const uint32_t regions[2][3] = {{ProgramMemory, 0x1000, family == 2 ? 0x7000u : 0x6000u},
                                    {ConfigMemory, family == 2 ? 0xF80000u : 0x300000u, family == 2 ? 0x18u : 14u}};
    for (int k = 0; k < 2; ++k)
    {
        uint8_t* entry = reply.data() + 3 + 9 * k;
        entry[0] = uint8_t(regions[k][0]);
        putWord(entry + 1, regions[k][1]);
        putWord(entry + 5, regions[k][2]);
    }
    reply[3 + 9 * 2] = EndOfRegions;
    return DeviceData::fromQueryReply(reply);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const DeviceData layouts[] = {layout(1), layout(2)};
    for (const auto& device : layouts)
    {
        MemoryImage image;
        FUZZ_CHECK(image.allocate(device));
        std::vector<size_t> sizes;
        for (size_t i = 0; i < image.regionCount(); ++i)
            sizes.push_back(image.bytes(i).size());
        size_t taken = 0;
        const auto outcome = HexImporter::import(data, size,
                                                 [&](uint64_t address, uint8_t value)
                                                 {
                                                     const bool stored = image.store(address, value);
                                                     taken += stored ? 1 : 0;
                                                     return stored;
                                                 });
        FUZZ_CHECK(outcome == HexImporter::Imported || outcome == HexImporter::NothingStored ||
                   outcome == HexImporter::FormatError);
        if (outcome == HexImporter::Imported)
            FUZZ_CHECK(taken > 0);
        if (outcome == HexImporter::NothingStored)
            FUZZ_CHECK(taken == 0);
        // Every data byte takes two hex digits of the text.
        FUZZ_CHECK(taken <= size / 2);
        for (size_t i = 0; i < image.regionCount(); ++i)
            FUZZ_CHECK(image.bytes(i).size() == sizes[i]);
    }
    const std::vector<uint8_t> text(data, data + size);
    const auto checked = checkSystemFirmware(text);
    FUZZ_CHECK(checked.ok == (checked.message == nullptr));
    return 0;
}
