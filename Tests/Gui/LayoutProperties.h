#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

// Checks of what a layout must look like (everything on the page, nothing
// overlapping, rows level, columns aligned, rows at one pitch) instead of
// the numbers of one layout, so a test catches a misplaced part without
// copying the bounds table it checks.
namespace Velorix::Testing
{
struct Part
{
    std::string name;
    juce::Rectangle<int> bounds;
};

inline std::ostream& operator<<(std::ostream& out, const Part& part)
{
    return out << part.name << " " << part.bounds.toString();
}

inline Part partOf(const juce::Component& component, const std::string& name)
{
    return {name, component.getBounds()};
}

inline std::string numbered(const std::string& what, int index)
{
    return what + " " + std::to_string(index);
}

// The size every page is designed for.
const juce::Rectangle<int> designPage{0, 0, 1052, 677};

inline void expectInside(const juce::Rectangle<int>& area, const std::vector<Part>& parts)
{
    for (const auto& part : parts)
        EXPECT_TRUE(area.contains(part.bounds)) << part << " outside " << area.toString();
}

// No two of the parts overlap.
inline void expectApart(const std::vector<Part>& parts)
{
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].bounds.intersects(parts[j].bounds)) << parts[i] << " / " << parts[j];
}

// None of the first parts overlaps any of the others.
inline void expectApart(const std::vector<Part>& parts, const std::vector<Part>& others)
{
    for (const auto& part : parts)
        for (const auto& other : others)
            EXPECT_FALSE(part.bounds.intersects(other.bounds)) << part << " / " << other;
}

// Two parts read as one row when their middles are level.
inline void expectLevel(const Part& part, const Part& other, int tolerance = 1)
{
    EXPECT_LE(std::abs(part.bounds.getCentreY() - other.bounds.getCentreY()), tolerance) << part << " / " << other;
}

// A part stands under (or over) another when their middles are aligned.
inline void expectUnder(const Part& part, const Part& other, int tolerance = 1)
{
    EXPECT_LE(std::abs(part.bounds.getCentreX() - other.bounds.getCentreX()), tolerance) << part << " / " << other;
}

inline void expectLeftOf(const Part& left, const Part& right)
{
    EXPECT_LE(left.bounds.getRight(), right.bounds.getX()) << left << " / " << right;
}

inline void expectAbove(const Part& upper, const Part& lower)
{
    EXPECT_LE(upper.bounds.getBottom(), lower.bounds.getY()) << upper << " / " << lower;
}

// Each part left of the next, all level with the first.
inline void expectRow(const std::vector<Part>& parts)
{
    for (size_t i = 1; i < parts.size(); ++i)
    {
        expectLeftOf(parts[i - 1], parts[i]);
        expectLevel(parts[i], parts[0]);
    }
}

// Parts of one size, part i moved from part 0 by i times the step from part
// 0 to part 1, along one axis only: a row or a column at one pitch.
inline void expectEvenlySpaced(const std::vector<Part>& parts)
{
    if (parts.size() < 2)
        return;
    const auto first = parts[0].bounds;
    const auto step = parts[1].bounds.getPosition() - first.getPosition();
    EXPECT_TRUE((step.x == 0) != (step.y == 0)) << parts[0] << " / " << parts[1];
    for (size_t i = 1; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].bounds, first + step * int(i)) << parts[i] << " after " << parts[0];
}

// A dialog's fields and buttons lie inside it and apart; the buttons, all of
// one size, stand in a level row below every field, the last one as far
// right as any field.
inline void expectDialogLayout(const juce::Component& dialog, const std::vector<Part>& fields,
                               const std::vector<Part>& buttons)
{
    const auto area = dialog.getLocalBounds();
    expectInside(area, fields);
    expectInside(area, buttons);
    expectApart(fields);
    expectRow(buttons);
    for (const auto& button : buttons)
    {
        EXPECT_EQ(button.bounds.getWidth(), buttons.front().bounds.getWidth()) << button;
        EXPECT_EQ(button.bounds.getHeight(), buttons.front().bounds.getHeight()) << button;
        for (const auto& field : fields)
            expectAbove(field, button);
    }
    for (const auto& field : fields)
        EXPECT_LE(field.bounds.getRight(), buttons.back().bounds.getRight()) << field;
}
} // namespace Velorix::Testing
