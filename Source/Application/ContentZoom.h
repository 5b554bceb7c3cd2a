#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
// Scales the fixed-size design uniformly to whatever width it is given.
class ContentZoom : public juce::Component
{
public:
    // `content` is not owned and must outlive the zoom.
    explicit ContentZoom(juce::Component& content);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The uniform scale for a zoom of `width` around content of `contentWidth`.
    static float scaleFor(int width, int contentWidth);

private:
    juce::Component& content;
};
} // namespace Velorix
