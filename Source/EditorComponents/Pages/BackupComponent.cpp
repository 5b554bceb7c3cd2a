#include "BackupComponent.h"

#include "EditPageStyle.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "SimpleLabel.h"

namespace Velorix
{
namespace
{
constexpr int titleY = 235;
constexpr int titleWidth = 106;
constexpr int titleHeight = 24;
// The buttons are 68 wide, their height in the images' proportion, centred
// between the title and the captions.
constexpr int buttonWidth = 68;
constexpr int captionY = 388;
} // namespace

BackupComponent::BackupComponent(Handler& backupHandler) : handler(backupHandler)
{
    build();
}

BackupComponent::~BackupComponent() = default;

void BackupComponent::build()
{
    addText("RESTORE", {337, titleY, titleWidth, titleHeight}, true);
    addText("Load A Previously Saved", {308, captionY, 164, 16}, false);
    addText("Backup Into Velorix.", {308, captionY + 16, 164, 16}, false);
    addText("BACKUP", {613, titleY, titleWidth, titleHeight}, true);
    addText("Backup Your Velorix", {584, captionY, 164, 16}, false);
    addText("Settings To File.", {584, captionY + 16, 164, 16}, false);
    restoreButton = makeButton(ImageId::restoreOff, ImageId::restoreOn, "Restore", 337 + titleWidth / 2,
                               [this] { handler.startRestore(); });
    backupButton = makeButton(ImageId::backupOff, ImageId::backupOn, "Backup", 613 + titleWidth / 2,
                              [this] { handler.startBackup(); });
}

void BackupComponent::addText(const juce::String& text, juce::Rectangle<int> bounds, bool title)
{
    auto label = std::make_unique<SimpleLabel>(text);
    label->style(title ? getFont(EditPageStyle::largeFont).boldened() : getFont(EditPageStyle::smallFont),
                 title ? EditPageStyle::value : EditPageStyle::text);
    label->setBounds(bounds);
    addAndMakeVisible(*label);
    owned.push_back(std::move(label));
}

std::unique_ptr<SimpleImageButton> BackupComponent::makeButton(int offImage, int onImage, const juce::String& title,
                                                               int centreX, std::function<void()> onClick)
{
    auto button = std::make_unique<SimpleImageButton>(getImage(offImage), getImage(onImage));
    button->setTitle(title);
    button->onClick = std::move(onClick);
    const auto image = getImage(offImage);
    const int height = image.getWidth() > 0 ? buttonWidth * image.getHeight() / image.getWidth() : buttonWidth;
    const int top = (titleY + titleHeight + captionY) / 2 - height / 2;
    button->setBounds(centreX - buttonWidth / 2, top, buttonWidth, height);
    addAndMakeVisible(*button);
    return button;
}

} // namespace Velorix
