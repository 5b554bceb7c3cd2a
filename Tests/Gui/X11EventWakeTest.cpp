// Test framework first: the X headers define names (None, Bool) it uses.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "MessagePump.h"
#include "X11EventWake.h"

namespace Velorix
{
namespace
{
// A desktop window that records the close request a window manager sends.
struct ClosableWindow : juce::Component
{
    bool closeAsked = false;

    ClosableWindow()
    {
        setSize(120, 80);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }
    ~ClosableWindow() override { removeFromDesktop(); }
    void userTriedToCloseWindow() override { closeAsked = true; }
};

struct X11Connection
{
    ::Display* display = juce::XWindowSystem::getInstance()->getDisplay();
    juce::X11Symbols* x11 = juce::X11Symbols::getInstance();

    int queued() const
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        return x11->xEventsQueued(display, QueuedAlready);
    }

    // A window manager's close request, read into the queue by a round trip
    // made outside the framework's reader, as its repaint step does: the
    // socket holds nothing more, so the reader is not woken for it.
    void strandCloseRequest(juce::Component& window) const
    {
        const auto handle =
            static_cast<::Window>(reinterpret_cast<juce::pointer_sized_uint>(window.getPeer()->getNativeHandle()));
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = handle;
        close.xclient.message_type = x11->xInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] = long(x11->xInternAtom(display, "WM_DELETE_WINDOW", False));
        x11->xSendEvent(display, handle, False, NoEventMask, &close);
        x11->xSync(display, False);
    }
};

// Shows the window and lets the framework read what its showing brought.
// (Asking whether a window shows is itself a round trip to the server.)
void settle(juce::Component& window, const X11Connection& connection)
{
    ASSERT_TRUE(Testing::pumpUntil([&] { return window.isShowing(); }));
    Testing::pumpMessages(300);
    ASSERT_EQ(connection.queued(), 0);
}
} // namespace

TEST(X11EventWakeTest, EventsLeftInTheQueueAreDispatchedWithinAFewRefreshes)
{
    ClosableWindow window;
    X11EventWake wake(window);
    X11Connection connection;
    ASSERT_NO_FATAL_FAILURE(settle(window, connection));
    connection.strandCloseRequest(window);
    ASSERT_GT(connection.queued(), 0) << "the close request should be waiting in the queue";

    EXPECT_TRUE(Testing::pumpUntil([&] { return window.closeAsked; }, 1000)) << "the close request stayed in the queue";
    EXPECT_EQ(connection.queued(), 0);
}

TEST(X11EventWakeTest, AnEmptyQueueSendsNothing)
{
    ClosableWindow window;
    X11EventWake wake(window);
    X11Connection connection;
    ASSERT_NO_FATAL_FAILURE(settle(window, connection));
    EXPECT_FALSE(wake.wakeIfEventsWait());
    EXPECT_FALSE(window.closeAsked);
}
} // namespace Velorix
