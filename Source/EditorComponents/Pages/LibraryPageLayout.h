#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// Where the library page puts its parts (page coordinates on the 1052 x 677
// design): the collections on the left, the search box, the table and the
// selected preset's details in the middle, the unit's slots on the right.
// The page's background draws its panels and wells from the same table.
namespace LibraryPageLayout
{
// The three panels, each with a title strip of titleHeight at its top.
const juce::Rectangle<int> collectionsPanel{8, 82, 196, 587};
const juce::Rectangle<int> presetsPanel{210, 82, 664, 587};
const juce::Rectangle<int> slotsPanel{880, 82, 166, 587};
constexpr int titleHeight = 22;

const juce::Rectangle<int> collectionsTitle{16, 86, 180, 18};
const juce::Rectangle<int> collections{14, 112, 184, 551};

const juce::Rectangle<int> searchCaption{218, 86, 60, 18};
const juce::Rectangle<int> search{282, 85, 584, 20};
const juce::Rectangle<int> table{218, 112, 648, 378};
const juce::Rectangle<int> details{218, 496, 648, 20};
const juce::Rectangle<int> tagsCaption{218, 522, 44, 22};
const juce::Rectangle<int> tags{266, 522, 600, 22};
const juce::Rectangle<int> noteCaption{218, 550, 44, 22};
const juce::Rectangle<int> note{266, 550, 600, 66};

// The buttons under the details, left to right.
enum Button
{
    open,
    storeToSlot,
    addCurrent,
    addUnit,
    rename,
    remove,
    buttonCount
};
juce::Rectangle<int> buttonBounds(int button);

const juce::Rectangle<int> slotsTitle{888, 86, 150, 18};
const juce::Rectangle<int> slots{882, 112, 162, 551};

// The wells the lists and fields sit in, a little larger than they are.
juce::Rectangle<int> wellAround(juce::Rectangle<int> part);
} // namespace LibraryPageLayout
} // namespace Velorix
