/*
 * Holds the fixed table that the rest of the artwork tool works from: one row per image, giving
 * its file name, layout size, drawing family, variant, state, caption and frame count. The render
 * step loops over the rows, hands each to ArtworkRenderer and writes the result under packName.
 * The pack, sheet and mock steps read the same names back, so a renamed row needs a fresh render
 * before they can run. Ids run from 1 to 57 in table order, and the page mock-up and contact sheet
 * find images by id.
 */
#include "ArtworkCatalogue.h"

namespace Velorix
{
namespace
{
using F = ArtFamily;
// The variant shared by the tabs with ids 11 to 22, which open a page; the FILE tabs carry 1
// instead. ArtworkRenderer draws a tab from its caption and on flag and never passes the variant
// on, so the number tells the two kinds apart in the table without changing the picture.
constexpr int page = 0;

// The layout sizes follow the places the pages give these images: page
// backgrounds fill the 1052 x 677 design, page tabs are 153 x 26, the
// amplifier dials 83 x 83 and the effect dials 73 x 78, and so on.
const std::vector<ArtworkEntry> catalogue = {
    {1, "EditPage/VelorixMainBackground@2x.png", 1052, 677, F::PageBackground, 0, false, "", 1},
    {2, "Footswitches/VelorixFootswitchBackground@2x.png", 1052, 677, F::PageBackground, 1, false, "", 1},
    {3, "MIDICC/VelorixMIDICCBackground@2x.png", 1052, 677, F::PageBackground, 2, false, "", 1},
    {4, "Cabinets/VelorixCabinetsBackground@2x.png", 1052, 677, F::PageBackground, 3, false, "", 1},
    {5, "Global/VelorixGlobalBackground@2x.png", 1052, 677, F::PageBackground, 4, false, "", 1},
    {6, "Backup/VelorixBackupBackground@2x.png", 1052, 677, F::PageBackground, 5, false, "", 1},
    {7, "EditPage/BrowserLineSeparationBar@2x.png", 162, 24, F::BrowserBar, 0, false, "", 1},
    {8, "EditPage/BrowserSelectedBar@2x.png", 162, 24, F::BrowserBar, 1, true, "", 1},
    {9, "EditPage/VelorixMainDialFilm@2x.png", 83, 83, F::KnobFilm, 0, false, "", knobFrameCount},
    {10, "EditPage/VelorixFXDialsFilm@2x.png", 73, 78, F::KnobFilm, 1, false, "", knobFrameCount},
    {11, "EditPage/EditOff@2x.png", 153, 26, F::PageTab, page, false, "EDIT", 1},
    {12, "EditPage/EditOn@2x.png", 153, 26, F::PageTab, page, true, "EDIT", 1},
    {13, "EditPage/FootswitchOff@2x.png", 153, 26, F::PageTab, page, false, "FOOTSWITCHES", 1},
    {14, "EditPage/FootswitchOn@2x.png", 153, 26, F::PageTab, page, true, "FOOTSWITCHES", 1},
    {15, "EditPage/MidiCCOff@2x.png", 153, 26, F::PageTab, page, false, "MIDI CC", 1},
    {16, "EditPage/MidiCCOn@2x.png", 153, 26, F::PageTab, page, true, "MIDI CC", 1},
    {17, "EditPage/CabinetsOff@2x.png", 153, 26, F::PageTab, page, false, "CABINETS", 1},
    {18, "EditPage/CabinetsOn@2x.png", 153, 26, F::PageTab, page, true, "CABINETS", 1},
    {19, "EditPage/GlobalOff@2x.png", 153, 26, F::PageTab, page, false, "GLOBAL", 1},
    {20, "EditPage/GlobalOn@2x.png", 153, 26, F::PageTab, page, true, "GLOBAL", 1},
    {21, "EditPage/BackupOff@2x.png", 153, 26, F::PageTab, page, false, "BACKUP", 1},
    {22, "EditPage/BackupOn@2x.png", 153, 26, F::PageTab, page, true, "BACKUP", 1},
    {23, "EditPage/FileOff@2x.png", 153, 26, F::PageTab, 1, false, "FILE", 1},
    {24, "EditPage/FileOn@2x.png", 153, 26, F::PageTab, 1, true, "FILE", 1},
    {25, "CloseOff@2x.png", 18, 18, F::WindowButton, 0, false, "", 1},
    {26, "CloseOn@2x.png", 18, 18, F::WindowButton, 0, true, "", 1},
    {27, "MaximizeOff@2x.png", 18, 18, F::WindowButton, 1, false, "", 1},
    {28, "MaximizeOn@2x.png", 18, 18, F::WindowButton, 1, true, "", 1},
    {29, "MinimizeOff@2x.png", 18, 18, F::WindowButton, 2, false, "", 1},
    {30, "MinimizeOn@2x.png", 18, 18, F::WindowButton, 2, true, "", 1},
    {31, "EditPage/SaveAsOff@2x.png", 68, 26, F::PushButton, 0, false, "", 1},
    {32, "EditPage/SaveAsOn@2x.png", 68, 26, F::PushButton, 0, true, "", 1},
    {33, "EditPage/SignalChainDarkGreyBlock@2x.png", 40, 40, F::ChainBlock, 0, false, "", 1},
    {34, "EditPage/SignalChainLightGreyBlock@2x.png", 40, 40, F::ChainBlock, 1, true, "", 1},
    {35, "EditPage/EffectsSectionReadoutBox@2x.png", 183, 30, F::Readout, 0, false, "", 1},
    {36, "EditPage/EffectsSectionReadoutBoxArrowLeftOff@2x.png", 10, 13, F::ReadoutArrow, 0, false, "", 1},
    {37, "EditPage/EffectsSectionReadoutBoxArrowLeftOn@2x.png", 10, 13, F::ReadoutArrow, 0, true, "", 1},
    {38, "EditPage/EffectsSectionReadoutBoxArrowRightOff@2x.png", 10, 13, F::ReadoutArrow, 1, false, "", 1},
    {39, "EditPage/EffectsSectionReadoutBoxArrowRightOn@2x.png", 10, 13, F::ReadoutArrow, 1, true, "", 1},
    {40, "EditPage/EffectsSectionReadoutBoxShort@2x.png", 122, 30, F::Readout, 1, false, "", 1},
    {41, "Footswitches/NotAssignedBlock@2x.png", 16, 16, F::AssignBlock, 0, false, "", 1},
    {42, "Footswitches/AssignedBlock@2x.png", 16, 16, F::AssignBlock, 1, true, "", 1},
    {43, "Footswitches/InvertBlock@2x.png", 16, 16, F::AssignBlock, 2, true, "", 1},
    {44, "MIDICC/MinusOff@2x.png", 10, 10, F::StepButton, 0, false, "", 1},
    {45, "MIDICC/MinusOn@2x.png", 10, 10, F::StepButton, 0, true, "", 1},
    {46, "MIDICC/PlusOff@2x.png", 10, 10, F::StepButton, 1, false, "", 1},
    {47, "MIDICC/PlusOn@2x.png", 10, 10, F::StepButton, 1, true, "", 1},
    {48, "Cabinets/CabinetsLoadUserButtonOff@2x.png", 62, 20, F::LoadButton, 0, false, "", 1},
    {49, "Cabinets/CabinetsLoadUserButtonOn@2x.png", 62, 20, F::LoadButton, 0, true, "", 1},
    {50, "Backup/BackupOff@2x.png", 68, 100, F::BigButton, 0, false, "", 1},
    {51, "Backup/BackupOn@2x.png", 68, 100, F::BigButton, 0, true, "", 1},
    {52, "Backup/RestoreOff@2x.png", 68, 100, F::BigButton, 1, false, "", 1},
    {53, "Backup/RestoreOn@2x.png", 68, 100, F::BigButton, 1, true, "", 1},
    {54, "EditPage/PresetArrowLeftOff@2x.png", 12, 15, F::PresetArrow, 0, false, "", 1},
    {55, "EditPage/PresetArrowLeftOn@2x.png", 12, 15, F::PresetArrow, 0, true, "", 1},
    {56, "EditPage/PresetArrowRightOff@2x.png", 12, 15, F::PresetArrow, 1, false, "", 1},
    {57, "EditPage/PresetArrowRightOn@2x.png", 12, 15, F::PresetArrow, 1, true, "", 1},
};
} // namespace

// Gives out a reference to the one table, so loops over it copy nothing and entries stay valid for
// the life of the program. Sizes in it are layout units: the 83 x 83 amplifier dial with 99 frames
// becomes a strip of 166 x 16434 pixels. A new row needs a packName of its own, because packing
// stops at a name used twice. It also needs an id other than 58 and 59, which the mock-up and
// contact sheet overwrite with images 31 and 32.
const std::vector<ArtworkEntry>& artworkCatalogue()
{
    // The vector is filled during static initialisation, so call this from main onwards and not
    // from the initialiser of another file's global, which may run first.
    return catalogue;
}
} // namespace Velorix
