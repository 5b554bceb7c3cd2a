#include "iMainComponent.h"

namespace Velorix
{
int iMainComponent::showFileMenu(juce::Component& anchor, const juce::PopupMenu& menu)
{
    juce::PopupMenu shown(menu);
    return shown.showMenu(juce::PopupMenu::Options().withTargetComponent(&anchor));
}
} // namespace Velorix
