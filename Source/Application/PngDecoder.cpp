/*
 * Turns PNG data in memory into a JUCE image, at full or half size, and halves images that are
 * decoded already. decode() checks the signature, lets prepareRows() bring the supported formats
 * to four bytes per pixel, then reads row by row into one or two row buffers and converts them
 * into the image. libpng reports errors by jumping back to the setjmp in decode(), so the state
 * lives in a heap object made before that point. Failures give an invalid image, not a partly
 * filled one.
 */
#include "PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace Velorix
{
namespace
{
// Everything the decoder touches, made before libpng may jump back out of
// a failed read, so that nothing is left half destroyed.
struct Decoding
{
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Never exceeds size, as readBytes() checks before it advances; the subtraction there
    // therefore cannot wrap.
    size_t position = 0;
    juce::Image image;
    // Declared after the image so that it is destroyed before the image it points into.
    std::optional<juce::Image::BitmapData> pixels;
    std::vector<uint8_t> row;
    std::vector<uint8_t> secondRow;
};

void readBytes(png_structp png, png_bytep destination, png_size_t length)
{
    auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    // Comparing with what is left avoids the overflow that position + length could have. png_error
    // does not return: it jumps to the setjmp in decode(), so the copy below runs only when enough
    // bytes remain.
    if (length > decoding->size - decoding->position)
        png_error(png, "truncated");
    std::memcpy(destination, decoding->data + decoding->position, length);
    decoding->position += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

void copyRow(const uint8_t* source, juce::Image::BitmapData& pixels, int y, bool alpha)
{
    auto* destination = pixels.getLinePointer(y);
    // The source moves by four bytes per pixel, the destination by the image's own stride, which
    // need not be four for RGB.
    for (int x = 0; x < pixels.width; ++x, source += 4, destination += pixels.pixelStride)
    {
        if (alpha)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(destination);
            // setARGB takes alpha first while the row holds red, green, blue, alpha, hence index 3
            // in front. ARGB images in JUCE hold premultiplied colours.
            pixel->setARGB(source[3], source[0], source[1], source[2]);
            pixel->premultiply();
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0xff, source[0], source[1], source[2]);
        }
    }
}

// Premultiplies a row of RGBA in place as the framework does, so that
// averaging it weighs each colour by how much of it shows.
void premultiplyRow(uint8_t* rgba, int width)
{
    for (int x = 0; x < width; ++x, rgba += 4)
    {
        // Alpha itself, the fourth byte, stays as it is.
        juce::PixelARGB pixel(rgba[3], rgba[0], rgba[1], rgba[2]);
        pixel.premultiply();
        rgba[0] = pixel.getRed();
        rgba[1] = pixel.getGreen();
        rgba[2] = pixel.getBlue();
    }
}

// One row of the halved image from two rows of (premultiplied) RGBA.
void averageRows(const uint8_t* top, const uint8_t* bottom, juce::Image::BitmapData& pixels, int y, bool alpha)
{
    auto* destination = pixels.getLinePointer(y);
    // Two source pixels, eight bytes, go into one destination pixel. The loop runs over the halved
    // width, so the last column of an odd-width image is not used.
    for (int x = 0; x < pixels.width; ++x, top += 8, bottom += 8, destination += pixels.pixelStride)
    {
        uint8_t mean[4];
        // Adding 2 rounds to the nearest value: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11
        // where 42 / 4 would give 10. The largest case, (4 * 255 + 2) / 4, is 255 and still fits a
        // byte.
        for (int c = 0; c < 4; ++c)
            mean[c] = uint8_t((top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2) / 4);
        if (alpha)
            reinterpret_cast<juce::PixelARGB*>(destination)->setARGB(mean[3], mean[0], mean[1], mean[2]);
        else
            reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0xff, mean[0], mean[1], mean[2]);
    }
}

// Reads the header and asks libpng for 8-bit RGBA rows; false for an
// interlaced image, which cannot be read a row at a time.
bool prepareRows(png_structp png, png_infop info, bool& alpha)
{
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
    // Checked before any buffer is sized from these numbers. The width limit also keeps a row at
    // or below 65536 bytes.
    if (interlace != PNG_INTERLACE_NONE || width == 0 || height == 0 || width > 16384 || height > 65536)
        return false;
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Palette, grey and RGB images can carry transparency in a tRNS chunk although their colour
    // type has no alpha bit.
    alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
    // The transformations must be requested after the header is read and before
    // png_read_update_info, which applies them to the row size.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    // Opaque images get a constant fourth byte, so the row functions can step by four in either
    // case.
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // The row buffers hold width * 4 bytes, so any other row size is refused before a row is read;
    // a width of 100 must give 400.
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}
} // namespace

juce::Image PngDecoder::decode(const void* data, size_t size, int shrink)
{
    auto decoding = std::make_unique<Decoding>();
    decoding->data = static_cast<const uint8_t*>(data);
    decoding->size = size;
    // The size test comes first because the comparison reads eight bytes. It does not move the
    // read position, so libpng reads the signature again from the start.
    if (size < 8 || png_sig_cmp(decoding->data, 0, 8) != 0)
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    // setjmp returns zero at first; a later libpng error returns here with a non-zero value and
    // takes the cleanup branch. The pointers it needs, png, info and decoding, were set before the
    // call and are not changed until then.
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, decoding.get(), readBytes);
    bool alpha = false;
    if (!prepareRows(png, info, alpha))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    const int width = int(png_get_image_width(png, info));
    const int height = int(png_get_image_height(png, info));
    // An image one pixel wide or high keeps its full size, as half of it would be zero. Any shrink
    // other than 2 also means full size.
    const bool halving = shrink == 2 && width >= 2 && height >= 2;
    const int step = halving ? 2 : 1;
    const auto format = alpha ? juce::Image::ARGB : juce::Image::RGB;
    // The image is not cleared, since the loop below writes all its pixels.
    decoding->image = juce::Image(format, width / step, height / step, false);
    decoding->pixels.emplace(decoding->image, juce::Image::BitmapData::writeOnly);
    decoding->row.resize(size_t(width) * 4);
    decoding->secondRow.resize(size_t(width) * 4);
    for (int y = 0; y < height; ++y)
    {
        // Odd rows go into the second buffer, so the even row before them is still in the first
        // when the pair is averaged.
        const bool second = halving && y % 2 == 1;
        auto* row = second ? decoding->secondRow.data() : decoding->row.data();
        png_read_row(png, row, nullptr);
        if (!halving)
        {
            copyRow(row, *decoding->pixels, y, alpha);
            continue;
        }
        if (alpha)
            premultiplyRow(row, width);
        // For a height of 5, rows 1 and 3 complete output rows 0 and 1; row 4 is read but has no
        // partner and is dropped.
        if (second && y / 2 < decoding->pixels->height)
            averageRows(decoding->row.data(), row, *decoding->pixels, y / 2, alpha);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // Ends write access to the pixels before the caller gets the image.
    decoding->pixels.reset();
    return decoding->image;
}
juce::Image PngDecoder::halve(const juce::Image& image)
{
    if (!image.isValid())
        return {};
    const auto format = image.getFormat();
    // Odd sizes round down, 5 to 2, but a size of 1 stays 1.
    const int width = juce::jmax(1, image.getWidth() / 2);
    const int height = juce::jmax(1, image.getHeight() / 2);
    juce::Image halved(format, width, height, false);
    const juce::Image::BitmapData source(image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination(halved, juce::Image::BitmapData::writeOnly);
    // The clamp to the last column and row matters for a size of 1: there 2 * x + 1 is 1, beyond
    // the only column, and is brought back to 0.
    const int lastX = image.getWidth() - 1;
    const int lastY = image.getHeight() - 1;
    // Averaged byte by byte: the channels are premultiplied where there is
    // alpha, so each colour is weighed by how much of it shows.
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* top = source.getLinePointer(juce::jmin(2 * y, lastY));
        const uint8_t* bottom = source.getLinePointer(juce::jmin(2 * y + 1, lastY));
        uint8_t* out = destination.getLinePointer(y);
        for (int x = 0; x < width; ++x, out += destination.pixelStride)
        {
            // Byte offsets of the two source columns, the same for both rows.
            const int left = juce::jmin(2 * x, lastX) * source.pixelStride;
            const int right = juce::jmin(2 * x + 1, lastX) * source.pixelStride;
            for (int c = 0; c < source.pixelStride; ++c)
                out[c] = uint8_t((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return halved;
}
} // namespace Velorix
