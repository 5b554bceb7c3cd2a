/*
 * Decodes artwork on demand or ahead of use and shares the results between threads under one
 * mutex. getImage and the worker both go through decodeLocked, which marks a key as being decoded,
 * drops the lock for the slow work and then stores the image or forgets the id. One condition
 * variable announces new work, finished work and stopping. The free functions pass calls to a
 * single process-wide registry that loadImagePack creates and releaseImagePack destroys.
 */
#include "ImageRegistry.h"

#include "ImageIds.h"
#include "Logging.h"
#include "PngDecoder.h"
#include "SharedFonts.h"

#include <iterator>
#include <vector>

namespace Velorix
{
namespace
{
// Each id from the first to the last has one pack name, and no other id
// has one.
constexpr bool namesEachIdOnce()
{
    // The count and the loop only work as a pair: with 62 rows and a name for each id from 1 to
    // 62, no row is left over for a repeated id or one outside the range.
    if (std::size(imagePackNames) != size_t(ImageRegistry::lastImageId - ImageRegistry::firstImageId + 1))
        return false;
    for (int id = ImageRegistry::firstImageId; id <= ImageRegistry::lastImageId; ++id)
        if (imagePackNameOf(id) == nullptr)
            return false;
    return true;
}
static_assert(namesEachIdOnce(), "one pack name for each image id");

std::unique_ptr<ImageRegistry>& sharedRegistry()
{
    static std::unique_ptr<ImageRegistry> registry;
    return registry;
}
} // namespace

const char* ImageRegistry::packNameOf(int id)
{
    return imagePackNameOf(id);
}

ImageRegistry::ImageRegistry(ImagePack::ReadFunction reader) : pack(std::move(reader))
{
    // Leaves names empty, so isLoaded is false and each request yields an invalid image without
    // touching the pack.
    if (!pack.loadIndex())
        return;
    for (const ImagePackName& entry : imagePackNames)
        names[entry.id] = entry.packName;
}

ImageRegistry::~ImageRegistry()
{
    {
        // The lock ends with this block, before the join: the worker needs the mutex to store its
        // last image and to see stopping, so joining with it held would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        wanted.clear();
    }
    decodedOne.notify_all();
    if (worker.joinable())
        worker.join();
}

bool ImageRegistry::isRegistered(int id) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return names.count(id) != 0 && forgotten.count(id) == 0;
}

juce::Image ImageRegistry::getImage(int id, int detail)
{
    const Key key = keyOf(id, detail);
    std::unique_lock<std::mutex> lock(mutex);
    // The worker may be decoding it already: wait for that rather than
    // decode it twice.
    decodedOne.wait(lock, [&] { return decoding.count(key) == 0; });
    // The lock is still held from the wait, so no other thread can start this key in between.
    decodeLocked(key, lock);
    const auto found = images.find(key);
    return found != images.end() ? found->second : juce::Image();
}

void ImageRegistry::decodeLocked(const Key& key, std::unique_lock<std::mutex>& lock)
{
    if (names.count(key.first) == 0 || forgotten.count(key.first) != 0 || images.count(key) != 0 ||
        decoding.count(key) != 0)
        return;
    // The mark goes in before the lock is released; it is what keeps a second thread from decoding
    // the same key.
    decoding.insert(key);
    lock.unlock();
    // Runs without the lock: it reads only pack and names, which do not change after construction.
    const auto image = decode(key);
    lock.lock();
    decoding.erase(key);
    if (image.isValid())
    {
        images[key] = image;
    }
    else
    {
        log(Warning, "No image for id %d (%s)", key.first, names.at(key.first).c_str());
        // Forgets the id, not the key, so a failure at one detail also stops new decodes at the
        // other.
        forgotten.insert(key.first);
    }
    decodedOne.notify_all();
}

juce::Image ImageRegistry::decode(const Key& key) const
{
    std::vector<uint8_t> data;
    if (!pack.read(names.at(key.first), data))
        return {};
    // Row by row where it can; the framework's loader for the rest, halved
    // afterwards when a smaller detail is wanted.
    const int shrink = fullDetail / key.second;
    auto image = PngDecoder::decode(data.data(), data.size(), shrink);
    if (image.isValid())
        return image;
    image = juce::ImageFileFormat::loadFrom(data.data(), data.size());
    return image.isValid() && shrink > 1 ? PngDecoder::halve(image) : image;
}

void ImageRegistry::prefetch(const std::vector<int>& ids, int detail)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping)
        return;
    for (const int id : ids)
        wanted.push_back(keyOf(id, detail));
    // The thread starts with the first prefetch, so a registry that is never asked to prefetch has
    // none.
    if (!worker.joinable())
        worker = std::thread([this] { runWorker(); });
    decodedOne.notify_all();
}

void ImageRegistry::waitUntilPrefetched()
{
    std::unique_lock<std::mutex> lock(mutex);
    // An empty queue is not enough, since the worker removes a key before decoding it. Stopping
    // also ends the wait, because the queue is then dropped undecoded.
    decodedOne.wait(lock, [this] { return stopping || (wanted.empty() && decoding.empty()); });
}

void ImageRegistry::runWorker()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (true)
    {
        decodedOne.wait(lock, [this] { return stopping || !wanted.empty(); });
        if (stopping)
            return;
        const Key key = wanted.front();
        wanted.pop_front();
        decodeLocked(key, lock);
        decodedOne.notify_all();
    }
}

void loadImagePack(ImagePack::ReadFunction reader)
{
    sharedRegistry() = std::make_unique<ImageRegistry>(std::move(reader));
    if (!sharedRegistry()->isLoaded())
        log(Warning, "Image pack not loaded; drawing without artwork");
    SharedFonts::create();
}

juce::Image getImage(int id, int detail)
{
    return sharedRegistry() ? sharedRegistry()->getImage(id, detail) : juce::Image();
}

void prefetchImages(const std::vector<int>& ids, int detail)
{
    if (sharedRegistry())
        sharedRegistry()->prefetch(ids, detail);
}

void waitUntilImagesPrefetched()
{
    if (sharedRegistry())
        sharedRegistry()->waitUntilPrefetched();
}

void releaseImagePack()
{
    SharedFonts::release();
    sharedRegistry().reset();
}
} // namespace Velorix
