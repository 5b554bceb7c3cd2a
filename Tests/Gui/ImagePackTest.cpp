/*
 * Builds image packs in memory and checks how they are read, decoded and shared. PackBuilder
 * writes the bytes, ImagePack::memoryReader() serves them, and either an ImagePack looks entries
 * up by name or an ImageRegistry turns them into images by id. The pack tests damage single words
 * of a good blob to see which faults stop the index from loading. The registry tests compare pixel
 * pointers and count reads to tell a kept image from a newly decoded one. Blobs are declared
 * before the packs and registries that read them and so outlive them.
 */
#include "ImageIds.h"
#include "ImagePack.h"
#include "ImageRegistry.h"
#include "SharedFonts.h"

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <vector>

using namespace Velorix;

namespace
{
// Builds packs in the pack format: header, data blobs, names, index last.
class PackBuilder
{
public:
    // Keeps the order of the calls and accepts a name twice, which the duplicate test needs.
    void add(const std::string& name, std::vector<uint8_t> data) { files.push_back({name, std::move(data)}); }

    std::vector<uint8_t> build() const
    {
        // Eight zero bytes hold the header's place. Its two words can be filled in only at the
        // end, once the position of the index is known.
        std::vector<uint8_t> blob(8, 0);
        std::vector<uint32_t> index;
        std::vector<std::pair<uint32_t, uint32_t>> dataPlaces;
        for (const auto& file : files)
            dataPlaces.push_back(append(blob, file.second.data(), file.second.size()));
        for (size_t i = 0; i < files.size(); ++i)
        {
            const auto name = append(blob, files[i].first.data(), files[i].first.size());
            // Four words, 16 bytes, per entry: name offset, name length, data offset, data length.
            // The damage tests count on this order.
            index.insert(index.end(), {name.first, name.second, dataPlaces[i].first, dataPlaces[i].second});
        }
        // Read before the index words are appended. append() pads to four bytes, so the index
        // starts on a multiple of four.
        const uint32_t indexOffset = uint32_t(blob.size());
        for (uint32_t word : index)
            putWord(blob, word);
        // The header's first word is the index offset, the second the number of entries.
        setWord(blob, 0, indexOffset);
        setWord(blob, 4, uint32_t(files.size()));
        return blob;
    }

    // Overwrites four bytes in place, lowest byte first: 0x10000000 becomes 00 00 00 10. It is
    // public so that tests can damage a finished blob; at() throws when the position lies outside
    // it.
    static void setWord(std::vector<uint8_t>& blob, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            blob.at(at + size_t(i)) = uint8_t(value >> (8 * i));
    }

private:
    static void putWord(std::vector<uint8_t>& blob, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            blob.push_back(uint8_t(value >> (8 * i)));
    }

    // Returns the offset and the true length, without the padding. Five bytes added at offset 8
    // give {8, 5}, while the blob grows from 13 to (13 + 3) / 4 * 4 = 16 bytes. Empty data gives
    // length 0 and leaves the blob as it was.
    static std::pair<uint32_t, uint32_t> append(std::vector<uint8_t>& blob, const void* data, size_t size)
    {
        const auto offset = uint32_t(blob.size());
        blob.insert(blob.end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        blob.resize((blob.size() + 3) / 4 * 4, 0);
        return {offset, uint32_t(size)};
    }

    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
};

std::vector<uint8_t> pngOf(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    // The image is created without being cleared, so its pixels are undefined until this fills
    // them.
    image.clear(image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    const auto* bytes = static_cast<const uint8_t*>(out.getData());
    // Copies the bytes out, because the stream and its buffer end with this function.
    return {bytes, bytes + out.getDataSize()};
}

// A pack with every id's image except the ones named in `missing`.
std::vector<uint8_t> fullPack(const std::vector<std::string>& missing = {})
{
    PackBuilder builder;
    // An entry that belongs to no image id; a registry has to cope with it.
    builder.add(".DS_Store", {1, 2, 3});
    for (int id = 1; id <= ImageRegistry::lastImageId; ++id)
    {
        // Adding these too would put two entries under one name. The later one wins, so the save
        // images would come out in the other id's colour.
        if (id == ImageId::managerButtonOff || id == ImageId::managerButtonOn)
            continue; // the same names as the save images
        const std::string name = ImageRegistry::packNameOf(id);
        // The id is the red value, so a test can tell from one pixel which image it got. The size
        // of 4 x 2 halves evenly to 2 x 1.
        if (std::find(missing.begin(), missing.end(), name) == missing.end())
            builder.add(name, pngOf(4, 2, juce::Colour(uint8_t(id), 0, 0)));
    }
    return builder.build();
}
} // namespace

TEST(ImagePackTest, ReadsEntriesByName)
{
    PackBuilder builder;
    builder.add("A/one.png", {1, 2, 3, 4, 5});
    builder.add("two", {9});
    // An empty name with empty data is a valid entry and counts towards the size.
    builder.add("", {});
    const auto blob = builder.build();
    ImagePack pack(ImagePack::memoryReader(blob.data(), blob.size()));
    ASSERT_TRUE(pack.loadIndex());
    EXPECT_EQ(pack.size(), 3u);
    std::vector<uint8_t> data;
    ASSERT_TRUE(pack.read("A/one.png", data));
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(pack.read("", data));
    // `data` still held five bytes from the read before, so this also shows that read() replaces
    // the old content.
    EXPECT_TRUE(data.empty());
    // Names must match in full; the beginning of one is not enough.
    EXPECT_FALSE(pack.read("A/one", data));
}

TEST(ImagePackTest, LaterDuplicateNameWins)
{
    PackBuilder builder;
    builder.add("same", {1});
    builder.add("same", {2});
    const auto blob = builder.build();
    ImagePack pack(ImagePack::memoryReader(blob.data(), blob.size()));
    ASSERT_TRUE(pack.loadIndex());
    std::vector<uint8_t> data;
    ASSERT_TRUE(pack.read("same", data));
    EXPECT_EQ(data, std::vector<uint8_t>{2});
}

TEST(ImagePackTest, DamagedIndexFailsTheLoad)
{
    PackBuilder builder;
    builder.add("a", {1, 2, 3, 4});
    builder.add("b", {5});
    const auto good = builder.build();
    // The index is the last thing in the blob: two entries of 16 bytes.
    const uint32_t indexOffset = uint32_t(good.size() - 32);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
    };
    std::vector<Case> cases;
    cases.push_back({"shorter than the header", {0, 0, 0}});
    // One byte short, so the last entry is incomplete although the header is intact.
    cases.push_back({"index cut short", {good.begin(), good.end() - 1}});
    auto hugeCount = good;
    // 0x10000000 entries of 16 bytes make exactly 2^32, which is 0 in 32-bit arithmetic. A size
    // check done in 32 bits would let this through.
    PackBuilder::setWord(hugeCount, 4, 0x10000000);
    cases.push_back({"count far beyond the blob", hugeCount});
    auto offsetPastEnd = good;
    // Adding the 32 bytes of the index wraps in 32 bits to 0x10, which looks like a position
    // inside the blob.
    PackBuilder::setWord(offsetPastEnd, 0, 0xFFFFFFF0);
    cases.push_back({"index offset past the end", offsetPastEnd});
    auto nameOutside = good;
    PackBuilder::setWord(nameOutside, indexOffset + 16, 0xFFFFFFFF); // second entry's name offset
    cases.push_back({"name outside the blob", nameOutside});

    for (const auto& c : cases)
    {
        ImagePack pack(ImagePack::memoryReader(c.blob.data(), c.blob.size()));
        EXPECT_FALSE(pack.loadIndex()) << c.what;
        // In the last case the first entry is good and the second is not. The size must still be
        // 0: a failed load keeps no part of the index.
        EXPECT_EQ(pack.size(), 0u) << c.what;
    }
}

TEST(ImagePackTest, DataOutsideTheBlobIsUnreadableButTheIndexLoads)
{
    PackBuilder builder;
    builder.add("a", {1, 2, 3, 4});
    auto blob = builder.build();
    // The blob ends with the index, and an entry ends with its data length, so the last four bytes
    // are that word.
    PackBuilder::setWord(blob, blob.size() - 4, 0x7FFFFFFF); // data length
    ImagePack pack(ImagePack::memoryReader(blob.data(), blob.size()));
    // Unlike a name outside the blob, a bad data range does not fail the load; it shows when that
    // entry is read.
    ASSERT_TRUE(pack.loadIndex());
    std::vector<uint8_t> data;
    EXPECT_FALSE(pack.read("a", data));
}

TEST(ImageRegistryTest, DecodesOnceAndSharesTheImage)
{
    const auto blob = fullPack();
    ImageRegistry registry(ImagePack::memoryReader(blob.data(), blob.size()));
    const auto first = registry.getImage(1);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(first.getPixelAt(0, 0), juce::Colour(uint8_t(1), 0, 0));
    // A juce::Image is a handle to shared pixels. The same pixel address means that the second
    // call returned the kept image and did not decode again.
    EXPECT_EQ(registry.getImage(1).getPixelData(), first.getPixelData());
    // 58 and 59 name the same images as 31 and 32 but are decoded separately.
    EXPECT_EQ(registry.getImage(58).getPixelAt(0, 0), registry.getImage(31).getPixelAt(0, 0));
    EXPECT_NE(registry.getImage(58).getPixelData(), registry.getImage(31).getPixelData());
    // Ids just outside the range give an invalid image, not an error.
    EXPECT_FALSE(registry.getImage(0).isValid());
    EXPECT_FALSE(registry.getImage(ImageRegistry::lastImageId + 1).isValid());
}

TEST(ImageRegistryTest, EachDetailIsDecodedOnceAtItsOwnSize)
{
    const auto blob = fullPack();
    ImageRegistry registry(ImagePack::memoryReader(blob.data(), blob.size()));
    const auto full = registry.getImage(7);
    const auto half = registry.getImage(7, 1);
    ASSERT_TRUE(half.isValid());
    EXPECT_EQ(full.getBounds(), juce::Rectangle<int>(4, 2));
    // Detail 1 is half the width and height, 4 x 2 becoming 2 x 1. The picture has one colour, so
    // scaling leaves the pixel value unchanged.
    EXPECT_EQ(half.getBounds(), juce::Rectangle<int>(2, 1));
    EXPECT_EQ(half.getPixelAt(1, 0), juce::Colour(uint8_t(7), 0, 0));
    EXPECT_EQ(registry.getImage(7, 1).getPixelData(), half.getPixelData());
    EXPECT_EQ(registry.getImage(7, ImageRegistry::fullDetail).getPixelData(), full.getPixelData());
    // Up to a scale of 1 the half-size image is chosen; 1.25 already takes the full one.
    EXPECT_EQ(ImageRegistry::detailFor(0.5f), 1);
    EXPECT_EQ(ImageRegistry::detailFor(1.0f), 1);
    EXPECT_EQ(ImageRegistry::detailFor(1.25f), ImageRegistry::fullDetail);
}

TEST(ImageRegistryTest, PrefetchedImagesAreReadyWithoutAnotherRead)
{
    const auto blob = fullPack({"EditPage/EditOn@2x.png"});
    // Atomic because prefetching may call the reader from another thread, and shared because the
    // reader given to the registry holds its own reference.
    auto reads = std::make_shared<std::atomic<int>>(0);
    const auto memory = ImagePack::memoryReader(blob.data(), blob.size());
    ImageRegistry registry([reads, memory](uint32_t offset, uint32_t length, void* destination) {
        ++*reads;
        return memory(offset, length, destination);
    });
    // The constructor has already read the index; later counts are compared with this one.
    const int indexReads = reads->load();
    registry.prefetch({2, 3, 12}, 1);
    registry.waitUntilPrefetched();
    EXPECT_GT(reads->load(), indexReads);
    // Id 12 is the image left out of the pack. Prefetching finds that out and drops the id, so
    // asking for it below causes no read either.
    EXPECT_FALSE(registry.isRegistered(12));
    // Taken before the images are fetched. They are asked for at the same detail that was
    // prefetched, since each detail is decoded separately.
    const int afterPrefetch = reads->load();
    EXPECT_EQ(registry.getImage(2, 1).getBounds(), juce::Rectangle<int>(2, 1));
    EXPECT_EQ(registry.getImage(3, 1).getPixelAt(0, 0), juce::Colour(uint8_t(3), 0, 0));
    EXPECT_FALSE(registry.getImage(12, 1).isValid());
    EXPECT_EQ(reads->load(), afterPrefetch);
}

TEST(ImageRegistryTest, GoesWhilePrefetching)
{
    const auto blob = fullPack();
    std::vector<int> everything;
    for (int id = ImageRegistry::firstImageId; id <= ImageRegistry::lastImageId; ++id)
        everything.push_back(id);
    for (int run = 0; run < 20; ++run)
    {
        // Destroyed at the end of each run, possibly with the prefetch still going, while the blob
        // outside the loop stays valid throughout.
        ImageRegistry registry(ImagePack::memoryReader(blob.data(), blob.size()));
        // Alternates between details 1 and 2. The getImage() that follows asks for one of the same
        // images while the prefetch may be working on it.
        registry.prefetch(everything, run % 2 + 1);
        EXPECT_TRUE(registry.getImage(everything[size_t(run)], run % 2 + 1).isValid());
    }
}

TEST(ImageRegistryTest, MissingImageIsForgottenOthersStay)
{
    const auto blob = fullPack({"EditPage/EditOn@2x.png"});
    ImageRegistry registry(ImagePack::memoryReader(blob.data(), blob.size()));
    // Registered although the pack lacks it: the gap is noticed at the first getImage(), which
    // then drops the id.
    ASSERT_TRUE(registry.isRegistered(12));
    EXPECT_FALSE(registry.getImage(12).isValid());
    EXPECT_FALSE(registry.isRegistered(12));
    EXPECT_TRUE(registry.getImage(11).isValid());
    EXPECT_TRUE(registry.getImage(13).isValid());
}

TEST(ImageRegistryTest, UndecodableImageYieldsNone)
{
    PackBuilder builder;
    // The entry is found and read, but its bytes are no PNG. The result is the same as for a
    // missing image: none, and the id is dropped.
    builder.add(ImageRegistry::packNameOf(25), {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    const auto blob = builder.build();
    ImageRegistry registry(ImagePack::memoryReader(blob.data(), blob.size()));
    EXPECT_FALSE(registry.getImage(25).isValid());
    EXPECT_FALSE(registry.isRegistered(25));
}

TEST(ImageRegistryTest, FailedLoadRegistersNothing)
{
    ImageRegistry registry(ImagePack::memoryReader(nullptr, 0));
    EXPECT_FALSE(registry.isLoaded());
    // Runs from one below the valid ids to one above them.
    for (int id = 0; id <= ImageRegistry::lastImageId + 1; ++id)
        EXPECT_FALSE(registry.getImage(id).isValid()) << id;
}

TEST(ImageRegistryTest, SharedStoreWithoutPackDrawsNothingAndReleases)
{
    loadImagePack(ImagePack::memoryReader(nullptr, 0));
    EXPECT_FALSE(getImage(1).isValid());
    // The fonts do not come from the pack, so they are available even when loading it failed.
    EXPECT_FLOAT_EQ(getFont(2).getHeight(), 14.0f);
    EXPECT_TRUE(getFont(2).isItalic());
    EXPECT_FLOAT_EQ(getFont(4).getHeight(), 9.0f);
    EXPECT_FLOAT_EQ(getFont(5).getHeight(), 16.0f);
    // The store is shared by the whole process, so it is released here. Asking for an image
    // afterwards is allowed and yields none.
    releaseImagePack();
    EXPECT_FALSE(getImage(1).isValid());
}
