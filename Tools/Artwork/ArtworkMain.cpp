// velorix-artwork: draws the program's artwork and packs it.
//   render <folder>                 every image of the pack as PNG files
//   pack <folder> <pack> <source>   the pack from those files, and the C++
//                                   source that builds it into the program
//   sheet <folder> <png> <scale>    a contact sheet of every image, scale 1 or 2
//   mock <folder> <png> <page> <scale> [x y w h]
//                                   a page with its controls in place, or a
//                                   part of it (layout units)
// Headless: needs fonts, no display.

#include "ArtworkCatalogue.h"
#include "ArtworkRenderer.h"
#include "ContactSheet.h"
#include "ImagePackWriter.h"
#include "PackEmbedder.h"
#include "PageMockup.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdio>
#include <map>

namespace
{
using namespace Velorix;

// Prints to stderr and returns 1, so a mode can report and leave in one statement: main passes
// that value on as the exit code.
int fail(const juce::String& message)
{
    std::fprintf(stderr, "velorix-artwork: %s\n", message.toRawUTF8());
    return 1;
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // A folder that already exists counts as success here, and missing parent folders are made on
    // the way.
    if (!file.getParentDirectory().createDirectory())
        return false;
    // juce::FileOutputStream starts at the end of a file that exists, so without this delete a
    // second run would put the new PNG after the old bytes.
    file.deleteFile();
    juce::FileOutputStream out(file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream(image, out);
}

int renderAll(const juce::File& folder)
{
    for (const auto& entry : artworkCatalogue())
    {
        // The size check holds the drawing to the catalogue: a 10 x 10 entry with 99 frames must
        // come out as 20 x 1980 pixels. The first failure ends the run, and images written before
        // it stay in the folder.
        const auto image = ArtworkRenderer::render(entry, artworkScale);
        if (image.getWidth() != entry.pixelWidth() || image.getHeight() != entry.pixelHeight())
            return fail(juce::String("wrong size for ") + entry.packName());
        if (!writePng(image, folder.getChildFile(entry.packName())))
            return fail(juce::String("cannot write ") + folder.getChildFile(entry.packName()).getFullPathName());
    }
    return 0;
}

int packAll(const juce::File& folder, const juce::File& packFile, const juce::File& sourceFile)
{
    ImagePackWriter writer;
    // Files go into the writer in catalogue order as the bytes on disk, without being decoded. A
    // missing or empty file stops the run before either output is touched.
    for (const auto& entry : artworkCatalogue())
    {
        juce::MemoryBlock png;
        const auto file = folder.getChildFile(entry.packName());
        if (!file.loadFileAsData(png) || png.getSize() == 0)
            return fail("cannot read " + file.getFullPathName());
        if (!writer.add(entry.packName(), png))
            return fail(juce::String("name twice in the pack: ") + entry.packName());
    }
    // An empty block is how a failed build shows itself, so it must be tested before anything is
    // written.
    const auto pack = writer.build();
    if (pack.getSize() == 0)
        return fail("pack too large");
    if (!packFile.getParentDirectory().createDirectory() || !packFile.replaceWithData(pack.getData(), pack.getSize()))
        return fail("cannot write " + packFile.getFullPathName());
    // The source is made from the same block that was just written, which keeps pack file and
    // built-in pack in step. If only this second write fails, the new pack file is already in
    // place.
    const auto source = PackEmbedder::source(pack);
    if (!sourceFile.getParentDirectory().createDirectory() ||
        !sourceFile.replaceWithData(source.data(), source.size()))
        return fail("cannot write " + sourceFile.getFullPathName());
    std::printf("velorix-artwork: %d images, %lu bytes\n", int(writer.size()), (unsigned long)pack.getSize());
    return 0;
}

// The rendered images by id, with 58 and 59 standing for 31 and 32 as in the program.
bool loadRendered(const juce::File& folder, std::map<int, juce::Image>& images)
{
    // A false return has already been reported through fail(), so the callers return 1 without a
    // second message. The map may then be partly filled.
    for (const auto& entry : artworkCatalogue())
    {
        const auto image = juce::ImageFileFormat::loadFrom(folder.getChildFile(entry.packName()));
        if (!image.isValid())
        {
            fail(juce::String("cannot read ") + entry.packName());
            return false;
        }
        images[entry.id] = image;
    }
    // These lines must follow the loop, because operator[] would insert a null image for an id not
    // loaded yet. Copies of a juce::Image share their pixels, so drawing into 58 would also change
    // 31.
    images[58] = images[31];
    images[59] = images[32];
    return true;
}

int contactSheet(const juce::File& folder, const juce::File& out, int scale)
{
    std::map<int, juce::Image> images;
    if (!loadRendered(folder, images))
        return 1;
    if (!writePng(ContactSheet::render(images, scale), out))
        return fail("cannot write " + out.getFullPathName());
    return 0;
}

int mockup(const juce::File& folder, const juce::File& out, int page, int scale, juce::Rectangle<int> part)
{
    std::map<int, juce::Image> images;
    if (!loadRendered(folder, images))
        return 1;
    auto picture = PageMockup::render(images, page, scale);
    // The part is in layout units but the picture is in pixels: at scale 2, 10 20 100 50 cuts out
    // 20 40 200 100. An empty part keeps the whole page.
    if (!part.isEmpty())
        picture = picture.getClippedImage(part * scale);
    if (!writePng(picture, out))
        return fail("cannot write " + out.getFullPathName());
    return 0;
}

juce::File fileArgument(const char* text)
{
    // getChildFile returns an absolute path as it stands, so both relative and absolute arguments
    // work.
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(text));
}
} // namespace

int main(int argc, char** argv)
{
    // The argument counts include the program name and must match exactly; one argument too many
    // leads to the usage text.
    const juce::String mode = argc > 1 ? argv[1] : "";
    if (mode == "render" && argc == 3)
        return renderAll(fileArgument(argv[2]));
    if (mode == "pack" && argc == 5)
        return packAll(fileArgument(argv[2]), fileArgument(argv[3]), fileArgument(argv[4]));
    if (mode == "sheet" && argc == 5)
    {
        // Text that is not a number reads as 0, which the range check below turns away.
        const int scale = juce::String(argv[4]).getIntValue();
        if (scale != 1 && scale != 2)
            return fail("scale must be 1 or 2");
        return contactSheet(fileArgument(argv[2]), fileArgument(argv[3]), scale);
    }
    if (mode == "mock" && (argc == 6 || argc == 10))
    {
        const int page = juce::String(argv[4]).getIntValue(), scale = juce::String(argv[5]).getIntValue();
        if (page < 0 || page > 6 || (scale != 1 && scale != 2))
            return fail("page must be 0 to 6, scale 1 or 2");
        // Stays empty with six arguments, which mockup takes as the whole page.
        juce::Rectangle<int> part;
        if (argc == 10)
            part = {juce::String(argv[6]).getIntValue(), juce::String(argv[7]).getIntValue(),
                    juce::String(argv[8]).getIntValue(), juce::String(argv[9]).getIntValue()};
        return mockup(fileArgument(argv[2]), fileArgument(argv[3]), page, scale, part);
    }
    // Exit code 2 marks a wrong command line, as opposed to 1 for a mode that failed.
    std::fprintf(stderr, "usage: velorix-artwork render <folder>\n"
                         "       velorix-artwork pack <folder> <pack> <source.cpp>\n"
                         "       velorix-artwork sheet <folder> <sheet.png> <1|2>\n"
                         "       velorix-artwork mock <folder> <page.png> <page 0-6> <1|2> [x y w h]\n");
    return 2;
}
