#include "VelorixApplication.h"

#include "AboutDialog.h"
#include "AppSettings.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "Logging.h"
#include "UpdateChecker.h"

#include <algorithm>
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

void VelorixApplication::initialise(const juce::String&)
{
    lookAndFeel = std::make_unique<VelorixLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    fileLogger.reset(juce::FileLogger::createDefaultAppLogger("Velorix", "Velorix Log.txt", "Begin Session",
                                                              logTrimBytes));
    juce::Logger::setCurrentLogger(fileLogger.get());
    setLogSink(&VelorixApplication::logSink, nullptr);

    settings = AppSettings::open();
    juce::ImageCache::setCacheTimeout(imageCacheTimeoutMs);
    loadImagePack(builtInImagePackReader());

    editorService = std::make_unique<VelorixEditorService>(minimumVersions);
    window = std::make_unique<StandaloneFilterWindow>(getApplicationName(), settings.get(), *editorService);
    window->setVisible(true);

    deviceManager = std::make_unique<USBDeviceManager>(
        static_cast<USBDeviceManager::Handler*>(this), std::vector<USBDeviceManager::Identity>{{0x04D8, DeviceConnection::normalProductId},
                                                      {0x04D8, DeviceConnection::bootloaderProductId}});
    startTimer(pollIntervalMs);
    startUpdateCheck();
}

void VelorixApplication::shutdown()
{
    stopTimer();
    {
        std::lock_guard<std::mutex> guard(updateState->updateLock);
        updateState->target = nullptr;
    }
    if (editorService)
        editorService->disconnect();
    window.reset();
    editorService.reset();
    connection.reset();
    waitingDevices.clear();
    deviceManager.reset();
    if (settings)
        AppSettings::saveNow(*settings);
    settings.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    juce::Logger::setCurrentLogger(nullptr);
    releaseImagePack();
}

void VelorixApplication::systemRequestedQuit()
{
    if (window != nullptr && !window->getMainComponent().askDiscardChanges())
        return;
    quit();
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

void VelorixApplication::deviceArrived(IUSBHIDDevice& device)
{
    if (connection != nullptr)
    {
        // Only the first unit is used; this one stays open in the device
        // manager. A unit that restarts can be seen arriving in the same poll
        // that sees it leave, before its removal is reported, so it is kept
        // in mind for when the attached unit goes.
        waitingDevices.push_back(&device);
        return;
    }
    attach(device);
}

void VelorixApplication::attach(IUSBHIDDevice& device)
{
    connection = std::make_unique<DeviceConnection>(device);
    if (!connection->isNormalMode())
    {
        editorService->connectBootloader(connection->bootloaderDevice.get());
        return;
    }
    editorService->connectProtocol(connection->protocol.get());
    VelorixEditorService* service = editorService.get();
    service->beginWaitForReady([service] {
        if (service->getState() == VelorixEditorService::State::Ready)
            service->beginRefreshAll(nullptr);
    });
}

void VelorixApplication::deviceRemoved(IUSBHIDDevice& device)
{
    waitingDevices.erase(std::remove(waitingDevices.begin(), waitingDevices.end(), &device), waitingDevices.end());
    const bool wasAttached = connection != nullptr && &connection->device == &device;
    if (wasAttached)
    {
        editorService->disconnect();
        connection.reset();
    }
    device.close();
    if (wasAttached && !waitingDevices.empty())
    {
        IUSBHIDDevice& next = *waitingDevices.front();
        waitingDevices.erase(waitingDevices.begin());
        attach(next);
    }
}
} // namespace Velorix
