/*
 * Checks PngDecoder against JUCE's own loader, on images drawn and encoded here and on artwork
 * from the built-in pack. It also feeds the decoder cut, altered and foreign data, which must give
 * an invalid image, and compares its half-size output with averages worked out by hand. The
 * encoded helper supplies the PNG bytes and sameImage does the exact comparison.
 */
#include "ImagePack.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "PngDecoder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Velorix;

namespace
{
juce::MemoryBlock encoded(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

// Whether both images have the same format, size and pixels.
::testing::AssertionResult sameImage(const juce::Image& ours, const juce::Image& framework)
{
    // Equal bounds keep the loop inside both images. The format is compared as well, because an
    // opaque ARGB image could match an RGB one pixel for pixel.
    if (ours.getFormat() != framework.getFormat() || ours.getBounds() != framework.getBounds())
        return ::testing::AssertionFailure() << "format or size differs";
    for (int y = 0; y < ours.getHeight(); ++y)
        for (int x = 0; x < ours.getWidth(); ++x)
            if (ours.getPixelAt(x, y) != framework.getPixelAt(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(PngDecoderTest, DecodesAsTheFrameworksLoaderDoes)
{
    juce::Image translucent(juce::Image::ARGB, 37, 11, true);
    juce::Image opaque(juce::Image::RGB, 13, 29, true);
    // One loop covers the widest and tallest extent of both images; the checks inside keep each
    // write within its own image.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 37; ++x)
        {
            // The casts wrap values above 255, which gives a varied pattern. Alpha runs from 0 at
            // the top left to 226, so fully transparent pixels are covered too.
            const auto colour = juce::Colour(juce::uint8(x * 7), juce::uint8(y * 9), juce::uint8(x * y), juce::uint8(x * 6 + y));
            if (y < 11)
                translucent.setPixelAt(x, y, colour);
            if (x < 13)
                opaque.setPixelAt(x, y, colour.withAlpha(1.0f));
        }
    for (const auto& image : {translucent, opaque})
    {
        const auto data = encoded(image);
        const auto ours = PngDecoder::decode(data.getData(), data.getSize());
        // Two invalid images would count as the same in sameImage, so validity is required first.
        ASSERT_TRUE(ours.isValid());
        EXPECT_TRUE(sameImage(ours, juce::ImageFileFormat::loadFrom(data.getData(), data.getSize())));
    }

    // The program's own artwork: a film strip and a button.
    ImagePack pack(builtInImagePackReader());
    // Loads the pack's index, which has to succeed before files are read by name.
    ASSERT_TRUE(pack.loadIndex());
    for (const char* name : {"EditPage/VelorixFXDialsFilm@2x.png", "Backup/RestoreOn@2x.png"})
    {
        std::vector<uint8_t> data;
        ASSERT_TRUE(pack.read(name, data)) << name;
        EXPECT_TRUE(sameImage(PngDecoder::decode(data.data(), data.size()),
                              juce::ImageFileFormat::loadFrom(data.data(), data.size())))
            << name;
    }
}

TEST(PngDecoderTest, BrokenDataGivesNoImage)
{
    juce::Image image(juce::Image::ARGB, 64, 64, true);
    image.clear(image.getBounds(), juce::Colours::orange);
    const auto data = encoded(image);
    // A PNG ends in a 12-byte end marker, so cutting 20 bytes also reaches into the chunk before
    // it. A length of 7 does not even hold the 8-byte signature.
    const auto* bytes = static_cast<const uint8_t*>(data.getData());
    // Cut anywhere before the last row's data (a cut end marker costs no
    // pixels, and the image is kept).
    for (const size_t length : {size_t(0), size_t(7), size_t(40), data.getSize() / 2, data.getSize() - 20})
        EXPECT_FALSE(PngDecoder::decode(bytes, length).isValid()) << length << " bytes";
    std::vector<uint8_t> corrupt(bytes, bytes + data.getSize());
    // Signature and header chunk fill the first 33 bytes and stay intact, so the damage has to be
    // noticed in what follows them.
    for (size_t i = 40; i < corrupt.size(); i += 7)
        corrupt[i] ^= 0x5a;
    EXPECT_FALSE(PngDecoder::decode(corrupt.data(), corrupt.size()).isValid());
    // At 17 bytes with its final zero it is longer than a PNG signature, so the content and not
    // the length rules it out.
    const char text[] = "not a png at all";
    EXPECT_FALSE(PngDecoder::decode(text, sizeof text).isValid());
}

TEST(PngDecoderTest, HalvedImagesAverageEachTwoByTwoBlock)
{
    // Odd sizes: the last row and column are left out.
    juce::Image translucent(juce::Image::ARGB, 9, 7, true);
    juce::Image opaque(juce::Image::RGB, 9, 7, true);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
        {
            // Nothing wraps here: red reaches 232, green 186, blue 240 and alpha 206.
            const auto colour = juce::Colour(juce::uint8(x * 29), juce::uint8(y * 31), juce::uint8(x * y * 5),
                                             juce::uint8(40 + x * 20 + y));
            translucent.setPixelAt(x, y, colour);
            opaque.setPixelAt(x, y, colour.withAlpha(1.0f));
        }
    for (const auto& image : {translucent, opaque})
    {
        const auto data = encoded(image);
        const auto full = PngDecoder::decode(data.getData(), data.getSize());
        const auto half = PngDecoder::decode(data.getData(), data.getSize(), 2);
        ASSERT_TRUE(half.isValid());
        EXPECT_EQ(half.getFormat(), full.getFormat());
        // Whole-number halves of 9 x 7.
        EXPECT_EQ(half.getBounds(), juce::Rectangle<int>(4, 3));
        EXPECT_TRUE(sameImage(half, PngDecoder::halve(full)));
        // Each pixel the mean of its block, colours weighed by their alpha.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // `red` sums colour times alpha. One opaque red pixel among three transparent ones
                // gives alpha 0.25 and red 0.25, so the result is still pure red, only fainter.
                float alpha = 0.0f, red = 0.0f;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                    {
                        const auto pixel = full.getPixelAt(2 * x + dx, 2 * y + dy);
                        alpha += pixel.getFloatAlpha() / 4.0f;
                        red += pixel.getFloatRed() * pixel.getFloatAlpha() / 4.0f;
                    }
                const auto got = half.getPixelAt(x, y);
                EXPECT_NEAR(got.getFloatAlpha(), alpha, 2.0f / 255.0f) << x << "," << y;
                // Allows more than the alpha check, because two rounded 8-bit values are
                // multiplied.
                EXPECT_NEAR(got.getFloatRed() * got.getFloatAlpha(), red, 3.0f / 255.0f) << x << "," << y;
            }
    }
    // A single pixel stays one.
    juce::Image dot(juce::Image::RGB, 1, 1, true);
    // Plain halving would leave a size of zero.
    dot.setPixelAt(0, 0, juce::Colours::red);
    const auto data = encoded(dot);
    EXPECT_TRUE(sameImage(PngDecoder::decode(data.getData(), data.getSize(), 2), dot));
    EXPECT_TRUE(sameImage(PngDecoder::halve(dot), dot));
}
