/*
 * Holds one constant table that gives, for each artwork image, its layout size in design pixels,
 * the family it is drawn in, and the variant, on/off state, caption and frame count that tell it
 * apart from others in that family. The table is built once, during static initialisation, and is
 * never changed afterwards; the single accessor at the end hands it out by reference. Rows are
 * filled by position, so the values must stay in the column order named above the first row: a
 * swapped width and height would still compile. The image ids are the link between a row and the
 * rest of the program.
 */
#include "ArtworkCatalogue.h"

#include "ImageIds.h"

namespace Velorix
{
namespace
{
using F = ArtFamily;
// Variant shared by the tabs that select a page, as opposed to the FILE tab, which has the same
// family and the same 131 x 26 size but variant 1. All page tabs carry this one value, so the
// variant does not say which page a tab belongs to; the caption does. For example, editTabOn and
// footswitchTabOn are both PageTab, variant 0, on, and differ only in id and in "EDIT" against
// "FOOTSWITCHES". Giving this constant the value 1 would leave the FILE tab with nothing but its
// caption to set it apart.
constexpr int page = 0;

// The layout sizes follow the places the pages give these images: page
// backgrounds fill the 1052 x 677 design, page tabs are 131 x 26, the
// amplifier dials 83 x 83 and the effect dials 73 x 78, and so on.
// clang-format off
const std::vector<ArtworkEntry> catalogue = {
    // id, width, height, family, variant, on, caption, frames
    {ImageId::editBackground,           1052, 677, F::PageBackground, 0,    false, "",             1},
    {ImageId::footswitchBackground,     1052, 677, F::PageBackground, 1,    false, "",             1},
    {ImageId::midiCCBackground,         1052, 677, F::PageBackground, 2,    false, "",             1},
    {ImageId::cabinetsBackground,       1052, 677, F::PageBackground, 3,    false, "",             1},
    {ImageId::globalBackground,         1052, 677, F::PageBackground, 4,    false, "",             1},
    {ImageId::backupBackground,         1052, 677, F::PageBackground, 5,    false, "",             1},
    {ImageId::browserLineSeparationBar,  162,  24, F::BrowserBar,     0,    false, "",             1},
    {ImageId::browserSelectedBar,        162,  24, F::BrowserBar,     1,    true,  "",             1},
    {ImageId::mainDialFilm,               83,  83, F::KnobFilm,       0,    false, "",             knobFrameCount},
    {ImageId::effectDialFilm,             73,  78, F::KnobFilm,       1,    false, "",             knobFrameCount},
    {ImageId::editTabOff,                131,  26, F::PageTab,        page, false, "EDIT",         1},
    {ImageId::editTabOn,                 131,  26, F::PageTab,        page, true,  "EDIT",         1},
    {ImageId::footswitchTabOff,          131,  26, F::PageTab,        page, false, "FOOTSWITCHES", 1},
    {ImageId::footswitchTabOn,           131,  26, F::PageTab,        page, true,  "FOOTSWITCHES", 1},
    {ImageId::midiCCTabOff,              131,  26, F::PageTab,        page, false, "MIDI CC",      1},
    {ImageId::midiCCTabOn,               131,  26, F::PageTab,        page, true,  "MIDI CC",      1},
    {ImageId::cabinetsTabOff,            131,  26, F::PageTab,        page, false, "CABINETS",     1},
    {ImageId::cabinetsTabOn,             131,  26, F::PageTab,        page, true,  "CABINETS",     1},
    {ImageId::globalTabOff,              131,  26, F::PageTab,        page, false, "GLOBAL",       1},
    {ImageId::globalTabOn,               131,  26, F::PageTab,        page, true,  "GLOBAL",       1},
    {ImageId::backupTabOff,              131,  26, F::PageTab,        page, false, "BACKUP",       1},
    {ImageId::backupTabOn,               131,  26, F::PageTab,        page, true,  "BACKUP",       1},
    {ImageId::fileOff,                   131,  26, F::PageTab,        1,    false, "FILE",         1},
    {ImageId::fileOn,                    131,  26, F::PageTab,        1,    true,  "FILE",         1},
    {ImageId::closeOff,                   18,  18, F::WindowButton,   0,    false, "",             1},
    {ImageId::closeOn,                    18,  18, F::WindowButton,   0,    true,  "",             1},
    {ImageId::maximiseOff,                18,  18, F::WindowButton,   1,    false, "",             1},
    {ImageId::maximiseOn,                 18,  18, F::WindowButton,   1,    true,  "",             1},
    {ImageId::minimiseOff,                18,  18, F::WindowButton,   2,    false, "",             1},
    {ImageId::minimiseOn,                 18,  18, F::WindowButton,   2,    true,  "",             1},
    {ImageId::saveAsOff,                  68,  26, F::PushButton,     0,    false, "",             1},
    {ImageId::saveAsOn,                   68,  26, F::PushButton,     0,    true,  "",             1},
    {ImageId::chainDarkGreyBlock,         40,  40, F::ChainBlock,     0,    false, "",             1},
    {ImageId::chainLightGreyBlock,        40,  40, F::ChainBlock,     1,    true,  "",             1},
    {ImageId::readoutBox,                183,  30, F::Readout,        0,    false, "",             1},
    {ImageId::readoutArrowLeftOff,        10,  13, F::ReadoutArrow,   0,    false, "",             1},
    {ImageId::readoutArrowLeftOn,         10,  13, F::ReadoutArrow,   0,    true,  "",             1},
    {ImageId::readoutArrowRightOff,       10,  13, F::ReadoutArrow,   1,    false, "",             1},
    {ImageId::readoutArrowRightOn,        10,  13, F::ReadoutArrow,   1,    true,  "",             1},
    {ImageId::readoutBoxShort,           122,  30, F::Readout,        1,    false, "",             1},
    {ImageId::footswitchNotAssigned,      16,  16, F::AssignBlock,    0,    false, "",             1},
    {ImageId::footswitchAssigned,         16,  16, F::AssignBlock,    1,    true,  "",             1},
    {ImageId::footswitchInverted,         16,  16, F::AssignBlock,    2,    true,  "",             1},
    {ImageId::minusOff,                   10,  10, F::StepButton,     0,    false, "",             1},
    {ImageId::minusOn,                    10,  10, F::StepButton,     0,    true,  "",             1},
    {ImageId::plusOff,                    10,  10, F::StepButton,     1,    false, "",             1},
    {ImageId::plusOn,                     10,  10, F::StepButton,     1,    true,  "",             1},
    {ImageId::loadUserCabinetOff,         62,  20, F::LoadButton,     0,    false, "",             1},
    {ImageId::loadUserCabinetOn,          62,  20, F::LoadButton,     0,    true,  "",             1},
    {ImageId::backupOff,                  68, 100, F::BigButton,      0,    false, "",             1},
    {ImageId::backupOn,                   68, 100, F::BigButton,      0,    true,  "",             1},
    {ImageId::restoreOff,                 68, 100, F::BigButton,      1,    false, "",             1},
    {ImageId::restoreOn,                  68, 100, F::BigButton,      1,    true,  "",             1},
    {ImageId::presetArrowLeftOff,         12,  15, F::PresetArrow,    0,    false, "",             1},
    {ImageId::presetArrowLeftOn,          12,  15, F::PresetArrow,    0,    true,  "",             1},
    {ImageId::presetArrowRightOff,        12,  15, F::PresetArrow,    1,    false, "",             1},
    {ImageId::presetArrowRightOn,         12,  15, F::PresetArrow,    1,    true,  "",             1},
    {ImageId::libraryBackground,        1052, 677, F::PageBackground, 6,    false, "",             1},
    {ImageId::libraryTabOff,             131,  26, F::PageTab,        page, false, "LIBRARY",      1},
    {ImageId::libraryTabOn,              131,  26, F::PageTab,        page, true,  "LIBRARY",      1},
};
// clang-format on
} // namespace

// Gives the rows in the order they are written, which is not grouped strictly by family: the
// library background and its two tabs come last, after the preset arrows. A caller that wants one
// image should therefore search by id and not count on a position. The on flag does not always
// come as an off/on pair with equal variants either: footswitchAssigned and footswitchInverted are
// both on, with variants 1 and 2, while only variant 0 is off.
const std::vector<ArtworkEntry>& artworkCatalogue()
{
    // Every call returns the same object, with no copy made. Since the vector is const and never
    // grows, references to its entries stay good until static destruction. It is filled during
    // this source's static initialisation, so initialisers of globals in other sources must not
    // rely on it being filled yet.
    return catalogue;
}
} // namespace Velorix
