#include <gtest/gtest.h>

#include "Logging.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace
{
// Log lines go nowhere during tests unless VELORIX_TEST_LOG is set, so
// failures stay readable; tests that check log lines install their own sink.
void quietSink(void*, const char* text)
{
    if (std::getenv("VELORIX_TEST_LOG") != nullptr)
        std::fprintf(stderr, "%s\n", text);
}

// Every test runs with a home folder of its own, so that nothing a test
// does (settings, the preset library, kept files) reaches the user's.
std::string useOwnHome()
{
#ifndef _WIN32
    char path[] = "/tmp/velorix-test-home-XXXXXX";
    if (mkdtemp(path) == nullptr)
        return {};
    setenv("HOME", path, 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "XDG_CACHE_HOME"})
        unsetenv(variable);
    return path;
#else
    return {};
#endif
}
} // namespace

int main(int argc, char** argv)
{
    Velorix::setLogSink(&quietSink, nullptr);
    const auto home = useOwnHome();
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (!home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    return result;
}
