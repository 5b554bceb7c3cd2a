#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Velorix
{
// The library page's tree of collections: the library itself at the top,
// every sub-folder under its parent, then each backup archive opened for
// browsing, read-only. It shows what the page gives it and tells the page
// which one the player chose. Message thread only.
class LibraryCollections : public juce::TreeView
{
public:
    // A collection: a folder path in the library ("" is the whole library),
    // or an opened archive by its number.
    struct Choice
    {
        juce::String folder;
        int archive = -1;

        bool isArchive() const { return archive >= 0; }
        friend bool operator==(const Choice& a, const Choice& b)
        {
            return a.archive == b.archive && (a.isArchive() || a.folder == b.folder);
        }
    };

    LibraryCollections();
    ~LibraryCollections() override;

    // Rebuilds the tree when the folders or archives differ from what it
    // shows, keeping the choice when it is still there (else the top).
    void setCollections(const juce::StringArray& folders, const juce::StringArray& archiveNames);
    const Choice& getChoice() const { return choice; }
    // Chooses a collection (the top when it is not there), telling onChoose.
    void choose(const Choice& choice);
    // The text of every item, depth-first, indented by two spaces a level.
    juce::StringArray itemTexts() const;

    std::function<void(const Choice&)> onChoose;

private:
    class Item;
    Item* find(const Choice& wanted) const;
    void chosen(const Choice& wanted);

    std::unique_ptr<Item> root;
    juce::StringArray shownFolders;
    juce::StringArray shownArchives;
    Choice choice;
    bool rebuilding = false;
};
} // namespace Velorix
