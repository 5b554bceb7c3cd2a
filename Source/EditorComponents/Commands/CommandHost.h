#pragma once

#include "SafeFileWriter.h"
#include "VelorixData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

namespace Velorix
{
// What the pages' commands need around them: errors, progress, questions
// and notices without waiting, and a way back to the message thread.
class CommandHost
{
public:
    virtual ~CommandHost() = default;
    // Any thread.
    virtual void showError(const juce::String& message) = 0;
    // A long operation's progress, 0 to 1 (any thread).
    virtual void setProgress(double progress) = 0;
    // Selects `slot` in the list and changes the unit to it (any thread).
    virtual void changePresetWhenReady(int slot) = 0;
    // Redraws every preset row (any thread).
    virtual void redisplayAllPresets() = 0;
    // Runs `call` on the message thread in the page's next update pass (any
    // thread).
    virtual void runOnMessageThread(std::function<void()> call) = 0;
    // Asks a question without blocking (message thread); `answer` runs on
    // the message thread, true for the `yes` button.
    virtual void askAsync(const juce::String& title, const juce::String& question, const juce::String& yes,
                          const juce::String& no, std::function<void(bool)> answer) = 0;
    // Shows an imported impulse's response and asks whether it goes to
    // `destination` ("user cabinet 4"), without blocking (message thread);
    // `answer` runs on the message thread, true to load it.
    virtual void confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                                     std::function<void(bool)> answer) = 0;
    // Tells how an operation ended, without blocking (message thread).
    virtual void showInfoAsync(const juce::String& title, const juce::String& message) = 0;
    // Which of two compared presets plays ("A: Clean"), empty when none is
    // compared (message thread).
    virtual void showComparison(const juce::String& text) { (void)text; }

    // Writes a file whole with `writer` (as writePresetFile), `index` in its
    // header, and reports a failure with `writeFailedText` (any thread).
    // Whether the file was written.
    template <typename Data, typename Writer>
    bool writeExport(const juce::File& file, const Data& data, Writer writer, const juce::String& writeFailedText,
                     int32_t index = 0)
    {
        const auto outcome = SafeFileWriter::writeData(file, [&data, &writer, index](IOutputStream& out)
                                                       { return writer(data, out, index); });
        showExportError(outcome, writeFailedText);
        return outcome == SafeFileWriter::Outcome::written;
    }

    // Reports a failed export: "Failed to overwrite file" when the file
    // could not be replaced, `writeFailedText` when writing it failed.
    void showExportError(SafeFileWriter::Outcome outcome, const juce::String& writeFailedText)
    {
        if (outcome == SafeFileWriter::Outcome::cannotReplace)
            showError("Failed to overwrite file");
        else if (outcome == SafeFileWriter::Outcome::writeFailed)
            showError(writeFailedText);
    }
};
} // namespace Velorix
