#pragma once

#include "ContentZoom.h"
#include "MainComponent.h"
#include "VelorixEditorService.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Velorix
{
// The program's one window: borderless, with its own title buttons, scaled
// content of a fixed aspect ratio, a maximise toggle, and its position kept
// in the settings.
class StandaloneFilterWindow : public juce::ResizableWindow
{
public:
    // `settings` may be null; it and the service must outlive the window.
    StandaloneFilterWindow(const juce::String& name, juce::PropertiesFile* settings, VelorixEditorService& service);
    ~StandaloneFilterWindow() override;

    MainComponent& getMainComponent() { return *content; }
    bool isMaximisedByToggle() const { return maximized; }

    // The quit check: quits unless the user keeps unsaved preset edits.
    void closeRequested();
    // Maximises to the display's usable area, or restores the bounds from before.
    void toggleMaximise(juce::Rectangle<int> usableArea);
    // Shows the window restored and on top of the others, with any dialog it
    // has open above it (a second start of the program). Message thread.
    void bringToFront();

    // A close request from the desktop (window manager, task bar) is the
    // close button's.
    void userTriedToCloseWindow() override { closeRequested(); }
    int getDesktopWindowStyleFlags() const override;
    // The content fills the window: the design draws its own edges.
    juce::BorderSize<int> getBorderThickness() override { return {}; }
    juce::BorderSize<int> getContentComponentBorder() override { return {}; }
    void moved() override;
    void resized() override;

private:
    void placeInitially();

    std::unique_ptr<MainComponent> content;
    juce::PropertiesFile* settings;
    juce::Rectangle<int> savedBounds;
    bool maximized = false;
    bool maximizing = false;
};
} // namespace Velorix
