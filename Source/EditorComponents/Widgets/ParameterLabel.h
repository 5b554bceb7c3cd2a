#pragma once

#include "iParameterWidget.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// A parameter's value as text with its unit. A double-click lets the user
// type a value (committed with Return, dropped on focus loss); while
// `dragEnabled`, a vertical drag moves the value a step per 3 pixels. The
// text changes only through setValue.
class ParameterLabel : public juce::Label, public iParameterWidget
{
public:
    ParameterLabel();

    void setParameterInfo(const ParameterWidgetInfo* info) override;
    void setValue(double value) override;
    juce::Component& asComponent() override { return *this; }

    // "%.<decimals>f" of the value, then " " and the unit when there is one.
    static juce::String formatValue(double value, int decimals, const juce::String& unitText);
    // Digits after the point for a step: ceil(-log10(step)) within 0..9; 0
    // for a step of 0 or less.
    static int decimalsForStep(double step);
    // A typed text as a value within the range (not a number reads as 0).
    double parseTyped(const juce::String& text) const;
    static juce::String withShortExponent(const juce::String& text);
    // The value a drag of `distance` whole pixels (positive downwards) gives
    // from `startValue`.
    double valueForDrag(double startValue, int distance) const;

    int getDecimals() const { return decimals; }
    const juce::String& getUnitText() const { return unitText; }
    double getValue() const { return value; }

    bool dragEnabled = false;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // Named by its title (the framework's label is named by its text), with
    // the text as its value.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    void textWasEdited() override;
    juce::TextEditor* createEditorComponent() override;

private:
    int decimals = 1;
    juce::String unitText;
    double minimum = 0.0;
    double maximum = 1.0;
    double step = 0.0;
    double value = 0.0;
    double dragStartValue = 0.0;
};
} // namespace Velorix
