#pragma once

#include "BackupHandler.h"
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
    using Handler = BackupHandler;

    // The page, its operations going to `handler` (the editor's backup
    // commands, or one a test gives), which must outlive it.
    explicit BackupComponent(Handler& handler);
    ~BackupComponent() override;

    SimpleImageButton& getBackupButton() { return *backupButton; }
    SimpleImageButton& getRestoreButton() { return *restoreButton; }

private:
    void build();
    void addText(const juce::String& text, juce::Rectangle<int> bounds, bool title);
    std::unique_ptr<SimpleImageButton> makeButton(int offImage, int onImage, const juce::String& title, int centreX,
                                                  std::function<void()> onClick);

    Handler& handler;
    std::unique_ptr<SimpleImageButton> restoreButton;
    std::unique_ptr<SimpleImageButton> backupButton;
    std::vector<std::unique_ptr<juce::Component>> owned;
};
} // namespace Velorix
