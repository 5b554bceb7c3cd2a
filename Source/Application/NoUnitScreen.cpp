/*
 * Shows buttons on the overlay for work that needs no unit and keeps them in step with the
 * editor's state. The constructor gives the overlay its buttons and then listens to the model;
 * from there model updates and the first finished scan lead to update(), which works out afresh
 * whether the offers apply. The demo button merely calls the function passed in, and startDemo()
 * is a separate step that runs once the editor is quitting.
 */
#include "NoUnitScreen.h"

#include "FileOpener.h"
#include "Logging.h"

namespace Velorix
{
namespace
{
// The library page is the seventh; until it is there, its command runs nothing.

#ifdef _WIN32
constexpr const char* demoLauncherName = "VelorixEditorDemo.exe";
#else
constexpr const char* demoLauncherName = "velorix-editor-demo";
#endif
} // namespace

NoUnitScreen::NoUnitScreen(ParameterModel& parameterModel, EditorCommands& editorCommands,
                           OverlayComponent& overlayComponent, std::function<void()> tryDemo, const juce::File& demo)
    : model(parameterModel), commands(editorCommands), overlay(overlayComponent)
{
    std::vector<OverlayComponent::Offer> offers{
        {openLibraryCaption, [this] { commands.invoke(CommandIds::firstPage + FileOpener::pageIndexOf("Library")); }},
        {openPresetCaption, [this] { commands.invoke(CommandIds::openPresetFile); }},
    };
    // A null file means no demo is installed, so its button is left out and the other two remain.
    if (demo != juce::File())
        offers.push_back({tryDemoCaption, std::move(tryDemo)});
    overlay.setOffers(std::move(offers));
    model.addListener(this);
    update();
}

NoUnitScreen::~NoUnitScreen()
{
    model.removeListener(this);
}

bool NoUnitScreen::offers(VelorixEditorService::State state, bool inLibraryMode)
{
    return state == VelorixEditorService::State::Disconnected && !inLibraryMode;
}

juce::File NoUnitScreen::demoLauncher()
{
    const auto launcher =
        juce::File::getSpecialLocation(juce::File::currentExecutableFile).getSiblingFile(demoLauncherName);
    return launcher.existsAsFile() ? launcher : juce::File();
}

bool NoUnitScreen::startDemo(const juce::File& launcher)
{
    // Destroying a ChildProcess does not end the process it started, so the demo keeps running
    // after this function returns.
    juce::ChildProcess process;
    // Neither output is kept: the demo outlives this editor.
    const bool started = process.start(juce::StringArray(launcher.getFullPathName()), 0);
    if (started)
        log(Info, "Started the demo: %s", launcher.getFullPathName().toRawUTF8());
    else
        log(Warning, "Cannot start the demo %s", launcher.getFullPathName().toRawUTF8());
    return started;
}

void NoUnitScreen::update()
{
    const bool offered = scanned && offers(model.getService().getState(), commands.library().inLibraryMode());
    // The overlay is told on each update, even when nothing changed; the early return below only
    // keeps the log line to one per appearance.
    overlay.setOffersShown(offered);
    if (offered == shown)
        return;
    shown = offered;
    if (offered)
    {
        juce::StringArray captions;
        for (const auto& button : overlay.getOfferButtons())
            captions.add(button->getButtonText());
        log(Info, "No unit: the overlay offers %s", captions.joinIntoString(", ").toRawUTF8());
    }
}

void NoUnitScreen::unitsScanned()
{
    // The application reports a scan at each timer tick; only the first changes anything here.
    if (scanned)
        return;
    scanned = true;
    update();
}

void NoUnitScreen::modelUpdated(const PendingUpdates&)
{
    update();
}
} // namespace Velorix
