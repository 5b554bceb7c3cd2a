/*
 * Keeps one table of image ids and pack names and expands it twice: into a named int constant per
 * row, and into an array that pairs each id with its pack name. Both come from the same rows, so a
 * constant and its pack name cannot drift apart. imagePackNameOf searches the array, and the image
 * registry copies it into its own map. All of it is constexpr, which lets the registry check at
 * compile time that its id range and this table agree, so a new row also needs
 * ImageRegistry::lastImageId raised.
 */
#pragma once

// The artwork by what it shows: each image id with its name in the image
// pack, one row per id. The registry finds an id's image under this name,
// and the artwork tool draws and packs each image under it.
//
// X(name, id, pack name)
// clang-format off
#define VELORIX_IMAGE_IDS(X) \
    X(editBackground,            1, "EditPage/VelorixMainBackground@2x.png")                 \
    X(footswitchBackground,      2, "Footswitches/VelorixFootswitchBackground@2x.png")       \
    X(midiCCBackground,          3, "MIDICC/VelorixMIDICCBackground@2x.png")                 \
    X(cabinetsBackground,        4, "Cabinets/VelorixCabinetsBackground@2x.png")             \
    X(globalBackground,          5, "Global/VelorixGlobalBackground@2x.png")                 \
    X(backupBackground,          6, "Backup/VelorixBackupBackground@2x.png")                 \
    X(browserLineSeparationBar,  7, "EditPage/BrowserLineSeparationBar@2x.png")              \
    X(browserSelectedBar,        8, "EditPage/BrowserSelectedBar@2x.png")                    \
    X(mainDialFilm,              9, "EditPage/VelorixMainDialFilm@2x.png")                   \
    X(effectDialFilm,           10, "EditPage/VelorixFXDialsFilm@2x.png")                    \
    X(editTabOff,               11, "EditPage/EditOff@2x.png")                               \
    X(editTabOn,                12, "EditPage/EditOn@2x.png")                                \
    X(footswitchTabOff,         13, "EditPage/FootswitchOff@2x.png")                         \
    X(footswitchTabOn,          14, "EditPage/FootswitchOn@2x.png")                          \
    X(midiCCTabOff,             15, "EditPage/MidiCCOff@2x.png")                             \
    X(midiCCTabOn,              16, "EditPage/MidiCCOn@2x.png")                              \
    X(cabinetsTabOff,           17, "EditPage/CabinetsOff@2x.png")                           \
    X(cabinetsTabOn,            18, "EditPage/CabinetsOn@2x.png")                            \
    X(globalTabOff,             19, "EditPage/GlobalOff@2x.png")                             \
    X(globalTabOn,              20, "EditPage/GlobalOn@2x.png")                              \
    X(backupTabOff,             21, "EditPage/BackupOff@2x.png")                             \
    X(backupTabOn,              22, "EditPage/BackupOn@2x.png")                              \
    X(fileOff,                  23, "EditPage/FileOff@2x.png")                               \
    X(fileOn,                   24, "EditPage/FileOn@2x.png")                                \
    X(closeOff,                 25, "CloseOff@2x.png")                                       \
    X(closeOn,                  26, "CloseOn@2x.png")                                        \
    X(maximiseOff,              27, "MaximizeOff@2x.png")                                    \
    X(maximiseOn,               28, "MaximizeOn@2x.png")                                     \
    X(minimiseOff,              29, "MinimizeOff@2x.png")                                    \
    X(minimiseOn,               30, "MinimizeOn@2x.png")                                     \
    X(saveAsOff,                31, "EditPage/SaveAsOff@2x.png")                             \
    X(saveAsOn,                 32, "EditPage/SaveAsOn@2x.png")                              \
    X(chainDarkGreyBlock,       33, "EditPage/SignalChainDarkGreyBlock@2x.png")              \
    X(chainLightGreyBlock,      34, "EditPage/SignalChainLightGreyBlock@2x.png")             \
    X(readoutBox,               35, "EditPage/EffectsSectionReadoutBox@2x.png")              \
    X(readoutArrowLeftOff,      36, "EditPage/EffectsSectionReadoutBoxArrowLeftOff@2x.png")  \
    X(readoutArrowLeftOn,       37, "EditPage/EffectsSectionReadoutBoxArrowLeftOn@2x.png")   \
    X(readoutArrowRightOff,     38, "EditPage/EffectsSectionReadoutBoxArrowRightOff@2x.png") \
    X(readoutArrowRightOn,      39, "EditPage/EffectsSectionReadoutBoxArrowRightOn@2x.png")  \
    X(readoutBoxShort,          40, "EditPage/EffectsSectionReadoutBoxShort@2x.png")         \
    X(footswitchNotAssigned,    41, "Footswitches/NotAssignedBlock@2x.png")                  \
    X(footswitchAssigned,       42, "Footswitches/AssignedBlock@2x.png")                     \
    X(footswitchInverted,       43, "Footswitches/InvertBlock@2x.png")                       \
    X(minusOff,                 44, "MIDICC/MinusOff@2x.png")                                \
    X(minusOn,                  45, "MIDICC/MinusOn@2x.png")                                 \
    X(plusOff,                  46, "MIDICC/PlusOff@2x.png")                                 \
    X(plusOn,                   47, "MIDICC/PlusOn@2x.png")                                  \
    X(loadUserCabinetOff,       48, "Cabinets/CabinetsLoadUserButtonOff@2x.png")             \
    X(loadUserCabinetOn,        49, "Cabinets/CabinetsLoadUserButtonOn@2x.png")              \
    X(backupOff,                50, "Backup/BackupOff@2x.png")                               \
    X(backupOn,                 51, "Backup/BackupOn@2x.png")                                \
    X(restoreOff,               52, "Backup/RestoreOff@2x.png")                              \
    X(restoreOn,                53, "Backup/RestoreOn@2x.png")                               \
    X(presetArrowLeftOff,       54, "EditPage/PresetArrowLeftOff@2x.png")                    \
    X(presetArrowLeftOn,        55, "EditPage/PresetArrowLeftOn@2x.png")                     \
    X(presetArrowRightOff,      56, "EditPage/PresetArrowRightOff@2x.png")                   \
    X(presetArrowRightOn,       57, "EditPage/PresetArrowRightOn@2x.png")                    \
    /* the save images once more, for the preset manager button */                           \
    X(managerButtonOff,         58, "EditPage/SaveAsOff@2x.png")                             \
    X(managerButtonOn,          59, "EditPage/SaveAsOn@2x.png")                              \
    X(libraryBackground,        60, "Library/VelorixLibraryBackground@2x.png")               \
    X(libraryTabOff,            61, "EditPage/LibraryOff@2x.png")                            \
    X(libraryTabOn,             62, "EditPage/LibraryOn@2x.png")

// clang-format on

namespace Velorix
{
namespace ImageId
{
// Turns the row for id 9 into "constexpr int mainDialFilm = 9;". The semicolon belongs to the
// macro because the rows follow one another with nothing between them. A name used twice fails to
// compile here; an id used twice does not, and is caught by the registry's static_assert instead.
#define VELORIX_DECLARE_IMAGE_ID(name, id, packName) constexpr int name = id;
// Expanded inside ImageId so that short names such as fileOn or plusOff stay out of the Velorix
// namespace. The constants are plain ints, so they pass without a cast to functions that take an
// image id.
VELORIX_IMAGE_IDS(VELORIX_DECLARE_IMAGE_ID)
#undef VELORIX_DECLARE_IMAGE_ID
} // namespace ImageId

// An aggregate filled by position from the table's rows, so the order of its fields has to match
// the braces in VELORIX_IMAGE_PACK_NAME.
struct ImagePackName
{
    // From 1 to 62 in the table, so a zero or negative id matches no row.
    int id;
    // Points at a string literal, which lives as long as the program and needs no freeing. The
    // pack is searched by exact string comparison, so folder, letter case and the "@2x.png" ending
    // must equal the name stored in the pack.
    const char* packName;
};

#define VELORIX_IMAGE_PACK_NAME(name, id, packName) {id, packName},
constexpr ImagePackName imagePackNames[] = {VELORIX_IMAGE_IDS(VELORIX_IMAGE_PACK_NAME)};
#undef VELORIX_IMAGE_PACK_NAME

// The pack name of an image id, or null.
constexpr const char* imagePackNameOf(int id)
{
    // Compares ids rather than using the id as an index, so rows may stand in any order and gaps
    // would do no harm here. The scan covers at most the whole short table, and the registry keeps
    // its own map for its lookups while running.
    for (const ImagePackName& entry : imagePackNames)
        if (entry.id == id)
            return entry.packName;
    // Reached for 0, a negative id or 63, for example. Test for null before making a std::string
    // from the result.
    return nullptr;
}
} // namespace Velorix
