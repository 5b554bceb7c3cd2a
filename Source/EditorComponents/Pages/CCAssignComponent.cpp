#include "CCAssignComponent.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ParameterIntMenu.h"

namespace Velorix
{
using namespace CCPageLayout;

CCAssignComponent::CCAssignComponent(ParameterModel& parameterModel) : SettingsPage(parameterModel)
{
    makeCaption("Allocate MIDI CCs to the associated parameter.", introduction, 0);
    for (int c = 0; c < columnCount; ++c)
        for (int r = 0; r < rowCount(c); ++r)
            buildRow(c, r, rows[c][r]);
}

void CCAssignComponent::buildRow(int column, int row, const Row& description)
{
    makeCaption(description.caption, captionBounds(column, row), -1);
    auto& menu = makeChild<ParameterIntMenu>(menuBounds(column, row));
    menu.setFont(getFont(EditPageStyle::smallFont));
    menu.setTextColour(EditPageStyle::value);
    auto& minus = makeImageButton(minusBounds(column, row), ImageId::minusOff, ImageId::minusOn,
                                  [&menu] { menu.pickPrevious(); });
    auto& plus =
        makeImageButton(plusBounds(column, row), ImageId::plusOff, ImageId::plusOn, [&menu] { menu.pickNext(); });
    minus.setTitle(juce::String(description.caption) + " minus");
    plus.setTitle(juce::String(description.caption) + " plus");
    bind(menu, description.parameterId, SettingsControl::IntMenu, description.caption);
}
} // namespace Velorix
