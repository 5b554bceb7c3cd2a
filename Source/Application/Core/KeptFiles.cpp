/*
 * Writes a new file into a folder and then deletes the oldest matching files beyond a fixed count.
 * Age comes from the modification time on disk, read anew at each pruning, so nothing is
 * remembered between calls.
 */
#include "KeptFiles.h"

#include "Logging.h"
#include "SafeFileWriter.h"

#include <algorithm>

namespace Velorix
{
KeptFiles::KeptFiles(juce::File keptFolder, juce::String filePattern, int count, juce::String kind)
    : folder(std::move(keptFolder)), pattern(std::move(filePattern)), keptCount(count), what(std::move(kind))
{
}

std::vector<juce::File> KeptFiles::oldestFirst() const
{
    std::vector<juce::File> files;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, pattern, juce::File::findFiles))
        files.push_back(entry.getFile());
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b)
              {
                  const auto writtenA = a.getLastModificationTime();
                  const auto writtenB = b.getLastModificationTime();
                  // Files written at the same instant are ordered by name, which keeps the choice
                  // of what to delete predictable.
                  return writtenA != writtenB ? writtenA < writtenB : a.getFileName() < b.getFileName();
              });
    return files;
}

void KeptFiles::prune(const juce::File& justWritten) const
{
    auto files = oldestFirst();
    const auto written = std::find(files.begin(), files.end(), justWritten);
    // Moves the new file to the end and keeps the others in order: a, new, b, c becomes a, b, c,
    // new.
    if (written != files.end())
        std::rotate(written, written + 1, files.end());
    // With 53 files and a limit of 50 the first three go; below the limit the signed result is
    // negative and the loop does not run.
    const auto excess = int(files.size()) - keptCount;
    for (int i = 0; i < excess; ++i)
    {
        const auto path = files[size_t(i)].getFullPathName();
        if (files[size_t(i)].deleteFile())
            log(Info, "Removed the old %s %s", what.toRawUTF8(), path.toRawUTF8());
        else
            log(Warning, "Could not remove the old %s %s", what.toRawUTF8(), path.toRawUTF8());
    }
}

juce::File KeptFiles::keep(const juce::String& name, const juce::String& extension,
                           const std::function<Result(IOutputStream&)>& writer) const
{
    if (!folder.createDirectory().wasOk())
    {
        log(LogLevel::Error, "Could not create %s", folder.getFullPathName().toRawUTF8());
        return {};
    }
    const auto file = folder.getNonexistentChildFile(name, extension, false);
    // A failed write returns before pruning, so no older file is lost for a new one that does not
    // exist.
    if (SafeFileWriter::writeData(file, writer) != SafeFileWriter::Outcome::written)
    {
        log(LogLevel::Error, "Could not keep the %s in %s", what.toRawUTF8(), file.getFullPathName().toRawUTF8());
        return {};
    }
    log(Info, "The %s kept in %s", what.toRawUTF8(), file.getFullPathName().toRawUTF8());
    prune(file);
    return file;
}

juce::String KeptFiles::fileNamePart(const juce::String& text, const juce::String& fallback)
{
    const auto cleaned =
        text.retainCharacters("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 -_+()[]=.,").trim();
    return cleaned.isEmpty() ? fallback : cleaned;
}
} // namespace Velorix
