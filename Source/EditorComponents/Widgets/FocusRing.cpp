/*
 * Two listeners cooperate: the parent's key listener notes a Tab in keyboardMoved, and the
 * desktop's focus listener then calls follow to place or hide the ring. A focus change with a
 * mouse button down clears the note, which otherwise lasts, even while focus is outside the
 * parent.
 */
#include "FocusRing.h"

#include "EditPageStyle.h"
#include "Logging.h"

namespace Velorix
{
const juce::Colour FocusRing::colour = EditPageStyle::value;

FocusRing::FocusRing()
{
    setInterceptsMouseClicks(false, false);
    setWantsKeyboardFocus(false);
    setAccessible(false);
    juce::Desktop::getInstance().addFocusChangeListener(this);
    setVisible(false);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    if (listenedTo != nullptr)
        listenedTo->removeKeyListener(this);
}

// Detaches before attaching, so the ring listens to its present parent alone; listenedTo reads as
// null once that component is deleted.
void FocusRing::parentHierarchyChanged()
{
    // The keys that move the focus reach the parent's key listeners first.
    if (listenedTo != nullptr)
        listenedTo->removeKeyListener(this);
    listenedTo = getParentComponent();
    if (listenedTo != nullptr)
        listenedTo->addKeyListener(this);
}

bool FocusRing::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key.isKeyCode(juce::KeyPress::tabKey))
        keyboardMoved = true;
    // Tab is only noted, not consumed, so it still goes on to move the focus.
    return false;
}

juce::Rectangle<int> FocusRing::ringBounds(juce::Component& area, juce::Component& focused)
{
    return area.getLocalArea(&focused, focused.getLocalBounds()).expanded(margin);
}

void FocusRing::globalFocusChanged(juce::Component* focused)
{
    // A click moves the focus without the keyboard: no ring then.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        keyboardMoved = false;
    follow(focused);
}

void FocusRing::follow(juce::Component* focused)
{
    auto* area = getParentComponent();
    const bool inside = area != nullptr && focused != nullptr && focused != area && area->isParentOf(focused) &&
                        focused->isShowing();
    if (!inside || !keyboardMoved)
    {
        setVisible(false);
        return;
    }
    setBounds(ringBounds(*area, *focused));
    // False keeps the ring from taking the focus it is marking.
    toFront(false);
    setVisible(true);
    const auto name = focused->getTitle().isNotEmpty() ? focused->getTitle() : focused->getName();
    log(Info, "Keyboard focus: %s", name.toRawUTF8());
}

void FocusRing::paint(juce::Graphics& g)
{
    g.setColour(colour);
    // The 1.5 stroke reaches 0.75 outside its path, so an inset of 1 keeps it unclipped.
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(1.0f), 3.0f, 1.5f);
}
} // namespace Velorix
