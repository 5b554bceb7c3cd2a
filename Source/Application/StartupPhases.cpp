/*
 * Measures start-up as a chain of phases in one shared timeline. begin() resets it, mark() closes
 * a phase and opens the next, and report() closes the last one and logs them all. Calls to mark()
 * and report() outside a running timeline do nothing.
 */
#include "StartupPhases.h"

#include "Logging.h"

namespace Velorix
{
StartupPhases::Timeline& StartupPhases::timeline()
{
    static Timeline shared;
    return shared;
}

void StartupPhases::begin()
{
    auto& line = timeline();
    line.running = true;
    line.phases.clear();
    line.last = juce::Time::getMillisecondCounterHiRes();
}

void StartupPhases::mark(const juce::String& name)
{
    auto& line = timeline();
    if (!line.running)
        return;
    // One clock reading ends this phase and starts the next, so no time is lost between them.
    const double now = juce::Time::getMillisecondCounterHiRes();
    line.phases.emplace_back(name, now - line.last);
    line.last = now;
}

void StartupPhases::report(const juce::String& lastName)
{
    auto& line = timeline();
    if (!line.running)
        return;
    // Must come before `running` is cleared, since mark() ignores a stopped timeline.
    mark(lastName);
    line.running = false;
    log(Info, "%s", describe(line.phases).toRawUTF8());
}

juce::String StartupPhases::describe(const std::vector<std::pair<juce::String, double>>& phases)
{
    juce::StringArray parts;
    double total = 0.0;
    for (const auto& [name, ms] : phases)
    {
        parts.add(name + " " + juce::String(ms, 1));
        total += ms;
    }
    return "Start-up phases (ms): " + parts.joinIntoString(", ") + "; total " + juce::String(total, 1);
}
} // namespace Velorix
