/*
 * Supplies what settings pages build themselves from: children at fixed places and bindings
 * between parameters and controls. bind is the full path, as it titles the widget, attaches it to
 * the model and lists it; attach and follow only make the binding. The bindings live in
 * attachments, which the destructor empties first.
 */
#include "SettingsPage.h"

#include "EditPageStyle.h"
#include "ImageRegistry.h"

namespace Velorix
{
SettingsPage::SettingsPage(ParameterModel& parameterModel) : model(parameterModel)
{
    setSize(1052, 677);
}

SettingsPage::~SettingsPage()
{
    // No value may reach a control that is about to go.
    attachments.clear();
}

SimpleLabel& SettingsPage::makeCaption(const juce::String& text, juce::Rectangle<int> bounds, int horizontal,
                                       bool bold, int fontKey)
{
    auto& label = makeChild<SimpleLabel>(bounds, text);
    label.style(bold ? getFont(fontKey).boldened() : getFont(fontKey), EditPageStyle::text, horizontal);
    return label;
}

SimpleImageButton& SettingsPage::makeImageButton(juce::Rectangle<int> bounds, int offImage, int onImage,
                                                 std::function<void()> action)
{
    auto& button = makeChild<SimpleImageButton>(bounds, getImage(offImage), getImage(onImage));
    button.onClick = std::move(action);
    return button;
}

// Several widgets may share one id, so all matches are returned, in the order they were bound.
std::vector<iParameterWidget*> SettingsPage::widgetsFor(int32_t id) const
{
    std::vector<iParameterWidget*> widgets;
    for (const auto& attachment : attachments)
        if (attachment->getParameterId() == id && attachment->getWidget() != nullptr)
            widgets.push_back(attachment->getWidget());
    return widgets;
}

// A subclass's own members are destroyed before ~SettingsPage ends the bindings, so widgets bound
// here should be children kept by makeChild.
void SettingsPage::attach(iParameterWidget& widget, int32_t id)
{
    attachments.push_back(std::make_unique<ParameterAttachment>(model, widget, id));
}

void SettingsPage::follow(int32_t id, std::function<void(double)> show)
{
    // Whatever show captures must last as long as the binding does.
    attachments.push_back(std::make_unique<ParameterAttachment>(model, id, std::move(show)));
}

void SettingsPage::bind(iParameterWidget& widget, int32_t id, SettingsControl::Kind kind, const juce::String& caption)
{
    // A caption broken over two lines is read out as one, while the control list keeps the break.
    widget.asComponent().setTitle(caption.replace("\n", " "));
    attach(widget, id);
    controls.push_back({kind, id, caption, &widget.asComponent()});
}
} // namespace Velorix
