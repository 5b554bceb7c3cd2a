/*
 * Shows a page's menu without blocking and hands the result first to the page, then to the
 * caller's callback.
 */
#include "iMainComponent.h"

namespace Velorix
{
void iMainComponent::showFileMenu(juce::Component* anchor, const juce::PopupMenu& menu, Chosen chosen)
{
    auto options = juce::PopupMenu::Options();
    options = anchor != nullptr ? options.withTargetComponent(anchor) : options.withMousePosition();
    // The page may be deleted while the menu is open; then neither runMenuItem nor chosen is
    // called.
    juce::Component::SafePointer<iMainComponent> page(this);
    buildMenu(menu).showMenuAsync(options,
                                  [page, chosen = std::move(chosen)](int id)
                                  {
                                      if (page == nullptr)
                                          return;
                                      // Runs for a dismissed menu too, with id 0.
                                      page->runMenuItem(id);
                                      if (chosen)
                                          chosen(id);
                                  });
}
} // namespace Velorix
