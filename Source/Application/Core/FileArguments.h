#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Velorix
{
// The files the desktop may hand the editor: on its command line
// ("VelorixEditor FILE..."), and from a second start to the running editor.
// Only an existing regular file ending in ".pre", ".cab" or ".vbu" (any
// letter case) is opened, as data; anything else is logged and skipped.
class FileArguments
{
public:
    enum class Kind
    {
        none,
        preset,  // ".pre"
        cabinet, // ".cab"
        backup   // ".vbu"
    };

    // What the editor opens `file` as; none when it is not an existing
    // regular file with one of the three extensions.
    static Kind kindOf(const juce::File& file);

    // The files the editor opens among command-line `arguments`, in their
    // order: relative paths are taken from `folder`, or refused when
    // `folder` is the null file. Options (anything starting with "-") are
    // skipped; every refusal is logged.
    static std::vector<juce::File> filesIn(const juce::StringArray& arguments, const juce::File& folder);

    // A command line as one string (the framework hands a second start's
    // to the running editor so on Windows), split into its words, quotes
    // removed.
    static juce::StringArray split(const juce::String& commandLine);
};
} // namespace Velorix
