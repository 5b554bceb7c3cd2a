#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace Velorix
{
// Where the editor's start-up time goes: each phase's milliseconds from the
// end of the one before, written to the log as one line when the window is
// first drawn ("Start-up phases (ms): settings 1.2, image pack 3.4, ...").
// Message thread only; phases after the report are ignored.
class StartupPhases
{
public:
    // Starts the clock (the application's first step).
    static void begin();
    // Ends the phase called `name` now.
    static void mark(const juce::String& name);
    // Ends the last phase, logs the line once and stops.
    static void report(const juce::String& lastName);

    // The line for the given phases, as the log gets it.
    static juce::String describe(const std::vector<std::pair<juce::String, double>>& phases);

private:
    struct Timeline
    {
        bool running = false;
        double last = 0.0;
        std::vector<std::pair<juce::String, double>> phases;
    };
    static Timeline& timeline();
};
} // namespace Velorix
