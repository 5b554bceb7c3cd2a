#pragma once

#include "DeviceAttachment.h"
#include "ExclusiveFileLock.h"
#include "InstanceChannel.h"
#include "StandaloneFilterWindow.h"
#include "USBDeviceManager.h"
#include "VelorixEditorService.h"
#include "VelorixLookAndFeel.h"
#include "WineRepaintTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Velorix
{
// The application: owns the look and feel, the log, the settings, the main
// window, the editor service, the device manager and the attached unit's
// attachment; polls for units every 333 ms and attaches the first one.
class VelorixApplication : public juce::JUCEApplication,
                           private juce::Timer,
                           private juce::AsyncUpdater
{
public:
    static constexpr int pollIntervalMs = 333;

    // Starts the demo when the player quit for it: only now has the
    // framework let go of its one-instance lock too.
    ~VelorixApplication() override;

    const juce::String getApplicationName() override { return "Velorix"; }
    const juce::String getApplicationVersion() override { return JUCE_APPLICATION_VERSION_STRING; }
    // One editor per user. On Windows the framework's lock serves (it is
    // per session there); elsewhere it is one file for the whole machine,
    // which a second user could not open, so the editor takes its own lock
    // in the user's runtime folder instead (initialise).
    bool moreThanOneInstanceAllowed() override;
    // A second start brings the window to the front, restored if minimised,
    // and opens the first file its command line names (Windows: the
    // framework hands the command line over; full paths only).
    void anotherInstanceStarted(const juce::String& commandLine) override;

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void suspended() override {}
    void resumed() override {}
    void unhandledException(const std::exception*, const juce::String&, int) override {}

private:
    // Brings the window to the front and opens the first of `files`.
    void handOver(const std::vector<juce::File>& files);
    // Opens the first of the files the command line names (the desktop's
    // "Open With"); the others are logged and left.
    void openFirst(const std::vector<juce::File>& files);
    void timerCallback() override;
    void handleAsyncUpdate() override;
    void startUpdateCheck();
    // The last session was quit during an operation: says what it left.
    void tellOfInterruptedOperation();
    static std::string instanceSocketPath();
    // Takes this user's one-instance lock beside the instance socket; false
    // when this user's editor runs already. Without a lock file to take,
    // the editor runs.
    bool claimInstance();

    // Set by initialise: a second start ends without it.
    bool initialised = false;
    // What a second start hands the running editor (not on Windows, where
    // the framework hands over the command line).
    std::vector<juce::File> filesToHandOver;
    // The demo's launcher, when the player quit to try the demo.
    juce::File demoToStart;

    std::unique_ptr<VelorixLookAndFeel> lookAndFeel;
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneFilterWindow> window;
    std::unique_ptr<WineRepaintTimer> wineRepaint;
    std::unique_ptr<VelorixEditorService> editorService;
    std::unique_ptr<DeviceAttachment> attachment;
    std::unique_ptr<USBDeviceManager> deviceManager;
    std::unique_ptr<InstanceChannel> instanceChannel;
    std::unique_ptr<ExclusiveFileLock> instanceLock; // held for the whole run
    // Shared with the detached update-check thread, which may outlive the
    // application; the application clears `target` at shutdown.
    struct UpdateState
    {
        std::mutex updateLock;
        bool newerVersionAvailable = false;
        juce::AsyncUpdater* target = nullptr;
    };
    std::shared_ptr<UpdateState> updateState = std::make_shared<UpdateState>();
};
} // namespace Velorix
