/*
 * Lays out the editor's window content: six pages behind a row of buttons, the window's own
 * buttons, a status display and a File menu. Pages are registered with a maker function and a
 * place in the layout table, and getPage builds one the first time it is asked for. The
 * constructor selects page 0, so the edit page exists before quitting, discarding or preset
 * commands reach for it. Menu choices and keyboard commands go to the model, the pages or the
 * owner's callbacks, and painting falls back to plain shapes when the backdrop is missing.
 */
#include "MainComponent.h"

#include "AboutDialog.h"
#include "EditorShortcuts.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "Logging.h"
#include "StartupPhases.h"
#include "WindowPlacement.h"

namespace Velorix
{
namespace
{
// One row per page. The row's position is the page index used by addPage, getPage and the page
// commands, so the order here has to match the indices in the constructor.
struct PageLayout
{
    int buttonX;
    int offImage;
    int onImage;
    int backgroundImage;
    const char* caption; // drawn when the artwork is missing
};

// clang-format off
const PageLayout pageLayouts[MainComponent::pageCount] = {
    {  2, ImageId::editTabOff,       ImageId::editTabOn,       ImageId::editBackground,       "EDIT"},
    {152, ImageId::footswitchTabOff, ImageId::footswitchTabOn, ImageId::footswitchBackground, "FOOTSWITCHES"},
    {301, ImageId::midiCCTabOff,     ImageId::midiCCTabOn,     ImageId::midiCCBackground,     "MIDI CC"},
    {450, ImageId::cabinetsTabOff,   ImageId::cabinetsTabOn,   ImageId::cabinetsBackground,   "CABINETS"},
    {599, ImageId::globalTabOff,     ImageId::globalTabOn,     ImageId::globalBackground,     "GLOBAL"},
    {748, ImageId::backupTabOff,     ImageId::backupTabOn,     ImageId::backupBackground,     "BACKUP"},
};
// clang-format on

constexpr int pageButtonY = 45;
// Wider than the step from one buttonX to the next, so neighbours overlap by 3 or 4 units: the
// first button spans 2 to 155, the second starts at 152.
constexpr int pageButtonWidth = 153;
constexpr int pageButtonHeight = 26;
constexpr int dragBarHeight = 46;
const juce::Rectangle<int> fileButtonBounds(897, 45, 153, 26);
const juce::Rectangle<int> minimiseBounds(973, 15, 18, 18);
const juce::Rectangle<int> maximiseBounds(995, 15, 18, 18);
const juce::Rectangle<int> closeBounds(1017, 15, 18, 18);

// Without artwork the buttons show their captions in these colours.
const juce::Colour captionColour(0xFF9A9DA3);
const juce::Colour selectedCaptionColour(0xFFF2F2F2);

// The off image stands for both: only it is tested, and if it is there the button is left as it
// is.
void giveCaptionWithoutArtwork(SimpleImageButton& button, int offImage, const char* caption)
{
    if (getImage(offImage).isValid())
        return;
    button.setText(caption);
    button.setFont(juce::Font(13.0f, juce::Font::bold));
    button.normalTextColour = captionColour;
    button.highlightTextColour = selectedCaptionColour;
}
} // namespace

MainComponent::MainComponent(VelorixEditorService& editorService, juce::PropertiesFile* settings)
    : service(editorService), model(editorService), busyQuit(editorService, settings),
      closeButton(getImage(ImageId::closeOff), getImage(ImageId::closeOn)),
      minimiseButton(getImage(ImageId::minimiseOff), getImage(ImageId::minimiseOn)),
      maximiseButton(getImage(ImageId::maximiseOff), getImage(ImageId::maximiseOn)),
      fileButton(getImage(ImageId::fileOff), getImage(ImageId::fileOn))
{
    addAndMakeVisible(overlay);
    addAndMakeVisible(statusBar);
    statusBar.setBounds(12, 12, 350, 24);
    statusBar.setInterceptsMouseClicks(false, false);

    // Each page is built when it is first shown.
    addPage([this, settings] {
        auto edit = std::make_unique<EditComponent>(model, settings, statusHost);
        // A plain pointer beside the owning entry, so that commands for the edit page need no
        // cast.
        editPage = edit.get();
        return edit;
    }, 0);
    addPage([this] { return std::make_unique<FootswitchAssignComponent>(model); }, 1);
    addPage([this] { return std::make_unique<CCAssignComponent>(model); }, 2);
    addPage([this, settings] { return std::make_unique<CabinetsComponent>(model, settings, statusHost); }, 3);
    addPage([this] { return std::make_unique<GlobalComponent>(model); }, 4);
    addPage([this, settings] { return std::make_unique<BackupComponent>(service, settings, statusHost); }, 5);

    addAndMakeVisible(dragBar);
    addAndMakeVisible(closeButton);
    addAndMakeVisible(minimiseButton);
    addAndMakeVisible(maximiseButton);
    addAndMakeVisible(fileButton);
    closeButton.onClick = [this] {
        if (onClose)
            onClose();
    };
    minimiseButton.onClick = [this] {
        if (onMinimise)
            onMinimise();
    };
    maximiseButton.onClick = [this] {
        if (onMaximise)
            onMaximise();
    };
    fileButton.onClick = [this] { showFileMenu(); };
    fileButton.setBounds(fileButtonBounds);
    giveCaptionWithoutArtwork(fileButton, ImageId::fileOff, "FILE");

    addChildComponent(focusRing);
    commands.registerAllCommandsForTarget(this);
    commands.setFirstCommandTarget(this);
    // The window itself takes the keyboard until a control does, so that
    // Tab and the shortcuts work from the start.
    setWantsKeyboardFocus(true);

    // Builds the edit page while this component still has no size; setSize then triggers resized,
    // which gives the page its bounds and settles the stacking.
    selectPage(0);
    setSize(WindowPlacement::designWidth, WindowPlacement::designHeight);
}

MainComponent::~MainComponent() = default;

// Has to be called in index order, because getPage and paint find an entry by its position in
// `pages`. Only the button is made here; the page waits in `make`.
void MainComponent::addPage(PageMaker make, int index)
{
    const PageLayout& layout = pageLayouts[index];
    PageEntry entry;
    entry.backgroundImage = layout.backgroundImage;
    entry.make = std::move(make);
    entry.button = std::make_unique<SimpleImageButton>(getImage(layout.offImage), getImage(layout.onImage));
    entry.index = index;
    addAndMakeVisible(*entry.button);
    entry.button->setBounds(layout.buttonX, pageButtonY, pageButtonWidth, pageButtonHeight);
    // Captures the index and not the entry, which moves into the vector below.
    entry.button->onClick = [this, index] { selectPage(index); };
    giveCaptionWithoutArtwork(*entry.button, layout.offImage, layout.caption);
    pages.push_back(std::move(entry));
}

// Returns the page at `index`, from 0 to the last one added, building it on first use. A new page
// stays hidden until selectPage shows it, so the File menu can fetch the backup page while another
// is showing.
iMainComponent& MainComponent::getPage(int index)
{
    auto& entry = pages[size_t(index)];
    if (entry.page == nullptr)
    {
        entry.page = entry.make();
        // Under the buttons, the displays and the window's controls.
        addChildComponent(*entry.page, 0);
        entry.page->setBounds(getLocalBounds());
        StartupPhases::mark(juce::String(pageLayouts[index].caption) + " page");
    }
    return *entry.page;
}

BackupComponent& MainComponent::getBackupPage()
{
    // The cast holds because the constructor gives index 5 to the backup page.
    return static_cast<BackupComponent&>(getPage(5));
}

void MainComponent::selectPage(int index)
{
    currentPage = index;
    // Makes sure the page exists before the loop, which passes over pages not built yet.
    getPage(index);
    for (auto& entry : pages)
    {
        if (entry.page != nullptr)
            entry.page->setVisible(entry.index == index);
        entry.button->setSelected(entry.index == index);
        entry.button->repaint();
    }
    repaint();
}

// Leaves out the current page, whose backdrop paint has already fetched.
void MainComponent::prefetchBackgrounds(int detail)
{
    std::vector<int> ids;
    for (const auto& entry : pages)
        if (entry.index != currentPage)
            ids.push_back(entry.backgroundImage);
    prefetchImages(ids, detail);
}

void MainComponent::paint(juce::Graphics& g)
{
    // The backdrop is taken at the detail the window is drawn at; the other
    // pages' are decoded meanwhile, so that showing one takes no decoding.
    const int detail = ImageRegistry::detailFor(g);
    const auto background = getImage(pages[size_t(currentPage)].backgroundImage, detail);
    // Prefetches again only when the detail changes, as when the window moves from a display at
    // scale 1 to one at scale 2 and the detail goes from 1 to 2.
    if (detail != prefetchedDetail)
    {
        prefetchedDetail = detail;
        prefetchBackgrounds(detail);
    }
    if (background.isValid())
        g.drawImage(background, getLocalBounds().toFloat());
    else
        paintWithoutArtwork(g);
    StartupPhases::mark("backdrop drawn");
}

void MainComponent::paintOverChildren(juce::Graphics&)
{
    StartupPhases::report("controls drawn");
}

void MainComponent::paintWithoutArtwork(juce::Graphics& g) const
{
    // A plain dark panel with the header and the controls' places marked,
    // so the window stays usable without its artwork.
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF2B2D31), 0.0f, 0.0f, juce::Colour(0xFF151618), 0.0f,
                                           bounds.getHeight(), false));
    g.fillAll();
    g.setColour(juce::Colour(0xFF101113));
    // The header ends at 45 + 26 + 3 = 74, just below the page buttons, and the line follows at
    // 74.
    g.fillRect(0.0f, 0.0f, bounds.getWidth(), float(pageButtonY + pageButtonHeight + 3));
    g.setColour(juce::Colour(0xFF3A3D42));
    g.fillRect(0.0f, float(pageButtonY + pageButtonHeight + 3), bounds.getWidth(), 1.0f);

    // Each field is 2 units narrower at either side than its button, so that overlapping buttons
    // do not cover each other's field: the first ends at 153, the second starts at 154.
    for (const auto& entry : pages)
    {
        const auto button = entry.button->getBounds().toFloat().reduced(2.0f, 1.0f);
        g.setColour(entry.index == currentPage ? juce::Colour(0xFF34373D) : juce::Colour(0xFF1C1D20));
        g.fillRoundedRectangle(button, 3.0f);
    }
    g.setColour(juce::Colour(0xFF1C1D20));
    g.fillRoundedRectangle(fileButtonBounds.toFloat().reduced(2.0f, 1.0f), 3.0f);

    g.setColour(juce::Colour(0xFF5A5E66));
    g.setFont(juce::Font(15.0f, juce::Font::bold));
    g.drawText("VELORIX", juce::Rectangle<int>(760, 12, 190, 24), juce::Justification::centredRight, false);

    g.setColour(captionColour);
    const auto minimise = minimiseBounds.toFloat().reduced(4.0f);
    g.fillRect(minimise.getX(), minimise.getBottom() - 2.0f, minimise.getWidth(), 2.0f);
    g.drawRect(maximiseBounds.toFloat().reduced(4.0f), 1.5f);
    const auto close = closeBounds.toFloat().reduced(4.5f);
    g.drawLine({close.getTopLeft(), close.getBottomRight()}, 1.8f);
    g.drawLine({close.getBottomLeft(), close.getTopRight()}, 1.8f);
}

void MainComponent::resized()
{
    dragBar.setBounds(0, 0, getWidth(), dragBarHeight);
    minimiseButton.setBounds(minimiseBounds);
    maximiseButton.setBounds(maximiseBounds);
    closeButton.setBounds(closeBounds);
    for (auto& entry : pages)
        if (entry.page != nullptr)
            entry.page->setBounds(getLocalBounds());
    // Each toFront puts its component above those before it, so the order of the calls is the
    // stacking order: page buttons over the pages, then the overlay, the status bar and the drag
    // bar. The window and File buttons come after the drag bar, which would otherwise take their
    // clicks, and the focus ring lies over everything.
    for (auto& entry : pages)
        entry.button->toFront(false);
    overlay.setBounds(getLocalBounds());
    overlay.toFront(false);
    statusBar.toFront(false);
    dragBar.toFront(false);
    closeButton.toFront(false);
    minimiseButton.toFront(false);
    maximiseButton.toFront(false);
    fileButton.toFront(false);
    focusRing.toFront(false);
}

void MainComponent::askDiscardChanges(std::function<void()> discard)
{
    // The edit page exists from the constructor on, whichever page is showing.
    editPage->askDiscardChanges(std::move(discard));
}

void MainComponent::requestQuit(std::function<void()> quit)
{
    // Unsaved edits are asked about first, so that nothing is left to ask
    // when a running operation ends and the editor quits.
    juce::Component::SafePointer<MainComponent> window(this);
    // Once the window is gone, the pointer reads null and a late answer does nothing.
    askDiscardChanges(
        [window, quit = std::move(quit)]
        {
            if (window != nullptr)
                window->busyQuit.request(quit);
        });
}

juce::PopupMenu MainComponent::mainMenuItems() const
{
    namespace keys = EditorShortcuts;
    juce::PopupMenu menu;
    menu.addItem(aboutItem, "About...");
    menu.addItem(updateFirmwareItem, "Update Firmware");
    menu.addItem(updateFirmwareFromFileItem, "Update Firmware from File");
    // Undo and redo are enabled by the model's state at this moment, so the menu is built afresh
    // each time it opens.
    menu.addItem(keys::menuItem(undoItem, "Undo", keys::find(keys::undo), model.canUndo()));
    menu.addItem(keys::menuItem(redoItem, "Redo", keys::find(keys::redo), model.canRedo()));
    menu.addItem(keys::menuItem(quitItem, "Quit", keys::find(keys::quit)));
    menu.addSeparator();
    return menu;
}

void MainComponent::showFileMenu()
{
    const auto menu = mainMenuItems();
    juce::Component::SafePointer<MainComponent> window(this);
    getPage(currentPage).showFileMenu(&fileButton, menu,
                                      [window](int id)
                                      {
                                          if (window != nullptr)
                                              window->runMenuItem(id);
                                      });
}

void MainComponent::runMenuItem(int id)
{
    switch (id)
    {
    case aboutItem:
        showAbout(this);
        break;
    case updateFirmwareItem:
        getBackupPage().startFirmwareUpdate(false);
        break;
    case updateFirmwareFromFileItem:
        getBackupPage().startFirmwareUpdate(true);
        break;
    case quitItem:
        // Quitting from the menu or the keyboard takes the same way as the close button, through
        // the owner's onClose.
        if (onClose)
            onClose();
        break;
    case undoItem:
        model.undo();
        break;
    case redoItem:
        model.redo();
        break;
    default:
        break;
    }
}

// --- Keyboard commands ---

void MainComponent::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    for (const auto& entry : EditorShortcuts::table())
        ids.add(entry.command);
}

void MainComponent::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto* entry = EditorShortcuts::find(id);
    if (entry == nullptr)
        return;
    info.setInfo(entry->name, entry->name, "File", 0);
    for (const auto& key : entry->keys)
        info.addDefaultKeypress(key.getKeyCode(), key.getModifiers());
    // Gives the state at the time of asking; commands other than undo and redo stay active.
    if (id == EditorShortcuts::undo)
        info.setActive(model.canUndo());
    else if (id == EditorShortcuts::redo)
        info.setActive(model.canRedo());
}

// Tries three kinds in turn: table entries with a preset item go to the edit page, ids in the page
// range select a page (firstPage + 2 is index 2, the MIDI CC page), and the rest are named in the
// switch. Undo and redo pass on the model's own answer; false tells the command manager that the
// command was not carried out.
bool MainComponent::perform(const InvocationInfo& info)
{
    const auto id = info.commandID;
    if (const auto* entry = EditorShortcuts::find(id); entry != nullptr && entry->presetItem != 0)
    {
        editPage->runMenuItem(entry->presetItem);
        return true;
    }
    if (id >= EditorShortcuts::firstPage && id <= EditorShortcuts::lastPage)
    {
        selectPage(id - EditorShortcuts::firstPage);
        return true;
    }
    switch (id)
    {
    case EditorShortcuts::undo: return model.undo();
    case EditorShortcuts::redo: return model.redo();
    case EditorShortcuts::quit: runMenuItem(quitItem); return true;
    default: return false;
    }
}
} // namespace Velorix
