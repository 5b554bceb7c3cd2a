/*
 * Shows a comparison that the Handler owns and sends the user's actions back to it. The view keeps
 * copies of what it last drew: whether a comparison runs, which side plays and both presets.
 * refresh() reads the handler into those copies and rebuilds the rows and curves, then showState()
 * derives the labels and buttons from them. A timer checks the copies against the handler and
 * refreshes on a mismatch, so changes made outside the view appear too.
 */
#include "CompareView.h"

#include "DialogListLook.h"
#include "ModalDialog.h"
#include "ResponseTraces.h"

namespace Velorix
{
namespace
{
using namespace DialogListLook;
const juce::Colour headerBackground(0xFFE2DED7);
const juce::Colour playingColour(0xFF2E7D32);

// Picker ids encode the kind of source: slot 7 is 107 and the third library file is 1002. Slots
// must number no more than 900 or their ids would run into the files'. JUCE keeps id 0 for
// "nothing selected", so no item may use it.
constexpr int currentId = 1;
constexpr int firstSlotId = 100;
constexpr int firstFileId = 1000;
constexpr int rowHeight = 22;
constexpr int refreshMs = 200;

bool sameSound(const VelorixData::Preset& a, const VelorixData::Preset& b)
{
    // The name counts as well because the playing label shows it.
    return a.params == b.params && a.name == b.name && a.cabinet == b.cabinet;
}
} // namespace

CompareView::CompareView(Handler& compareHandler) : handler(compareHandler)
{
    for (auto* label : {&labelA, &labelB})
    {
        label->setFont(juce::Font(15.0f, juce::Font::bold));
        label->setColour(juce::Label::textColourId, textColour);
        addAndMakeVisible(*label);
    }
    pickA.setTitle("Preset A");
    pickB.setTitle("Preset B");
    addAndMakeVisible(pickA);
    addAndMakeVisible(pickB);
    fillPickers();

    playingLabel.setColour(juce::Label::textColourId, textColour);
    playingLabel.setFont(juce::Font(14.0f, juce::Font::bold));
    addAndMakeVisible(playingLabel);

    list.setRowHeight(rowHeight);
    list.setColour(juce::ListBox::backgroundColourId, cellBackground);
    list.setColour(juce::ListBox::outlineColourId, gridLine);
    list.setOutlineThickness(1);
    list.setTitle("Differences");
    list.setWantsKeyboardFocus(true);
    addAndMakeVisible(list);
    emptyLabel.setColour(juce::Label::textColourId, textColour.withAlpha(0.6f));
    emptyLabel.setJustificationType(juce::Justification::centred);
    // This label lies over the list with the same bounds, so it has to let clicks through or the
    // rows could not be selected.
    emptyLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(emptyLabel);

    curve.setRange(ResponseTraces::cabinetMinimumDecibels, ResponseTraces::cabinetMaximumDecibels);
    curve.setTitle("Cabinet response curves of A and B");
    curve.setLegendBelow(true);
    curve.setPlaceholder("No cabinet to draw");
    addAndMakeVisible(curve);

    copyToB.onClick = [this] { copySelected(Side::B); };
    copyToA.onClick = [this] { copySelected(Side::A); };
    switchButton.onClick = [this] { handler.toggle(); };
    startButton.onClick = [this] { startOrLeave(); };
    closeButton.onClick = [this] { close(); };
    copyToB.setTooltip("Copy the selected difference (or block) from A to B (Ctrl+Right)");
    copyToA.setTooltip("Copy the selected difference (or block) from B to A (Ctrl+Left)");
    switchButton.setTooltip("Switch which preset the unit plays (Ctrl+B)");
    for (auto* button : {&copyToB, &copyToA, &switchButton, &startButton, &closeButton})
        addAndMakeVisible(*button);

    setWantsKeyboardFocus(true);
    setSize(760, 520);
    // Draws the state at once instead of waiting for the first tick. A comparison goes on after
    // the view closes, so a newly opened view may find one running.
    refresh();
    startTimer(refreshMs);
}

CompareView::~CompareView()
{
    stopTimer();
}

void CompareView::fillPickers()
{
    // Both lists are read once, so the two pickers and libraryFiles agree on which id means which
    // entry.
    const auto slots = handler.slotNames();
    const auto library = handler.libraryPresets();
    for (auto* picker : {&pickA, &pickB})
    {
        picker->clear(juce::dontSendNotification);
        picker->addItem("Current preset (with its edits)", currentId);
        picker->addSectionHeading("Slots");
        for (int slot = 0; slot < slots.size(); ++slot)
            picker->addItem(slots[slot], firstSlotId + slot);
        if (!library.empty())
            picker->addSectionHeading("Library");
        for (size_t index = 0; index < library.size(); ++index)
            picker->addItem(library[index].first, firstFileId + int(index));
    }
    libraryFiles.clear();
    // Kept in the order of the picker ids: id 1000 + i is libraryFiles[i].
    for (const auto& [name, file] : library)
        libraryFiles.push_back(file);
    // B is the next slot by default: the neighbour is the likeliest rival.
    pickA.setSelectedId(currentId, juce::dontSendNotification);
    // A negative current slot counts as 0, which makes B slot 1. The choice wraps: with 4 slots
    // and slot 3 current, (3 + 1) % 4 gives slot 0. Without slots B stays unselected, and the
    // check also avoids a modulo by zero.
    const int current = std::max(0, handler.currentSlot());
    if (!slots.isEmpty())
        pickB.setSelectedId(firstSlotId + (current + 1) % slots.size(), juce::dontSendNotification);
}

CompareSource CompareView::sourceOf(Side side) const
{
    const int id = (side == Side::A ? pickA : pickB).getSelectedId();
    if (id >= firstFileId && size_t(id - firstFileId) < libraryFiles.size())
        return CompareSource::ofFile(libraryFiles[size_t(id - firstFileId)]);
    if (id >= firstSlotId && id < firstFileId)
        return CompareSource::ofSlot(id - firstSlotId);
    // Reached for the current preset's id, for 0 when nothing is selected, and for a file id
    // beyond the list.
    return CompareSource::current();
}

// ---------------------------------------------------------------------------
// Showing the differences

void CompareView::refresh()
{
    shownComparing = handler.comparing();
    shownPlaying = handler.playing();
    if (shownComparing)
    {
        shownA = handler.presetOf(Side::A);
        shownB = handler.presetOf(Side::B);
        // Read before the rows change, because updating the list drops a selection that lies past
        // the new end.
        const int selected = list.getSelectedRow();
        rows.setDifferences(PresetDiff::between(shownA, shownB, handler.parameterNames()));
        list.updateContent();
        list.repaint();
        // Keeps the selection near its old place when a copy removes rows: row 5 with 4 rows left
        // becomes row 3. No selection (-1) becomes row 0, so a list with differences has a
        // selected row after a refresh.
        if (rows.size() > 0)
            list.selectRow(std::clamp(selected, 0, rows.size() - 1));
        curve.setTraces(ResponseTraces::forComparison(shownA.cabinet, shownB.cabinet));
    }
    else
    {
        rows.setDifferences({});
        list.updateContent();
        curve.setTraces({});
    }
    showState();
}

void CompareView::showState()
{
    pickA.setEnabled(!shownComparing);
    pickB.setEnabled(!shownComparing);
    // The row count is enough here since refresh() has just selected a row; selectedRowsChanged()
    // takes over when the selection changes later.
    copyToA.setEnabled(shownComparing && rows.size() > 0);
    copyToB.setEnabled(shownComparing && rows.size() > 0);
    switchButton.setEnabled(shownComparing);
    startButton.setButtonText(shownComparing ? "LEAVE" : "COMPARE");
    startButton.setTooltip(shownComparing ? "Play A as it was and end the comparison (Ctrl+L)"
                                          : "Read A and B and list what differs (Return)");
    curve.setVisible(shownComparing);
    if (!shownComparing)
    {
        playingLabel.setText("Pick A and B, then COMPARE.", juce::dontSendNotification);
        emptyLabel.setText(
            "What differs between A and B shows here, block by block,\nwith the curves of their cabinets.",
            juce::dontSendNotification);
        return;
    }
    const bool aPlays = shownPlaying == Side::A;
    const auto& played = aPlays ? shownA : shownB;
    // Gives, for instance, "Playing B: Clean *    (3 differences)", with the star when the played
    // side has been modified. The number comes from the differences, not from the rows, which
    // include headers.
    const juce::String text = juce::String("Playing ") + (aPlays ? "A" : "B") + ": " + juce::String(played.name) +
                              (handler.isModified(shownPlaying) ? " *" : "") + "    (" +
                              juce::String(int(rows.differences().size())) +
                              (rows.differences().size() == 1 ? " difference)" : " differences)");
    playingLabel.setText(text, juce::dontSendNotification);
    playingLabel.setColour(juce::Label::textColourId, playingColour);
    emptyLabel.setText(rows.size() == 0 ? "A and B sound the same." : "", juce::dontSendNotification);
}

void CompareView::timerCallback()
{
    // The two flags are checked first because presetOf() returns whole presets by value; those are
    // fetched just while a comparison runs.
    if (handler.comparing() != shownComparing || handler.playing() != shownPlaying)
    {
        refresh();
        return;
    }
    if (shownComparing &&
        (!sameSound(handler.presetOf(Side::A), shownA) || !sameSound(handler.presetOf(Side::B), shownB)))
        refresh();
}

int CompareView::getNumRows()
{
    return rows.size();
}

void CompareView::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // JUCE may ask to paint row numbers beyond the list's end, and rows.row() does not check its
    // index.
    if (row < 0 || row >= rows.size())
        return;
    const bool header = rows.row(row).header;
    g.fillAll(selected ? selectedBackground : header ? headerBackground : cellBackground);
    g.setColour(gridLine);
    g.fillRect(0, height - 1, width, 1);
    g.setColour(selected ? selectedText : textColour);
    g.setFont(juce::Font(14.0f, header ? juce::Font::bold : juce::Font::plain));
    // Differences are indented under their header. The text area is one pixel lower than the row's
    // height allows, which leaves the grid line at the bottom free.
    const int inset = header ? 8 : 24;
    g.drawText(rows.text(row), inset, 0, width - inset - 4, height - 1, juce::Justification::centredLeft, true);
}

juce::String CompareView::getNameForRow(int row)
{
    return row >= 0 && row < rows.size() ? rows.accessibleName(row) : juce::String();
}

void CompareView::selectedRowsChanged(int)
{
    // A selected header counts too, since copying it takes its whole block.
    const bool any = list.getSelectedRow() >= 0;
    copyToA.setEnabled(shownComparing && any);
    copyToB.setEnabled(shownComparing && any);
}

void CompareView::returnKeyPressed(int)
{
    // While comparing, startOrLeave() would end the comparison and close the window, so Return on
    // a row must not reach it.
    if (!shownComparing)
        startOrLeave();
}

// ---------------------------------------------------------------------------
// Acting

void CompareView::copySelected(Side to)
{
    const int row = list.getSelectedRow();
    // The shortcuts call this whatever the buttons' state, so the conditions are tested again
    // here.
    if (!shownComparing || row < 0 || row >= rows.size())
        return;
    const auto from = to == Side::A ? Side::B : Side::A;
    handler.copyParameters(from, to, rows.parameterIds(row));
    // Shows the result at once instead of on the next tick; a difference that is now gone leaves
    // the list.
    refresh();
}

void CompareView::startOrLeave()
{
    if (shownComparing)
    {
        // The callback is empty because the view closes right away and has nothing to update when
        // leaving completes.
        handler.leave([] {});
        close();
        return;
    }
    // The sides may be ready after the user has closed the window. The safe pointer is then null,
    // and the callback must go through it rather than through a captured this.
    juce::Component::SafePointer<CompareView> view(this);
    handler.start(sourceOf(Side::A), sourceOf(Side::B),
                  [view]
                  {
                      if (view == nullptr)
                          return;
                      view->refresh();
                      // Puts the keyboard on the differences, so the arrow keys move through the
                      // rows without a click.
                      view->list.grabKeyboardFocus();
                  });
}

void CompareView::close()
{
    ModalDialog::finish(*this, 0);
}

bool CompareView::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Both letter cases are accepted, so Shift or Caps Lock makes no difference. JUCE's command
    // modifier is Ctrl on Windows and Linux and Cmd on macOS.
    if (mods.isCommandDown() && (key.getKeyCode() == 'B' || key.getKeyCode() == 'b'))
    {
        // Asks the handler itself, as the view's copy can lag by one tick. Without a comparison
        // the key is passed on.
        if (!handler.comparing())
            return false;
        handler.toggle();
        return true;
    }
    if (mods.isCommandDown() && (key.getKeyCode() == 'L' || key.getKeyCode() == 'l'))
    {
        // The check keeps this key from starting a comparison, which startOrLeave() would do when
        // none is running. The key is consumed either way.
        if (shownComparing)
            startOrLeave();
        return true;
    }
    if (mods.isCommandDown() && key.getKeyCode() == juce::KeyPress::rightKey)
    {
        copySelected(Side::B);
        return true;
    }
    if (mods.isCommandDown() && key.getKeyCode() == juce::KeyPress::leftKey)
    {
        copySelected(Side::A);
        return true;
    }
    // During a comparison Return is left unhandled here and goes on to the parent.
    if (key.getKeyCode() == juce::KeyPress::returnKey && !shownComparing)
    {
        startOrLeave();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Layout

void CompareView::paint(juce::Graphics& g)
{
    g.fillAll(ModalDialog::background);
}

void CompareView::resized()
{
    auto area = getLocalBounds().reduced(10);
    auto pickers = area.removeFromTop(26);
    const int half = (pickers.getWidth() - 10) / 2;
    auto left = pickers.removeFromLeft(half);
    pickers.removeFromLeft(10);
    labelA.setBounds(left.removeFromLeft(24));
    pickA.setBounds(left);
    labelB.setBounds(pickers.removeFromLeft(24));
    pickB.setBounds(pickers);
    area.removeFromTop(6);
    playingLabel.setBounds(area.removeFromTop(24));
    area.removeFromTop(4);

    // The buttons take their strip from the bottom before the list and curve divide what is left.
    auto buttons = area.removeFromBottom(26);
    area.removeFromBottom(10);
    copyToB.setBounds(buttons.removeFromLeft(110));
    buttons.removeFromLeft(8);
    copyToA.setBounds(buttons.removeFromLeft(110));
    // Taken from the right edge inwards, so on screen the order reads switch, start, close.
    closeButton.setBounds(buttons.removeFromRight(80));
    buttons.removeFromRight(8);
    startButton.setBounds(buttons.removeFromRight(90));
    buttons.removeFromRight(8);
    switchButton.setBounds(buttons.removeFromRight(70));

    // Multiplies before dividing, as 11 / 20 alone is 0 in integers. At the initial width of 760
    // the area is 740 wide: the list gets 407, the gap 10 and the curve 323.
    auto listArea = area.removeFromLeft(area.getWidth() * 11 / 20);
    list.setBounds(listArea);
    emptyLabel.setBounds(listArea);
    area.removeFromLeft(10);
    curve.setBounds(area);
}

void CompareView::launch(Handler& handler)
{
    // The view keeps a reference to the handler, which must therefore live until the window has
    // closed.
    auto view = std::make_unique<CompareView>(handler);
    // The lowest explicit order comes first in JUCE's focus traversal, so the list is ahead of the
    // pickers and buttons.
    view->list.setExplicitFocusOrder(1);
    // The result is ignored because the view has already acted through the handler.
    ModalDialog::launch(std::move(view), title, [](juce::Component&, int) {});
}
} // namespace Velorix
