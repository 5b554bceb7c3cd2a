#pragma once

#include "iParameterWidget.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Velorix
{
// Which widgets show which parameter: a widget may be registered under
// several ids and several widgets under one id. The registry owns no
// widget; owners unregister theirs before destroying them. Message thread
// only.
class ParameterWidgetRegistry
{
public:
    void add(iParameterWidget& widget, int32_t id);
    // Removes every entry of the widget.
    void remove(iParameterWidget& widget);

    std::vector<iParameterWidget*> widgetsFor(int32_t id) const;
    // Every (id, widget) pair, by id.
    std::vector<std::pair<int32_t, iParameterWidget*>> all() const;
    bool contains(const iParameterWidget& widget) const;
    size_t size() const { return entries.size(); }

private:
    std::multimap<int32_t, iParameterWidget*> entries;
};
} // namespace Velorix
