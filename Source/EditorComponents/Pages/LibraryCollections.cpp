#include "LibraryCollections.h"

#include "EditPageStyle.h"

#include <map>

namespace Velorix
{
namespace
{
constexpr int rowHeight = 22;
const juce::Colour background(0xFF191714);
const juce::Colour selectedRow(0xFF4A3518);
const juce::Colour archiveText(0xFF9FC3D8);
} // namespace

class LibraryCollections::Item : public juce::TreeViewItem
{
public:
    Item(LibraryCollections& owner, Choice what, juce::String caption)
        : tree(owner), choice(std::move(what)), text(std::move(caption))
    {
    }

    const Choice& getChoiceOf() const { return choice; }
    const juce::String& getText() const { return text; }

    bool mightContainSubItems() override { return getNumSubItems() > 0; }
    juce::String getUniqueName() const override
    {
        return choice.isArchive() ? "archive " + juce::String(choice.archive) : "folder " + choice.folder;
    }
    juce::String getAccessibilityName() override { return text; }
    int getItemHeight() const override { return rowHeight; }

    void paintItem(juce::Graphics& g, int width, int height) override
    {
        if (isSelected())
        {
            g.setColour(selectedRow);
            g.fillRect(0, 0, width, height);
        }
        auto colour = choice.isArchive() ? archiveText : EditPageStyle::text;
        g.setColour(isSelected() ? EditPageStyle::value : colour);
        g.setFont(
            juce::Font(13.0f, choice.folder.isEmpty() && !choice.isArchive() ? juce::Font::bold : juce::Font::plain));
        g.drawText(text, 4, 0, width - 6, height, juce::Justification::centredLeft, true);
    }

    void itemSelectionChanged(bool nowSelected) override
    {
        if (nowSelected)
            tree.chosen(choice);
    }

private:
    LibraryCollections& tree;
    Choice choice;
    juce::String text;
};

LibraryCollections::LibraryCollections() : juce::TreeView("Collections")
{
    setTitle("Collections");
    setRootItemVisible(true);
    setDefaultOpenness(true);
    setIndentSize(14);
    // The tree takes the keyboard itself; its scrolling view is no stop of its own.
    getViewport()->setWantsKeyboardFocus(false);
    setColour(juce::TreeView::backgroundColourId, background);
    setColour(juce::TreeView::linesColourId, EditPageStyle::dimText.withAlpha(0.5f));
    setColour(juce::TreeView::selectedItemBackgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ScrollBar::thumbColourId, EditPageStyle::dimText.withAlpha(0.5f));
    setCollections({}, {});
}

LibraryCollections::~LibraryCollections()
{
    setRootItem(nullptr);
}

void LibraryCollections::setCollections(const juce::StringArray& folders, const juce::StringArray& archiveNames)
{
    if (root != nullptr && folders == shownFolders && archiveNames == shownArchives)
        return;
    shownFolders = folders;
    shownArchives = archiveNames;
    const auto kept = choice;
    {
        const juce::ScopedValueSetter<bool> quiet(rebuilding, true);
        setRootItem(nullptr);
        root = std::make_unique<Item>(*this, Choice{}, "Library");
        // Folders come sorted, so a parent is made before its children.
        std::map<juce::String, Item*> byPath{{"", root.get()}};
        for (const auto& folder : folders)
        {
            auto* parent = root.get();
            const auto parentPath = folder.upToLastOccurrenceOf("/", false, false);
            if (folder.contains("/") && byPath.count(parentPath) != 0)
                parent = byPath[parentPath];
            auto item =
                std::make_unique<Item>(*this, Choice{folder, -1}, folder.fromLastOccurrenceOf("/", false, false));
            byPath[folder] = item.get();
            parent->addSubItem(item.release());
        }
        for (int i = 0; i < archiveNames.size(); ++i)
            root->addSubItem(new Item(*this, Choice{{}, i}, archiveNames[i] + " (read-only)"));
        setRootItem(root.get());
    }
    auto* again = find(kept);
    const juce::ScopedValueSetter<bool> quiet(rebuilding, again != nullptr);
    (again != nullptr ? again : root.get())->setSelected(true, true);
}

void LibraryCollections::choose(const Choice& wanted)
{
    auto* item = find(wanted);
    if (item == nullptr)
        item = root.get();
    if (item->isSelected())
        chosen(item->getChoiceOf());
    else
        item->setSelected(true, true);
}

LibraryCollections::Item* LibraryCollections::find(const Choice& wanted) const
{
    std::function<Item*(Item*)> search = [&](Item* item) -> Item*
    {
        if (item->getChoiceOf() == wanted)
            return item;
        for (int i = 0; i < item->getNumSubItems(); ++i)
            if (auto* found = search(static_cast<Item*>(item->getSubItem(i))))
                return found;
        return nullptr;
    };
    return root != nullptr ? search(root.get()) : nullptr;
}

void LibraryCollections::chosen(const Choice& wanted)
{
    choice = wanted;
    if (!rebuilding && onChoose)
        onChoose(choice);
}

juce::StringArray LibraryCollections::itemTexts() const
{
    juce::StringArray texts;
    std::function<void(const Item&, int)> add = [&](const Item& item, int depth)
    {
        texts.add(juce::String::repeatedString("  ", depth) + item.getText());
        for (int i = 0; i < item.getNumSubItems(); ++i)
            add(*static_cast<const Item*>(item.getSubItem(i)), depth + 1);
    };
    if (root != nullptr)
        add(*root, 0);
    return texts;
}
} // namespace Velorix
