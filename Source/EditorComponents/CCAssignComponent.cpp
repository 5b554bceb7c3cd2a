/*
 * Lays out a settings page of captioned rows, each tying one parameter to a number menu with a
 * minus and a plus button. The constructor walks a fixed table of captions and parameter ids, and
 * buildRow turns each entry into controls at a place worked out from its column and row.
 */
#include "CCAssignComponent.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ParameterIntMenu.h"

namespace Velorix
{
namespace
{
using Row = CCAssignComponent::Row;

// Top to bottom; a null caption ends a shorter column.
constexpr Row rows[CCAssignComponent::columnCount][CCAssignComponent::maximumRows] = {
    {
        {"WAH PEDAL",          306},
        {"VOL PEDAL",          307},
        {"EXPRESSION PEDAL A", 308},
        {"EXPRESSION PEDAL B", 309},
        {"TAP TEMPO",          300},
        {"BYPASS",             282},
        {"LOOP",               283},
        {"VOLUME",             305},
        {"WAH",                304},
        {"BOOST",              284},
        {"EFFECT",             285},
        {"CHORUS",             286},
        {"FLANGER",            287},
    },
    {
        {"PHASER",             288},
        {"TREMOLO",            289},
        {"PITCHSHIFTER",       397},
        {"ECHO",               290},
        {"REVERB",             291},
        {"GATE",               292},
        {"COMPRESSOR",         299},
        {"GRAPHIC EQ",         293},
        {"PRE FILTER",         294},
        {"PEQ-1",              295},
        {"PEQ-2",              296},
        {"PEQ-3",              297},
        {"AMP",                298},
    },
    {
        {"FS 1",               301},
        {"FS 2",               302},
        {"FS 3",               303},
        {"FS 4",               346},
        {"FS 5",               347},
        {"FS 6",               348},
        {"FS 7",               349},
        {"FS 8",               350},
        {"FS 9",               351},
        {"FS 0",               352},
        {"FS +",               353},
        {"FS -",               354},
        {nullptr,                0},
    },
};

// Distances in pixels from one column or row to the next. Captions are as high as the row pitch,
// so they follow each other without a gap; a smaller pitch would make them overlap.
constexpr int columnPitch = 301;
constexpr int rowPitch = 27;
} // namespace

CCAssignComponent::CCAssignComponent(ParameterModel& parameterModel) : SettingsPage(parameterModel)
{
    makeCaption("Allocate MIDI CCs to the associated parameter.", {358, 115, 334, 20}, 0);
    // A column ends at its first null caption, so an entry placed after one would not be shown.
    // The third column stops after 12 rows this way.
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < maximumRows && rows[c][r].caption != nullptr; ++r)
            buildRow(c, r, rows[c][r]);
}

void CCAssignComponent::buildRow(int column, int row, const Row& description)
{
    // Positions are given for the top left row and shifted. For "FS -", column 2 and row 11, the
    // shift is 602 and 297, which puts the caption at 706, 490 and the menu at 879, 494.
    const int dx = columnPitch * column;
    const int dy = rowPitch * row;
    makeCaption(description.caption, {104 + dx, 193 + dy, 168, 27}, -1);
    auto& menu = makeChild<ParameterIntMenu>({277 + dx, 197 + dy, 50, 20});
    menu.setFont(getFont(EditPageStyle::smallFont));
    menu.setTextColour(EditPageStyle::value);
    // Both buttons step the menu through a reference, so the menu must live as long as they do.
    auto& minus = makeImageButton({327 + dx, 202 + dy, 10, 10}, ImageId::minusOff, ImageId::minusOn,
                                  [&menu] { menu.pickPrevious(); });
    auto& plus = makeImageButton({342 + dx, 202 + dy, 10, 10}, ImageId::plusOff, ImageId::plusOn,
                                 [&menu] { menu.pickNext(); });
    // The buttons show only images; the caption in the title tells one row's pair from another's,
    // as in "WAH minus".
    minus.setTitle(juce::String(description.caption) + " minus");
    plus.setTitle(juce::String(description.caption) + " plus");
    bind(menu, description.parameterId, SettingsControl::IntMenu, description.caption);
}
} // namespace Velorix
