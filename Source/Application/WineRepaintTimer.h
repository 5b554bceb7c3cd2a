#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Velorix
{
// Under Wine, the framework's windows repaint only on a display-refresh
// signal that Wine never gives (its wait for the vertical blank returns at
// once with a failure), so nothing drawn after the first frame appears.
// This timer hands every window's pending repaints to the system about 60
// times a second instead. Real Windows and other systems do not need it.
class WineRepaintTimer : private juce::Timer
{
public:
    static constexpr int intervalMs = 16;

    // A running timer when the program runs under Wine, else none.
    static std::unique_ptr<WineRepaintTimer> startIfNeeded();
    // True when the program is a Windows program running under Wine.
    static bool runningUnderWine();

    WineRepaintTimer();
    ~WineRepaintTimer() override;

private:
    void timerCallback() override;
};
} // namespace Velorix
