/*
 * Plots level in dB against frequency on a logarithmic axis, with grid, labels and legend. The
 * setters store their data and ask for a repaint; paint works out the plot rectangle once and
 * hands it to the grid, the curves and the legend. Grid and curves share xForFrequency and
 * yForDecibels, which keeps them aligned. Traces and placeholder exclude each other: setting
 * either clears the other.
 */
#include "ResponseCurveView.h"

#include "EditPageStyle.h"

#include <cmath>

namespace Velorix
{
namespace
{
const juce::Colour background{0xFF1B1916};
const juce::Colour frame{0xFF4A443C};
const juce::Colour gridLine{0xFF34302A};
const juce::Colour zeroLine{0xFF6E665A};

// Room for the dB labels on the left and the frequency labels below.
constexpr float leftMargin = 26.0f;
constexpr float rightMargin = 6.0f;
constexpr float topMargin = 6.0f;
constexpr float bottomMargin = 14.0f;
constexpr float legendLineHeight = 13.0f;

// Octave lines and which of them carry a label.
struct FrequencyMark
{
    double frequency;
    const char* label;
};
// Each frequency is twice the one before, which gives even spacing on the logarithmic axis. A null
// label means a line without text.
constexpr FrequencyMark frequencyMarks[] = {{31.25, nullptr}, {62.5, nullptr}, {125.0, "125"}, {250.0, nullptr},
                                            {500.0, "500"},   {1000.0, "1k"},  {2000.0, "2k"},  {4000.0, nullptr},
                                            {8000.0, "8k"},   {16000.0, "16k"}};
} // namespace

const juce::Colour ResponseCurveView::eqColour{0xFFFFC868};
const juce::Colour ResponseCurveView::chainColour{0xFF7FC4D8};
const juce::Colour ResponseCurveView::cabinetColour{0xFFFFC868};
const juce::Colour ResponseCurveView::presetCabinetColour{0xFF7FC4D8};

ResponseCurveView::ResponseCurveView()
{
    // Mouse events pass through to whatever lies behind the view.
    setInterceptsMouseClicks(false, false);
    // An opaque component has to cover its whole area, which the fillAll at the start of paint
    // does. Without that fill, stale pixels could show.
    setOpaque(true);
}

void ResponseCurveView::setTraces(std::vector<Trace> newTraces)
{
    traces = std::move(newTraces);
    placeholder.clear();
    repaint();
}

void ResponseCurveView::setRange(double minimum, double maximum)
{
    // Written as a negation so that NaN is refused too. Equal limits would make yForDecibels
    // divide by zero; a refused range leaves the old one in force.
    if (!(maximum > minimum))
        return;
    minimumDecibels = minimum;
    maximumDecibels = maximum;
    repaint();
}

void ResponseCurveView::setLegendBelow(bool below)
{
    legendBelow = below;
    repaint();
}

void ResponseCurveView::setPlaceholder(const juce::String& text)
{
    traces.clear();
    placeholder = text;
    repaint();
}

float ResponseCurveView::xForFrequency(double frequency, juce::Rectangle<float> plot)
{
    // Frequencies beyond the axis land on its nearer edge, so the fraction below stays within 0
    // and 1.
    const double clamped =
        juce::jlimit(FrequencyResponse::lowestFrequency, FrequencyResponse::highestFrequency, frequency);
    // Equal ratios take equal widths: if the highest frequency were 1000 times the lowest, one at
    // 10 times the lowest would sit a third of the way across.
    const double fraction = std::log(clamped / FrequencyResponse::lowestFrequency) /
                            std::log(FrequencyResponse::highestFrequency / FrequencyResponse::lowestFrequency);
    return plot.getX() + float(fraction) * plot.getWidth();
}

float ResponseCurveView::yForDecibels(double decibels, double minimum, double maximum, juce::Rectangle<float> plot)
{
    // Infinite and NaN levels go to the bottom of the plot, so a response with a level of minus
    // infinity still gives a drawable path.
    const double clamped = std::isfinite(decibels) ? juce::jlimit(minimum, maximum, decibels) : minimum;
    // Measured from the top, as y grows downwards: in a range of -24 to 12, a level of 0 gives 12
    // / 36, a third of the way down.
    const double fraction = (maximum - clamped) / (maximum - minimum);
    return plot.getY() + float(fraction) * plot.getHeight();
}

juce::Rectangle<float> ResponseCurveView::plotArea() const
{
    // Room for two legend lines under the plot, whatever is shown now, so
    // that the plot keeps its size from one cabinet to the next.
    const float legend = legendBelow ? 2.0f * legendLineHeight + 2.0f : 0.0f;
    // With the legend below, 28 more pixels go at the bottom: a view of 300 by 200 leaves a plot
    // of 268 by 152. Without it the height is 180.
    return getLocalBounds().toFloat().withTrimmedLeft(leftMargin).withTrimmedRight(rightMargin)
        .withTrimmedTop(topMargin).withTrimmedBottom(bottomMargin + legend);
}

std::vector<double> ResponseCurveView::decibelGrid(double minimum, double maximum)
{
    const double span = maximum - minimum;
    // Wider ranges get coarser steps, so the lines and their labels do not crowd.
    const double step = span <= 40.0 ? 6.0 : span <= 80.0 ? 12.0 : 24.0;
    std::vector<double> lines;
    // Starting at a multiple of the step puts a line on 0 dB whenever the range includes it: -20
    // to 10 gives -18, -12, -6, 0 and 6. The small tolerance keeps a top line that rounding has
    // pushed just past the maximum.
    for (double level = std::ceil(minimum / step) * step; level <= maximum + 1e-9; level += step)
        lines.push_back(level);
    return lines;
}

juce::Path ResponseCurveView::tracePath(const FrequencyResponse& response, juce::Rectangle<float> plot) const
{
    juce::Path path;
    // Only points with both a frequency and a level are used, so lists of unequal length cannot be
    // read past their end. An empty response gives an empty path, which draws nothing.
    const size_t count = std::min(response.frequencies.size(), response.decibels.size());
    for (size_t i = 0; i < count; ++i)
    {
        const juce::Point<float> point{xForFrequency(response.frequencies[i], plot),
                                       yForDecibels(response.decibels[i], minimumDecibels, maximumDecibels, plot)};
        if (i == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    return path;
}

void ResponseCurveView::paintGrid(juce::Graphics& g, juce::Rectangle<float> plot) const
{
    g.setFont(getFont(EditPageStyle::smallFont).withHeight(10.0f));
    // The right end of the last label drawn. Starting just left of the plot makes the first label
    // begin at least 2 pixels inside it.
    float labelsEnd = plot.getX() - 1.0f;
    for (const auto& mark : frequencyMarks)
    {
        const float x = xForFrequency(mark.frequency, plot);
        // The line is drawn before the label is tested, so a mark whose label is left out still
        // shows in the grid.
        g.setColour(gridLine);
        g.drawVerticalLine(juce::roundToInt(x), plot.getY(), plot.getBottom());
        if (mark.label == nullptr)
            continue;
        // A label that would touch the one before it is left out.
        const float width = g.getCurrentFont().getStringWidthFloat(mark.label) + 4.0f;
        // The 6 pixels allowed on the right equal the right margin, so a label may reach the
        // view's edge but not cross it.
        if (x - width / 2.0f < labelsEnd + 3.0f || x + width / 2.0f > plot.getRight() + 6.0f)
            continue;
        g.setColour(EditPageStyle::dimText);
        g.drawText(mark.label, juce::Rectangle<float>(x - width / 2.0f, plot.getBottom() + 1.0f, width, 12.0f),
                   juce::Justification::centred, false);
        labelsEnd = x + width / 2.0f;
    }
    for (const double level : decibelGrid(minimumDecibels, maximumDecibels))
    {
        const float y = yForDecibels(level, minimumDecibels, maximumDecibels, plot);
        g.setColour(std::abs(level) < 1e-9 ? zeroLine : gridLine);
        g.drawHorizontalLine(juce::roundToInt(y), plot.getX(), plot.getRight());
        g.setColour(EditPageStyle::dimText);
        // Levels above zero get a plus sign: +6, 0, -6. The text is centred on its line and
        // right-aligned in the left margin.
        g.drawText(level > 0.0 ? "+" + juce::String(juce::roundToInt(level)) : juce::String(juce::roundToInt(level)),
                   juce::Rectangle<float>(0.0f, y - 6.0f, leftMargin - 3.0f, 12.0f),
                   juce::Justification::centredRight, false);
    }
}

void ResponseCurveView::paintLegend(juce::Graphics& g, juce::Rectangle<float> plot) const
{
    g.setFont(getFont(EditPageStyle::smallFont).withHeight(11.0f));
    float y = legendBelow ? plot.getBottom() + bottomMargin + 1.0f : plot.getY() + 3.0f;
    for (const auto& trace : traces)
    {
        // A trace without a label takes no legend line, so the next label moves up into its place.
        if (trace.label.isEmpty())
            continue;
        // The 24 pixels kept back hold the colour stroke and the gaps. A label at full width
        // starts its box 1 pixel inside the plot's left edge, and longer text is cut with an
        // ellipsis.
        const float maximumWidth = plot.getWidth() - 24.0f;
        const float textWidth = juce::jmin(g.getCurrentFont().getStringWidthFloat(trace.label), maximumWidth);
        const float x = legendBelow ? plot.getX() : plot.getRight() - textWidth - 20.0f;
        // The mostly opaque box keeps the text readable where curves run behind the legend.
        g.setColour(background.withAlpha(0.8f));
        g.fillRect(x - 3.0f, y - 1.0f, textWidth + 22.0f, 13.0f);
        g.setColour(trace.dimmed ? trace.colour.withAlpha(0.4f) : trace.colour);
        g.fillRect(x, y + 5.0f, 12.0f, 2.0f);
        g.setColour(trace.dimmed ? EditPageStyle::dimText : EditPageStyle::text);
        g.drawText(trace.label, juce::Rectangle<float>(x + 16.0f, y, textWidth + 2.0f, 12.0f),
                   juce::Justification::centredLeft, true);
        y += legendLineHeight;
    }
}

void ResponseCurveView::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const auto plot = plotArea();
    paintGrid(g, plot);
    g.setColour(frame);
    g.drawRect(plot, 1.0f);

    if (placeholder.isNotEmpty())
    {
        g.setColour(EditPageStyle::dimText);
        g.setFont(getFont(EditPageStyle::smallFont));
        g.drawFittedText(placeholder, plot.toNearestInt().reduced(8), juce::Justification::centred, 3);
        // The frame and grid stay visible behind the message; curves and legend are skipped.
        return;
    }
    {
        // The clip lasts only for this block. The legend is painted after it and may lie below the
        // plot, where the clip would cut it off.
        juce::Graphics::ScopedSaveState clip(g);
        // Levels out of range are clamped to the plot's edge, where half of the stroke's width
        // would otherwise spill over the border.
        g.reduceClipRegion(plot.toNearestInt());
        // Drawn back to front, so the first trace ends on top.
        for (auto trace = traces.rbegin(); trace != traces.rend(); ++trace)
        {
            g.setColour(trace->dimmed ? trace->colour.withAlpha(0.35f) : trace->colour);
            g.strokePath(tracePath(trace->response, plot),
                         juce::PathStrokeType(trace->dimmed ? 1.2f : 1.8f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
        }
    }
    paintLegend(g, plot);
}
} // namespace Velorix
