/*
 * Replaces a file by writing a temporary one in full and then moving it over the target, so a
 * failed write leaves the old content in place. writeData() only adapts the stream for writers
 * that take an IOutputStream and goes through write() too.
 */
#include "SafeFileWriter.h"

#include "Logging.h"

namespace Velorix
{
SafeFileWriter::Outcome SafeFileWriter::write(const juce::File& target, const Writer& writer)
{
    // A folder is never replaced: Linux refuses to move a file over one, but
    // Windows' file replacement (as Wine implements it) takes the folder and
    // everything in it.
    if (target.isDirectory())
    {
        log(Error, "Cannot replace %s: it is a folder", target.getFullPathName().toRawUTF8());
        return Outcome::cannotReplace;
    }
    // Made beside the target, so the replacement is a move within one folder. Its destructor
    // deletes a leftover temporary on the early returns.
    juce::TemporaryFile temporary(target, juce::TemporaryFile::useHiddenFile);
    {
        // The inner block closes the stream before the file is moved.
        juce::FileOutputStream stream(temporary.getFile(), bufferSize);
        if (stream.failedToOpen())
        {
            log(Error, "Cannot create %s: %s", temporary.getFile().getFullPathName().toRawUTF8(),
                stream.getStatus().getErrorMessage().toRawUTF8());
            return Outcome::cannotReplace;
        }
        const auto result = writer(stream);
        // Buffered bytes may fail only when they reach the disk, so flush before asking for the
        // status.
        stream.flush();
        if (!result.ok || stream.getStatus().failed())
        {
            log(Error, "Writing %s failed: %s", target.getFullPathName().toRawUTF8(),
                !result.ok && result.message != nullptr ? result.message
                                                   : stream.getStatus().getErrorMessage().toRawUTF8());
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
    // Capturing by reference is enough, as write() calls the lambda before it returns.
    return write(target, [&writer](juce::OutputStream& stream) {
        OutStreamWrapper out(stream);
        return writer(out);
    });
}
} // namespace Velorix
