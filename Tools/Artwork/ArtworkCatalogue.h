#pragma once

#include "ImageIds.h"

#include <vector>

namespace Velorix
{
// What kind of picture an image is; each family has one drawing function.
enum class ArtFamily
{
    PageBackground, // variant: page 0 edit, 1 footswitches, 2 MIDI CC, 3 cabinets, 4 globals, 5 backup, 6 library
    BrowserBar,     // variant: 0 row separator, 1 selected row
    KnobFilm,       // variant: 0 amplifier dial, 1 effect dial
    PageTab,        // caption
    WindowButton,   // variant: 0 close, 1 maximise, 2 minimise
    PushButton,     // the blank button the pages print their text on
    ChainBlock,     // variant: 0 dark (off), 1 light (tinted by the block's colour)
    Readout,        // variant: 0 wide, 1 short
    ReadoutArrow,   // variant: 0 left, 1 right
    AssignBlock,    // variant: 0 not assigned, 1 assigned, 2 inverted
    StepButton,     // variant: 0 minus, 1 plus
    LoadButton,     // the blank button of a user cabinet slot
    BigButton,      // variant: 0 backup, 1 restore
    PresetArrow     // variant: 0 left, 1 right
};

// One image of the pack. Sizes are layout units; the image is drawn at
// twice that ("@2x"). A film strip holds `frames` frames of width x height
// stacked in one column.
struct ArtworkEntry
{
    int id; // ImageId
    int width;
    int height;
    ArtFamily family;
    int variant;
    bool on;
    const char* caption;
    int frames;

    // The name the image has in the pack, which the registry looks it up by.
    const char* packName() const { return imagePackNameOf(id); }
    int pixelWidth() const { return 2 * width; }
    int pixelHeight() const { return 2 * height * frames; }
};

constexpr int artworkScale = 2;
constexpr int knobFrameCount = 99;

// The 60 images of the pack, by id.
const std::vector<ArtworkEntry>& artworkCatalogue();
} // namespace Velorix
