#include "StatusBar.h"

namespace Velorix
{
StatusBar::StatusBar()
{
    addChildComponent(spinner);
    addAndMakeVisible(label);
    label.setColour(juce::Label::textColourId, normalTextColour());
    // A notice a little longer than the bar is squeezed rather than cut.
    label.setMinimumHorizontalScale(0.7f);
}

void StatusBar::setStatusText(const juce::String& text, bool errorLook)
{
    label.setText(firstLine(text), juce::dontSendNotification);
    label.setTooltip(afterFirstLine(text).trim());
    label.setColour(juce::Label::textColourId, errorLook ? errorTextColour() : normalTextColour());
}

void StatusBar::setBusy(bool busy)
{
    spinner.setVisible(busy);
}

void StatusBar::setShown(bool shown)
{
    setVisible(shown);
}

void StatusBar::setProgress(double)
{
}

void StatusBar::resized()
{
    const int h = getHeight();
    spinner.setBounds(0, 0, h, h);
    label.setBounds(h, 0, getWidth() - h, h);
}
} // namespace Velorix
