#pragma once

#include "BusySpinner.h"
#include "iStatusDisplay.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// The one-line status at the top left of the main window: a busy spinner
// followed by the first line of the status text.
class StatusBar : public juce::Component, public iStatusDisplay
{
public:
    StatusBar();

    void setStatusText(const juce::String& text, bool errorLook) override;
    void setBusy(bool busy) override;
    void setShown(bool shown) override;
    void setProgress(double progress) override;

    void resized() override;

    static juce::Colour normalTextColour() { return juce::Colour(0xFFD3D3D3).brighter(0.7f); }
    static juce::Colour errorTextColour() { return juce::Colour(0xFFC83C3C).brighter(0.7f); }

    const juce::Label& getLabel() const { return label; }
    const BusySpinner& getSpinner() const { return spinner; }

private:
    BusySpinner spinner;
    juce::Label label;
};
} // namespace Velorix
