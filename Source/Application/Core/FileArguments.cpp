/*
 * Turns command-line words into the list of files the editor may open. A command line that comes
 * as one string is first split into words; each word is then resolved to a path and kept if its
 * type is recognised. An unsuitable word is skipped without stopping the ones after it.
 */
#include "FileArguments.h"

#include "Logging.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace Velorix
{
namespace
{
bool isRegularFile(const juce::File& file)
{
#ifdef _WIN32
    return file.existsAsFile();
#else
    // Not a folder, and not a device, pipe or socket either.
    struct stat info
    {
    };
    return ::stat(file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG(info.st_mode);
#endif
}
} // namespace

FileArguments::Kind FileArguments::kindOf(const juce::File& file)
{
    if (file == juce::File() || !isRegularFile(file))
        return Kind::none;
    // The extension runs from the last dot, so "My.Song.PRE" counts as ".PRE" and is a preset.
    const auto extension = file.getFileExtension();
    if (extension.equalsIgnoreCase(".pre"))
        return Kind::preset;
    if (extension.equalsIgnoreCase(".cab"))
        return Kind::cabinet;
    if (extension.equalsIgnoreCase(".vbu"))
        return Kind::backup;
    return Kind::none;
}

std::vector<juce::File> FileArguments::filesIn(const juce::StringArray& arguments, const juce::File& folder)
{
    std::vector<juce::File> files;
    for (const auto& argument : arguments)
    {
        if (argument.isEmpty())
            continue;
        if (argument.startsWithChar('-'))
        {
            log(Info, "Ignoring the command-line option %s", argument.toRawUTF8());
            continue;
        }
        if (!juce::File::isAbsolutePath(argument) && folder == juce::File())
        {
            log(Warning, "Not opening %s: not a full path", argument.toRawUTF8());
            continue;
        }
        // getChildFile returns an absolute argument unchanged, so the folder matters for relative
        // ones alone.
        const auto file = folder == juce::File() ? juce::File(argument) : folder.getChildFile(argument);
        if (kindOf(file) == Kind::none)
        {
            log(Warning, "Not opening %s: not an existing preset, cabinet or backup file (.pre, .cab, .vbu)",
                file.getFullPathName().toRawUTF8());
            continue;
        }
        files.push_back(file);
    }
    return files;
}

juce::StringArray FileArguments::split(const juce::String& commandLine)
{
    juce::StringArray words;
    // Quoted parts stay whole but keep their quotes until the loop below: "My Song.pre" in quotes
    // followed by b.cab makes two words, not three.
    words.addTokens(commandLine, true);
    for (auto& word : words)
        word = word.trim().unquoted();
    words.removeEmptyStrings();
    return words;
}
} // namespace Velorix
