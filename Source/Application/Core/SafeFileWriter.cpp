/*
 * Replaces a file by way of a temporary one and keeps the system's reason for a failure in a
 * string per thread. write() does the work, and writeData() only wraps its stream for the
 * data-file writers. checkCanWrite() tries the first steps without touching the target or the kept
 * reason. Callers read lastFailureReason() on the writing thread before the next write() clears
 * it.
 */
#include "SafeFileWriter.h"

#include "Logging.h"

namespace Velorix
{
namespace
{
thread_local juce::String failureReason;

const char* const folderReason = "It is a folder";
} // namespace

juce::String SafeFileWriter::lastFailureReason()
{
    return failureReason;
}

juce::String SafeFileWriter::checkCanWrite(const juce::File& target)
{
    if (target.isDirectory())
        return folderReason;
    juce::TemporaryFile probe(target, juce::TemporaryFile::useHiddenFile);
    // Declared after the probe, so it is destroyed first: the file is closed by the time the probe
    // deletes it, which Windows needs.
    juce::FileOutputStream stream(probe.getFile());
    if (stream.failedToOpen())
        return stream.getStatus().getErrorMessage().isNotEmpty() ? stream.getStatus().getErrorMessage()
                                                                  : juce::String("It cannot be created");
    return {};
}

SafeFileWriter::Outcome SafeFileWriter::write(const juce::File& target, const Writer& writer)
{
    failureReason.clear();
    // A folder is never replaced: Linux refuses to move a file over one, but
    // Windows' file replacement (as Wine implements it) takes the folder and
    // everything in it.
    if (target.isDirectory())
    {
        log(Error, "Cannot replace %s: it is a folder", target.getFullPathName().toRawUTF8());
        failureReason = folderReason;
        return Outcome::cannotReplace;
    }
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the temporary file is moved over the target.
        juce::FileOutputStream stream(temporary.getFile(), bufferSize);
        if (stream.failedToOpen())
        {
            log(Error, "Cannot create %s: %s", temporary.getFile().getFullPathName().toRawUTF8(),
                stream.getStatus().getErrorMessage().toRawUTF8());
            failureReason = stream.getStatus().getErrorMessage();
            return Outcome::cannotReplace;
        }
        const auto result = writer(stream);
        // Flushed before the status is read, so that an error in writing the last buffered bytes
        // still counts as a failure.
        stream.flush();
        if (!result.ok || stream.getStatus().failed())
        {
            log(Error, "Writing %s failed: %s", target.getFullPathName().toRawUTF8(),
                !result.ok && result.message != nullptr ? result.message
                                                   : stream.getStatus().getErrorMessage().toRawUTF8());
            // A writer that fails by itself can leave the stream's status good; the reason is then
            // empty and the writer's message goes only to the log.
            failureReason = stream.getStatus().getErrorMessage();
            return Outcome::writeFailed;
        }
    }
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        log(Error, "Cannot replace %s", target.getFullPathName().toRawUTF8());
        return Outcome::cannotReplace;
    }
    return Outcome::written;
}

SafeFileWriter::Outcome SafeFileWriter::writeData(const juce::File& target,
                                                  const std::function<Result(IOutputStream&)>& writer)
{
    return write(target, [&writer](juce::OutputStream& stream) {
        OutStreamWrapper out(stream);
        return writer(out);
    });
}
} // namespace Velorix
