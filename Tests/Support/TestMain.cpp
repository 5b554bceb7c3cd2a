#include <gtest/gtest.h>

#include "Logging.h"

#include <cstdlib>

namespace
{
// Log lines go nowhere during tests unless VELORIX_TEST_LOG is set, so
// failures stay readable; tests that check log lines install their own sink.
void quietSink(void*, const char* text)
{
    if (std::getenv("VELORIX_TEST_LOG") != nullptr)
        std::fprintf(stderr, "%s\n", text);
}
} // namespace

int main(int argc, char** argv)
{
    Velorix::setLogSink(&quietSink, nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
