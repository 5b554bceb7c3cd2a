#pragma once

#include "Result.h"

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

namespace Velorix
{
// The tags and notes of the presets of one folder, kept in the folder
// beside them ("Velorix Tags.json"), keyed by file name: they travel with
// the folder when it is copied or moved. Not thread-safe.
class LibraryTags
{
public:
    static constexpr const char* fileName = "Velorix Tags.json";
    // Where a damaged file is kept when new tags are written over it.
    static constexpr const char* damagedFileName = "Velorix Tags (damaged)";
    // A tags file larger than this is taken as damaged.
    static constexpr juce::int64 maxFileBytes = 16 << 20;

    struct Item
    {
        juce::StringArray tags;
        juce::String note;

        bool isEmpty() const { return tags.isEmpty() && note.isEmpty(); }
    };

    // The folder's tags; none when it has no tags file. A damaged file gives
    // no tags and its reason in damage().
    static LibraryTags load(const juce::File& folder);
    // The tags of a file's bytes (UTF-8 JSON), or its damage.
    static LibraryTags parse(const void* data, size_t size);

    // Tags trimmed, empty ones and repeats (in any case) left out, in order.
    static juce::StringArray cleanTags(const juce::StringArray& tags);

    const Item* find(const juce::String& presetFileName) const;
    // Replaces a preset's tags and note; an empty item removes the entry.
    void set(const juce::String& presetFileName, Item item);
    // Removes a preset's entry and returns it.
    std::optional<Item> take(const juce::String& presetFileName);

    const juce::String& damage() const { return damageReason; }
    bool isEmpty() const { return items.empty(); }

    juce::String toText() const;
    // Writes the folder's file safely, or removes it when no entry is left.
    // A damaged file there is first moved aside, so that nothing the player
    // wrote into it is lost.
    Result save(const juce::File& folder);

private:
    std::map<juce::String, Item> items;
    juce::String damageReason;
};
} // namespace Velorix
