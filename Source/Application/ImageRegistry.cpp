#include "ImageRegistry.h"

#include "Logging.h"
#include "PngDecoder.h"
#include "SharedFonts.h"

#include <vector>

namespace Velorix
{
namespace
{
const char* const packNames[] = {
    "EditPage/VelorixMainBackground@2x.png",
    "Footswitches/VelorixFootswitchBackground@2x.png",
    "MIDICC/VelorixMIDICCBackground@2x.png",
    "Cabinets/VelorixCabinetsBackground@2x.png",
    "Global/VelorixGlobalBackground@2x.png",
    "Backup/VelorixBackupBackground@2x.png",
    "EditPage/BrowserLineSeparationBar@2x.png",
    "EditPage/BrowserSelectedBar@2x.png",
    "EditPage/VelorixMainDialFilm@2x.png",
    "EditPage/VelorixFXDialsFilm@2x.png",
    "EditPage/EditOff@2x.png",
    "EditPage/EditOn@2x.png",
    "EditPage/FootswitchOff@2x.png",
    "EditPage/FootswitchOn@2x.png",
    "EditPage/MidiCCOff@2x.png",
    "EditPage/MidiCCOn@2x.png",
    "EditPage/CabinetsOff@2x.png",
    "EditPage/CabinetsOn@2x.png",
    "EditPage/GlobalOff@2x.png",
    "EditPage/GlobalOn@2x.png",
    "EditPage/BackupOff@2x.png",
    "EditPage/BackupOn@2x.png",
    "EditPage/FileOff@2x.png",
    "EditPage/FileOn@2x.png",
    "CloseOff@2x.png",
    "CloseOn@2x.png",
    "MaximizeOff@2x.png",
    "MaximizeOn@2x.png",
    "MinimizeOff@2x.png",
    "MinimizeOn@2x.png",
    "EditPage/SaveAsOff@2x.png",
    "EditPage/SaveAsOn@2x.png",
    "EditPage/SignalChainDarkGreyBlock@2x.png",
    "EditPage/SignalChainLightGreyBlock@2x.png",
    "EditPage/EffectsSectionReadoutBox@2x.png",
    "EditPage/EffectsSectionReadoutBoxArrowLeftOff@2x.png",
    "EditPage/EffectsSectionReadoutBoxArrowLeftOn@2x.png",
    "EditPage/EffectsSectionReadoutBoxArrowRightOff@2x.png",
    "EditPage/EffectsSectionReadoutBoxArrowRightOn@2x.png",
    "EditPage/EffectsSectionReadoutBoxShort@2x.png",
    "Footswitches/NotAssignedBlock@2x.png",
    "Footswitches/AssignedBlock@2x.png",
    "Footswitches/InvertBlock@2x.png",
    "MIDICC/MinusOff@2x.png",
    "MIDICC/MinusOn@2x.png",
    "MIDICC/PlusOff@2x.png",
    "MIDICC/PlusOn@2x.png",
    "Cabinets/CabinetsLoadUserButtonOff@2x.png",
    "Cabinets/CabinetsLoadUserButtonOn@2x.png",
    "Backup/BackupOff@2x.png",
    "Backup/BackupOn@2x.png",
    "Backup/RestoreOff@2x.png",
    "Backup/RestoreOn@2x.png",
    "EditPage/PresetArrowLeftOff@2x.png",
    "EditPage/PresetArrowLeftOn@2x.png",
    "EditPage/PresetArrowRightOff@2x.png",
    "EditPage/PresetArrowRightOn@2x.png",
    "EditPage/SaveAsOff@2x.png",
    "EditPage/SaveAsOn@2x.png",
};
static_assert(sizeof packNames / sizeof packNames[0] == ImageRegistry::lastImageId, "one name per image id");

std::unique_ptr<ImageRegistry>& sharedRegistry()
{
    static std::unique_ptr<ImageRegistry> registry;
    return registry;
}
} // namespace

const char* ImageRegistry::packNameOf(int id)
{
    return id >= firstImageId && id <= lastImageId ? packNames[id - firstImageId] : nullptr;
}

ImageRegistry::ImageRegistry(ImagePack::ReadFunction reader) : pack(std::move(reader))
{
    if (!pack.loadIndex())
        return;
    for (int id = firstImageId; id <= lastImageId; ++id)
        entries[id] = {packNameOf(id), {}};
}

juce::Image ImageRegistry::getImage(int id)
{
    const auto found = entries.find(id);
    if (found == entries.end())
        return {};
    if (found->second.image.isValid())
        return found->second.image;
    std::vector<uint8_t> data;
    juce::Image image;
    if (pack.read(found->second.name, data))
    {
        // Row by row where it can; the framework's loader for the rest.
        image = PngDecoder::decode(data.data(), data.size());
        if (!image.isValid())
            image = juce::ImageFileFormat::loadFrom(data.data(), data.size());
    }
    if (!image.isValid())
    {
        log(Warning, "No image for id %d (%s)", id, found->second.name.c_str());
        entries.erase(found);
        return {};
    }
    found->second.image = image;
    return image;
}

void loadImagePack(ImagePack::ReadFunction reader)
{
    sharedRegistry() = std::make_unique<ImageRegistry>(std::move(reader));
    if (!sharedRegistry()->isLoaded())
        log(Warning, "Image pack not loaded; drawing without artwork");
    SharedFonts::create();
}

juce::Image getImage(int id)
{
    return sharedRegistry() ? sharedRegistry()->getImage(id) : juce::Image();
}

void releaseImagePack()
{
    SharedFonts::release();
    sharedRegistry().reset();
}
} // namespace Velorix
