/*
 * Runs the edit page against a service attached to a virtual unit and checks what its widgets,
 * status displays and layout show. The fixture builds a model, a status host, the commands and the
 * page over one rig. A test then acts through the page, the service or the model's listener
 * interface, and runs the page's update pass with flushUpdates before reading the result. Service
 * work finishes on its own time, so tests wait for the rig to go idle or poll the unit before they
 * compare. The plain layout tests need no service and compare rectangles alone.
 */
#include "MessagePump.h"
#include "EditComponent.h"
#include "StatusHost.h"
#include "EditPageLayout.h"
#include "LayoutProperties.h"
#include "RoutingRow.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Velorix;
using namespace Velorix::Testing;
using State = VelorixEditorService::State;

namespace
{
// Remembers what a status display was last told.
struct RecordingDisplay : iStatusDisplay
{
    void setStatusText(const juce::String& newText, bool newErrorLook) override
    {
        text = newText;
        errorLook = newErrorLook;
    }
    void setBusy(bool newBusy) override { busy = newBusy; }
    void setShown(bool newShown) override { shown = newShown; }
    void setProgress(double newProgress) override { progress = newProgress; }

    juce::String text;
    bool errorLook = false;
    bool busy = false;
    bool shown = false;
    // Starts at -2.0 because the tests expect -1.0 for no progress; a display that was never told
    // anything would fail that check.
    double progress = -2.0;
};

// A parameter widget that remembers what the page gave it.
struct FakeWidget : iParameterWidget
{
    // A null info clears hasInfo but leaves the last info in place, so check hasInfo before
    // reading info.
    void setParameterInfo(const ParameterWidgetInfo* newInfo) override
    {
        hasInfo = newInfo != nullptr;
        if (newInfo != nullptr)
            info = *newInfo;
    }
    void setValue(double newValue) override
    {
        value = newValue;
        // Counts calls, not changes, so a test can tell a repeated value from no call at all.
        ++values;
    }
    juce::Component& asComponent() override { return component; }
    // Plays the user's turn of the widget. It needs a live attachment, because the callback is
    // empty once an attachment has ended.
    void pick(double newValue) { valueChanged(newValue); }

    juce::Component component;
    ParameterWidgetInfo info;
    bool hasInfo = false;
    // Lies outside the 0 to 10 range that the bound gain parameter reports, so it can't pass for a
    // delivered value.
    double value = -1.0;
    int values = 0;
};

struct EditPageFixture : ::testing::Test
{
    // The configuration goes to the rig at construction, so a derived fixture can change the unit
    // before anything attaches to it.
    explicit EditPageFixture(VirtualUnitConfig config = {}) : rig(std::move(config)) {}

    // Builds from the model upwards, since each object takes references to the ones made before
    // it. Tests call it after attaching to start from a filled service, or before attaching to see
    // the disconnected page. The closing flush puts the starting state on display.
    void makePage()
    {
        model = std::make_unique<ParameterModel>(rig.service);
        statusHost = std::make_unique<StatusHost>(*model, bar, overlay);
        commands = std::make_unique<EditorCommands>(*model, nullptr, *statusHost);
        page = std::make_unique<EditComponent>(*model, *statusHost, *commands);
        // ChildrenSitAtTheirDesignBounds compares child bounds with the design rectangles as they
        // are, so it depends on the page having this size.
        page->setBounds(0, 0, 1052, 677);
        page->flushUpdates();
    }

    // Waits until the service's tasks are done, then runs the pass.
    void settle()
    {
        // A failed ASSERT leaves this helper, not the test that called it: the failure is
        // recorded, the pass is skipped and the test goes on.
        ASSERT_TRUE(rig.waitIdle());
        page->flushUpdates();
    }

    // Translates the parameter's id to the unit's short id and polls the unit's log for that id
    // with exactly this value. The value is the one sent to the unit, so 7.5 on a 0 to 10
    // parameter is looked up as 0.75. An unknown parameter gives false at once.
    bool unitReceived(int32_t parameterId, float unitValue)
    {
        ParameterInfo info;
        if (!rig.service.getParameterInfo(parameterId, info).ok)
            return false;
        return eventually(
            [&]
            {
                // The log is fetched again at each poll and searched from its start, so an earlier
                // write of the same value also counts as received.
                for (const auto& entry : rig.link.unit->setParameterLog())
                    if (entry.first == uint32_t(info.shortId) && entry.second == unitValue)
                        return true;
                return false;
            });
    }

    // Declared first and so destroyed last: the model below refers to its service.
    ServiceTestRig rig;
    RecordingDisplay bar;
    RecordingDisplay overlay;
    // These four stand in the order makePage fills them, so destruction runs from the page back to
    // the model and no object outlives what it refers to.
    std::unique_ptr<ParameterModel> model;
    std::unique_ptr<StatusHost> statusHost;
    std::unique_ptr<EditorCommands> commands;
    std::unique_ptr<EditComponent> page;

    // The model as the service sees it, to hand it notices directly.
    VelorixEditorService::Listener& notices() { return *model; }
};

// Returns the windows in the desktop's own order; TwoFailuresOpenTwoBoxesInOrder relies on it when
// it takes the first entry for the first error. The pointers are not owned and go stale once the
// boxes close.
std::vector<juce::AlertWindow*> openAlertWindows()
{
    std::vector<juce::AlertWindow*> windows;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            windows.push_back(window);
    return windows;
}

void closeAlertWindows()
{
    // Walks a list collected beforehand, so a window that leaves the desktop can't shift the ones
    // still to be closed.
    for (auto* window : openAlertWindows())
        window->exitModalState(0);
    // JUCE finishes a modal dismissal through the message loop, so messages must run before the
    // boxes are really gone.
    Testing::pumpMessages(50);
}
} // namespace

// The worker sends 1500 notices, 500 of each of three kinds, and together they may cost one update
// pass.
TEST_F(EditPageFixture, ManyNoticesFromAnotherThreadMakeOnePass)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    // Taken after makePage, whose own flush may already have counted.
    const int passes = page->getUpdatePassCount();

    std::thread worker(
        [this]
        {
            for (int i = 0; i < 500; ++i)
            {
                notices().parameterChanged(3, {});
                // The remainder keeps the index within the presets however many rounds run.
                notices().presetEntryChanged(i % presetCount);
                notices().stateChanged(State::Ready);
            }
        });
    // All notices must be in before the flush; one arriving later would rightly cause a second
    // pass and spoil the count.
    worker.join();
    page->flushUpdates();
    // Finds nothing pending, so it must not raise the count.
    page->flushUpdates();
    EXPECT_EQ(page->getUpdatePassCount(), passes + 1);
}

// Follows one value both ways: from service to widget on binding, from widget to unit on a pick,
// and nowhere once the attachment has ended.
TEST_F(EditPageFixture, WidgetShowsTheValueTheServiceConfirms)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    FakeWidget gain;
    // Binding hands over the info and the current value at once, as the checks below run without a
    // flush. The widget is declared first, so it outlives the attachment.
    auto attachment = std::make_unique<ParameterAttachment>(*model, gain, 3);
    ASSERT_TRUE(gain.hasInfo);
    EXPECT_EQ(gain.info.minimum, 0.0);
    EXPECT_EQ(gain.info.maximum, 10.0);
    ParameterValue before;
    ASSERT_TRUE(rig.service.getParameterValue(3, before).ok);
    EXPECT_EQ(gain.value, before.value);

    // With the range 0 to 10, 7.5 reaches the unit as 7.5 / 10 = 0.75, which a float holds
    // exactly, so the log can be compared without a tolerance.
    gain.pick(7.5);
    EXPECT_EQ(gain.value, 7.5) << "the change on its way is shown";
    EXPECT_TRUE(unitReceived(3, 0.75f));
    settle();
    EXPECT_DOUBLE_EQ(gain.value, 7.5);
    EXPECT_TRUE(page->isPresetModifiedShown());
    // The trailing star marks a preset with changes that are not saved.
    EXPECT_TRUE(page->getPresetNameLine().getText().endsWith(" *"));

    attachment.reset();
    EXPECT_FALSE(gain.valueChanged) << "an ended attachment leaves nothing behind";
    // The number of calls is compared because it also catches an update that happens to repeat the
    // old value.
    const int shown = gain.values;
    ASSERT_TRUE(rig.service.setParameterValue(3, {ParameterValue::Real, 2.0}, {}).ok);
    settle();
    EXPECT_EQ(gain.values, shown);
}

// The page is made before the rig attaches, so that the disconnected look is seen first and then
// has to give way.
TEST_F(EditPageFixture, BothDisplaysFollowTheServiceState)
{
    makePage();
    EXPECT_TRUE(bar.shown);
    EXPECT_EQ(bar.text, "Disconnected");
    EXPECT_TRUE(bar.errorLook);
    EXPECT_TRUE(overlay.shown);
    EXPECT_EQ(overlay.text, "Please connect Velorix");
    EXPECT_EQ(bar.progress, -1.0);

    ASSERT_TRUE(rig.attachAndRefresh());
    settle();
    // Once the service is ready the bar stays visible with empty text, while the overlay goes
    // away.
    EXPECT_TRUE(bar.shown);
    EXPECT_EQ(bar.text, "");
    EXPECT_FALSE(bar.busy);
    EXPECT_FALSE(overlay.shown);
    EXPECT_TRUE(page->getSaveButton().isEnabled());
}

TEST_F(EditPageFixture, ProgressShowsOnlyInStatesWithProgress)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    // The value is handed to the host while the service is Ready, so the display must still be
    // told -1.0 and not 0.25.
    statusHost->setProgress(0.25);
    page->flushUpdates();
    EXPECT_EQ(bar.progress, -1.0) << "Ready shows no progress";
}

// Slows the virtual unit down so that a refresh lasts long enough for a test to catch the
// Refreshing state.
struct SlowRefreshFixture : EditPageFixture
{
    SlowRefreshFixture() : EditPageFixture(slowUnit()) {}
    // Static because it runs before the base fixture, which takes its result, has been
    // constructed.
    static VirtualUnitConfig slowUnit()
    {
        VirtualUnitConfig config;
        config.latencyUs = 300;
        return config;
    }
};

TEST_F(SlowRefreshFixture, ReadyAfterRefreshingSelectsTheCurrentRowOnce)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    // Clears the selection, so that any row selected later must come from the page.
    page->getPresetList().selectRow(-1);

    DoneFlag refreshed;
    ASSERT_TRUE(rig.service.beginRefreshAll(refreshed.callback()).ok);
    // The refresh runs in the background; flushing before this state is seen could show the page
    // still in Ready.
    ASSERT_TRUE(eventually([this] { return rig.service.getState() == State::Refreshing; }));
    page->flushUpdates();
    EXPECT_EQ(bar.text, "Refreshing...");
    EXPECT_TRUE(bar.busy);
    EXPECT_FALSE(page->getSaveButton().isEnabled());
    // Entering Refreshing must leave the selection alone; the current row is selected on the way
    // back to Ready.
    EXPECT_EQ(page->getPresetList().getSelectedRow(), -1);

    ASSERT_TRUE(refreshed.wait());
    settle();
    EXPECT_EQ(page->getPresetList().getSelectedRow(), rig.service.getCurrentPresetIndex());

    // Ready again without a refresh in between leaves the selection alone.
    page->getPresetList().selectRow(-1);
    // Sent straight to the model, so this Ready arrives with no Refreshing before it.
    notices().stateChanged(State::Ready);
    page->flushUpdates();
    EXPECT_EQ(page->getPresetList().getSelectedRow(), -1);
}

TEST_F(EditPageFixture, TwoFailuresOpenTwoBoxesInOrder)
{
    makePage();
    // Removes boxes that earlier tests may have left, since the count below takes in every alert
    // window on the desktop.
    closeAlertWindows();
    page->showError("Failed to change preset");
    std::thread worker([this] { page->showError("Error getting param value"); });
    // Joining makes sure the second error is queued before the pass, and after the first.
    worker.join();
    EXPECT_TRUE(openAlertWindows().empty()) << "boxes open in the pass, not before";
    page->flushUpdates();
    const auto windows = openAlertWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]->getName(), "Error");
    // The description joins the window's name and its message with a full stop and a space:
    // "Error" and "Failed to change preset" here.
    EXPECT_EQ(windows[0]->getDescription(), "Error. Failed to change preset");
    EXPECT_EQ(windows[1]->getDescription(), "Error. Error getting param value");
    // Alert windows belong to the desktop, not the page, and would otherwise still be open in
    // later tests.
    closeAlertWindows();
}

TEST_F(EditPageFixture, PresetRowsShowTheServiceEntries)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    const auto& rows = page->getPresetList().getRows();
    ASSERT_EQ(int(rows.size()), presetCount);
    // Samples the first row, one further in and the last, where an index off by one would show.
    for (int index : {0, 5, presetCount - 1})
    {
        VelorixEditorService::SlotEntry entry;
        ASSERT_TRUE(rig.service.getPresetEntry(index, entry).ok);
        EXPECT_EQ(rows[size_t(index)].number, juce::String(rig.service.formatPresetNumber(index)));
        EXPECT_EQ(rows[size_t(index)].name, juce::String(entry.name));
        EXPECT_EQ(rows[size_t(index)].state, SlotLook::Named);
    }
    const int current = rig.service.getCurrentPresetIndex();
    EXPECT_EQ(page->getPresetList().getCurrentRow(), current);
    VelorixEditorService::SlotEntry entry;
    ASSERT_TRUE(rig.service.getPresetEntry(current, entry).ok);
    // The line reads number, " - ", name. The exact match also rules out the star of a modified
    // preset.
    EXPECT_EQ(page->getPresetNameLine().getText(),
              juce::String(rig.service.formatPresetNumber(current)) + " - " + juce::String(entry.name));
}

TEST_F(EditPageFixture, TheNameLineFollowsARenameOfTheCurrentSlot)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    const int current = rig.service.getCurrentPresetIndex();
    ASSERT_TRUE(rig.service.setPresetName(current, "Renamed Here", {}).ok);
    settle();
    // No star is expected here: a rename changes the name line but does not mark the preset as
    // modified.
    EXPECT_EQ(page->getPresetNameLine().getText(),
              juce::String(rig.service.formatPresetNumber(current)) + " - Renamed Here");
}

TEST_F(EditPageFixture, ChainAndRoutingFollowPositionParameters)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    // The position in the chain is compared with this one, so the test doesn't depend on the
    // unit's initial order.
    const int before = page->getSignalChain().findBlock(CompressorBlock)->order;

    // The compressor row's POST option.
    page->getRoutingRow(0).getOption(1).onClick();
    EXPECT_TRUE(unitReceived(164, 1.0f));
    settle();
    EXPECT_EQ(page->getRoutingRow(0).getSelectedOption(), 1);
    EXPECT_GT(page->getSignalChain().findBlock(CompressorBlock)->order, before);

    // Toggling a block writes the negation of its enable parameter.
    ParameterValue enabled;
    // Read before the toggle, because the expected write depends on it: an enabled block must send
    // 0, a disabled one 1.
    ASSERT_TRUE(rig.service.getParameterValue(72, enabled).ok);
    page->blockEnableToggled(CompressorBlock);
    EXPECT_TRUE(unitReceived(72, enabled.value != 0.0 ? 0.0f : 1.0f));
    settle();
    // The chain must show the opposite of the value read before the toggle.
    EXPECT_EQ(page->getSignalChain().findBlock(CompressorBlock)->enabled, enabled.value == 0.0);
}

TEST_F(EditPageFixture, SelectingABlockRebuildsThePanel)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    EXPECT_GT(page->getPanelAttachmentCount(), 0u) << "the amp block's panel at first";

    page->blockSelected(CabinetBlock);
    page->flushUpdates();
    page->flushUpdates(); // the cabinet name follows in the next pass
    EXPECT_EQ(page->getBlockNameLabel().getText(), "Cabinet");
    EXPECT_EQ(page->getSignalChain().getSelectedBlock(), CabinetBlock);
    ASSERT_NE(page->getCabinetSelector(), nullptr);
    std::string cabinet;
    ASSERT_TRUE(rig.service.getCurrentCabinetName(cabinet).ok);
    EXPECT_EQ(page->getCabinetSelector()->getText(), juce::String(cabinet));
    EXPECT_GT(page->getPanelAttachmentCount(), 0u);

    // Ids that have no panel. Each must empty the name, the lines, the attachments and the cabinet
    // selector left by the block before.
    for (int32_t block : {0, 20, 21, 22})
    {
        page->blockSelected(block);
        page->flushUpdates();
        EXPECT_EQ(page->getBlockNameLabel().getText(), "(No block selected)") << block;
        EXPECT_TRUE(page->getPanel().getLines().empty()) << block;
        EXPECT_EQ(page->getPanelAttachmentCount(), 0u) << "the old panel's widgets are unbound";
        EXPECT_EQ(page->getCabinetSelector(), nullptr);
    }
}

struct SubtypeCase
{
    int32_t subtype;
    int32_t block;
    bool noteShown;
};

class PitchNoteTest : public ::testing::TestWithParam<SubtypeCase>
{
};

// Builds its own rig instead of using the fixture, because the subtype belongs to the
// configuration and must be set before attaching.
TEST_P(PitchNoteTest, ShowsOnlyForThePitchShifterOnSubtypeZero)
{
    VirtualUnitConfig config;
    config.versions.subtype = GetParam().subtype;
    ServiceTestRig rig(config);
    ASSERT_TRUE(rig.attachAndRefresh());
    // The locals follow the same order as the fixture's members, so the page is destroyed first
    // and the displays outlive the host.
    RecordingDisplay bar, overlay;
    ParameterModel model(rig.service);
    StatusHost host(model, bar, overlay);
    EditorCommands commands(model, nullptr, host);
    EditComponent page(model, host, commands);
    page.flushUpdates();
    page.blockSelected(GetParam().block);
    page.flushUpdates();
    EXPECT_EQ(page.getPitchNote().isVisible(), GetParam().noteShown);
}

// One case meets both conditions and the other two break one each, so neither the block nor the
// subtype alone can bring up the note.
INSTANTIATE_TEST_SUITE_P(EditPage, PitchNoteTest,
                         ::testing::Values(SubtypeCase{0, PitchShifterBlock, true}, SubtypeCase{0, DelayBlock, false},
                                           SubtypeCase{1, PitchShifterBlock, false}),
                         [](const ::testing::TestParamInfo<SubtypeCase>& testInfo) {
                             // googletest accepts only letters, digits and underscores here, and
                             // the names must differ, hence the two numbers joined by plain words.
                             return "Subtype" + std::to_string(testInfo.param.subtype) + "Block" +
                                    std::to_string(testInfo.param.block);
                         });

TEST_F(EditPageFixture, ArrowsStopAtTheEnds)
{
    // Set before attaching, so that the service reads program 0 as the current preset.
    rig.link.unit->setCurrentProgram(0);
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    ASSERT_EQ(rig.service.getCurrentPresetIndex(), 0);
    page->getPresetList().selectRow(-1);
    page->selectPreviousPreset();
    // At preset 0 there is no wrap to the last one: the cleared selection stays as it was.
    EXPECT_EQ(page->getPresetList().getSelectedRow(), -1);

    page->selectNextPreset();
    // The step counts from the current preset, 0 + 1 = 1; from the cleared row it would have given
    // -1 + 1 = 0.
    EXPECT_EQ(page->getPresetList().getSelectedRow(), 1);
    ASSERT_TRUE(eventually([this] { return rig.link.unit->currentProgram() == 1; }));
}

TEST(EditPageLayoutTest, RoutingOptionsSitAtTheirComputedBounds)
{
    struct Case
    {
        int row, k, n, inset, shift;
        juce::Rectangle<int> bounds;
    };
    // These cases fit a 104 px wide strip from x 328 with rows 18 px apart. Row 10 with three
    // options, inset 2 and shift 3 gives a width of (104 - 4) / 3 = 33, x = 328 + 2 + 3 + 2 * 33 =
    // 399 for option 2, and y = 421 + 10 * 18 = 601.
    const Case cases[] = {
        {0, 0, 2, 0, 0, {328, 421, 52, 18}},   {0, 1, 2, 0, 0, {380, 421, 52, 18}},
        {10, 2, 3, 2, 3, {399, 601, 33, 18}},  {13, 0, 5, 3, 11, {342, 655, 19, 18}},
        {13, 4, 5, 3, 11, {418, 655, 19, 18}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoutingRow::optionBounds(c.row, c.k, c.n, c.inset, c.shift), c.bounds) << c.row << "/" << c.k;
    EXPECT_STREQ(blockDisplayName(23), "Pitchshifter");
    // An id without a name gives an empty string, not a null pointer.
    EXPECT_STREQ(blockDisplayName(24), "");
}

TEST(EditPageLayoutTest, PartsLieOnThePageApartAndInLine)
{
    using namespace EditPageLayout;
    const Part nameLine{"preset name", presetNameLine}, previous{"previous", previousArrow}, next{"next", nextArrow};
    const Part save{"save", saveButton}, saveAs{"save as", saveAsButton};
    const Part list{"preset list", presetList}, manager{"preset manager", presetManagerButton};
    const Part routing{"routing title", routingTitle}, title{"block name", blockName}, panel{"panel", panelViewport};
    // The pitch note is left out because it overlaps the signal chain, and the parts in this list
    // must not touch each other.
    std::vector<Part> parts{nameLine, previous, next, save, saveAs, list, manager, {"signal chain", signalChain},
                            routing,  title,    panel};
    // The preset line reads across the top; the manager button stands under
    // the list; the block's name heads its panel.
    expectRow({nameLine, previous, next, save, saveAs});
    EXPECT_EQ(save.bounds.getWidth(), saveAs.bounds.getWidth());
    expectAbove(list, manager);
    expectUnder(manager, list);
    expectAbove(title, panel);
    EXPECT_EQ(title.bounds.getHorizontalRange(), panel.bounds.getHorizontalRange());
    EXPECT_TRUE(signalChain.contains(pitchNote)) << "the pitch note is drawn inside the chain";

    // Six knobs at one pitch, each under its name, its value over its lower half.
    std::vector<Part> knobs, names, values;
    for (int i = 0; i < ampKnobCount; ++i)
    {
        knobs.push_back({ampKnobs[i].name, ampKnobBounds(i)});
        names.push_back({numbered("name", i), ampNameBounds(i)});
        values.push_back({numbered("value", i), ampValueBounds(i)});
        expectAbove(names.back(), knobs.back());
        // The value starts at or below the knob's centre line, and its own centre must still fall
        // inside the knob.
        EXPECT_GE(values.back().bounds.getY(), knobs.back().bounds.getCentreY()) << values.back();
        EXPECT_TRUE(knobs.back().bounds.contains(values.back().bounds.getCentre())) << values.back();
        // The labels' artwork sits 2 px left of the knobs'.
        expectUnder(names.back(), knobs.back(), 2);
        expectUnder(values.back(), knobs.back(), 2);
    }
    for (const auto* row : {&knobs, &names, &values})
        expectEvenlySpaced(*row);
    expectApart(values);
    // Must run before the knobs join the list, since the values lie on top of them by design.
    expectApart(values, parts);
    parts.insert(parts.end(), knobs.begin(), knobs.end());
    parts.insert(parts.end(), names.begin(), names.end());

    // The routing rows stack at one pitch under their title, each row's
    // options left to right inside it.
    std::vector<Part> rows;
    const auto& descriptions = routingRows();
    for (int r = 0; r < int(descriptions.size()); ++r)
    {
        const auto& d = descriptions[size_t(r)];
        rows.push_back({d.caption, RoutingRow::rowBounds(r)});
        std::vector<Part> options;
        const int n = int(d.options.size());
        for (int k = 0; k < n; ++k)
        {
            options.push_back({d.options[size_t(k)], RoutingRow::optionBounds(r, k, n, d.inset, d.shift)});
            // Inset and shift move the options within the row, so a wrong pair would push the
            // first or last one out of it.
            EXPECT_TRUE(rows.back().bounds.contains(options.back().bounds)) << rows.back() << " / " << options.back();
        }
        expectRow(options);
    }
    expectEvenlySpaced(rows);
    expectAbove(routing, rows.front());
    parts.insert(parts.end(), rows.begin(), rows.end());

    expectInside(designPage, parts);
    expectInside(designPage, values);
    // Comes last, when the list holds the fixed parts, knobs, names and routing rows, so these are
    // checked against one another as well.
    expectApart(parts);
}

TEST_F(EditPageFixture, ChildrenSitAtTheirDesignBounds)
{
    // The service is never attached: positions must not depend on data from a unit.
    makePage();
    using namespace EditPageLayout;
    const std::pair<juce::Component*, juce::Rectangle<int>> children[] = {
        {&page->getPresetList(), presetList},
        {&page->getPresetNameLine(), presetNameLine},
        {&page->getSaveButton(), saveButton},
        {&page->getSaveAsButton(), saveAsButton},
        {&page->getSignalChain(), signalChain},
        {&page->getPitchNote(), pitchNote},
        {&page->getBlockNameLabel(), blockName},
        {&page->getPanelViewport(), panelViewport},
        {&page->getPresetManagerButton(), presetManagerButton},
    };
    for (const auto& [child, bounds] : children)
        EXPECT_EQ(child->getBounds(), bounds) << child->getTitle();
    for (int i = 0; i < ampKnobCount; ++i)
    {
        EXPECT_EQ(page->getAmpKnob(i).getBounds(), ampKnobBounds(i)) << i;
        EXPECT_EQ(page->getAmpValueLabel(i).getBounds(), ampValueBounds(i)) << i;
    }
    // Routing options in page coordinates.
    for (int r = 0; r < int(routingRows().size()); ++r)
    {
        auto& row = page->getRoutingRow(r);
        const auto& d = routingRows()[size_t(r)];
        const int n = row.getOptionCount();
        // The count also feeds the expected widths below, so a mismatch stops the test before it
        // compares misleading bounds.
        ASSERT_EQ(n, int(d.options.size())) << d.caption;
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(row.getOption(k).getBounds() + row.getPosition(),
                      RoutingRow::optionBounds(r, k, n, d.inset, d.shift))
                << d.caption << " " << k;
    }
    EXPECT_EQ(page->getPanelViewport().getScrollBarThickness(), 16);
}

TEST_F(EditPageFixture, EqPanelCurveFollowsTheBlocksKnobsAsTheyChange)
{
    ASSERT_TRUE(rig.attachAndRefresh());
    makePage();
    page->blockSelected(ParametricEQ1Block);
    page->flushUpdates();
    auto* curve = page->getPanel().getResponseCurve();
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->getTraces().size(), 2u);

    // On, a peak, then its level moved as a drag moves it: each value the
    // service confirms redraws the curve in the next pass.
    const auto set = [&](int32_t id, ParameterValue value)
    {
        // A failure here leaves the lambda alone; settle then doesn't run and the test continues
        // with the old curve.
        ASSERT_TRUE(rig.service.setParameterValue(id, value, {}).ok);
        settle();
    };
    set(109, {ParameterValue::Integer, 1.0});
    set(110, {ParameterValue::Integer, 11.0});
    for (const double level : {2.0, 4.5, 9.0})
    {
        set(112, {ParameterValue::Real, level});
        // The curve is asked for again in each round, so the check doesn't rest on the pointer
        // fetched before the changes.
        const auto& traces = page->getPanel().getResponseCurve()->getTraces();
        EXPECT_FALSE(traces[0].dimmed);
        // The peak is read from the drawn response, not from the parameter, so it may differ
        // slightly from the level set.
        EXPECT_NEAR(traces[0].response.peakDecibels(), level, 0.2);
        EXPECT_NEAR(traces[1].response.peakDecibels(), level, 0.2) << "the chain holds the block";
    }

    // A block without a curve drops it.
    page->blockSelected(DelayBlock);
    page->flushUpdates();
    EXPECT_EQ(page->getPanel().getResponseCurve(), nullptr);
}
