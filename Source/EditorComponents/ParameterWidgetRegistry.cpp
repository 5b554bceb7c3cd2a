/*
 * Keeps (id, widget) pairs in a multimap, so lookups by id are direct while remove and contains,
 * which start from a widget, walk all the entries.
 */
#include "ParameterWidgetRegistry.h"

namespace Velorix
{
void ParameterWidgetRegistry::add(iParameterWidget& widget, int32_t id)
{
    // A pair added twice is kept twice, and widgetsFor then returns the widget twice.
    entries.emplace(id, &widget);
}

void ParameterWidgetRegistry::remove(iParameterWidget& widget)
{
    // Erasing invalidates the iterator, so the loop continues from the one erase returns.
    for (auto entry = entries.begin(); entry != entries.end();)
        entry = entry->second == &widget ? entries.erase(entry) : std::next(entry);
}

std::vector<iParameterWidget*> ParameterWidgetRegistry::widgetsFor(int32_t id) const
{
    std::vector<iParameterWidget*> found;
    const auto range = entries.equal_range(id);
    for (auto entry = range.first; entry != range.second; ++entry)
        found.push_back(entry->second);
    return found;
}

std::vector<std::pair<int32_t, iParameterWidget*>> ParameterWidgetRegistry::all() const
{
    return {entries.begin(), entries.end()};
}

bool ParameterWidgetRegistry::contains(const iParameterWidget& widget) const
{
    for (const auto& entry : entries)
        if (entry.second == &widget)
            return true;
    return false;
}
} // namespace Velorix
