#pragma once

#include "VelorixData.h"

#include <juce_core/juce_core.h>

namespace Velorix
{
// Where the editor keeps unsaved edits that the unit dropped (the player
// changed preset on the unit itself): one preset file each, named after the
// slot, the preset and the time, which Import opens like any other. Only
// the newest keptCount files stay.
class DiscardedEditsFolder
{
public:
    static constexpr int keptCount = 50;
    static constexpr const char* folderName = "Discarded Edits";

    // In the settings folder.
    static juce::File defaultFolder();

    explicit DiscardedEditsFolder(juce::File folder = defaultFolder());

    // Writes the preset, shown as slot number `numberText`, with the time
    // `when` in its name. Returns the file, or a null file when it could not
    // be written (logged). Any thread.
    juce::File keep(const juce::String& numberText, const VelorixData::Preset& preset,
                    const juce::Time& when = juce::Time::getCurrentTime()) const;

private:
    juce::File folder;
};
} // namespace Velorix
