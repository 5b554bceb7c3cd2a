#pragma once

#include "IOUtils.h"
#include "Result.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace Velorix
{
// Writes a file so that a failure never costs the file already there: the
// bytes go to a hidden temporary file in the target's folder, which replaces
// the target only once it is complete and flushed. On any failure the
// temporary file is removed and the target is left as it was.
class SafeFileWriter
{
public:
    enum class Outcome
    {
        written,
        // The temporary file could not be created, or could not be moved
        // over the target.
        cannotReplace,
        // The writer failed, or the stream reported an error.
        writeFailed
    };

    using Writer = std::function<Result(juce::OutputStream&)>;

    static constexpr int bufferSize = 16384;

    static Outcome write(const juce::File& target, const Writer& writer);
    // The system's reason for the last failed write on this thread ("No
    // space left on device"), empty when it gave none.
    static juce::String lastFailureReason();
    // Whether a file can be written at `target` now, by creating a hidden
    // file beside it and removing it again: empty when it can, otherwise
    // the system's reason.
    static juce::String checkCanWrite(const juce::File& target);
    // The same, for the data-file writers.
    static Outcome writeData(const juce::File& target, const std::function<Result(IOutputStream&)>& writer);
};
} // namespace Velorix
