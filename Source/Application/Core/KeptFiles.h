#pragma once

#include "IOUtils.h"
#include "Result.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Velorix
{
// The files of one kind in a folder of which only the newest few are kept
// (safety backups, discarded edits). Newest means written last: a name
// carries the clock's time, and the clock may have been set back or moved
// to another time zone since.
class KeptFiles
{
public:
    // `pattern` picks the files ("*.pre"); `what` names one in the log.
    KeptFiles(juce::File folder, juce::String pattern, int keptCount, juce::String what);

    // Oldest first by the time they were written, then by name.
    std::vector<juce::File> oldestFirst() const;
    // Deletes all but the newest keptCount, never `justWritten`, which
    // counts as the newest whatever its time says. Any thread.
    void prune(const juce::File& justWritten = {}) const;
    // Writes a new file named `name` (made unique with a number when taken)
    // plus `extension` safely, then prunes. Returns the file, or a null file
    // when it could not be written (logged). Any thread.
    juce::File keep(const juce::String& name, const juce::String& extension,
                    const std::function<Result(IOutputStream&)>& writer) const;

    // A part of a file name made from a name the player gave (a preset's):
    // only characters every file system takes; `fallback` when none is left.
    static juce::String fileNamePart(const juce::String& text, const juce::String& fallback);

private:
    juce::File folder;
    juce::String pattern;
    int keptCount;
    juce::String what;
};
} // namespace Velorix
