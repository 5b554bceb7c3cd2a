/*
 * Checks how a server's reply becomes a packed version number and when that number leads to a
 * notice. The reply is passed to check as a callable, so canned text takes the place of a
 * download.
 */
#include "UpdateChecker.h"

#include <gtest/gtest.h>

using namespace Velorix;

TEST(UpdateCheckerTest, ParsesTheVersionLine)
{
    struct Case
    {
        const char* reply;
        uint32_t version;
        bool newer;
    };
    const Case cases[] = {
        {" LATEST_VERSION = 6.0.0.2", 0x06000002, false},
        {"LATEST_VERSION=6.0.0.3\n", 0x06000003, true},
        {"LATEST_VERSION = 6 . 1 . 0 . 0", 0x06010000, true},
        {"LATEST_VERSION = 7", 0x07000000, true},
        {"LATEST_VERSION = 6.0.256.0", 0x06000000, false},
        {"LATEST_VERSION = 5.255.255.255", 0x05FFFFFF, false},
        {"", 0, false},
        {"<html>Not Found</html>", 0, false},
        {"LATEST_VERSION = -1.0.0.0", 0xFF000000, true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(UpdateChecker::parseLatestVersion(c.reply), c.version) << c.reply;
        EXPECT_EQ(UpdateChecker::isNewer(UpdateChecker::parseLatestVersion(c.reply)), c.newer) << c.reply;
    }
}

TEST(UpdateCheckerTest, OnlyTheFirst255CharactersCount)
{
    // After 250 spaces just "LATES" fits into 255 characters, so no version is found.
    const std::string padding(250, ' ');
    EXPECT_EQ(UpdateChecker::parseLatestVersion(padding + "LATEST_VERSION = 7"), 0u);
    EXPECT_EQ(UpdateChecker::parseLatestVersion(std::string(200, ' ') + "LATEST_VERSION = 7"), 0x07000000u);
}

TEST(UpdateCheckerTest, NoticeOnlyForANewerVersion)
{
    int notices = 0;
    const auto onNewer = [&notices] { ++notices; };
    UpdateChecker::check([] { return std::string(); }, onNewer);
    UpdateChecker::check([] { return std::string("LATEST_VERSION = 6.0.0.2"); }, onNewer);
    EXPECT_EQ(notices, 0);
    UpdateChecker::check([] { return std::string("LATEST_VERSION = 6.0.0.3"); }, onNewer);
    EXPECT_EQ(notices, 1);
}

TEST(UpdateCheckerTest, AsksOneHttpsHost)
{
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test.
    EXPECT_EQ(UpdateChecker::updateUrl().rfind("https://", 0), 0u);
    EXPECT_NE(UpdateChecker::updateUrl().find("/velorix/latest_version.php"), std::string::npos);
}
