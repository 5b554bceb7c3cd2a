#pragma once

#include <juce_core/juce_core.h>

namespace Velorix
{
// Where the editor shows what the unit and the service are doing: the
// status bar and the overlay over the pages. Message thread only.
class iStatusDisplay
{
public:
    virtual ~iStatusDisplay() = default;
    virtual void setStatusText(const juce::String& text, bool errorLook) = 0;
    virtual void setBusy(bool busy) = 0;
    virtual void setShown(bool shown) = 0;
    // A negative value means no progress.
    virtual void setProgress(double progress) = 0;

    // The text up to the first line break (all of it without one), and the rest.
    static juce::String firstLine(const juce::String& text) { return text.upToFirstOccurrenceOf("\n", false, false); }
    static juce::String afterFirstLine(const juce::String& text)
    {
        return text.fromFirstOccurrenceOf("\n", false, false);
    }
};
} // namespace Velorix
