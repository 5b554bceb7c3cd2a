/*
 * Adapts JUCE streams to the byte interfaces the data-file readers and writers use, and opens a
 * file for such a reader.
 */
#include "IOUtils.h"

#include "Logging.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <climits>

namespace Velorix
{
Result InStreamWrapper::read(void* buffer, size_t count, size_t& bytesRead)
{
    // Set first, so a failed read also reports zero bytes.
    bytesRead = 0;
    // JUCE takes an int count; larger requests are served in part, as any
    // short read would be.
    const int wanted = int(std::min(count, size_t(INT_MAX)));
    // A request for 3 GiB asks for 2147483647 bytes here; the caller has to read again for the
    // rest.
    const int got = stream.read(buffer, wanted);
    if (got < 0)
        return VELORIX_ERROR("Stream read failed");
    bytesRead = size_t(got);
    return Result::success();
}

bool InStreamWrapper::isExhausted()
{
    return stream.isExhausted();
}

Result OutStreamWrapper::write(const void* bytes, size_t count)
{
    stream.write(bytes, count);
    return Result::success();
}

Result readFileData(const juce::File& file, const std::function<Result(IInputStream&)>& read, const char* cannotOpen)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return Result::failure(cannotOpen);
    InStreamWrapper in(stream);
    return read(in);
}
} // namespace Velorix
