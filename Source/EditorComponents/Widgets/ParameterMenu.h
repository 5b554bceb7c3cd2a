#pragma once

#include "ParameterPopupMenu.h"
#include "iParameterWidget.h"

#include <vector>

namespace Velorix
{
// A choice parameter as a read-out box: shows the label of the entry nearest
// to the value; a click opens the list of entries; the panel's arrows step
// through them (no wrap-around).
class ParameterMenu : public ParameterPopupMenu, public iParameterWidget
{
public:
    struct Item
    {
        juce::String label;
        double value = 0.0;
    };

    ParameterMenu();

    void setParameterInfo(const ParameterWidgetInfo* info) override;
    void setValue(double value) override;
    juce::Component& asComponent() override { return *this; }

    // Report the entry after or before the current one; with none current,
    // the first. Nothing at the ends or without entries.
    void pickNext();
    void pickPrevious();
    // Reports the value of entry `index` (ignored out of range).
    void pickItem(int index);

    const std::vector<Item>& getItems() const { return items; }
    int getCurrentIndex() const { return currentIndex; }

    // The first of the entries nearest to `value`; -1 without entries.
    static int nearestItem(const std::vector<Item>& items, double value);

    // As a combo box does: Space or Return opens the list, the arrow keys
    // pick the previous (up, left) or next (down, right) entry.
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void setItems(std::vector<Item> newItems);
    // Opens the pop-up list attached to the widget (asynchronously).
    void showList();
    // The pop-up list: one item per entry, ids 1, 2, ..., none ticked.
    juce::PopupMenu makeList() const;
    // Attached to the widget and at least as wide as it.
    juce::PopupMenu::Options listOptions();

private:
    std::vector<Item> items;
    int currentIndex = -1;
};
} // namespace Velorix
