#include "VelorixApplication.h"

#include "AboutDialog.h"
#include "AppSettings.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "Logging.h"
#include "StartupPhases.h"
#include "UpdateChecker.h"

#include <thread>

namespace Velorix
{
namespace
{
const VersionInfo minimumVersions{{3, 4, 1, 0}, {6, 0, 0, 0}, -1};
constexpr int logTrimBytes = 131072;
constexpr int imageCacheTimeoutMs = 30000;
} // namespace

void VelorixApplication::logSink(void*, const char* text)
{
    juce::Logger::writeToLog(juce::String::fromUTF8(text));
}

std::string VelorixApplication::instanceSocketPath()
{
    return InstanceChannel::defaultSocketPath(
        AppSettings::defaultFile().getParentDirectory().getFullPathName().toStdString());
}

void VelorixApplication::initialise(const juce::String&)
{
    initialised = true;
    StartupPhases::begin();
    lookAndFeel = std::make_unique<VelorixLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    fileLogger.reset(juce::FileLogger::createDefaultAppLogger("Velorix", "Velorix Log.txt", "Begin Session",
                                                              logTrimBytes));
    juce::Logger::setCurrentLogger(fileLogger.get());
    setLogSink(&VelorixApplication::logSink, nullptr);

    settings = AppSettings::open();
    StartupPhases::mark("log and settings");
    juce::ImageCache::setCacheTimeout(imageCacheTimeoutMs);
    loadImagePack(builtInImagePackReader());
    StartupPhases::mark("image pack and fonts");

    editorService = std::make_unique<VelorixEditorService>(minimumVersions);
    // The player may change presets and turn knobs on the unit itself.
    editorService->setFollowUnit(true);
    window = std::make_unique<StandaloneFilterWindow>(getApplicationName(), settings.get(), *editorService);
    StartupPhases::mark("window and shown page");
    window->setVisible(true);
    StartupPhases::mark("window mapped");
    wineRepaint = WineRepaintTimer::startIfNeeded();

    attachment = std::make_unique<DeviceAttachment>(*editorService, DeviceConnection::Settings{},
                                                    &DeviceAttachment::waitThenRefresh);
    deviceManager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities());
    startTimer(pollIntervalMs);
    startUpdateCheck();
    instanceChannel = std::make_unique<InstanceChannel>(instanceSocketPath(), [this] { anotherInstanceStarted({}); });
}

void VelorixApplication::shutdown()
{
    if (!initialised)
    {
        // The framework found the program running already and ends this
        // start before initialise. It tells the running editor itself on
        // Windows only; elsewhere the channel does.
        InstanceChannel::notifyRunningInstance(instanceSocketPath());
        return;
    }
    stopTimer();
    instanceChannel.reset();
    {
        std::lock_guard<std::mutex> guard(updateState->updateLock);
        updateState->target = nullptr;
    }
    if (editorService)
        editorService->disconnect();
    wineRepaint.reset();
    window.reset();
    attachment.reset();
    deviceManager.reset();
    editorService.reset();
    if (settings)
        AppSettings::saveNow(*settings);
    settings.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    juce::Logger::setCurrentLogger(nullptr);
    releaseImagePack();
}

void VelorixApplication::anotherInstanceStarted(const juce::String&)
{
    if (window != nullptr)
        window->bringToFront();
}

void VelorixApplication::systemRequestedQuit()
{
    if (window == nullptr)
    {
        quit();
        return;
    }
    window->getMainComponent().askDiscardChanges([] { quit(); });
}

void VelorixApplication::timerCallback()
{
    deviceManager->scan();
}

void VelorixApplication::handleAsyncUpdate()
{
    bool show = false;
    {
        std::lock_guard<std::mutex> guard(updateState->updateLock);
        show = updateState->newerVersionAvailable;
        updateState->newerVersionAvailable = false;
    }
    if (show)
        showNewVersionNotice();
}

void VelorixApplication::startUpdateCheck()
{
    updateState->target = this;
    std::thread([state = updateState] {
        UpdateChecker::check(&UpdateChecker::fetchReply, [&state] {
            std::lock_guard<std::mutex> guard(state->updateLock);
            state->newerVersionAvailable = true;
            if (state->target != nullptr)
                state->target->triggerAsyncUpdate();
        });
    }).detach();
}
} // namespace Velorix
