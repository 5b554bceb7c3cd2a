#pragma once

#include "CompareRows.h"
#include "CompareSource.h"
#include "ResponseCurveView.h"
#include "VelorixData.h"
#include "VelorixParamMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

namespace Velorix
{
// The compare view: pick A and B (the current preset, a slot, a library
// file), then read what differs, block by block, with the two cabinets'
// curves over each other; copy a difference (or a whole block) from one side
// to the other, and switch which one the unit plays.
//
// Keys: Ctrl+B switches A/B, Ctrl+Right copies the selected row from A to B,
// Ctrl+Left from B to A (a header row copies its whole block), Return starts
// the comparison, Ctrl+L leaves it, Escape closes the view (the comparison
// goes on). Message thread only.
class CompareView : public juce::Component, private juce::ListBoxModel, private juce::Timer
{
public:
    using Side = CompareSide;

    // What the view asks of the comparison.
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual bool comparing() const = 0;
        virtual Side playing() const = 0;
        virtual VelorixData::Preset presetOf(Side side) const = 0;
        virtual bool isModified(Side side) const = 0;
        virtual VelorixParamMap parameterNames() const = 0;
        // "000 - Clean", one per slot, and the slot the unit plays.
        virtual juce::StringArray slotNames() const = 0;
        virtual int currentSlot() const = 0;
        // The library's presets: what the picker shows and the file.
        virtual std::vector<std::pair<juce::String, juce::File>> libraryPresets() const = 0;
        virtual void start(const CompareSource& a, const CompareSource& b, std::function<void()> ready) = 0;
        virtual void toggle() = 0;
        virtual void copyParameters(Side from, Side to, const std::vector<int32_t>& ids) = 0;
        virtual void leave(std::function<void()> done) = 0;
    };

    static constexpr const char* title = "Compare";

    explicit CompareView(Handler& handler);
    ~CompareView() override;

    // Reads the sides again and lists what differs now.
    void refresh();
    // Copies the selected row into `to` from the other side.
    void copySelected(Side to);

    const CompareRows& getRows() const { return rows; }
    juce::ListBox& getList() { return list; }
    juce::ComboBox& getPicker(Side side) { return side == Side::A ? pickA : pickB; }
    ResponseCurveView& getCurve() { return curve; }
    // The source a picker's choice names.
    CompareSource sourceOf(Side side) const;

    void resized() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // Opens the view in the team's modal window without waiting.
    static void launch(Handler& handler);

private:
    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::String getNameForRow(int row) override;
    void selectedRowsChanged(int lastRowSelected) override;
    void returnKeyPressed(int lastRowSelected) override;
    // juce::Timer: follows edits and switches made elsewhere.
    void timerCallback() override;

    void fillPickers();
    void showState();
    void startOrLeave();
    void close();

    Handler& handler;
    CompareRows rows;
    VelorixData::Preset shownA, shownB;
    bool shownComparing = false;
    Side shownPlaying = Side::A;
    std::vector<juce::File> libraryFiles;

    juce::Label labelA{{}, "A"}, labelB{{}, "B"};
    juce::ComboBox pickA, pickB;
    juce::Label playingLabel, emptyLabel;
    juce::ListBox list{"Differences", this};
    ResponseCurveView curve;
    juce::TextButton copyToB{juce::CharPointer_UTF8("Copy A \xe2\x86\x92 B")};
    juce::TextButton copyToA{juce::CharPointer_UTF8("Copy B \xe2\x86\x92 A")};
    juce::TextButton switchButton{"A/B"};
    juce::TextButton startButton{"COMPARE"};
    juce::TextButton closeButton{"CLOSE"};
};
} // namespace Velorix
