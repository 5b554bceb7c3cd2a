#pragma once

#include "DialogButtons.h"
#include "ResponseCurveView.h"
#include "VelorixData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Velorix
{
// The confirmation of an impulse import: the cabinet's response curve and
// where it is about to go, with "LOAD" and "CANCEL". Message thread only.
class ImpulsePreviewDialog : public juce::Component
{
public:
    ImpulsePreviewDialog(const VelorixData::Cabinet& cabinet, const juce::String& destination);

    ResponseCurveView& getCurve() { return curve; }
    DialogButtons& getButtons() { return buttons; }

    void resized() override;

    static constexpr const char* title = "Load Impulse";

    // Shows the dialog without blocking; `answer` runs on the message thread,
    // true when the user chose "LOAD".
    static void launch(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                       std::function<void(bool)> answer);

private:
    juce::Label prompt;
    ResponseCurveView curve;
    DialogButtons buttons{*this, "LOAD"};
};
} // namespace Velorix
