#pragma once

#include "EditPageLayout.h"
#include "SimpleLabel.h"
#include "SimpleTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// One routing row of the edit page: a caption and the places a block can
// take (PRE/POST, or numbered places). A click marks its option at once and
// reports its index; the page then marks the option the service confirms.
// Message thread only.
class RoutingRow : public juce::Component
{
public:
    // `row` is the row's index from the top.
    RoutingRow(const EditPageLayout::RoutingRowDescription& description, int row);

    int32_t getPositionParameter() const { return positionParameter; }
    // Marks option `index` selected and every other not (none for an index
    // out of range).
    void setSelectedOption(int index);
    int getSelectedOption() const;
    int getOptionCount() const { return int(options.size()); }
    SimpleTextButton& getOption(int index) { return *options[size_t(index)]; }

    // Where option k of n lies in page coordinates.
    static juce::Rectangle<int> optionBounds(int row, int k, int n, int inset, int shift);
    static juce::Rectangle<int> rowBounds(int row);

    // Called with the clicked option's index.
    std::function<void(int)> onOptionClicked;

    void resized() override;

private:
    int32_t positionParameter;
    int rowIndex;
    int inset;
    int shift;
    SimpleLabel caption;
    std::vector<std::unique_ptr<SimpleTextButton>> options;
};
} // namespace Velorix
