#pragma once

#include "CommandHost.h"
#include "SimpleImageButton.h"
#include "VelorixEditorService.h"
#include "iMainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Velorix
{
// The backup page: RESTORE on the left and BACKUP on the right, each a
// button with its caption. The page only starts the operations; the
// handler (the page's own backup commands, or one a test gives) chooses the
// file and does the work. Message thread only.
class BackupComponent : public iMainComponent
{
public:
    class Handler
    {
    public:
        virtual ~Handler() = default;
        virtual void startBackup() = 0;
        virtual void startRestore() = 0;
        // True to choose an update file, false for the built-in archive.
        virtual void startFirmwareUpdate(bool fromFile) = 0;
    };

    enum MenuItem
    {
        backupItem = 1,
        restoreItem = 2
    };

    // The page with its own commands, reporting through `host`; the service
    // and the host must outlive it, `settings` may be null.
    BackupComponent(VelorixEditorService& service, juce::PropertiesFile* settings, CommandHost& host);
    // The page alone, its operations going to `handler`.
    explicit BackupComponent(Handler& handler);
    ~BackupComponent() override;

    // The given menu with "Backup" and "Restore"; the chosen one is started.
    juce::PopupMenu buildMenu(const juce::PopupMenu& given) const override;
    void runMenuItem(int id) override;
    // The firmware update the File menu starts.
    void startFirmwareUpdate(bool fromFile) { handler.startFirmwareUpdate(fromFile); }

    SimpleImageButton& getBackupButton() { return *backupButton; }
    SimpleImageButton& getRestoreButton() { return *restoreButton; }

private:
    struct OwnCommands;

    void build();
    void addText(const juce::String& text, juce::Rectangle<int> bounds, bool title);
    std::unique_ptr<SimpleImageButton> makeButton(int offImage, int onImage, const juce::String& title,
                                                  int centreX, std::function<void()> onClick);

    // The page's own commands, when it has them; declared before the
    // handler that refers to them.
    std::unique_ptr<OwnCommands> own;
    Handler& handler;
    std::unique_ptr<SimpleImageButton> restoreButton;
    std::unique_ptr<SimpleImageButton> backupButton;
    std::vector<std::unique_ptr<juce::Component>> owned;
};
} // namespace Velorix
