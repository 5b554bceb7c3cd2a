#pragma once

#include "EditorCommands.h"
#include "OverlayComponent.h"
#include "ParameterModel.h"
#include "VelorixEditorService.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Velorix
{
// What the overlay offers while no unit is attached, so that the editor is
// of use without one: the library, a preset file and, where it is
// installed, the demo with its virtual unit. Message thread only.
class NoUnitScreen : private ParameterModel::Listener
{
public:
    static constexpr const char* openLibraryCaption = "Open Library";
    static constexpr const char* openPresetCaption = "Open Preset File...";
    static constexpr const char* tryDemoCaption = "Try the Demo";

    // The model, the commands and the overlay must outlive the screen.
    // `tryDemo` quits the editor for the demo, offered only where one is
    // installed (`demo` is its launcher, demoLauncher by default).
    NoUnitScreen(ParameterModel& model, EditorCommands& commands, OverlayComponent& overlay,
                 std::function<void()> tryDemo = {}, const juce::File& demo = demoLauncher());
    ~NoUnitScreen() override;

    NoUnitScreen(const NoUnitScreen&) = delete;
    NoUnitScreen& operator=(const NoUnitScreen&) = delete;

    // Whether the overlay offers what needs no unit: while the editor is
    // disconnected (another program may hold the unit: the library still
    // works) and not in library mode.
    static bool offers(VelorixEditorService::State state, bool inLibraryMode);

    // The demo's launcher installed beside this program (Linux's
    // "velorix-editor-demo", Windows' "VelorixEditorDemo.exe"); the null file
    // when there is none.
    static juce::File demoLauncher();
    // Starts `launcher` on its own, with no argument and no shell; false when
    // it did not start.
    static bool startDemo(const juce::File& launcher);

    // Shows or hides the offers as the model's state says now.
    void update();
    // The device manager has looked for a unit. Until it first has, the
    // editor is disconnected only because it has not looked yet: no offers.
    void unitsScanned();

private:
    void modelUpdated(const PendingUpdates& changes) override;

    ParameterModel& model;
    EditorCommands& commands;
    OverlayComponent& overlay;
    bool shown = false;
    bool scanned = false;
};
} // namespace Velorix
