/*
 * Turns image ids into decoded artwork and shares each result between callers. A request waits out
 * a decode of the same image already under way, then decodes on the calling thread if nothing is
 * stored; prefetching queues keys that one worker thread takes in order through the same decoding
 * step. One mutex guards the stored images, the queue and the marks for running and failed
 * decodes, and one condition variable announces new work, finished decodes and the stop. The free
 * functions at the end forward to a single process-wide registry, which loadImagePack has to
 * create first.
 */
#include "ImageRegistry.h"

#include "Logging.h"
#include "PngDecoder.h"
#include "SharedFonts.h"

#include <vector>

namespace Velorix
{
namespace
{
// The position decides the id: id 1 is the first entry and id 59 the last, so an insertion in the
// middle shifts every later id. Ids 31 and 58 name the same file, as do 32 and 59; images are
// stored by id, so each is decoded and held separately.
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
    // Without an index no name is registered, so isLoaded is false and every request yields an
    // invalid image.
    if (!pack.loadIndex())
        return;
    for (int id = firstImageId; id <= lastImageId; ++id)
        names[id] = packNameOf(id);
}

ImageRegistry::~ImageRegistry()
{
    {
        // The flag is set under the mutex so that the worker cannot miss it between testing its
        // condition and going to sleep.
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
    // Does nothing when the wait ended with the image stored; after a failed decode the id is
    // forgotten and the lookup finds nothing.
    decodeLocked(key, lock);
    const auto found = images.find(key);
    return found != images.end() ? found->second : juce::Image();
}

// The key is marked in `decoding` before the lock is dropped, so other threads wait or move on
// instead of starting the same decode. Reading and decoding then run unlocked, and the mark is
// removed once the lock is held again.
void ImageRegistry::decodeLocked(const Key& key, std::unique_lock<std::mutex>& lock)
{
    if (names.count(key.first) == 0 || forgotten.count(key.first) != 0 || images.count(key) != 0 ||
        decoding.count(key) != 0)
        return;
    decoding.insert(key);
    lock.unlock();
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
        // Forgetting goes by id, not by key: a failure at detail 1 also stops later decodes at
        // detail 2, though an image already stored is still handed out.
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
    // `shrink` is 1 for full detail (2 / 2) and 2 for detail 1 (2 / 1); keyOf lets no other detail
    // into a key, so the division cannot be by zero.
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
    if (!worker.joinable())
        worker = std::thread([this] { runWorker(); });
    decodedOne.notify_all();
}

void ImageRegistry::waitUntilPrefetched()
{
    std::unique_lock<std::mutex> lock(mutex);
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
        // The lock stays held from taking the key to marking it as decoding, so
        // waitUntilPrefetched cannot find both empty too early.
        const Key key = wanted.front();
        wanted.pop_front();
        decodeLocked(key, lock);
        // decodeLocked returns without a signal when the image is already stored;
        // waitUntilPrefetched still has to learn that the queue has run dry.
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
