/*
 * Runs the editor from start to exit: it claims the single instance, builds settings, service,
 * window and device polling in that order, and takes them down in shutdown(). A second start ends
 * early and passes its files to the running editor, where handOver() raises the window and opens
 * the first. The timer drives the unit scan on the message thread. The update check runs on a
 * detached thread that reaches the application only through the locked updateState.
 */
#include "VelorixApplication.h"

#include "AboutDialog.h"
#include "AppSettings.h"
#include "ImagePackResource.h"
#include "ImageRegistry.h"
#include "BusyQuit.h"
#include "FileArguments.h"
#include "LogFileSink.h"
#include "Logging.h"
#include "NoUnitScreen.h"
#include "StartupPhases.h"
#include "UpdateChecker.h"

#include <thread>

namespace Velorix
{
namespace
{
const VersionInfo minimumVersions{{3, 4, 1, 0}, {6, 0, 0, 0}, -1};
// 128 KiB: an older log is trimmed to about this size when the logger is created.
constexpr int logTrimBytes = 131072;
constexpr int imageCacheTimeoutMs = 30000;
} // namespace

VelorixApplication::~VelorixApplication()
{
    // The framework destroys the application after shutdown(), so the demo starts when this editor
    // has already let go of the unit and its lock.
    if (demoToStart != juce::File())
        NoUnitScreen::startDemo(demoToStart);
}

std::string VelorixApplication::instanceSocketPath()
{
    // Derived from the settings folder, so two starts with the same settings arrive at the same
    // socket and lock file.
    return InstanceChannel::defaultSocketPath(
        AppSettings::defaultFile().getParentDirectory().getFullPathName().toStdString());
}

bool VelorixApplication::moreThanOneInstanceAllowed()
{
#ifdef _WIN32
    return false;
#else
    // Switches off the framework's own check, so that initialise() runs and claimInstance()
    // decides instead.
    return true;
#endif
}

bool VelorixApplication::claimInstance()
{
#ifdef _WIN32
    return true;
#else
    const juce::File lockFile = juce::File(instanceSocketPath()).getSiblingFile(InstanceChannel::lockFileName);
    lockFile.getParentDirectory().createDirectory();
    ExclusiveFileLock::Options options;
    options.create = true;
    // Readable and writable by the owner alone.
    options.mode = 0600;
    auto outcome = ExclusiveFileLock::Outcome::Unavailable;
    instanceLock = ExclusiveFileLock::tryLock(lockFile.getFullPathName().toStdString(), options, outcome);
    if (outcome == ExclusiveFileLock::Outcome::Unavailable)
        log(Warning, "No one-instance lock at %s; a second start of this user's editor is not stopped",
            lockFile.getFullPathName().toRawUTF8());
    // Only a lock held by another editor stops this start. If the lock cannot be had at all, the
    // editor runs with a warning rather than not at all.
    return outcome != ExclusiveFileLock::Outcome::HeldElsewhere;
#endif
}

void VelorixApplication::initialise(const juce::String&)
{
    // The files to open: the desktop's convention is "VelorixEditor FILE...";
    // no other argument means anything.
    const auto files = FileArguments::filesIn(getCommandLineParameterArray(), juce::File::getCurrentWorkingDirectory());
    if (!claimInstance())
    {
        // This user's editor runs already: shutdown brings it to the front
        // and hands it the files.
        filesToHandOver = files;
        // quit() only asks the message loop to end; shutdown() still follows and, with initialised
        // left false, does the handing over.
        quit();
        return;
    }
    initialised = true;
    StartupPhases::begin();
    lookAndFeel = std::make_unique<VelorixLookAndFeel>();
    // Set before the first component is created, so that all of them use it.
    juce::LookAndFeel::setDefaultLookAndFeel(lookAndFeel.get());

    LogFileSink::instance().attach(std::unique_ptr<juce::FileLogger>(
        juce::FileLogger::createDefaultAppLogger("Velorix", "Velorix Log.txt", "Begin Session", logTrimBytes)));

    settings = AppSettings::open();
    StartupPhases::mark("log and settings");
    juce::ImageCache::setCacheTimeout(imageCacheTimeoutMs);
    loadImagePack(builtInImagePackReader());
    StartupPhases::mark("image pack and fonts");

    editorService = std::make_unique<VelorixEditorService>(minimumVersions);
    // The player may change presets and turn knobs on the unit itself.
    editorService->setFollowUnit(true);
    window = std::make_unique<StandaloneFilterWindow>(getApplicationName(), settings.get(), *editorService);
    // The demo is noted only inside the callback, so a quit that the user calls off starts nothing
    // later.
    window->getMainComponent().onTryDemo = [this]
    {
        window->getMainComponent().requestQuit(
            [this]
            {
                demoToStart = NoUnitScreen::demoLauncher();
                log(Info, "Quitting to start the demo %s", demoToStart.getFullPathName().toRawUTF8());
                quit();
            });
    };
    StartupPhases::mark("window and shown page");
    window->setVisible(true);
    StartupPhases::mark("window mapped");
    tellOfInterruptedOperation();
    wineRepaint = WineRepaintTimer::startIfNeeded();

    // Made before the device manager, which is given a plain pointer to it.
    attachment = std::make_unique<DeviceAttachment>(*editorService, DeviceConnection::Settings{},
                                                    &DeviceAttachment::waitThenRefresh);
    deviceManager = std::make_unique<USBDeviceManager>(attachment.get(), DeviceAttachment::unitIdentities());
    // timerCallback() uses the device manager without a null check, so the timer starts after it
    // exists.
    startTimer(pollIntervalMs);
    startUpdateCheck();
    // Comes after the window, since files from a second start are opened in it.
    instanceChannel = std::make_unique<InstanceChannel>(
        instanceSocketPath(), [this](const InstanceChannel::Files& handed) { handOver(handed); });
    openFirst(files);
}

void VelorixApplication::shutdown()
{
    if (!initialised)
    {
        // This user's editor runs already (on Windows the framework found
        // it and ended this start before initialise, and tells it itself):
        // elsewhere the channel tells it.
        InstanceChannel::notifyRunningInstance(instanceSocketPath(), filesToHandOver);
        return;
    }
    // No scan may run once the objects below begin to go.
    stopTimer();
    // The socket goes before the lock, so no later editor finds this one's.
    instanceChannel.reset();
    {
        // The update thread may still be running. It uses target only under this lock, so after
        // this block it can no longer call into the application.
        std::lock_guard<std::mutex> guard(updateState->updateLock);
        updateState->target = nullptr;
    }
    // May be null if start-up ended before the service was made.
    if (editorService)
        editorService->disconnect();
    wineRepaint.reset();
    // The window's destructor stores its position in the settings, so it goes before they are
    // saved, and before the service it refers to.
    window.reset();
    attachment.reset();
    deviceManager.reset();
    editorService.reset();
    if (settings)
        AppSettings::saveNow(*settings);
    settings.reset();
    // The framework keeps a plain pointer to the default look, so it is cleared before the object
    // is destroyed.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    // The update check may still be waiting for its reply and log later.
    LogFileSink::instance().detach();
    releaseImagePack();
    // Released at the very end: until then another start still counts this editor as running.
    instanceLock.reset();
}

void VelorixApplication::tellOfInterruptedOperation()
{
    const auto notice = BusyQuit::takeInterruptedNotice(settings.get());
    if (notice.isEmpty())
        return;
    // Line breaks become spaces to keep the log entry on one line; the message box shows the
    // notice as it is.
    log(Warning, "%s", notice.replace("\n", " ").toRawUTF8());
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Last Session", notice, "OK");
}

void VelorixApplication::anotherInstanceStarted(const juce::String& commandLine)
{
    // A relative path would be taken from this editor's folder, not the
    // second start's: only full paths count.
    handOver(FileArguments::filesIn(FileArguments::split(commandLine), juce::File()));
}

void VelorixApplication::handOver(const std::vector<juce::File>& files)
{
    // Nothing can be raised or opened before the window exists or after it is gone.
    if (window == nullptr)
        return;
    // The window comes to the front even when the second start brought no files.
    window->bringToFront();
    if (!files.empty())
        log(Info, "A second start hands over %s", files.front().getFullPathName().toRawUTF8());
    openFirst(files);
}

void VelorixApplication::openFirst(const std::vector<juce::File>& files)
{
    if (files.empty() || window == nullptr)
        return;
    // Starts at 1 because the first file is opened below: given three files, the second and third
    // are only logged.
    for (size_t i = 1; i < files.size(); ++i)
        log(Info, "Opening one file at a time: not %s", files[i].getFullPathName().toRawUTF8());
    window->getMainComponent().openFile(files.front());
}

void VelorixApplication::systemRequestedQuit()
{
    if (window == nullptr)
    {
        quit();
        return;
    }
    // Goes through the same check for unsaved edits as the close button.
    window->getMainComponent().requestQuit([] { quit(); });
}

void VelorixApplication::timerCallback()
{
    deviceManager->scan();
    if (window != nullptr)
    {
        window->getMainComponent().showUnitRefusal(juce::String::fromUTF8(deviceManager->getRefusal().c_str()));
        // Reported after the scan, so the first report lets the offers appear only once a unit has
        // been looked for.
        window->getMainComponent().getNoUnitScreen().unitsScanned();
    }
}

void VelorixApplication::handleAsyncUpdate()
{
    bool show = false;
    {
        // The flag is read and cleared in one step, and the lock is released before the notice is
        // shown, so the update thread never waits for the dialog.
        std::lock_guard<std::mutex> guard(updateState->updateLock);
        show = updateState->newerVersionAvailable;
        updateState->newerVersionAvailable = false;
    }
    if (show)
        showNewVersionNotice();
}

void VelorixApplication::startUpdateCheck()
{
    // Needs no lock: the thread that shares this state starts on the next line.
    updateState->target = this;
    // The thread holds its own copy of updateState and not of this, and it is detached, so
    // shutdown() need not wait for the server's reply.
    std::thread([state = updateState] {
        UpdateChecker::check(&UpdateChecker::fetchReply, [&state] {
            std::lock_guard<std::mutex> guard(state->updateLock);
            state->newerVersionAvailable = true;
            // Called with the lock held, so shutdown() cannot clear the target between the test
            // and the call. The notice itself is then shown on the message thread by
            // handleAsyncUpdate().
            if (state->target != nullptr)
                state->target->triggerAsyncUpdate();
        });
    }).detach();
}
} // namespace Velorix
