/*
 * Fetches a short text, reads a four-part version from it and calls back when that is above the
 * editor's own. check() takes the fetch as a parameter, so it works with any source of text. A
 * failed fetch gives an empty string, which parses to 0 and is not newer.
 */
#include "UpdateChecker.h"

#include "Logging.h"

#include <juce_core/juce_core.h>

#include <cstdio>

namespace Velorix
{
uint32_t UpdateChecker::parseLatestVersion(const std::string& reply)
{
    const std::string text = reply.substr(0, replyLimit);
    int parts[4] = {0, 0, 0, 0};
    // Scanning stops at the first mismatch and leaves the remaining parts at 0: "LATEST_VERSION =
    // 6.1" gives 0x06010000, which is above 0x06000002.
    std::sscanf(text.c_str(), " LATEST_VERSION = %d . %d . %d . %d", &parts[0], &parts[1], &parts[2], &parts[3]);
    return (uint32_t(parts[0] & 0xFF) << 24) | (uint32_t(parts[1] & 0xFF) << 16) | (uint32_t(parts[2] & 0xFF) << 8) |
           uint32_t(parts[3] & 0xFF);
}

void UpdateChecker::check(const std::function<std::string()>& fetch, const std::function<void()>& onNewer)
{
    log(Debug, "Checking for update...");
    const std::string reply = fetch().substr(0, replyLimit);
    log(Debug, "Update check response: %s", reply.c_str());
    if (!isNewer(parseLatestVersion(reply)))
    {
        log(Debug, "Application is up-to-date.");
        return;
    }
    log(Debug, "There is a newer application version available!");
    if (onNewer)
        onNewer();
}

std::string UpdateChecker::fetchReply()
{
    const juce::URL url(updateUrl());
    auto stream = url.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                            .withConnectionTimeoutMs(fetchTimeoutMs));
    if (stream == nullptr)
        return {};
    return stream->readEntireStreamAsString().toStdString();
}
} // namespace Velorix
