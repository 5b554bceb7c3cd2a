#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Velorix
{
// Asks the maker's update server for the newest published editor version.
// No network, an unreachable server or a reply without a version all count
// as up to date.
class UpdateChecker
{
public:
    // The editor's own version, 6.0.0.2, as major.minor.build.revision bytes.
    static constexpr uint32_t editorVersion = 0x06000002;
    static constexpr const char* editorVersionText = "6.0.0.2";
    static constexpr const char* serverHost = "updates.quorra-audio.com";
    static constexpr const char* versionPath = "/velorix/latest_version.php";
    static constexpr const char* supportPage = "https://www.quorra-audio.com/support";
    // Longest reply text examined.
    static constexpr size_t replyLimit = 255;
    static constexpr int fetchTimeoutMs = 10000;

    static std::string updateUrl() { return std::string("https://") + serverHost + versionPath; }

    // The version in a reply's " LATEST_VERSION = a . b . c . d" line, each
    // number taken modulo 256; missing numbers count as 0.
    static uint32_t parseLatestVersion(const std::string& reply);
    static bool isNewer(uint32_t latest) { return latest > editorVersion; }

    // Logs the reply and whether a newer version exists; calls `onNewer` when
    // one does. `fetch` returns the reply body, empty when the fetch fails.
    static void check(const std::function<std::string()>& fetch, const std::function<void()>& onNewer);
    // The real fetch: one HTTPS GET of the update URL.
    static std::string fetchReply();
};
} // namespace Velorix
