/*
 * Runs the three settings pages against a virtual unit in the same process and checks both
 * directions: a click or drag must reach the unit's parameter log, and a value changed on the unit
 * must show on the page after a refresh. The fixture builds the service's model first and the
 * pages on top of it. Its settle call divides a test in two: before it a control shows a change
 * still on its way, after it the confirmed value. Tables of expected controls are compared with
 * what the pages made and with the parameter catalogue.
 */
#include "CCAssignComponent.h"
#include "EditComponent.h"
#include "StatusHost.h"
#include "FootswitchAssignComponent.h"
#include "GlobalComponent.h"
#include "ParameterCatalogue.h"
#include "ParameterKnob.h"
#include "ServiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

using namespace Velorix;
using namespace Velorix::Testing;
using Kind = SettingsControl::Kind;

namespace
{
// Ignores every status call. One instance fills both display arguments of StatusHost.
struct NullDisplay : iStatusDisplay
{
    void setStatusText(const juce::String&, bool) override {}
    void setBusy(bool) override {}
    void setShown(bool) override {}
    void setProgress(double) override {}
};

// The edit page with the three settings pages handed to it as the main
// window does, on a service attached to an in-process virtual unit.
struct SettingsPagesFixture : ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with empty
        // page pointers. TearDown still runs, and resetting an empty unique_ptr does nothing.
        ASSERT_TRUE(rig.attachAndRefresh());
        model = std::make_unique<ParameterModel>(rig.service);
        statusHost = std::make_unique<StatusHost>(*model, display, display);
        commands = std::make_unique<EditorCommands>(*model, nullptr, *statusHost);
        editPage = std::make_unique<EditComponent>(*model, *statusHost, *commands);
        global = std::make_unique<GlobalComponent>(*model);
        footswitches = std::make_unique<FootswitchAssignComponent>(*model);
        midiCC = std::make_unique<CCAssignComponent>(*model);
        settle();
    }

    void TearDown() override
    {
        // The pages were made on *model, so they go before it, in the reverse order of their
        // making. A test may have reset some of them already.
        midiCC.reset();
        footswitches.reset();
        global.reset();
        editPage.reset();
        model.reset();
    }

    // Waits for the service's tasks, then runs the update passes.
    void settle()
    {
        // The order matters: flushing first would miss the results of tasks that are still
        // running. A failed ASSERT leaves only this function, so the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(rig.waitIdle());
        model->flushUpdates();
    }

    // Sets a global on the unit's side, as the unit's own controls would.
    void setUnitGlobal(int32_t id, float unitValue)
    {
        // Takes a copy of the globals, changes one slot and writes the whole set back. The slot
        // comes from the catalogue's storage entry, which is used without a check, so the id must
        // be that of a stored global. Tests call refreshFromUnit afterwards to bring the change to
        // the pages.
        auto globals = rig.link.unit->globals();
        globals[uint32_t(ParameterCatalogue::storage(id)->slot)] = unitValue;
        rig.link.unit->setGlobals(globals);
    }

    // Reads everything from the unit again, as a refresh does.
    void refreshFromUnit()
    {
        // beginRefreshAll only starts the work: its ok says the refresh was accepted, and the flag
        // says it has finished. The flag is a local that the callback reports to, so it is waited
        // for before the function ends.
        DoneFlag refreshed;
        ASSERT_TRUE(rig.service.beginRefreshAll(refreshed.callback()).ok);
        ASSERT_TRUE(refreshed.wait());
        settle();
    }

    bool unitReceived(int32_t id, float unitValue)
    {
        // The value reaches the unit some time after the click, hence eventually. The log is keyed
        // by the catalogue's shortId and not by the parameter id, and values are compared as exact
        // floats. The whole log is searched, not just its last entry, and an id the catalogue
        // lacks gives false.
        const auto* row = ParameterCatalogue::find(id);
        return row != nullptr && eventually([&] {
                   for (const auto& entry : rig.link.unit->setParameterLog())
                       if (entry.first == uint32_t(row->shortId) && entry.second == unitValue)
                           return true;
                   return false;
               });
    }

    // Kind and id are not enough to name a control, because a radio group has one button per
    // choice under a single id; the caption tells them apart. Line breaks are part of the caption
    // and must be given. In the footswitch grid the cells of a row share all three, and the first
    // of them is returned.
    static const SettingsControl& control(const SettingsPage& page, Kind kind, int32_t id, const juce::String& caption)
    {
        const auto& controls = page.getControls();
        const auto found = std::find_if(controls.begin(), controls.end(), [&](const SettingsControl& c) {
            return c.kind == kind && c.parameterId == id && c.caption == caption;
        });
        // A reference cannot be null, so a missing control is reported by an exception, which
        // GoogleTest records as a failure of the running test.
        if (found == controls.end())
            throw std::runtime_error("no control " + caption.toStdString());
        return *found;
    }

    static SimpleImageButton& button(const SettingsPage& page, Kind kind, int32_t id, const juce::String& caption)
    {
        // A dynamic_cast to a reference throws std::bad_cast when the component is of another
        // class, so a wrong control fails the test here.
        return dynamic_cast<SimpleImageButton&>(*control(page, kind, id, caption).component);
    }

    // Looks at direct children only and gives null when no title matches, so callers assert on the
    // result.
    static juce::Component* childTitled(juce::Component& page, const juce::String& title)
    {
        for (auto* child : page.getChildren())
            if (child->getTitle() == title)
                return child;
        return nullptr;
    }

    // Members are destroyed in reverse order of declaration. Declared first, the rig and the
    // display outlive everything that was built with them.
    ServiceTestRig rig;
    NullDisplay display;
    std::unique_ptr<ParameterModel> model;
    std::unique_ptr<StatusHost> statusHost;
    std::unique_ptr<EditorCommands> commands;
    std::unique_ptr<EditComponent> editPage;
    std::unique_ptr<GlobalComponent> global;
    std::unique_ptr<FootswitchAssignComponent> footswitches;
    std::unique_ptr<CCAssignComponent> midiCC;
};

// What the pages must show: one line per control, as the page layouts list
// them, with what the catalogue must say of the parameter (its name, or for
// the MIDI CC rows the default CC number).
struct Expected
{
    Kind kind;
    int32_t id;
    std::string caption;
    double value; // a radio choice's value, a grid cell's switch code
    std::string catalogueName; // empty: not checked
    double catalogueDefault;
};

// Marks a line whose default is not checked. It has to differ from every default in the tables,
// which run from 3 to 90. Comparing doubles for equality works here because the constant is copied
// and never computed.
constexpr double anyDefault = -1000.0;

// A radio group takes one line per choice, with the same id and name but another caption and
// value. The value is the parameter's, not the position on the page: MONO is 1 and STEREO is 0.
// Three menus have an empty caption and are told apart by their ids.
std::vector<Expected> expectedGlobalControls()
{
    return {
        {Kind::Knob,        136, "MAIN",               0, "Main Level",   anyDefault},
        {Kind::Knob,        137, "AUX",                0, "Aux Level",    anyDefault},
        {Kind::Knob,        138, "PHONES",             0, "Phones Level", anyDefault},
        {Kind::Knob,         79, "LOOP\nSEND",         0, "Snd Lvl",      anyDefault},
        {Kind::Knob,         80, "LOOP\nRETURN",       0, "Ret Lvl",      anyDefault},
        {Kind::Menu,        175, "LEVEL KNOB ASSIGN:", 0, "Level Assign", anyDefault},
        {Kind::Knob,         68, "THRESH.",            0, "Global Thrsh", anyDefault},
        {Kind::Knob,         69, "ATTACK",             0, "Global Attak", anyDefault},
        {Kind::Knob,         70, "RELEASE",            0, "Global Rleas", anyDefault},
        {Kind::Knob,         71, "RATIO",              0, "Global Ratio", anyDefault},
        {Kind::Toggle,      373, "USE\nGLOBAL",        0, "Gate Setting", anyDefault},
        {Kind::Radio,        14, "NONE",               0, "Enable",       anyDefault},
        {Kind::Radio,        14, "MAINS\nONLY",        1, "Enable",       anyDefault},
        {Kind::Radio,        14, "AUX\nONLY",          2, "Enable",       anyDefault},
        {Kind::Radio,        14, "BOTH",               3, "Enable",       anyDefault},
        {Kind::Toggle,       12, "ENABLE",             0, "PowerAmp",     anyDefault},
        {Kind::Menu,        143, "IN:",                0, "MIDI In",      anyDefault},
        {Kind::Menu,        144, "OUT:",               0, "MIDI Out",     anyDefault},
        {Kind::Menu,        174, "CLOCK:",             0, "MIDI Clock",   anyDefault},
        {Kind::Toggle,      145, "MIDI THRU",          0, "MIDI Thru",    anyDefault},
        {Kind::Radio,       139, "MONO",               1, "Main Mode",    anyDefault},
        {Kind::Radio,       139, "STEREO",             0, "Main Mode",    anyDefault},
        {Kind::Radio,       139, "DUAL\nLEFT",         2, "Main Mode",    anyDefault},
        {Kind::Radio,       139, "DUAL\nRIGHT",        3, "Main Mode",    anyDefault},
        {Kind::Radio,       140, "MONO",               1, "Aux Mode",     anyDefault},
        {Kind::Radio,       140, "STEREO",             0, "Aux Mode",     anyDefault},
        {Kind::Radio,       140, "DUAL\nLEFT",         2, "Aux Mode",     anyDefault},
        {Kind::Radio,       140, "DUAL\nRIGHT",        3, "Aux Mode",     anyDefault},
        {Kind::Radio,        78, "MUTE\nSEND",         0, "Mode",         anyDefault},
        {Kind::Radio,        78, "MUTE\nRETURN",       1, "Mode",         anyDefault},
        {Kind::Radio,        78, "AUX\nINPUT",         2, "Mode",         anyDefault},
        {Kind::Radio,        78, "EXPRESSION",         3, "Mode",         anyDefault},
        {Kind::Toggle,      147, "SILENT",             0, "Tuner Silent", anyDefault},
        {Kind::NumberField, 165, "REF:",               0, "Tuner Ref",    anyDefault},
        {Kind::Menu,        146, "",                   0, "Preset Index", anyDefault},
        {Kind::Menu,        142, "MODE:",              0, "TapTmpo Mode", anyDefault},
        {Kind::NumberField, 360, "GLOBAL\nTEMPO:",     0, "Global BPM",   anyDefault},
        {Kind::Menu,        148, "",                   0, "Contrast",     anyDefault},
        {Kind::Menu,        368, "",                   0, "Default Prst", anyDefault},
    };
}

// Gives 3 menu rows of 12 switches and 19 block rows of 12, so 36 menus and 228 grid cells, 264
// lines in all.
std::vector<Expected> expectedFootswitchControls()
{
    struct Switch
    {
        const char* caption;
        const char* catalogueSuffix;
        int code;
        int32_t mode, presetA, presetB;
    };
    // The code does not follow the position in the list. DOWN stands last but has code 5, so "6"
    // starts at 6, "0" has 10 and UP has 11. The catalogue writes UP and DOWN as + and -, which is
    // why the suffix is separate from the caption.
    const Switch switches[] = {
        {"1",    "1", 0, 127, 128, 129}, {"2", "2",  1, 130, 131, 132}, {"3",  "3", 2, 133, 134, 135},
        {"4",    "4", 3, 319, 320, 321}, {"5", "5",  4, 322, 323, 324}, {"6",  "6", 6, 325, 326, 327},
        {"7",    "7", 7, 328, 329, 330}, {"8", "8",  8, 331, 332, 333}, {"9",  "9", 9, 334, 335, 336},
        {"0",    "0", 10, 337, 338, 339}, {"UP", "+", 11, 340, 341, 342}, {"DOWN", "-", 5, 343, 344, 345},
    };
    struct Block
    {
        const char* caption;
        int32_t id;
        const char* catalogueName;
    };
    // The names are compared letter for letter with the catalogue, short forms such as "Buttn"
    // included. The ids do not run in list order: Phaser is 270 and Tremolo, after it, 269.
    const Block blocks[] = {
        {"Amp",        263, "Button"}, {"Boost",      264, "Button"},      {"Echo",    265, "Button"},
        {"Reverb",     266, "Button"}, {"Chorus",     267, "Button"},      {"Flanger", 268, "Button"},
        {"Phaser",     270, "Button"}, {"Tremolo",    269, "Button"},      {"Pitchshifter", 377, "Button"},
        {"Noise Gate", 271, "Gate Button"}, {"Compressor", 272, "Button"}, {"Loop",    280, "Button"},
        {"Wah",        278, "Button"}, {"Volume",     279, "Volume Buttn"}, {"Graphic EQ", 273, "Buttn"},
        {"Pre Filter", 274, "Button"}, {"PEQ-1",      275, "Button"},      {"PEQ-2",   276, "Button"},
        {"PEQ-3",      277, "Button"},
    };
    std::vector<Expected> expected;
    const char* rows[] = {"MODE", "PRESET A", "PRESET B"};
    for (int row = 0; row < 3; ++row)
        for (const auto& s : switches)
        {
            // For switch "4" in row 1 this gives id 320, the caption "PRESET A 4" and the name
            // "FS4 Preset A". In row 0, UP gives "MODE UP" and "Footswitch +".
            const int32_t id = row == 0 ? s.mode : row == 1 ? s.presetA : s.presetB;
            const std::string name = row == 0 ? std::string("Footswitch ") + s.catalogueSuffix
                                              : std::string("FS") + s.catalogueSuffix + " Preset " + (row == 1 ? "A" : "B");
            expected.push_back({row == 0 ? Kind::Menu : Kind::IntMenu, id, std::string(rows[row]) + " " + s.caption, 0,
                                name, anyDefault});
        }
    // The twelve cells of a block share one parameter and one caption, so the switch code is what
    // keeps their lines distinct.
    for (const auto& b : blocks)
        for (const auto& s : switches)
            expected.push_back({Kind::AssignCell, b.id, b.caption, double(s.code), b.catalogueName, anyDefault});
    return expected;
}

// The name is left empty, so only the default CC number is checked against the catalogue. Defaults
// may repeat: PRE FILTER and FS 3 both have 12.
std::vector<Expected> expectedMidiControls()
{
    return {
        {Kind::IntMenu, 306, "WAH PEDAL",          0, "", 21}, {Kind::IntMenu, 307, "VOL PEDAL",    0, "", 22},
        {Kind::IntMenu, 308, "EXPRESSION PEDAL A", 0, "", 23}, {Kind::IntMenu, 309, "EXPRESSION PEDAL B", 0, "", 24},
        {Kind::IntMenu, 300, "TAP TEMPO",          0, "", 18}, {Kind::IntMenu, 282, "BYPASS",       0, "", 80},
        {Kind::IntMenu, 283, "LOOP",               0, "", 81}, {Kind::IntMenu, 305, "VOLUME",       0, "", 20},
        {Kind::IntMenu, 304, "WAH",                0, "", 19}, {Kind::IntMenu, 284, "BOOST",        0, "", 82},
        {Kind::IntMenu, 285, "EFFECT",             0, "", 83}, {Kind::IntMenu, 286, "CHORUS",       0, "", 25},
        {Kind::IntMenu, 287, "FLANGER",            0, "", 26},
        {Kind::IntMenu, 288, "PHASER",             0, "", 27}, {Kind::IntMenu, 289, "TREMOLO",      0, "", 28},
        {Kind::IntMenu, 397, "PITCHSHIFTER",       0, "", 29}, {Kind::IntMenu, 290, "ECHO",         0, "", 84},
        {Kind::IntMenu, 291, "REVERB",             0, "", 85}, {Kind::IntMenu, 292, "GATE",         0, "", 86},
        {Kind::IntMenu, 299, "COMPRESSOR",         0, "", 17}, {Kind::IntMenu, 293, "GRAPHIC EQ",   0, "", 87},
        {Kind::IntMenu, 294, "PRE FILTER",         0, "", 12}, {Kind::IntMenu, 295, "PEQ-1",        0, "", 88},
        {Kind::IntMenu, 296, "PEQ-2",              0, "", 89}, {Kind::IntMenu, 297, "PEQ-3",        0, "", 90},
        {Kind::IntMenu, 298, "AMP",                0, "", 16},
        {Kind::IntMenu, 301, "FS 1",               0, "", 13}, {Kind::IntMenu, 302, "FS 2",         0, "", 14},
        {Kind::IntMenu, 303, "FS 3",               0, "", 12}, {Kind::IntMenu, 346, "FS 4",         0, "", 11},
        {Kind::IntMenu, 347, "FS 5",               0, "", 10}, {Kind::IntMenu, 348, "FS 6",         0, "", 9},
        {Kind::IntMenu, 349, "FS 7",               0, "", 8},  {Kind::IntMenu, 350, "FS 8",         0, "", 7},
        {Kind::IntMenu, 351, "FS 9",               0, "", 6},  {Kind::IntMenu, 352, "FS 0",         0, "", 5},
        {Kind::IntMenu, 353, "FS +",               0, "", 4},  {Kind::IntMenu, 354, "FS -",         0, "", 3},
    };
}

// Tells which kinds the page returns from widgetsFor. Toggles, radio choices and grid cells are
// not among them; the page keeps those up to date through subscriptions of its own.
bool boundByAttachment(Kind kind)
{
    return kind == Kind::Knob || kind == Kind::Menu || kind == Kind::IntMenu || kind == Kind::NumberField;
}
} // namespace

TEST_F(SettingsPagesFixture, EveryControlHasThePartsParameterAndKind)
{
    const std::pair<SettingsPage*, std::vector<Expected>> pages[] = {
        {global.get(), expectedGlobalControls()},
        {footswitches.get(), expectedFootswitchControls()},
        {midiCC.get(), expectedMidiControls()},
    };
    for (const auto& [page, expected] : pages)
    {
        // Every control the page made, by what it is.
        std::map<std::tuple<int, int32_t, std::string, double>, const SettingsControl*> made;
        // emplace refuses a key that is already there, so a control made twice fails here. With
        // the equal counts and the search for each expected line below, this shows that the page
        // has neither a missing control nor an extra one.
        for (const auto& control : page->getControls())
            EXPECT_TRUE(made.emplace(std::make_tuple(int(control.kind), control.parameterId,
                                                     control.caption.toStdString(), control.value),
                                     &control)
                            .second)
                << "twice: " << control.caption;
        EXPECT_EQ(made.size(), expected.size());
        for (const auto& want : expected)
        {
            SCOPED_TRACE(testing::Message() << "'" << want.caption << "' id " << want.id << " kind " << want.kind);
            const auto found = made.find(std::make_tuple(int(want.kind), want.id, want.caption, want.value));
            // found is dereferenced next, so the test has to stop when the control is missing. The
            // lines after it are then not checked.
            ASSERT_NE(found, made.end()) << "missing";
            const auto& got = *found->second;

            const auto* row = ParameterCatalogue::find(want.id);
            ASSERT_NE(row, nullptr);
            if (!want.catalogueName.empty())
            {
                EXPECT_EQ(std::string(row->name), want.catalogueName);
            }
            if (want.catalogueDefault != anyDefault)
            {
                EXPECT_EQ(row->defaultValue, want.catalogueDefault);
            }
            // A radio choice stands for a value in the range; grid cells and
            // the MIDI CC menus work on the ranges their Parts give.
            const bool inRange = want.kind != Kind::Radio || (want.value >= row->minimum && want.value <= row->maximum);
            EXPECT_TRUE(inRange);
            // Twelve switches with two states each take the values 0 to 23, and -1 stands for no
            // switch. The highest, 23, is UP inverted: 11 * 2 + 1.
            if (want.kind == Kind::AssignCell)
            {
                EXPECT_TRUE(row->minimum == -1 && row->maximum == 23);
            }
            // MIDI controller numbers are seven bits wide, so the menus' parameters run from 0 to
            // 127.
            if (page == midiCC.get())
            {
                EXPECT_TRUE(row->minimum == 0 && row->maximum == 127);
            }

            // An id can have several widgets, as a knob has its value label too, so the control's
            // own component is looked for by address.
            const auto widgets = page->widgetsFor(want.id);
            const bool registered = std::any_of(widgets.begin(), widgets.end(), [&](iParameterWidget* w) {
                return &w->asComponent() == got.component;
            });
            EXPECT_EQ(registered, boundByAttachment(want.kind));
            EXPECT_TRUE(got.component->isVisible());
            // getBounds is relative to the parent, so this compares like with like for direct
            // children of the page.
            EXPECT_TRUE(page->getLocalBounds().contains(got.component->getBounds()));
        }
    }
}

TEST_F(SettingsPagesFixture, EveryControlIsNamedAndValuedForAccessibility)
{
    using Role = juce::AccessibilityRole;
    // Where two roles are listed either will do. A kind without an entry would make the at call
    // below throw, so a new kind needs a line here.
    const std::map<Kind, std::vector<Role>> rolesOfKind = {
        {Kind::Knob, {Role::slider}},
        {Kind::Menu, {Role::comboBox}},
        {Kind::IntMenu, {Role::comboBox}},
        {Kind::NumberField, {Role::label, Role::editableText}},
        {Kind::Toggle, {Role::button, Role::toggleButton}},
        {Kind::Radio, {Role::radioButton}},
        {Kind::AssignCell, {Role::button}},
    };
    for (SettingsPage* page : {static_cast<SettingsPage*>(global.get()), static_cast<SettingsPage*>(footswitches.get()),
                               static_cast<SettingsPage*>(midiCC.get())})
    {
        page->addToDesktop(0); // accessibility needs a window
        for (const auto& c : page->getControls())
        {
            // Line breaks only shape the caption on the page. The accessible title has spaces
            // instead, as in "DUAL LEFT", and may go on after the caption.
            const auto caption = c.caption.replace("\n", " ");
            SCOPED_TRACE(caption.toStdString());
            auto* handler = c.component->getAccessibilityHandler();
            ASSERT_NE(handler, nullptr);
            const auto& roles = rolesOfKind.at(c.kind);
            EXPECT_NE(std::find(roles.begin(), roles.end(), handler->getRole()), roles.end());
            EXPECT_TRUE(handler->getTitle().startsWith(caption)) << handler->getTitle();
            if (c.kind == Kind::Radio)
            {
                EXPECT_EQ(handler->getCurrentState().isChecked(),
                          dynamic_cast<SimpleImageButton&>(*c.component).isSelected());
            }
            // Toggles and radio choices are not asked for a value; the radio state was compared as
            // checked above. The other kinds must give a text that is not empty.
            if (c.kind == Kind::Toggle || c.kind == Kind::Radio)
                continue;
            ASSERT_NE(handler->getValueInterface(), nullptr);
            EXPECT_TRUE(handler->getValueInterface()->getCurrentValueAsString().isNotEmpty());
        }
        page->removeFromDesktop();
    }
    auto& cell = footswitches->getCell(0, 0);
    // The loop took the page off the desktop again, so it is put back before the cell is asked for
    // its handler. The value read out must be the name of the state the cell shows.
    footswitches->addToDesktop(0);
    EXPECT_EQ(cell.getAccessibilityHandler()->getValueInterface()->getCurrentValueAsString(),
              FootswitchCell::stateName(cell.getShownState()));
    footswitches->removeFromDesktop();
}

TEST_F(SettingsPagesFixture, PagesEndTheirBindingsWhenTheyGo)
{
    const size_t withPages = model->getSubscriberCount();
    // Counted before the resets, since a page that is gone cannot be asked. The figures named
    // below add up to 102, and the subscriptions of the toggles, radio groups and grid rows come
    // on top.
    const size_t bindings = midiCC->getBindingCount() + footswitches->getBindingCount() + global->getBindingCount();
    // 38 MIDI CC menus, 36 footswitch menus, 9 knobs with their labels, 8 menus, 2 fields, and
    // at least one subscription for the toggles, the radio groups and each grid row.
    EXPECT_GT(bindings, size_t(38 + 36 + 9 * 2 + 8 + 2));
    midiCC.reset();
    footswitches.reset();
    global.reset();
    // The difference is compared because the edit page is still alive and may hold subscriptions
    // of its own. A smaller difference would mean that a page left a subscriber behind in the
    // model, a larger one that it ended more than it counted.
    EXPECT_EQ(withPages - model->getSubscriberCount(), bindings);
}

TEST_F(SettingsPagesFixture, TogglesAndRadiosShowTheUnitAfterARefresh)
{
    setUnitGlobal(147, 0.0f);
    setUnitGlobal(12, 1.0f);
    setUnitGlobal(139, 1.0f);
    setUnitGlobal(14, 3.0f);
    refreshFromUnit();
    EXPECT_FALSE(button(*global, Kind::Toggle, 147, "SILENT").isSelected());
    EXPECT_TRUE(button(*global, Kind::Toggle, 12, "ENABLE").isSelected());
    for (const auto& c : global->getControls())
    {
        // Only the two groups set above have a known value here, so the other radio choices are
        // passed over.
        if (c.kind != Kind::Radio || (c.parameterId != 139 && c.parameterId != 14))
            continue;
        // In each group the one choice whose value equals the unit's must be selected and the
        // others not: with 139 at 1 that is MONO, with 14 at 3 it is BOTH.
        const double unitValue = c.parameterId == 139 ? 1.0 : 3.0;
        EXPECT_EQ(dynamic_cast<SimpleImageButton*>(c.component)->isSelected(), c.value == unitValue) << c.caption;
    }

    // The second round moves both parameters to another value. It fails if the page read the unit
    // only once or left the former choice selected.
    setUnitGlobal(12, 0.0f);
    setUnitGlobal(14, 1.0f);
    refreshFromUnit();
    EXPECT_FALSE(button(*global, Kind::Toggle, 12, "ENABLE").isSelected());
    EXPECT_TRUE(button(*global, Kind::Radio, 14, "MAINS\nONLY").isSelected());
    EXPECT_FALSE(button(*global, Kind::Radio, 14, "BOTH").isSelected());
}

TEST_F(SettingsPagesFixture, ARadioChoiceShowsAtOnceAndTheGroupFollowsTheService)
{
    auto& stereo = button(*global, Kind::Radio, 139, "STEREO");
    auto& mono = button(*global, Kind::Radio, 139, "MONO");
    ParameterValue before;
    // The test needs STEREO, value 0, to start with. If MONO were chosen already, the click would
    // have no change to show.
    ASSERT_TRUE(rig.service.getParameterValue(139, before).ok);
    ASSERT_EQ(before.value, 0.0);
    ASSERT_TRUE(stereo.isSelected());

    // Calling onClick runs the handler directly, without a mouse event. What the buttons show
    // before settle therefore comes from the click alone.
    mono.onClick();
    EXPECT_TRUE(mono.isSelected());
    EXPECT_FALSE(stereo.isSelected()) << "the group shows the choice on its way";
    EXPECT_TRUE(unitReceived(139, 1.0f));
    // Now the confirmed value has been delivered. A group that fell back to the old choice at this
    // point would fail the checks below.
    settle();
    EXPECT_TRUE(mono.isSelected());
    EXPECT_FALSE(stereo.isSelected());
}

TEST(GlobalPageRules, TogglesAndRadiosTruncateTheValue)
{
    // The service hands integers over rounded; the page itself truncates.
    EXPECT_FALSE(GlobalComponent::isOn(0.7));
    // Truncated, 0.7 is 0 and counts as off, so toggling gives 1; rounding would have made it on.
    // In the same way 3.9 selects choice 3 and 2.9 does not, as it becomes 2. A negative value
    // such as -1 is on.
    EXPECT_EQ(GlobalComponent::toggled(0.7), 1.0);
    EXPECT_TRUE(GlobalComponent::isOn(1.0));
    EXPECT_EQ(GlobalComponent::toggled(1.0), 0.0);
    EXPECT_TRUE(GlobalComponent::isOn(-1.0));
    EXPECT_TRUE(GlobalComponent::selects(3.0, 3));
    EXPECT_TRUE(GlobalComponent::selects(3.9, 3));
    EXPECT_FALSE(GlobalComponent::selects(2.9, 3));
}

TEST_F(SettingsPagesFixture, AToggleShowsAtOnceAndSendsTheOtherState)
{
    // Starts from a known off state, so the first click has to send 1 whatever the unit held
    // before.
    setUnitGlobal(147, 0.0f);
    refreshFromUnit();
    auto& silent = button(*global, Kind::Toggle, 147, "SILENT");
    ASSERT_FALSE(silent.isSelected());
    silent.onClick();
    EXPECT_TRUE(silent.isSelected()) << "shown at once";
    EXPECT_TRUE(unitReceived(147, 1.0f));
    settle();
    EXPECT_TRUE(silent.isSelected());
    // The on state is confirmed by now, so this click must send 0.
    silent.onClick();
    EXPECT_TRUE(unitReceived(147, 0.0f));
    settle();
    EXPECT_FALSE(silent.isSelected());
}

TEST_F(SettingsPagesFixture, ValueLabelsDragAStepPerThreePixels)
{
    // The knob's value label and the number fields are all dragged.
    ParameterLabel* mainLevel = nullptr;
    // Parameter 136 has a knob and a value label bound to it. The cast picks out the label, and
    // mainLevel stays null if there is none.
    for (auto* widget : global->widgetsFor(136))
        if (auto* label = dynamic_cast<ParameterLabel*>(widget))
            mainLevel = label;
    ASSERT_NE(mainLevel, nullptr);
    EXPECT_TRUE(mainLevel->dragEnabled);
    EXPECT_TRUE(dynamic_cast<ParameterLabel&>(*control(*global, Kind::NumberField, 360, "GLOBAL\nTEMPO:").component)
                    .dragEnabled);

    ParameterValue before;
    ASSERT_TRUE(rig.service.getParameterValue(136, before).ok);
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> press(20.0f, 7.0f), up(20.0f, -5.0f); // 12 pixels up: 4 steps of 0.1
    const auto mods = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Both events are built by hand with the same press position and time, so the drag measures
    // its distance from the press: -5 - 7 = -12 pixels, upwards. The last argument tells that the
    // mouse has been dragged, hence false here and true in the second event.
    mainLevel->mouseDown(juce::MouseEvent(source, press, mods, 0, 0, 0, 0, 0, mainLevel, mainLevel, now, press, now, 1,
                                          false));
    mainLevel->mouseDrag(
        juce::MouseEvent(source, up, mods, 0, 0, 0, 0, 0, mainLevel, mainLevel, now, press, now, 1, true));
    // The sum is formed in double and then narrowed, because the log is compared as exact floats.
    // Twelve pixels at three per step and 0.1 a step make 0.4.
    EXPECT_TRUE(unitReceived(136, float(before.value + 0.4)));
    settle();
    EXPECT_EQ(mainLevel->getText(), juce::String(before.value + 0.4, 1) + " dB");
}

TEST_F(SettingsPagesFixture, NumberFieldArrowsStepTheValue)
{
    ParameterValue before;
    ASSERT_TRUE(rig.service.getParameterValue(165, before).ok);
    // The arrows sit over the right end of the field's box.
    auto& field = *control(*global, Kind::NumberField, 165, "REF:").component;
    // The arrows are not among the page's listed controls, so the right one is found by position.
    // The box is the field grown by 6 at the sides and 5 above and below, then set to a width of
    // 122 from its left edge. A field at 100, 50 gives a box from x = 94 to 216 with its top at
    // 45, and the arrow at 196, 53. These figures have to follow the page's layout.
    const auto box = field.getBounds().expanded(6, 5).withWidth(122);
    SimpleImageButton* right = nullptr;
    for (auto* child : global->getChildren())
        if (auto* b = dynamic_cast<SimpleImageButton*>(child);
            b != nullptr && child->getX() == box.getRight() - 20 && child->getY() == box.getY() + 8)
            right = b;
    ASSERT_NE(right, nullptr);
    right->onClick();
    EXPECT_TRUE(unitReceived(165, float(before.value + 0.1)));
}

TEST(FootswitchAssignment, CellsCycleThroughNotAssignedAssignedInverted)
{
    using namespace FootswitchAssignment;
    // DOWN has switch code 5, UP 11, "1" 0.
    const std::tuple<int, int, int> clicks[] = {
        {10, 5, 11}, {11, 5, -1}, {-1, 5, 10}, // assigned, inverted, not assigned, around
        {0, 11, 22},                            // moved from "1" to UP
        {24, 0, 0},  {-5, 3, 6},                // out of range counts as not assigned
    };
    // A switch with code c is held as 2c when assigned and 2c + 1 when inverted, so DOWN has 10
    // and 11. Clicking the switch that holds the value steps it from 10 to 11, to -1 and back to
    // 10. Clicking another one takes the value over as assigned: 0 clicked on code 11 becomes 22.
    for (const auto& [value, code, expected] : clicks)
        EXPECT_EQ(valueAfterClick(value, code), expected) << value << " on " << code;

    // The same value seen from one switch: 22 belongs to code 11, so the cell for code 0 is not
    // assigned.
    EXPECT_EQ(cellState(10, 5), Assigned);
    EXPECT_EQ(cellState(11, 5), Inverted);
    EXPECT_EQ(cellState(22, 0), NotAssigned);
    // The range has to be tested before any division. Integer division turns -1 / 2 into 0, which
    // would pass for switch "1", and 24 / 2 gives 12, one past the last code.
    for (const int outside : {24, -5, -1, 100})
        for (int code = 0; code < 12; ++code)
            EXPECT_EQ(cellState(outside, code), NotAssigned) << outside;
    EXPECT_EQ(nextState(NotAssigned), Assigned);
    EXPECT_EQ(nextState(Assigned), Inverted);
    EXPECT_EQ(nextState(Inverted), NotAssigned);
}

TEST_F(SettingsPagesFixture, AGridClickSetsTheBlocksSwitchAndTheGridFollows)
{
    // These are positions in the grid, not switch codes. UP stands in column 10 but has code 11.
    constexpr int ampRow = 0, column1 = 0, upColumn = 10;
    // Value 0 is switch "1" assigned, a known start that does not depend on the unit's defaults.
    ASSERT_TRUE(rig.service.setParameterValue(263, {ParameterValue::Integer, 0.0}, {}).ok);
    settle();
    EXPECT_EQ(footswitches->getCell(ampRow, column1).getState(), FootswitchAssignment::Assigned);

    footswitches->getCell(ampRow, upColumn).onClick();
    EXPECT_EQ(footswitches->getCell(ampRow, upColumn).getState(), FootswitchAssignment::Assigned)
        << "the change on its way is shown";
    // A block's parameter holds one switch at a time, so assigning UP takes the block away from
    // "1".
    EXPECT_EQ(footswitches->getCell(ampRow, column1).getState(), FootswitchAssignment::NotAssigned);
    // A second click before the first is confirmed steps on from it.
    footswitches->getCell(ampRow, upColumn).onClick();
    EXPECT_EQ(footswitches->getCell(ampRow, upColumn).getState(), FootswitchAssignment::Inverted);
    // Both steps must arrive: 11 * 2 = 22 for assigned and 23 for inverted. Had the second click
    // counted from the confirmed 0, it would have sent 22 again.
    EXPECT_TRUE(unitReceived(263, 22.0f));
    EXPECT_TRUE(unitReceived(263, 23.0f));
    settle();
    EXPECT_EQ(footswitches->getCell(ampRow, upColumn).getState(), FootswitchAssignment::Inverted);
    EXPECT_EQ(footswitches->getCell(ampRow, column1).getState(), FootswitchAssignment::NotAssigned);
}

TEST_F(SettingsPagesFixture, MidiCCPlusAndMinusStepTheMenu)
{
    // The plus and minus buttons are not among the page's listed controls either, so they are
    // found by their titles, made of the row's caption and the word.
    auto* plus = dynamic_cast<SimpleImageButton*>(childTitled(*midiCC, "WAH PEDAL plus"));
    auto* minus = dynamic_cast<SimpleImageButton*>(childTitled(*midiCC, "WAH PEDAL minus"));
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(minus, nullptr);
    ParameterValue before;
    ASSERT_TRUE(rig.service.getParameterValue(306, before).ok);
    plus->onClick();
    EXPECT_TRUE(unitReceived(306, float(before.value + 1)));
    // Settling makes the raised value the confirmed one. Starting from 21, plus sends 22, and the
    // two clicks on minus then both ask for 21, not for 21 and 20.
    settle();
    minus->onClick();
    minus->onClick(); // both step from the confirmed value
    EXPECT_TRUE(unitReceived(306, float(before.value)));
}
