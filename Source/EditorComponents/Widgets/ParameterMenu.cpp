/*
 * Shows one entry of a list of labels and values and reports the user's picks. Keys, steps and the
 * pop-up list each lead to reportValue and leave the shown entry as it is; the current index
 * changes only in setValue and setItems. Because setItems leaves no entry current, the box stays
 * blank after it until a setValue chooses one.
 */
#include "ParameterMenu.h"

#include <cmath>

namespace Velorix
{
ParameterMenu::ParameterMenu()
{
    setWantsKeyboardFocus(true);
    onClick = [this] {
        grabKeyboardFocus();
        showList();
    };
}

bool ParameterMenu::keyPressed(const juce::KeyPress& key)
{
    // Returning false, here and for a key not handled below, lets the key press travel on to the
    // parent component.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
        showList();
    else if (code == juce::KeyPress::upKey || code == juce::KeyPress::leftKey)
        pickPrevious();
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::rightKey)
        pickNext();
    else
        return false;
    return true;
}

void ParameterMenu::setParameterInfo(const ParameterWidgetInfo* info)
{
    std::vector<Item> choices;
    if (info != nullptr)
        for (const auto& choice : info->choices)
            choices.push_back({choice.label, choice.value});
    setItems(std::move(choices));
}

void ParameterMenu::setItems(std::vector<Item> newItems)
{
    // The entry shown is chosen again by the next setValue.
    items = std::move(newItems);
    currentIndex = -1;
    setText({});
}

void ParameterMenu::setValue(double newValue)
{
    // With no entries the index is -1, and the box goes blank instead of reading past the list.
    currentIndex = nearestItem(items, newValue);
    setText(currentIndex < 0 ? juce::String() : items[size_t(currentIndex)].label);
}

int ParameterMenu::nearestItem(const std::vector<Item>& entries, double target)
{
    int nearest = -1;
    double nearestDistance = 0.0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const double distance = std::abs(entries[i].value - target);
        // The strict comparison keeps the first entry of a tie: for values 0 and 1 and a target of
        // 0.5 both distances are 0.5, so index 0 stays.
        if (nearest < 0 || distance < nearestDistance)
        {
            nearest = int(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ParameterMenu::pickNext()
{
    // On the last of three entries this asks for index 3, which pickItem ignores, so the end needs
    // no check here.
    pickItem(currentIndex < 0 ? 0 : currentIndex + 1);
}

void ParameterMenu::pickPrevious()
{
    pickItem(currentIndex < 0 ? 0 : currentIndex - 1);
}

void ParameterMenu::pickItem(int index)
{
    if (index >= 0 && size_t(index) < items.size())
        reportValue(items[size_t(index)].value);
}

juce::PopupMenu ParameterMenu::makeList() const
{
    juce::PopupMenu list;
    // Ids start at 1 because the pop-up menu gives 0 when it is closed without a choice.
    for (size_t i = 0; i < items.size(); ++i)
        list.addItem(int(i) + 1, items[i].label, true, false);
    return list;
}

juce::PopupMenu::Options ParameterMenu::listOptions()
{
    return juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth());
}

void ParameterMenu::showList()
{
    if (items.empty())
        return;
    // The entries may change while the list is open: the choice is read from
    // the values the list was made from.
    std::vector<double> values;
    for (const auto& item : items)
        values.push_back(item.value);
    // The call returns at once, so the callback holds its own copy of the values.
    makeList().showMenuAsync(listOptions(),
                             [menu = juce::Component::SafePointer<ParameterMenu>(this), values](int itemId)
                             {
                                 // The pointer is null if the widget was deleted while the list
                                 // was open. Id 3 reads values[2].
                                 if (menu != nullptr && itemId > 0 && size_t(itemId) <= values.size())
                                     menu->reportValue(values[size_t(itemId) - 1]);
                             });
}
} // namespace Velorix
