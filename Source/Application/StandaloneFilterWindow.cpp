/*
 * Builds the borderless main window around the main component and handles placing, maximising,
 * closing and raising it. The window owns the zoom wrapper as its content, while the main
 * component inside it belongs to the content pointer, which sets the order of destruction.
 * Maximising is the window's own toggle: moved() and resized() cancel it unless the toggle itself
 * caused them.
 */
#include "StandaloneFilterWindow.h"

#include "AppSettings.h"
#include "NativeWindowRaiser.h"
#include "WindowPlacement.h"

namespace Velorix
{
namespace
{
juce::Rectangle<int> mainDisplayArea()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    // With no display reported, the design size stands in, so callers need not handle a missing
    // area.
    return {0, 0, WindowPlacement::designWidth, WindowPlacement::designHeight};
}
} // namespace

StandaloneFilterWindow::StandaloneFilterWindow(const juce::String& name, juce::PropertiesFile* settingsFile,
                                               VelorixEditorService& service)
    : juce::ResizableWindow(name, juce::Colours::black, true), settings(settingsFile)
{
    setUsingNativeTitleBar(false);
    setResizable(true, true);
    const auto area = mainDisplayArea();
    // The limits grow with the display but never fall below the largest artwork size.
    setResizeLimits(WindowPlacement::minimumWidth, WindowPlacement::minimumHeight,
                    juce::jmax(WindowPlacement::largestArtworkWidth, area.getWidth()),
                    juce::jmax(WindowPlacement::largestArtworkHeight, area.getHeight()));
    setSize(WindowPlacement::designWidth, WindowPlacement::designHeight);
    getConstrainer()->setFixedAspectRatio(WindowPlacement::designAspectRatio());

    content = std::make_unique<MainComponent>(service, settings);
    auto zoom = std::make_unique<ContentZoom>(*content);
    // The window takes over the zoom and deletes it; the main component it wraps stays with the
    // content pointer.
    setContentOwned(zoom.release(), true);

    content->onClose = [this] { closeRequested(); };
    content->onMinimise = [this] { setMinimised(true); };
    // The area is captured by copy, as the local is gone when the button is pressed.
    content->onMaximise = [this, area] { toggleMaximise(area); };
    // The shortcuts work even while no control has the keyboard.
    addKeyListener(content->getCommandManager().getKeyMappings());
    // When the window gets the keyboard it hands it on to the main
    // component, from where Tab reaches the page's controls.
    setWantsKeyboardFocus(false);

    placeInitially();
}

StandaloneFilterWindow::~StandaloneFilterWindow()
{
    // The key mappings belong to the content's command manager, so the listener goes first. Then
    // the zoom is deleted, and only then the main component it refers to.
    removeKeyListener(content->getCommandManager().getKeyMappings());
    clearContentComponent();
    content.reset();
    WindowPlacement::storePosition(settings, getPosition());
}

void StandaloneFilterWindow::placeInitially()
{
    if (const auto saved = WindowPlacement::savedPosition(settings))
    {
        // Only the position is remembered: the window opens at the design size, kept within its
        // limits.
        setBoundsConstrained({saved->x, saved->y, WindowPlacement::designWidth, WindowPlacement::designHeight});
        return;
    }
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    const auto area = display != nullptr ? display->userArea : mainDisplayArea();
    setBounds(WindowPlacement::centred(area, WindowPlacement::designWidth, WindowPlacement::designHeight));
}

void StandaloneFilterWindow::closeRequested()
{
    content->requestQuit([] { juce::JUCEApplicationBase::quit(); });
}

void StandaloneFilterWindow::bringToFront()
{
    if (isMinimised())
        setMinimised(false);
    setVisible(true);
    toFront(true);
    NativeWindowRaiser::mapAndRaise(*this);
    // A dialog the window has open stays above it.
    if (auto* modal = juce::Component::getCurrentlyModalComponent())
    {
        // A modal component inside this window has the window itself as its top level, which is in
        // front already; only a separate dialog is raised.
        if (auto* dialog = modal->getTopLevelComponent(); dialog != nullptr && dialog != this)
        {
            dialog->toFront(true);
            NativeWindowRaiser::mapAndRaise(*dialog);
        }
    }
}

void StandaloneFilterWindow::toggleMaximise(juce::Rectangle<int> usableArea)
{
    // setBounds calls moved() and resized() before it returns; without this flag they would clear
    // the maximised state just set.
    maximizing = true;
    maximized = !maximized;
    if (maximized)
    {
        // Taken before the bounds change, as the next toggle restores them.
        savedBounds = getBounds();
        setBounds(WindowPlacement::maximised(getBounds(), usableArea, WindowPlacement::designAspectRatio()));
    }
    else
    {
        setBounds(savedBounds);
    }
    maximizing = false;
}

int StandaloneFilterWindow::getDesktopWindowStyleFlags() const
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasMinimiseButton;
}

void StandaloneFilterWindow::moved()
{
    juce::ResizableWindow::moved();
    // A move by the user ends the maximised state, so the next toggle maximises again and saves
    // the new bounds instead of restoring the old ones.
    if (!maximizing)
        maximized = false;
}

void StandaloneFilterWindow::resized()
{
    juce::ResizableWindow::resized();
    if (!maximizing)
        maximized = false;
}
} // namespace Velorix
