/*
 * Holds back a quit while the service is in the middle of a long operation. request() quits at
 * once when the service is idle; otherwise it asks the user, keeps the quit action in pendingQuit
 * and polls the service's state until the operation has ended. Quit Now also cancels the operation
 * and leaves a note in the settings, which takeInterruptedNotice turns into a message once.
 */
#include "BusyQuit.h"

#include "Logging.h"
#include "SafetyBackup.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Velorix
{
namespace
{
using State = VelorixEditorService::State;
constexpr int pollMs = 100;

struct OperationName
{
    State state;
    const char* name;
    const char* halfDone; // what quitting now may leave
};

// A state without a row counts as idle, and quitting then goes ahead without a question. A new
// long-running state needs a row here.
const OperationName operations[] = {
    {State::BackingUp, "backup", "no backup file is written"},
    {State::Restoring, "restore", "the unit may be left half-restored"},
    {State::UpdatingFirmware, "firmware update", "the unit may be left without its factory contents"},
    {State::WaitingForBootloader, "firmware update", "the unit keeps its old firmware"},
    {State::UpdatingPresets, "preset reorder", "the unit keeps its presets in their old order"},
};
} // namespace

BusyQuit::BusyQuit(VelorixEditorService& editorService, juce::PropertiesFile* appSettings, Ask asker)
    : service(editorService), settings(appSettings), ask(std::move(asker))
{
}

BusyQuit::~BusyQuit()
{
    // Stops the ticks before the members that timerCallback uses are destroyed.
    stopTimer();
}

juce::String BusyQuit::operationIn(State state)
{
    for (const auto& operation : operations)
        if (operation.state == state)
            return operation.name;
    return {};
}

juce::String BusyQuit::questionFor(const juce::String& operation)
{
    const char* halfDone = "";
    for (const auto& known : operations)
        if (operation == known.name)
            halfDone = known.halfDone;
    auto article = operation.startsWithIgnoreCase("a") ? "An " : "A ";
    return article + operation +
           " is running. Quit when it has finished?\n\nQuit Now stops it at the next safe "
           "point between two entries (" +
           juce::String(halfDone) + ").";
}

void BusyQuit::request(std::function<void()> quit)
{
    if (pendingQuit != nullptr)
        return; // already waiting for the operation to end
    const auto operation = operationIn(service.getState());
    if (operation.isEmpty())
    {
        quit();
        return;
    }
    // The answer may arrive after request() has returned, so the lambda keeps its own copies of
    // the operation and the quit action. It also uses `this`, so this object must still exist by
    // then.
    ask(title, questionFor(operation),
        [this, operation, quit = std::move(quit)](Answer answer)
        {
            if (answer == Answer::cancel)
                return;
            if (answer == Answer::now)
            {
                log(Warning, "Quit during the %s: stopping it at the next safe point", operation.toRawUTF8());
                if (settings != nullptr)
                {
                    // Saved before the cancel, so the note is on disk even if the program ends
                    // before the operation has stopped.
                    settings->setValue(interruptedKey, operation);
                    settings->saveIfNeeded();
                }
                service.cancelAll();
            }
            else
                log(Info, "Quit when the %s has finished", operation.toRawUTF8());
            pendingQuit = quit;
            // Both ways of quitting go through the timer, since cancelAll asks for a stop and the
            // operation may still be running when it returns.
            startTimer(pollMs);
        });
}

void BusyQuit::timerCallback()
{
    if (operationIn(service.getState()).isNotEmpty())
        return;
    stopTimer();
    log(Info, "The operation has ended; quitting");
    // Moved out and cleared before the call, so the quit action may destroy this object or lead to
    // a new request().
    auto quit = std::move(pendingQuit);
    pendingQuit = nullptr;
    if (quit)
        quit();
}

juce::String BusyQuit::takeInterruptedNotice(juce::PropertiesFile* settings)
{
    if (settings == nullptr || !settings->containsKey(interruptedKey))
        return {};
    const auto operation = settings->getValue(interruptedKey);
    // Removed and saved at once, so the next start does not show the notice again.
    settings->removeValue(interruptedKey);
    settings->saveIfNeeded();
    return "The editor was quit during a " + operation +
           ", which stopped before its end. The unit's presets, cabinets and globals are as they were stored "
           "before it, apart from what had been stored already.\n\nA safety backup taken before it, if any, is "
           "in:\n" +
           SafetyBackup::defaultFolder().getFullPathName();
}

void BusyQuit::askWithAlertWindow(const juce::String& boxTitle, const juce::String& question,
                                  std::function<void(Answer)> answer)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::QuestionIcon)
                             .withTitle(boxTitle)
                             .withMessage(question)
                             .withButton("Quit When Finished")
                             .withButton("Quit Now")
                             .withButton("Cancel");
    // Returns at once; `answer` is called later, when the box closes. Any result other than 1 or 2
    // counts as Cancel, so dismissing the box never quits.
    juce::AlertWindow::showAsync(
        options,
        [answer = std::move(answer)](int button)
        {
            // Buttons count from 1; 0 is the escape key.
            answer(button == 1 ? Answer::whenFinished : button == 2 ? Answer::now : Answer::cancel);
        });
}
} // namespace Velorix
