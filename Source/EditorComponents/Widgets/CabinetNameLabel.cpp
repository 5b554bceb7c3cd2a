/*
 * Lets the base class handle the press first, then calls the matching callback if one is set.
 */
#include "CabinetNameLabel.h"

namespace Velorix
{
void CabinetNameLabel::mouseDown(const juce::MouseEvent& event)
{
    SimpleTextButton::mouseDown(event);
    const auto& callback = event.mods.isRightButtonDown() ? onRightPress : onPress;
    if (callback)
        callback();
}
} // namespace Velorix
