#include "LibraryTags.h"

#include "Logging.h"
#include "SafeFileWriter.h"

#include <cstring>

namespace Velorix
{
namespace
{
constexpr const char* formatKey = "velorixTags";
constexpr int formatVersion = 1;
constexpr const char* presetsKey = "presets";
constexpr const char* tagsKey = "tags";
constexpr const char* noteKey = "note";
// A tags file nests three levels deep and holds one small number.
constexpr int maxNesting = 32;
// Nine digits keep the framework's int exponent arithmetic from overflowing.
constexpr int maxNumberDigits = 9;

// What the framework's JSON parser should not be given: brackets nested so
// deep that its descent would exhaust the stack, or a number (or exponent)
// too long for its integer arithmetic. Neither is in a file this class writes.
// The scan follows strict JSON's strings; the two things the framework reads
// otherwise, a string in single quotes and a minus sign before anything but
// a digit (whose next character it swallows), are refused, so that its idea
// of where a string ends is this scan's.
juce::String structureProblem(const juce::String& text)
{
    int depth = 0;
    int digits = 0;
    bool inString = false;
    bool escaped = false;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        const auto c = *p;
        digits = !inString && c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits > maxNumberDigits)
            return "The file holds a number too long";
        if (!inString && (c == '\'' || (c == '-' && !juce::CharacterFunctions::isDigit(*(p + 1)))))
            return "The file is not JSON";
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > maxNesting)
            return "The file nests too deep";
        else if (c == ']' || c == '}')
            --depth;
    }
    return {};
}

LibraryTags::Item itemOf(const juce::var& value)
{
    LibraryTags::Item item;
    if (value.getDynamicObject() == nullptr)
        return item;
    if (const auto* tags = value[tagsKey].getArray())
        for (const auto& tag : *tags)
            if (tag.isString())
                item.tags.add(tag.toString());
    item.tags = LibraryTags::cleanTags(item.tags);
    if (value[noteKey].isString())
        item.note = value[noteKey].toString();
    return item;
}
} // namespace

LibraryTags LibraryTags::load(const juce::File& folder)
{
    const auto file = folder.getChildFile(fileName);
    if (!file.existsAsFile())
        return {};
    LibraryTags tags;
    if (file.getSize() > maxFileBytes)
        tags.damageReason = "The file is too large";
    else
    {
        juce::MemoryBlock bytes;
        if (!file.loadFileAsData(bytes))
            tags.damageReason = "Cannot read the file";
        else
            tags = parse(bytes.getData(), bytes.getSize());
    }
    if (tags.damageReason.isNotEmpty())
        log(Warning, "The tags file %s is damaged: %s", file.getFullPathName().toRawUTF8(),
            tags.damageReason.toRawUTF8());
    return tags;
}

LibraryTags LibraryTags::parse(const void* data, size_t size)
{
    LibraryTags tags;
    const auto* chars = static_cast<const char*>(data);
    // A NUL would end the text for this check but not for the framework's
    // parser, which reads on past it.
    if (size > size_t(maxFileBytes) || std::memchr(chars, 0, size) != nullptr ||
        !juce::CharPointer_UTF8::isValidString(chars, int(size)))
    {
        tags.damageReason = "The file is not UTF-8 text";
        return tags;
    }
    const auto text = juce::String::fromUTF8(chars, int(size));
    tags.damageReason = structureProblem(text);
    if (tags.damageReason.isNotEmpty())
        return tags;
    juce::var root;
    const auto parsed = juce::JSON::parse(text, root);
    if (parsed.failed())
        tags.damageReason = parsed.getErrorMessage();
    // An array is an object to the framework, but has no properties.
    auto* presets = root.getDynamicObject() != nullptr ? root[presetsKey].getDynamicObject() : nullptr;
    if (parsed.wasOk() && presets == nullptr)
        tags.damageReason = "The file holds no list of presets";
    if (tags.damageReason.isNotEmpty())
        return tags;
    for (const auto& property : presets->getProperties())
    {
        auto item = itemOf(property.value);
        if (!item.isEmpty())
            tags.items[property.name.toString()] = std::move(item);
    }
    return tags;
}

juce::StringArray LibraryTags::cleanTags(const juce::StringArray& tags)
{
    juce::StringArray cleaned;
    for (const auto& tag : tags)
    {
        const auto text = tag.trim();
        if (text.isNotEmpty() && !cleaned.contains(text, true))
            cleaned.add(text);
    }
    return cleaned;
}

const LibraryTags::Item* LibraryTags::find(const juce::String& presetFileName) const
{
    const auto found = items.find(presetFileName);
    return found == items.end() ? nullptr : &found->second;
}

void LibraryTags::set(const juce::String& presetFileName, Item item)
{
    item.tags = cleanTags(item.tags);
    if (item.isEmpty())
        items.erase(presetFileName);
    else
        items[presetFileName] = std::move(item);
}

std::optional<LibraryTags::Item> LibraryTags::take(const juce::String& presetFileName)
{
    const auto found = items.find(presetFileName);
    if (found == items.end())
        return std::nullopt;
    auto item = std::move(found->second);
    items.erase(found);
    return item;
}

juce::String LibraryTags::toText() const
{
    auto* presets = new juce::DynamicObject();
    for (const auto& [name, item] : items)
    {
        auto* entry = new juce::DynamicObject();
        juce::Array<juce::var> tagList;
        for (const auto& tag : item.tags)
            tagList.add(tag);
        entry->setProperty(tagsKey, tagList);
        if (item.note.isNotEmpty())
            entry->setProperty(noteKey, item.note);
        presets->setProperty(name, juce::var(entry));
    }
    auto* root = new juce::DynamicObject();
    root->setProperty(formatKey, formatVersion);
    root->setProperty(presetsKey, juce::var(presets));
    return juce::JSON::toString(juce::var(root)) + "\n";
}

Result LibraryTags::save(const juce::File& folder)
{
    const auto file = folder.getChildFile(fileName);
    if (damageReason.isNotEmpty() && file.existsAsFile())
    {
        const auto aside = folder.getNonexistentChildFile(damagedFileName, ".json", false);
        if (!file.moveFileTo(aside))
            return VELORIX_ERROR("Cannot move the damaged tags file aside: %s", file.getFullPathName().toRawUTF8());
        log(Warning, "The damaged tags file was kept as %s", aside.getFullPathName().toRawUTF8());
    }
    damageReason.clear();
    if (items.empty())
    {
        if (file.existsAsFile() && !file.deleteFile())
            return VELORIX_ERROR("Cannot remove the tags file: %s", file.getFullPathName().toRawUTF8());
        return Result::success();
    }
    const auto text = toText();
    const auto outcome = SafeFileWriter::write(file,
                                               [&text](juce::OutputStream& out)
                                               {
                                                   out.writeText(text, false, false, "\n");
                                                   return Result::success();
                                               });
    if (outcome != SafeFileWriter::Outcome::written)
        return VELORIX_ERROR("Cannot write the tags file: %s", file.getFullPathName().toRawUTF8());
    return Result::success();
}
} // namespace Velorix
