#pragma once

#include "SimpleImageButton.h"
#include "SimpleLabel.h"
#include "VelorixEditorService.h"
#include "iMainComponent.h"
#include "iParameterWidget.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velorix
{
class EditComponent;

// One control of a settings page: what it shows and how it is bound.
struct SettingsControl
{
    enum Kind
    {
        Knob,        // knob with its value label, through the edit page's registry
        Menu,        // choice menu, through the registry
        IntMenu,     // integer menu, through the registry
        NumberField, // editable value label, through the registry
        Toggle,      // on/off button kept in step by the page
        Radio,       // one choice of a radio group, kept in step by the page
        AssignCell   // one cell of the footswitch grid, kept in step by the page
    };

    Kind kind;
    int32_t parameterId;
    juce::String caption;
    juce::Component* component;
    double value = 0.0; // the value a radio choice stands for; a grid cell's switch code
};

// The common part of the global, footswitch and MIDI CC pages: the edit page
// and the service they work through, the children they own, the widgets they
// registered (unregistered again before the children go) and the list of
// their controls. The pages have fixed positions on the 1052 x 677 design.
// Message thread only.
class SettingsPage : public iMainComponent
{
public:
    // The edit page and the service must outlive the page.
    SettingsPage(EditComponent& editPage, VelorixEditorService& service);
    ~SettingsPage() override;

    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;

    // Every control, in the order the page made them.
    const std::vector<SettingsControl>& getControls() const { return controls; }

protected:
    // Makes a child at `bounds`, shows it and keeps it.
    template <typename Child, typename... Args> Child& makeChild(juce::Rectangle<int> bounds, Args&&... args)
    {
        auto child = std::make_unique<Child>(std::forward<Args>(args)...);
        auto& made = *child;
        made.setBounds(bounds);
        addAndMakeVisible(made);
        children.push_back(std::move(child));
        return made;
    }

    // A fixed text that lets clicks through; `horizontal` -1, 0, 1 for left,
    // centred, right.
    SimpleLabel& makeCaption(const juce::String& text, juce::Rectangle<int> bounds, int horizontal, bool bold = false,
                             int fontKey = 3);
    // A button drawn with two images of the pack, calling `action` on a click.
    SimpleImageButton& makeImageButton(juce::Rectangle<int> bounds, int offImage, int onImage,
                                       std::function<void()> action);
    // Registers the widget with the edit page under `id`.
    void registerWidget(iParameterWidget& widget, int32_t id);
    // Registers the widget and lists it as a control.
    void bind(iParameterWidget& widget, int32_t id, SettingsControl::Kind kind, const juce::String& caption);
    void addControl(const SettingsControl& control) { controls.push_back(control); }

    EditComponent& editPage;
    VelorixEditorService& service;

private:
    std::vector<std::unique_ptr<juce::Component>> children;
    std::vector<iParameterWidget*> registered;
    std::vector<SettingsControl> controls;
};
} // namespace Velorix
