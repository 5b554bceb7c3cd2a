#pragma once

#include "VelorixEditorService.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace Velorix
{
// Quitting while the unit is being backed up, restored, updated or
// reordered: the player is asked whether to quit when the operation has
// finished or now, and the window keeps working meanwhile. "Quit Now" stops
// the operation at its next safe point (between two entries) and notes it,
// so that the next start can say what the unit may hold.
class BusyQuit : private juce::Timer
{
public:
    // What the question offers.
    enum class Answer
    {
        whenFinished,
        now,
        cancel
    };
    using Ask = std::function<void(const juce::String& title, const juce::String& question,
                                   std::function<void(Answer)> answer)>;

    // `settings` (may be null) keeps the note of an operation stopped by a
    // quit until the next start.
    BusyQuit(VelorixEditorService& service, juce::PropertiesFile* settings, Ask ask = askWithAlertWindow);
    ~BusyQuit() override;

    // Runs `quit` at once when no long operation runs, else asks first and
    // runs it once the operation has ended. Message thread.
    void request(std::function<void()> quit);
    bool isWaiting() const { return pendingQuit != nullptr; }

    // "restore", "backup", ...; empty for a state that is no long operation.
    static juce::String operationIn(VelorixEditorService::State state);
    // The question for that operation.
    static juce::String questionFor(const juce::String& operation);
    // What the next start says when the last session was quit during an
    // operation (empty when it was not), and forgets it.
    static juce::String takeInterruptedNotice(juce::PropertiesFile* settings);

    static constexpr const char* title = "Quit";
    static constexpr const char* interruptedKey = "quitDuringOperation";

private:
    void timerCallback() override;
    static void askWithAlertWindow(const juce::String& title, const juce::String& question,
                                   std::function<void(Answer)> answer);

    VelorixEditorService& service;
    juce::PropertiesFile* settings;
    Ask ask;
    std::function<void()> pendingQuit;
};
} // namespace Velorix
