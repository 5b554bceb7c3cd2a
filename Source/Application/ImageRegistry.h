#pragma once

#include "ImagePack.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <string>

namespace Velorix
{
// The program's artwork by image id: each id names an image in the pack,
// decoded on first use and then shared until the registry goes. An id
// whose image is missing or undecodable is forgotten and yields no image
// from then on. Message thread only.
class ImageRegistry
{
public:
    static constexpr int firstImageId = 1;
    static constexpr int lastImageId = 59;

    // Registers every id only when the pack's index loads.
    explicit ImageRegistry(ImagePack::ReadFunction reader);

    bool isLoaded() const { return !entries.empty(); }
    bool isRegistered(int id) const { return entries.count(id) != 0; }
    // The decoded image, or an invalid image.
    juce::Image getImage(int id);

    // The pack name of an id, or null.
    static const char* packNameOf(int id);

private:
    struct Entry
    {
        std::string name;
        juce::Image image;
    };

    ImagePack pack;
    std::map<int, Entry> entries;
};

// The process-wide registry and fonts, from start-up to shutdown.
// loadImagePack also sets up the shared fonts.
void loadImagePack(ImagePack::ReadFunction reader);
// An invalid image when no pack is loaded or the id has no image.
juce::Image getImage(int id);
// Releases the fonts, then every decoded image and the registry.
void releaseImagePack();
} // namespace Velorix
