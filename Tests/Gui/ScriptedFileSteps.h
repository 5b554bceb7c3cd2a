/*
 * Answers file choosers and consent notices from values a test sets beforehand, so that file steps
 * run through without a window or a user. Each callback runs inside the call that asked, so a
 * whole chain of steps can finish before the first call returns. Counters and the last chooser's
 * title and start file are kept for the test to check afterwards.
 */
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

    // Used from the front, one entry for each notice shown.
    std::deque<Answer> noticeAnswers;
    int noticesShown = 0;
    int consentRequiredShown = 0;
    std::optional<juce::File> chooserAnswer;
    juce::String chooserTitle;
    juce::File chooserInitial;

    // Answered at once: the chooser's answer, or a cancel when there is none.
    void chooseFileToOpen(const juce::String& title, const juce::File& initial, const juce::String&,
                          Chosen chosen) override
    {
        chooserTitle = title;
        chooserInitial = initial;
        // A cancel means the callback is not called at all.
        if (chooserAnswer)
            chosen(*chooserAnswer);
    }
    void chooseFileToSave(const juce::String& title, const juce::File& initial, const juce::String&,
                          Chosen chosen) override
    {
        // Opening and saving share one scripted answer and one record of title and start file.
        chooseFileToOpen(title, initial, {}, std::move(chosen));
    }

protected:
    void showConsentNotice(const juce::String&, NoticeAnswer answer) override
    {
        ++noticesShown;
        if (noticeAnswers.empty())
        {
            // A notice the script did not foresee is refused, not agreed to.
            answer(consentCancel, false);
            return;
        }
        const auto next = noticeAnswers.front();
        // The entry is taken off before the callback runs, since the callback may show another
        // notice, which must get the next answer.
        noticeAnswers.pop_front();
        answer(next.result, next.agreed);
    }
    void showConsentRequired(std::function<void()> closed) override
    {
        ++consentRequiredShown;
        closed();
    }
};
} // namespace Velorix::Testing
