#pragma once

#include "BlockLayouts.h"
#include "CommandHost.h"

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
    int32_t getSelectedBlock() override { return selectedBlock; }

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

private:
    std::mutex mutex;
    juce::StringArray errors;
    std::vector<double> progress;
};
} // namespace Velorix::Testing
