#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
// The framework's own step of its dispatch loop (defined in its messaging
// code for each platform), which the editor never calls: it opens no loops
// of its own.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Velorix::Testing
{
// Dispatches the message thread's messages for `milliseconds`, as the
// application's own loop would; message thread only.
inline void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(milliseconds);
    do
    {
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    } while (juce::Time::getMillisecondCounter() < end);
}

// Dispatches messages until `done` holds or `milliseconds` passed; whether
// it holds.
template <typename Condition> bool pumpUntil(Condition done, int milliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(milliseconds);
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}
} // namespace Velorix::Testing
