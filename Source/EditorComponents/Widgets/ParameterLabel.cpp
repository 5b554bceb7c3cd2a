#include "ParameterLabel.h"

#include "ReadOnlyTextValue.h"

#include "SharedFonts.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace Velorix
{
namespace
{
constexpr int maximumDecimals = 9;
constexpr int pixelsPerStep = 3;

// Within low..high; a value that is not a number gives low.
double limitTo(double low, double high, double v)
{
    if (!(v >= low))
        return low;
    return v > high ? high : v;
}

std::string printed(const char* format, double value)
{
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0)
        return {};
    std::vector<char> text(size_t(length) + 1);
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}
} // namespace

ParameterLabel::ParameterLabel()
{
    setEditable(false, true, true);
    setJustificationType(juce::Justification::centred);
    setFont(Velorix::getFont(FontKey::plain12));
    setColour(textColourId, juce::Colour(0xFFE5E5E5));
    setColour(backgroundColourId, juce::Colours::transparentBlack);
    setColour(outlineColourId, juce::Colours::transparentBlack);
    // The editor that a double-click opens copies these.
    setColour(textWhenEditingColourId, juce::Colours::white);
    setColour(backgroundWhenEditingColourId, juce::Colour(0xFF1B1C1F));
    setColour(outlineWhenEditingColourId, juce::Colour(0xFF8C9199));
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0xFF3D6FB8));
    setColour(juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    setColour(juce::CaretComponent::caretColourId, juce::Colours::white);
}

void ParameterLabel::setParameterInfo(const ParameterWidgetInfo* info)
{
    if (info == nullptr)
    {
        decimals = 1;
        unitText = {};
        return;
    }
    step = info->step;
    minimum = info->minimum;
    maximum = info->maximum;
    unitText = info->unitText;
    decimals = decimalsForStep(step);
}

void ParameterLabel::setValue(double newValue)
{
    value = newValue;
    setText(formatValue(value, decimals, unitText), juce::dontSendNotification);
}

juce::String ParameterLabel::formatValue(double v, int digits, const juce::String& unit)
{
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", juce::jlimit(0, maximumDecimals, digits));
    juce::String text(printed(format, v));
    if (unit.isNotEmpty())
        text << " " << unit;
    return text;
}

int ParameterLabel::decimalsForStep(double stepSize)
{
    if (!(stepSize > 0.0) || !std::isfinite(stepSize))
        return 0;
    // The tolerance keeps a step computed as 0.0099999... (a catalogue step
    // times a scale) at two digits.
    const double digits = std::ceil(-std::log10(stepSize) - 1e-9);
    return int(limitTo(0.0, double(maximumDecimals), digits));
}

double ParameterLabel::parseTyped(const juce::String& text) const
{
    return limitTo(minimum, maximum, withShortExponent(text).getDoubleValue());
}

juce::String ParameterLabel::withShortExponent(const juce::String& text)
{
    // The framework adds up an exponent's digits in an int, which overflows
    // past nine of them; any exponent past three digits is out of range
    // anyway, so it is cut to 999 and keeps its sign.
    const int e = text.indexOfAnyOf("eE");
    if (e < 0)
        return text;
    const int signLength = text[e + 1] == '-' || text[e + 1] == '+' ? 1 : 0;
    const auto digits = text.substring(e + 1 + signLength).initialSectionContainingOnly("0123456789");
    if (digits.length() <= 3)
        return text;
    return text.substring(0, e + 1 + signLength) + "999";
}

double ParameterLabel::valueForDrag(double startValue, int distance) const
{
    const int steps = distance / -pixelsPerStep;
    return limitTo(minimum, maximum, startValue + double(steps) * step);
}

void ParameterLabel::mouseDown(const juce::MouseEvent& event)
{
    dragStartValue = value;
    juce::Label::mouseDown(event);
    if (dragEnabled)
        reportGestureStart();
}

void ParameterLabel::mouseUp(const juce::MouseEvent& event)
{
    juce::Label::mouseUp(event);
    if (dragEnabled)
        reportGestureEnd();
}

void ParameterLabel::mouseDrag(const juce::MouseEvent& event)
{
    if (!dragEnabled)
    {
        juce::Label::mouseDrag(event);
        return;
    }
    reportValue(valueForDrag(dragStartValue, event.getDistanceFromDragStartY()));
}

juce::TextEditor* ParameterLabel::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();
    textEditor->setJustification(getJustificationType());
    textEditor->setIndents(2, 0);
    return textEditor;
}

void ParameterLabel::textWasEdited()
{
    // The label keeps showing the last value it was given; the typed value
    // only goes out, and comes back through setValue once confirmed.
    const double typed = parseTyped(getText());
    setText(formatValue(value, decimals, unitText), juce::dontSendNotification);
    reportValue(typed);
}

std::unique_ptr<juce::AccessibilityHandler> ParameterLabel::createAccessibilityHandler()
{
    const auto role = isEditable() ? juce::AccessibilityRole::editableText : juce::AccessibilityRole::label;
    return ReadOnlyTextValue::handlerFor(*this, role, [this] { return getText(); });
}
} // namespace Velorix
