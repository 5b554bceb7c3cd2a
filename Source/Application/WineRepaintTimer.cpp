/*
 * Flushes pending repaints from a message-thread timer that startIfNeeded creates only when a
 * probe of ntdll finds Wine; the returned pointer owns the timer, so dropping it ends the
 * flushing.
 */
#include "WineRepaintTimer.h"

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace Velorix
{
std::unique_ptr<WineRepaintTimer> WineRepaintTimer::startIfNeeded()
{
    if (!runningUnderWine())
        return nullptr;
    return std::make_unique<WineRepaintTimer>();
}

bool WineRepaintTimer::runningUnderWine()
{
#if JUCE_WINDOWS
    // Wine's ntdll exports its version; Windows' own never does.
    if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll"))
        return GetProcAddress(ntdll, "wine_get_version") != nullptr;
#endif
    return false;
}

WineRepaintTimer::WineRepaintTimer()
{
    startTimer(intervalMs);
}

WineRepaintTimer::~WineRepaintTimer()
{
    stopTimer();
}

void WineRepaintTimer::timerCallback()
{
    // Counting down with a null check tolerates windows that close during the loop.
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i))
            peer->performAnyPendingRepaintsNow();
}
} // namespace Velorix
