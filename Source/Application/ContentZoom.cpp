/*
 * Shows a fixed-size child at a uniform scale taken from the width alone; resizing changes only
 * the child's transform, not its own bounds.
 */
#include "ContentZoom.h"

namespace Velorix
{
ContentZoom::ContentZoom(juce::Component& zoomedContent) : content(zoomedContent)
{
    setOpaque(true);
    setSize(content.getWidth(), content.getHeight());
    addAndMakeVisible(content);
}

float ContentZoom::scaleFor(int width, int contentWidth)
{
    // A content width of 0 or less counts as 1, which keeps the division defined; 1500 over 1000
    // gives 1.5.
    return float(width) / float(contentWidth > 0 ? contentWidth : 1);
}

void ContentZoom::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);
}

void ContentZoom::resized()
{
    const float scale = scaleFor(getWidth(), content.getWidth());
    content.setTransform(juce::AffineTransform::scale(scale));
}
} // namespace Velorix
