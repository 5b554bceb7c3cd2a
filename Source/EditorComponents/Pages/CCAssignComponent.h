#pragma once

#include "CCPageLayout.h"
#include "SettingsPage.h"

namespace Velorix
{
// Which MIDI continuous controller the unit listens to for each pedal,
// switch and effect block: three columns of integer menus, each with a minus
// and a plus button, each menu bound to its parameter through the model. The
// page keeps no state of its own. Message thread only.
class CCAssignComponent : public SettingsPage
{
public:
    explicit CCAssignComponent(ParameterModel& model);

private:
    void buildRow(int column, int row, const CCPageLayout::Row& description);
};
} // namespace Velorix
