#pragma once

#include "SimpleImageButton.h"
#include "iMainComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Velorix
{
// The backup page: RESTORE on the left and BACKUP on the right, each a
// button with its caption. The page only starts the operations; the
// handler chooses the file and does the work. Message thread only.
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

    explicit BackupComponent(Handler& handler);

    // The given menu with "Backup" and "Restore"; the chosen one is started.
    int showFileMenu(juce::Component& anchor, const juce::PopupMenu& menu) override;
    juce::PopupMenu buildMenu(const juce::PopupMenu& given) const;
    void runMenuItem(int id);

    SimpleImageButton& getBackupButton() { return *backupButton; }
    SimpleImageButton& getRestoreButton() { return *restoreButton; }

private:
    void addText(const juce::String& text, juce::Rectangle<int> bounds, bool title);
    std::unique_ptr<SimpleImageButton> makeButton(int offImage, int onImage, const juce::String& title,
                                                  int centreX, std::function<void()> onClick);

    Handler& handler;
    std::unique_ptr<SimpleImageButton> restoreButton;
    std::unique_ptr<SimpleImageButton> backupButton;
    std::vector<std::unique_ptr<juce::Component>> owned;
};
} // namespace Velorix
