#pragma once

#include "ParameterIntMenu.h"
#include "ParameterKnob.h"
#include "ParameterLabel.h"
#include "ParameterMenu.h"
#include "ParameterPopupMenu.h"
#include "SimpleImageButton.h"
#include "ResponseCurveView.h"
#include "SimpleLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Velorix
{
// The panel of the selected effect block: knobs with their value and name
// labels, and menus with their captions and arrows, laid out line by line.
// The edit page fills it (addKnob, addMenu, ...) and calls layOut; the panel
// owns every child it made. Message thread only.
class EffectParameters : public juce::Component
{
public:
    enum PlaceKind
    {
        EmptyPlace = 0,
        KnobPlace = 1,
        WideMenuPlace = 2,
        ShortMenuPlace = 3
    };

    // One place in a line; the children are owned by the panel.
    struct PanelPlace
    {
        juce::Component* nextButton = nullptr; // a menu's right arrow
        juce::Component* secondary = nullptr;  // a menu's left arrow, or a knob's value label
        juce::Component* control = nullptr;    // the knob or the menu
        juce::Component* caption = nullptr;    // a knob's name label or a menu's caption
        int kind = EmptyPlace;
    };
    using Line = std::vector<PanelPlace>;

    struct KnobWidgets
    {
        ParameterKnob* knob = nullptr;
        ParameterLabel* valueLabel = nullptr;
    };

    EffectParameters();
    ~EffectParameters() override;

    // Removes and deletes every child; empties the layout.
    void clear();
    // The next place opens a new line.
    void startNewLine() { newLine = true; }

    KnobWidgets addKnob(const juce::String& caption);
    ParameterMenu* addMenu(const juce::String& caption, bool withArrows);
    ParameterMenu* addShortMenu(const juce::String& caption, bool withArrows);
    ParameterIntMenu* addIntMenu(const juce::String& caption, bool withArrows);
    ParameterPopupMenu* addCabinetSelector(const juce::String& caption);
    void addEmpty();
    // The block's response curve, placed beside the controls by layOut;
    // owned by the panel like every other child.
    ResponseCurveView* addResponseCurve();
    ResponseCurveView* getResponseCurve() const { return curve; }

    // Places every child and sizes the panel to hold them all (at least 1 x 1).
    void layOut();

    const std::vector<Line>& getLines() const { return lines; }

    // Where a laid-out line lies: its top, bottom and rightmost child edge.
    struct LineExtent
    {
        int top = 0;
        int bottom = 0;
        int right = 0;
    };
    // The curve's place: right of every line when there is room for it,
    // else right of the last lines that leave room, else below them all.
    static juce::Rectangle<int> responseCurveBounds(const std::vector<LineExtent>& lines);
    static constexpr int panelWidth = 590;
    static constexpr int curveGap = 14;
    static constexpr int curveMinimumWidth = 200;
    static constexpr int curveMinimumHeight = 90;
    static constexpr int curveHeightBelow = 110;
    static constexpr int curveOverlapAbove = 4;

    // First line's top, and the heights of the two kinds of line.
    static constexpr int firstLineTop = 2;
    static constexpr int knobLineHeight = 94;
    static constexpr int menuLineHeight = 33;

private:
    void addPlace(const PanelPlace& place);
    template <typename Menu> Menu* addMenuPlace(const juce::String& caption, bool withArrows, bool shortMenu);
    // A read-out box with its caption, styled; the place has no arrows yet.
    PanelPlace readoutPlace(ParameterPopupMenu& readout, const juce::String& caption, bool shortMenu);
    void addArrows(PanelPlace& place, ParameterMenu& menu);
    SimpleLabel* makeCaption(const juce::String& caption);
    // Places the line's children; returns the right edge of the rightmost.
    int layOutLine(const Line& line, int top);
    // Makes a child, shows it and keeps it.
    template <typename Child, typename... Args> Child* makeChild(Args&&... args);

    std::vector<std::unique_ptr<juce::Component>> children;
    std::vector<Line> lines;
    bool newLine = true;
    ResponseCurveView* curve = nullptr;
};
} // namespace Velorix
