#pragma once

#include "SettingsPage.h"

#include <cstdint>

namespace Velorix
{
// Which MIDI continuous controller the unit listens to for each pedal,
// switch and effect block: three columns of integer menus, each with a minus
// and a plus button, all bound through the edit page's registry. The page
// keeps no state of its own. Message thread only.
class CCAssignComponent : public SettingsPage
{
public:
    struct Row
    {
        const char* caption;
        int32_t parameterId;
    };
    static constexpr int columnCount = 3;
    static constexpr int maximumRows = 13;

    explicit CCAssignComponent(ParameterModel& model);

private:
    void buildRow(int column, int row, const Row& description);
};
} // namespace Velorix
