#pragma once

#include "FileSteps.h"

#include <deque>
#include <optional>

namespace Velorix::Testing
{
// File steps whose notices and choosers are answered from a script.
class ScriptedFileSteps : public FileSteps
{
public:
    using FileSteps::FileSteps;

    struct Answer
    {
        int result;
        bool agreed;
    };

    std::deque<Answer> noticeAnswers;
    int noticesShown = 0;
    int consentRequiredShown = 0;
    std::optional<juce::File> chooserAnswer;
    juce::String chooserTitle;
    juce::File chooserInitial;

    std::optional<juce::File> chooseFileToOpen(const juce::String& title, const juce::File& initial,
                                               const juce::String&) override
    {
        chooserTitle = title;
        chooserInitial = initial;
        return chooserAnswer;
    }
    std::optional<juce::File> chooseFileToSave(const juce::String& title, const juce::File& initial,
                                               const juce::String&) override
    {
        return chooseFileToOpen(title, initial, {});
    }

protected:
    int showConsentNotice(const juce::String&, bool& agreed) override
    {
        ++noticesShown;
        if (noticeAnswers.empty())
            return consentCancel;
        const auto answer = noticeAnswers.front();
        noticeAnswers.pop_front();
        agreed = answer.agreed;
        return answer.result;
    }
    void showConsentRequired() override { ++consentRequiredShown; }
};
} // namespace Velorix::Testing
