/*
 * Gives the settings pages shared ways to make captions and buttons and to tie widgets to
 * parameters. bind goes through registerWidget, which notes the widget here as well as with the
 * edit page, and then lists it as a control. The destructor walks those notes to undo the
 * registrations.
 */
#include "SettingsPage.h"

#include "EditComponent.h"
#include "EditPageStyle.h"
#include "ImageRegistry.h"

namespace Velorix
{
SettingsPage::SettingsPage(EditComponent& page, VelorixEditorService& editorService)
    : editPage(page), service(editorService)
{
    setSize(1052, 677);
}

// The children made by makeChild are still alive in this body, as members are destroyed only after
// it.
SettingsPage::~SettingsPage()
{
    // The edit page must not update a widget that is about to go.
    for (auto* widget : registered)
        editPage.unregisterParameterWidget(*widget);
}

SimpleLabel& SettingsPage::makeCaption(const juce::String& text, juce::Rectangle<int> bounds, int horizontal,
                                       bool bold, int fontKey)
{
    auto& label = makeChild<SimpleLabel>(bounds, text);
    label.setFont(bold ? getFont(fontKey).boldened() : getFont(fontKey));
    label.setTextPlacement(horizontal, 0);
    label.normalTextColour = label.highlightTextColour = EditPageStyle::text;
    label.setInterceptsMouseClicks(false, false);
    return label;
}

SimpleImageButton& SettingsPage::makeImageButton(juce::Rectangle<int> bounds, int offImage, int onImage,
                                                 std::function<void()> action)
{
    auto& button = makeChild<SimpleImageButton>(bounds, getImage(offImage), getImage(onImage));
    button.onClick = std::move(action);
    return button;
}

void SettingsPage::registerWidget(iParameterWidget& widget, int32_t id)
{
    registered.push_back(&widget);
    editPage.registerParameterWidget(widget, id);
}

void SettingsPage::bind(iParameterWidget& widget, int32_t id, SettingsControl::Kind kind, const juce::String& caption)
{
    // A caption may be broken over lines; the title replaces each break with a space.
    widget.asComponent().setTitle(caption.replace("\n", " "));
    registerWidget(widget, id);
    controls.push_back({kind, id, caption, &widget.asComponent()});
}
} // namespace Velorix
