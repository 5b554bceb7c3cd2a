/*
 * Builds the window's content and switches between its pages. The constructor makes a button for
 * each row of the page table; selectPage() has getPage() build the page itself on first use, shows
 * it and hides the others. The backdrop is not the page's own: paint() draws the one that belongs
 * to currentPage, or a plain panel when there is no image. Closing, minimising and maximising are
 * passed on to the callbacks the owner sets, and quitting goes through the question about unsaved
 * edits first.
 */
#include "MainComponent.h"

#include "AboutDialog.h"
#include "ImageIds.h"
#include "ImageRegistry.h"
#include "LibraryComponent.h"
#include "Logging.h"
#include "StartupPhases.h"
#include "WindowPlacement.h"

namespace Velorix
{
namespace
{
constexpr int pageButtonY = 45;
constexpr int pageButtonWidth = 131;
constexpr int pageButtonHeight = 26;
// The window buttons, at 15 to 33, lie within this height, so resized() has to raise them above
// the drag bar.
constexpr int dragBarHeight = 46;
const juce::Rectangle<int> fileButtonBounds(919, 45, 131, 26);
const juce::Rectangle<int> minimiseBounds(973, 15, 18, 18);
const juce::Rectangle<int> maximiseBounds(995, 15, 18, 18);
const juce::Rectangle<int> closeBounds(1017, 15, 18, 18);

// Without artwork the buttons show their captions in these colours.
const juce::Colour captionColour(0xFF9A9DA3);
const juce::Colour selectedCaptionColour(0xFFF2F2F2);

// The "off" image alone decides: if it is valid the button is left as it is, without a caption.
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
    : model(editorService), busyQuit(editorService, settings),
      commands(model, settings, statusHost, this, pageShortcuts()), fileOpener(model, commands,
                                                                               [this](int page)
                                                                               {
                                                                                   // selectPage() does not check its index, so one
                                                                                   // outside the table is dropped here.
                                                                                   if (page >= 0 && page < pageCount())
                                                                                       selectPage(page);
                                                                               }),
      closeButton(getImage(ImageId::closeOff), getImage(ImageId::closeOn)),
      minimiseButton(getImage(ImageId::minimiseOff), getImage(ImageId::minimiseOn)),
      maximiseButton(getImage(ImageId::maximiseOff), getImage(ImageId::maximiseOn)),
      fileButton(getImage(ImageId::fileOff), getImage(ImageId::fileOn))
{
    addAndMakeVisible(overlay);
    noUnitScreen = std::make_unique<NoUnitScreen>(model, commands, overlay,
                                                  [this]
                                                  {
                                                      if (onTryDemo)
                                                          onTryDemo();
                                                  });
    // A backup opens as a read-only collection of the library page.
    fileOpener.showArchiveInLibrary = [this](const juce::File& file)
    {
        const int library = FileOpener::pageIndexOf("Library");
        if (library < 0)
            return;
        selectPage(library);
        // selectPage() has already built the page, so getPage() only looks it up; the cast gives
        // null if it is of another type, and nothing is opened.
        if (auto* page = dynamic_cast<LibraryComponent*>(&getPage(library)))
            page->showArchive(file);
    };
    addAndMakeVisible(statusBar);
    statusBar.setBounds(12, 12, 350, 24);
    statusBar.setInterceptsMouseClicks(false, false);

    // Each page is built when it is first shown.
    for (int index = 0; index < pageCount(); ++index)
        addPage(index);

    addAndMakeVisible(dragBar);
    addAndMakeVisible(closeButton);
    addAndMakeVisible(minimiseButton);
    addAndMakeVisible(maximiseButton);
    addAndMakeVisible(fileButton);
    // The callbacks are looked up at the click, so the owner may set them after construction. The
    // test is needed because calling an empty std::function throws.
    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    minimiseButton.onClick = [this]
    {
        if (onMinimise)
            onMinimise();
    };
    maximiseButton.onClick = [this]
    {
        if (onMaximise)
            onMaximise();
    };
    fileButton.onClick = [this] { showFileMenu(); };
    fileButton.setBounds(fileButtonBounds);
    giveCaptionWithoutArtwork(fileButton, ImageId::fileOff, "FILE");

    addChildComponent(focusRing);
    // The window itself takes the keyboard until a control does, so that
    // Tab and the shortcuts work from the start.
    setWantsKeyboardFocus(true);

    // This needs the entries made by addPage(). The first page is built while the window still has
    // no size; setSize() then calls resized(), which gives it its bounds and puts the children in
    // their order.
    selectPage(0);
    setSize(WindowPlacement::designWidth, WindowPlacement::designHeight);
}

MainComponent::~MainComponent() = default;

// Static because the constructor calls it to make the commands, before the page entries exist.
std::vector<EditorCommands::PageShortcut> MainComponent::pageShortcuts()
{
    std::vector<EditorCommands::PageShortcut> shortcuts;
    for (const auto& row : pageTable())
        shortcuts.push_back({juce::String("Show the ") + row.title + " page",
                             juce::KeyPress(row.key, juce::ModifierKeys::commandModifier, 0)});
    return shortcuts;
}

void MainComponent::addPage(int index)
{
    const PageRow& row = pageTable()[size_t(index)];
    PageEntry entry;
    entry.row = &row;
    entry.button = std::make_unique<SimpleImageButton>(getImage(row.offImage), getImage(row.onImage));
    entry.index = index;
    addAndMakeVisible(*entry.button);
    entry.button->setBounds(row.buttonX, pageButtonY, pageButtonWidth, pageButtonHeight);
    // The index is captured, not the entry, which moves into the vector and again when the vector
    // grows. The button itself stays in place on the heap, so the window's pointer to its child
    // remains good.
    entry.button->onClick = [this, index] { selectPage(index); };
    giveCaptionWithoutArtwork(*entry.button, row.offImage, row.caption);
    pages.push_back(std::move(entry));
}

// The index must be from 0 to pageCount() - 1; it is not checked. A page once built is kept until
// the window goes, so the reference stays good and later calls return the same page.
iMainComponent& MainComponent::getPage(int index)
{
    auto& entry = pages[size_t(index)];
    if (entry.page == nullptr)
    {
        entry.page = entry.row->make(pageContext);
        // Under the buttons, the displays and the window's controls.
        addChildComponent(*entry.page, 0);
        // A page built late has missed the earlier resized() calls.
        entry.page->setBounds(getLocalBounds());
        StartupPhases::mark(juce::String(entry.row->caption) + " page");
    }
    return *entry.page;
}

void MainComponent::selectPage(int index)
{
    currentPage = index;
    statusHost.setPageWorksWithoutUnit(pageTable()[size_t(index)].worksWithoutUnit);
    getPage(index);
    for (auto& entry : pages)
    {
        if (entry.page != nullptr)
            entry.page->setVisible(entry.index == index);
        entry.button->setSelected(entry.index == index);
        entry.button->repaint();
    }
    // The backdrop changes with the page and is drawn by this component, not by the page.
    repaint();
}

void MainComponent::prefetchBackgrounds(int detail)
{
    std::vector<int> ids;
    for (const auto& entry : pages)
        if (entry.index != currentPage)
            ids.push_back(entry.row->backgroundImage);
    prefetchImages(ids, detail);
}

void MainComponent::paint(juce::Graphics& g)
{
    // The backdrop is taken at the detail the window is drawn at; the other
    // pages' are decoded meanwhile, so that showing one takes no decoding.
    const int detail = ImageRegistry::detailFor(g);
    const auto background = getImage(pages[size_t(currentPage)].row->backgroundImage, detail);
    // The stored detail starts at 0, so the first paint at another detail asks for the other
    // backdrops, and later ones do so only when the detail changes. Switching pages alone does not
    // ask again.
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

// Runs after the children have painted, whereas paint() runs before them, so the report includes
// the controls.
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
    // The header reaches 45 + 26 + 3 = 74, just below the page buttons, and the one-pixel line
    // follows at 74.
    g.fillRect(0.0f, 0.0f, bounds.getWidth(), float(pageButtonY + pageButtonHeight + 3));
    g.setColour(juce::Colour(0xFF3A3D42));
    g.fillRect(0.0f, float(pageButtonY + pageButtonHeight + 3), bounds.getWidth(), 1.0f);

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
    // Reducing the 18 x 18 place by 4 on each side leaves 10 x 10; the minimise sign is the lowest
    // 2 pixels of it.
    const auto minimise = minimiseBounds.toFloat().reduced(4.0f);
    g.fillRect(minimise.getX(), minimise.getBottom() - 2.0f, minimise.getWidth(), 2.0f);
    g.drawRect(maximiseBounds.toFloat().reduced(4.0f), 1.5f);
    const auto close = closeBounds.toFloat().reduced(4.5f);
    g.drawLine({close.getTopLeft(), close.getBottomRight()}, 1.8f);
    g.drawLine({close.getBottomLeft(), close.getTopRight()}, 1.8f);
}

// Each toFront() puts its component above all those raised before, so the order of the calls is
// the stacking order: the overlay covers pages and page buttons, while the window buttons, the
// File button and the focus ring stay above it. The argument false keeps the keyboard focus where
// it is.
void MainComponent::resized()
{
    dragBar.setBounds(0, 0, getWidth(), dragBarHeight);
    minimiseButton.setBounds(minimiseBounds);
    maximiseButton.setBounds(maximiseBounds);
    closeButton.setBounds(closeBounds);
    for (auto& entry : pages)
        if (entry.page != nullptr)
            entry.page->setBounds(getLocalBounds());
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
    commands.presets().askDiscardChanges(std::move(discard));
}

void MainComponent::requestQuit(std::function<void()> quit)
{
    // Unsaved edits are asked about first, so that nothing is left to ask
    // when a running operation ends and the editor quits.
    juce::Component::SafePointer<MainComponent> window(this);
    askDiscardChanges(
        [window, quit = std::move(quit)]
        {
            // The answer may come after the window is gone; the pointer is then null and `quit` is
            // not run.
            if (window != nullptr)
                window->busyQuit.request(quit);
        });
}

void MainComponent::showFileMenu()
{
    // The window's items, then the shown page's own.
    juce::PopupMenu menu;
    commands.addToMenu(menu, EditorCommands::fileMenu());
    // The menu is made anew at each click, so it needs no update when the page changes.
    commands.addToMenu(menu, pages[size_t(currentPage)].row->menu);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&fileButton));
}

void MainComponent::closeWindow()
{
    if (onClose)
        onClose();
}

void MainComponent::showAbout()
{
    // The qualifier is needed: the member of the same name hides the free function.
    Velorix::showAbout(this);
}
} // namespace Velorix
