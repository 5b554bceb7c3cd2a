#pragma once

#include "FootswitchAssignment.h"

#include <juce_graphics/juce_graphics.h>

namespace Velorix
{
// Where the footswitch page puts its captions, menus and grid cells (page
// coordinates on the 1052 x 677 design). Columns follow
// FootswitchAssignment::columns, grid rows FootswitchAssignment::blockRows.
// Constant data.
namespace FootswitchPageLayout
{
struct MenuRow
{
    const char* caption;
    int y;
};

// Each switch's mode, then its two preset choices.
// clang-format off
constexpr MenuRow menuRows[] = {
    {"MODE",     177},
    {"PRESET A", 203},
    {"PRESET B", 229},
};
// clang-format on
constexpr int menuRowCount = int(sizeof menuRows / sizeof menuRows[0]);

// The legend's caption of a cell state, left to right.
juce::Rectangle<int> legendBounds(FootswitchAssignment::CellState state);

// The heading row: "FOOTSWITCH" over the row captions, then each column's
// caption.
const juce::Rectangle<int> footswitchHeading{32, 149, 106, 21};
juce::Rectangle<int> columnHeadingBounds(int column);

// A menu row's caption; a switch's menu in that row and the arrows that step
// it, drawn over the menu's right end.
juce::Rectangle<int> menuCaptionBounds(int menuRow);
juce::Rectangle<int> menuBounds(int menuRow, int column);
juce::Rectangle<int> previousArrowBounds(int menuRow, int column);
juce::Rectangle<int> nextArrowBounds(int menuRow, int column);

// A grid row's caption and its cell in a column.
juce::Rectangle<int> blockCaptionBounds(int blockRow);
juce::Rectangle<int> cellBounds(int blockRow, int column);
} // namespace FootswitchPageLayout
} // namespace Velorix
