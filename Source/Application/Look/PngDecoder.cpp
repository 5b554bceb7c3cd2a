/*
 * Decodes PNG data held in memory with libpng, one row at a time, and can halve the image on the
 * way so that the full-size picture is never held. decode sets up libpng, prepareRows brings the
 * supported colour types to four bytes per pixel, and copyRow converts each row to the framework's
 * pixel format. When halving, two converted rows at a time go through averageLines, which halve
 * also uses on an image already decoded. An invalid image is the answer to any failure, including
 * an interlaced file, and leaves the caller to try another loader.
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
    // Borrowed from the caller, whose bytes must stay in place until decode returns.
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    juce::Image image;
    // Optional because the view can only be made once the header has given the image its size.
    std::optional<juce::Image::BitmapData> pixels;
    std::vector<uint8_t> row;
    // When halving: the last two rows read, in the image's format.
    juce::Image rowPair;
    std::optional<juce::Image::BitmapData> rowPairPixels;
};

void readBytes(png_structp png, png_bytep destination, png_size_t length)
{
    auto* decoding = static_cast<Decoding*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding to position, so a huge length cannot overflow
    // the test. position never passes size, which keeps the subtraction from wrapping. png_error
    // does not return: it jumps to the setjmp in decode.
    if (length > decoding->size - decoding->position)
        png_error(png, "truncated");
    std::memcpy(destination, decoding->data + decoding->position, length);
    decoding->position += length;
}

void ignoreWarning(png_structp, png_const_charp) {}

void copyRow(const uint8_t* source, juce::Image::BitmapData& pixels, int y, bool alpha)
{
    auto* destination = pixels.getLinePointer(y);
    for (int x = 0; x < pixels.width; ++x, source += 4, destination += pixels.pixelStride)
    {
        if (alpha)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(destination);
            pixel->setARGB(source[3], source[0], source[1], source[2]);
            // The framework's ARGB pixels hold premultiplied colour, while PNG stores it
            // unmultiplied. Doing this before any averaging keeps the colour of fully transparent
            // pixels from bleeding into the edges.
            pixel->premultiply();
        }
        else
        {
            reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0xff, source[0], source[1], source[2]);
        }
    }
}

// One line of a halved image: each pixel the mean of a 2 x 2 block of two
// lines of `sourceWidth` pixels of `stride` bytes, byte by byte. Where there
// is alpha the colours are premultiplied, so each is weighed by how much of
// it shows. A source one pixel wide counts its column twice.
template <int stride>
void averageLinesOf(const uint8_t* top, const uint8_t* bottom, int sourceWidth, uint8_t* out, int width)
{
    // The last column of an odd width is left out: 5 source pixels make 2 pairs. A width of 1
    // makes none, and the loop for single columns below fills the one output pixel.
    const int pairs = juce::jmin(width, sourceWidth / 2);
    for (int x = 0; x < pairs; ++x, top += 2 * stride, bottom += 2 * stride, out += stride)
        for (int c = 0; c < stride; ++c)
            out[c] = uint8_t((top[c] + top[c + stride] + bottom[c] + bottom[c + stride] + 2) / 4);
    for (int x = pairs; x < width; ++x, out += stride)
        for (int c = 0; c < stride; ++c)
            out[c] = uint8_t((2 * top[c] + 2 * bottom[c] + 2) / 4);
}

void averageLines(const uint8_t* top, const uint8_t* bottom, int sourceWidth, juce::Image::BitmapData& halved, int y)
{
    auto* out = halved.getLinePointer(y);
    // The byte step between pixels picks the variant: 4 with alpha, 3 for RGB, otherwise a single
    // channel. Both images must share that step, which holds because the callers create them with
    // the same format.
    switch (halved.pixelStride)
    {
    case 4: averageLinesOf<4>(top, bottom, sourceWidth, out, halved.width); break;
    case 3: averageLinesOf<3>(top, bottom, sourceWidth, out, halved.width); break;
    default: averageLinesOf<1>(top, bottom, sourceWidth, out, halved.width); break;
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
    // The limits also bound the memory a damaged header can ask for: a row buffer is at most 16384
    // * 4 = 65536 bytes.
    if (interlace != PNG_INTERLACE_NONE || width == 0 || height == 0 || width > 16384 || height > 65536)
        return false;
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Transparency can come from an alpha channel or from a tRNS chunk, as in a palette image, so
    // the colour type alone does not settle it.
    alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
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
    // Pads opaque pixels with a fourth byte, so that copyRow can step by 4 for every image; it
    // ignores the byte when there is no alpha.
    if (!alpha)
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    // The row buffer is sized as width * 4, so any other row length is refused before a row is
    // read into it.
    return png_get_rowbytes(png, info) == size_t(width) * 4;
}
} // namespace

juce::Image PngDecoder::decode(const void* data, size_t size, int shrink)
{
    auto decoding = std::make_unique<Decoding>();
    decoding->data = static_cast<const uint8_t*>(data);
    decoding->size = size;
    // The size test comes first because the signature check reads 8 bytes.
    if (size < 8 || png_sig_cmp(decoding->data, 0, 8) != 0)
        return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, ignoreWarning);
    if (png == nullptr)
        return {};
    png_infop info = png_create_info_struct(png);
    // Errors raised by the libpng calls below come back here as a second return from setjmp, so
    // this one branch cleans up for all of them. A null info short-circuits the test, and the
    // destroy call accepts it.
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
    // A width or height of 1 would halve to 0, so such an image is decoded at its own size.
    const bool halving = shrink == 2 && width >= 2 && height >= 2;
    const int step = halving ? 2 : 1;
    const auto format = alpha ? juce::Image::ARGB : juce::Image::RGB;
    decoding->image = juce::Image(format, width / step, height / step, false);
    decoding->pixels.emplace(decoding->image, juce::Image::BitmapData::writeOnly);
    decoding->row.resize(size_t(width) * 4);
    if (halving)
    {
        // Two rows are enough to work from: a 1000 x 800 image is halved with a 1000 x 2 buffer
        // beside the 500 x 400 result.
        decoding->rowPair = juce::Image(format, width, 2, false);
        decoding->rowPairPixels.emplace(decoding->rowPair, juce::Image::BitmapData::readWrite);
    }
    for (int y = 0; y < height; ++y)
    {
        png_read_row(png, decoding->row.data(), nullptr);
        if (!halving)
        {
            copyRow(decoding->row.data(), *decoding->pixels, y, alpha);
            continue;
        }
        auto& pair = *decoding->rowPairPixels;
        copyRow(decoding->row.data(), pair, y % 2, alpha);
        if (y % 2 == 1 && y / 2 < decoding->pixels->height)
            averageLines(pair.getLinePointer(0), pair.getLinePointer(1), width, *decoding->pixels, y / 2);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    decoding->rowPairPixels.reset();
    // The view's access to the pixels ends when it is destroyed, so it goes before the image is
    // handed out.
    decoding->pixels.reset();
    return decoding->image;
}
juce::Image PngDecoder::halve(const juce::Image& image)
{
    if (!image.isValid())
        return {};
    // At least one pixel each way, so a 1 x 10 image becomes 1 x 5 instead of an empty one.
    juce::Image halved(image.getFormat(), juce::jmax(1, image.getWidth() / 2), juce::jmax(1, image.getHeight() / 2),
                       false);
    const juce::Image::BitmapData source(image, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData destination(halved, juce::Image::BitmapData::writeOnly);
    const int lastY = image.getHeight() - 1;
    // A source one row high has no row 1, so the clamp to lastY averages row 0 with itself. For
    // taller images 2 * y + 1 stays within the image, and an odd last row is left out as in
    // decode.
    for (int y = 0; y < destination.height; ++y)
        averageLines(source.getLinePointer(juce::jmin(2 * y, lastY)), source.getLinePointer(juce::jmin(2 * y + 1, lastY)),
                     image.getWidth(), destination, y);
    return halved;
}
} // namespace Velorix
