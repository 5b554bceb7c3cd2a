#if defined(__linux__) || defined(__FreeBSD__)
// The framework's X11 declarations: its display connection and the Xlib
// functions it loaded.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "NativeWindowRaiser.h"

namespace Velorix
{
void NativeWindowRaiser::mapAndRaise(juce::Component& window)
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return;
    const auto handle = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* x11 = juce::X11Symbols::getInstance();
        x11->xMapRaised(windowSystem->getDisplay(), handle);
        x11->xFlush(windowSystem->getDisplay());
    }
    // The framework does not always act on the exposure events of a raise
    // it did not ask for, which left the uncovered part showing the other
    // window until other input arrived: the window is drawn anew instead.
    window.repaint();
#else
    juce::ignoreUnused(window);
#endif
}
} // namespace Velorix
