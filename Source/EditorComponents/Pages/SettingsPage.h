#pragma once

#include "ParameterAttachment.h"
#include "ParameterModel.h"
#include "SharedFonts.h"
#include "SimpleImageButton.h"
#include "SimpleLabel.h"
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
// One control of a settings page: what it shows and how it is bound.
struct SettingsControl
{
    enum Kind
    {
        Knob,        // knob with its value label, bound by an attachment
        Menu,        // choice menu, bound by an attachment
        IntMenu,     // integer menu, bound by an attachment
        NumberField, // editable value label, bound by an attachment
        Toggle,      // on/off button following its parameter's subscription
        Radio,       // one choice of a radio group, following its subscription
        AssignCell   // one cell of the footswitch grid, following its subscription
    };

    Kind kind;
    int32_t parameterId;
    juce::String caption;
    juce::Component* component;
    double value = 0.0; // the value a radio choice stands for; a grid cell's switch code
};

// The common part of the global, footswitch and MIDI CC pages: the
// parameter model they work through, the children they own, the bindings of
// their controls (which end before the children go) and the list of their
// controls. The pages have fixed positions on the 1052 x 677 design.
// Message thread only.
class SettingsPage : public iMainComponent
{
public:
    // The model must outlive the page.
    explicit SettingsPage(ParameterModel& model);
    ~SettingsPage() override;

    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;

    // Every control, in the order the page made them.
    const std::vector<SettingsControl>& getControls() const { return controls; }
    // The widgets bound to `id` by attachments.
    std::vector<iParameterWidget*> widgetsFor(int32_t id) const;
    // How many attachments the page holds.
    size_t getBindingCount() const { return attachments.size(); }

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
                             int fontKey = FontKey::plain12);
    // A button drawn with two images of the pack, calling `action` on a click.
    SimpleImageButton& makeImageButton(juce::Rectangle<int> bounds, int offImage, int onImage,
                                       std::function<void()> action);
    // Binds the widget to `id` for the page's lifetime.
    void attach(iParameterWidget& widget, int32_t id);
    // Binds the widget and lists it as a control.
    void bind(iParameterWidget& widget, int32_t id, SettingsControl::Kind kind, const juce::String& caption);
    // Calls `show` with the value of `id` now and whenever it changes, for
    // the page's lifetime (a follower attachment).
    void follow(int32_t id, std::function<void(double)> show);
    void addControl(const SettingsControl& control) { controls.push_back(control); }

    ParameterModel& model;

private:
    std::vector<std::unique_ptr<juce::Component>> children;
    // Declared after the children: they end first.
    std::vector<std::unique_ptr<ParameterAttachment>> attachments;
    std::vector<SettingsControl> controls;
};
} // namespace Velorix
