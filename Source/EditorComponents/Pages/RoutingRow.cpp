/*
 * Builds a caption and a line of option buttons that act as one choice. The buttons themselves
 * hold the selected state; the row keeps no index of its own. A click and a call from outside both
 * go through setSelectedOption, but only the click is reported through onOptionClicked. The static
 * bounds functions work in page coordinates, and resized turns them into the row's own.
 */
#include "RoutingRow.h"

#include "EditPageStyle.h"

namespace Velorix
{
using namespace EditPageLayout;

RoutingRow::RoutingRow(const RoutingRowDescription& description, int row)
    : positionParameter(description.positionParameter), rowIndex(row), inset(description.inset),
      shift(description.shift), caption(description.caption)
{
    caption.style(getFont(EditPageStyle::smallFont), EditPageStyle::text, -1);
    addAndMakeVisible(caption);

    for (size_t k = 0; k < description.options.size(); ++k)
    {
        auto option = std::make_unique<SimpleTextButton>(description.options[k]);
        option->setFont(getFont(EditPageStyle::smallFont).boldened());
        option->normalTextColour = EditPageStyle::dimText;
        option->highlightTextColour = EditPageStyle::value;
        // The title joins caption and option, since the option's text alone does not tell which
        // row it belongs to.
        option->setTitle(juce::String(description.caption) + " " + description.options[k]);
        const int index = int(k);
        option->onClick = [this, index] {
            // Marked before it is reported, so a mark the callback sets is the one that stays.
            setSelectedOption(index);
            if (onOptionClicked)
                onOptionClicked(index);
        };
        addAndMakeVisible(*option);
        options.push_back(std::move(option));
    }
    // Comes last because the size change runs resized, which can only place options that already
    // exist.
    setBounds(rowBounds(row));
}

juce::Rectangle<int> RoutingRow::rowBounds(int row)
{
    // Shifted options reach a few pixels past the options' nominal width
    // (the loop's last one ends at x 437).
    constexpr int right = routingOptionsX + routingOptionsWidth + 12;
    return {routingCaptionX, routingFirstRowY + routingRowPitch * row, right - routingCaptionX, routingRowHeight};
}

juce::Rectangle<int> RoutingRow::optionBounds(int row, int k, int n, int rowInset, int rowShift)
{
    // n must not be 0. The division drops the remainder: 100 pixels for 3 options would give 33
    // each and leave 1 free at the right. The inset narrows the line from both sides, while the
    // shift only moves it.
    const int width = (routingOptionsWidth - 2 * rowInset) / n;
    return {routingOptionsX + rowInset + rowShift + k * width, routingFirstRowY + routingRowPitch * row, width,
            routingRowHeight};
}

void RoutingRow::setSelectedOption(int index)
{
    // An index that matches no option, such as -1, clears them all, and getSelectedOption then
    // returns -1.
    for (size_t k = 0; k < options.size(); ++k)
    {
        options[k]->setSelected(int(k) == index);
    }
}

int RoutingRow::getSelectedOption() const
{
    for (size_t k = 0; k < options.size(); ++k)
        if (options[k]->isSelected())
            return int(k);
    return -1;
}

void RoutingRow::resized()
{
    // optionBounds answers in page coordinates, but children are placed relative to the row, so
    // the row's position is taken off.
    const auto origin = getPosition();
    caption.setBounds(0, 0, routingCaptionWidth, routingRowHeight);
    const int n = int(options.size());
    for (int k = 0; k < n; ++k)
        options[size_t(k)]->setBounds(optionBounds(rowIndex, k, n, inset, shift) - origin);
}
} // namespace Velorix
