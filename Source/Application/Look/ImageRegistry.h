#pragma once

#include "ImagePack.h"

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Velorix
{
// The program's artwork by image id: each id names an image in the pack,
// decoded on first use and then shared until the registry goes. The pack
// holds every image at twice its laid-out size; an image can also be had at
// half that (detail 1), for a window drawn at no more than its laid-out
// size, where it is sharper and takes a quarter of the memory. An id whose
// image is missing or undecodable is forgotten and yields no image from then
// on. Any thread may ask; decoding runs unlocked, and prefetched images are
// decoded on a worker thread of the registry's own.
class ImageRegistry
{
public:
    static constexpr int firstImageId = 1;
    static constexpr int lastImageId = 62;
    // The pack's own size.
    static constexpr int fullDetail = 2;

    // The detail for drawing at `physicalScale` pixels per laid-out unit.
    static int detailFor(float physicalScale) { return physicalScale > 1.0f ? fullDetail : 1; }
    // The detail for what `g` draws.
    static int detailFor(const juce::Graphics& g)
    {
        return detailFor(g.getInternalContext().getPhysicalPixelScaleFactor());
    }

    // Registers every id only when the pack's index loads.
    explicit ImageRegistry(ImagePack::ReadFunction reader);
    // Waits for the image the worker is decoding, if any.
    ~ImageRegistry();

    ImageRegistry(const ImageRegistry&) = delete;
    ImageRegistry& operator=(const ImageRegistry&) = delete;

    bool isLoaded() const { return !names.empty(); }
    bool isRegistered(int id) const;
    // The decoded image, or an invalid image.
    juce::Image getImage(int id, int detail = fullDetail);
    // Decodes the images on the worker thread, one after another, so that
    // asking for them later finds them ready.
    void prefetch(const std::vector<int>& ids, int detail);
    // Returns once every image asked for ahead of use is decoded.
    void waitUntilPrefetched();

    // The pack name of an id, or null.
    static const char* packNameOf(int id);

private:
    using Key = std::pair<int, int>; // id, detail
    // Any detail other than the full one is detail 1.
    static Key keyOf(int id, int detail) { return {id, detail == fullDetail ? fullDetail : 1}; }

    juce::Image decode(const Key& key) const;
    // Decodes `key` unless it is decoded, being decoded or forgotten.
    // Called with `lock` held; returns with it held.
    void decodeLocked(const Key& key, std::unique_lock<std::mutex>& lock);
    void runWorker();

    ImagePack pack;
    std::map<int, std::string> names;

    mutable std::mutex mutex;
    std::condition_variable decodedOne;
    std::map<Key, juce::Image> images;
    std::set<Key> decoding;
    std::set<int> forgotten;
    std::deque<Key> wanted;
    bool stopping = false;
    std::thread worker;
};

// The process-wide registry and fonts, from start-up to shutdown.
// loadImagePack also sets up the shared fonts.
void loadImagePack(ImagePack::ReadFunction reader);
// An invalid image when no pack is loaded or the id has no image.
juce::Image getImage(int id, int detail = ImageRegistry::fullDetail);
// Has the shared registry decode the images ahead of their first use.
void prefetchImages(const std::vector<int>& ids, int detail);
void waitUntilImagesPrefetched();
// Releases the fonts, then every decoded image and the registry.
void releaseImagePack();
} // namespace Velorix
