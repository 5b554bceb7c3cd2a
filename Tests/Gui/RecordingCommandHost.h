/*
 * Implements the command host for tests by recording what commands report and letting the test
 * read it back. Errors, infos, questions and progress go into lists under one mutex, so commands
 * may report from any thread. Questions get a fixed answer at once, while work for the message
 * thread waits until the test calls runQueued.
 */
#pragma once

#include "BlockLayouts.h"
#include "CommandHost.h"

#include <functional>
#include <mutex>
#include <vector>

namespace Velorix::Testing
{
// Remembers the errors and the progress the commands report, from any
// thread.
class RecordingCommandHost : public CommandHost
{
public:
    void showError(const juce::String& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.add(message);
    }
    void setProgress(double fraction) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        progress.push_back(fraction);
    }
    void changePresetWhenReady(int) override {}
    void redisplayAllPresets() override {}
    // Only stores the call, even when the caller is already on the message thread.
    void runOnMessageThread(std::function<void()> call) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued.push_back(std::move(call));
    }
    // Questions are answered with `answer` at once and recorded.
    void askAsync(const juce::String& title, const juce::String&, const juce::String&, const juce::String&,
                  std::function<void(bool)> reply) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            questions.add(title);
        }
        // Called after the lock is released: the reply may report to this host again, and
        // std::mutex can't be locked twice by one thread.
        reply(answer);
    }
    void confirmImpulseAsync(const VelorixData::Cabinet& cabinet, const juce::String& destination,
                             std::function<void(bool)> reply) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            questions.add("impulse " + juce::String(cabinet.name) + " into " + destination);
        }
        reply(answer);
    }
    void showInfoAsync(const juce::String& title, const juce::String& message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        infos.add(title + ": " + message);
    }
    // Runs what was queued for the message thread, as the update pass does;
    // false when nothing was queued.
    bool runQueued()
    {
        // The queue is swapped out so the calls run unlocked and may queue more, which waits for
        // the next runQueued.
        std::vector<std::function<void()>> calls;
        {
            std::lock_guard<std::mutex> lock(mutex);
            calls.swap(queued);
        }
        for (auto& call : calls)
            call();
        return !calls.empty();
    }
    // The getters return copies taken under the lock, so later reports don't alter a result.
    juce::StringArray getQuestions()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return questions;
    }
    juce::StringArray getInfos()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return infos;
    }

    juce::StringArray getErrors()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return errors;
    }
    std::vector<double> getProgress()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return progress;
    }

    int32_t selectedBlock = AmpBlock;
    // Read without the lock, so set it before commands start on another thread.
    bool answer = false;

private:
    std::mutex mutex;
    juce::StringArray errors;
    std::vector<double> progress;
    std::vector<std::function<void()>> queued;
    juce::StringArray questions;
    juce::StringArray infos;
};
} // namespace Velorix::Testing
