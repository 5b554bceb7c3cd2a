#pragma once

#include "BusyQuit.h"
#include "DragBar.h"
#include "EditorCommands.h"
#include "FileOpener.h"
#include "FocusRing.h"
#include "NoUnitScreen.h"
#include "OverlayComponent.h"
#include "PageTable.h"
#include "SimpleImageButton.h"
#include "StatusBar.h"
#include "StatusHost.h"
#include "VelorixEditorService.h"
#include "X11EventWake.h"
#include "iMainComponent.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Velorix
{
// The window's 1052 x 677 design: the pages of the page table with their
// buttons, the File menu, the window buttons and drag bar, the status bar
// and the overlay.
//
// It owns the editor's commands, whose keys the window listens for, and
// does for them what only the window can: show a page, close, show About.
class MainComponent : public juce::Component, private EditorCommands::Window
{
public:
    static int pageCount() { return int(pageTable().size()); }

    // `settings` may be null.
    MainComponent(VelorixEditorService& service, juce::PropertiesFile* settings);
    ~MainComponent() override;

    void selectPage(int index);
    int getCurrentPage() const { return currentPage; }
    // The page, built now if it has not been shown yet.
    iMainComponent& getPage(int index);
    // Whether the page has been built (pages are built when first shown).
    bool isPageBuilt(int index) const { return pages[size_t(index)].page != nullptr; }
    SimpleImageButton& getPageButton(int index) const { return *pages[size_t(index)].button; }
    SimpleImageButton& getCloseButton() { return closeButton; }
    StatusBar& getStatusBar() { return statusBar; }
    OverlayComponent& getOverlay() { return overlay; }
    ParameterModel& getModel() { return model; }
    EditorCommands& getCommands() { return commands; }
    juce::ApplicationCommandManager& getCommandManager() { return commands.getManager(); }
    // Shows why no unit is attached while another program holds one.
    void showUnitRefusal(const juce::String& refusal) { statusHost.setUnitRefusal(refusal); }

    // The overlay offers what needs no unit only once the device manager
    // has looked for one (NoUnitScreen).
    NoUnitScreen& getNoUnitScreen() { return *noUnitScreen; }

    // Opens a file the desktop handed the editor (FileOpener).
    void openFile(const juce::File& file) { fileOpener.open(file); }
    FileOpener& getFileOpener() { return fileOpener; }

    // Runs `discard` once unsaved edits of the current preset may be
    // dropped: at once when there are none, else when the user agrees.
    void askDiscardChanges(std::function<void()> discard);
    // Runs `quit` once the editor may end: asks about unsaved edits, then,
    // while a long operation runs, whether to wait for it.
    void requestQuit(std::function<void()> quit);
    std::function<void()> onClose;
    std::function<void()> onMinimise;
    std::function<void()> onMaximise;
    // Quits the editor for the installed demo, which the overlay offers
    // where it is installed (NoUnitScreen::demoLauncher).
    std::function<void()> onTryDemo;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    struct PageEntry
    {
        const PageRow* row = nullptr;
        std::unique_ptr<iMainComponent> page;
        std::unique_ptr<SimpleImageButton> button;
        int index = 0;
    };

    static std::vector<EditorCommands::PageShortcut> pageShortcuts();
    void addPage(int index);
    void showFileMenu();

    // --- EditorCommands::Window ---
    void showPage(int index) override { selectPage(index); }
    void closeWindow() override;
    void showAbout() override;
    void paintWithoutArtwork(juce::Graphics& g) const;
    void prefetchBackgrounds(int detail);

    // The model, the displays and the host the pages report to are declared
    // before the pages, which they outlive.
    ParameterModel model;
    OverlayComponent overlay;
    StatusBar statusBar;
    StatusHost statusHost{model, statusBar, overlay};
    BusyQuit busyQuit;
    EditorCommands commands;
    PageContext pageContext{model, statusHost, commands};
    FileOpener fileOpener;
    std::unique_ptr<NoUnitScreen> noUnitScreen;
    std::vector<PageEntry> pages;
    int currentPage = 0;
    // The detail the other pages' backdrops were last decoded at ahead of use.
    int prefetchedDetail = 0;
    DragBar dragBar;
    SimpleImageButton closeButton;
    SimpleImageButton minimiseButton;
    SimpleImageButton maximiseButton;
    SimpleImageButton fileButton;
    FocusRing focusRing;
    // Shows the tooltips of the window's controls (the status bar's detail).
    juce::TooltipWindow tooltips{this};
    // Input the framework left waiting reaches the window on its next frame.
    X11EventWake eventWake{*this};
};
} // namespace Velorix
