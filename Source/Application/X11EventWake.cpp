#if defined(__linux__) || defined(__FreeBSD__)
// The framework's X11 declarations: its display connection and the Xlib
// functions it loaded.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "X11EventWake.h"

namespace Velorix
{
X11EventWake::X11EventWake(juce::Component& windowToWatch) : window(windowToWatch)
{
#if JUCE_LINUX || JUCE_BSD
    refresh = std::make_unique<juce::VBlankAttachment>(&window, [this] { wakeIfEventsWait(); });
#endif
}

X11EventWake::~X11EventWake() = default;

bool X11EventWake::wakeIfEventsWait()
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (peer == nullptr || display == nullptr)
        return false;
    auto* x11 = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    if (x11->xEventsQueued(display, QueuedAlready) == 0)
        return false;
    // A client message of a type the framework does not know: it reads it
    // with the waiting events and ignores it.
    static const Atom wakeType = x11->xInternAtom(display, "VELORIX_EVENT_WAKE", False);
    XEvent wake{};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(peer->getNativeHandle()));
    wake.xclient.message_type = wakeType;
    wake.xclient.format = 32;
    x11->xSendEvent(display, wake.xclient.window, False, NoEventMask, &wake);
    x11->xFlush(display);
    return true;
#else
    return false;
#endif
}
} // namespace Velorix
