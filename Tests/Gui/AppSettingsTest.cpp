/*
 * Checks how the window position and other settings are stored, found again and written to disk.
 * Each test gets its own temporary file, so the player's settings are not touched. Values pass
 * from a settings object through WindowPlacement or, after a save, through the XML file into a
 * second object.
 */
#include "AppSettings.h"
#include "WindowPlacement.h"

#include <gtest/gtest.h>

using namespace Velorix;

namespace
{
class AppSettingsTest : public testing::Test
{
protected:
    // Hands out an unused path without creating the file, and deletes whatever is there when the
    // test ends. It stands before `file`, which is initialised from it.
    juce::TemporaryFile temporary{".settings"};
    juce::File file = temporary.getFile();
};
} // namespace

TEST_F(AppSettingsTest, WindowPositionNeedsBothCoordinates)
{
    auto settings = AppSettings::open(file);
    EXPECT_FALSE(WindowPlacement::savedPosition(settings.get()));
    settings->setValue("windowX", 10);
    EXPECT_FALSE(WindowPlacement::savedPosition(settings.get())) << "windowY absent: centre";
    settings->setValue("windowY", -100);
    EXPECT_FALSE(WindowPlacement::savedPosition(settings.get())) << "-100 means no saved position";
    settings->setValue("windowY", 20);
    EXPECT_EQ(WindowPlacement::savedPosition(settings.get()), juce::Point<int>(10, 20));
    EXPECT_FALSE(WindowPlacement::savedPosition(nullptr));
}

TEST_F(AppSettingsTest, KeysAreCaseSensitive)
{
    auto settings = AppSettings::open(file);
    settings->setValue("windowx", 5);
    // 5 and 6 would make a valid position, so the spelling of the keys alone decides the result.
    settings->setValue("windowy", 6);
    EXPECT_FALSE(WindowPlacement::savedPosition(settings.get()));
}

TEST_F(AppSettingsTest, ChangeBeforeTheSaveDelayIsWrittenAtShutdownAsXml)
{
    {
        // This object ends with the block, so what is checked below comes from the disk and not
        // from its memory.
        auto settings = AppSettings::open(file);
        WindowPlacement::storePosition(settings.get(), {31, 42});
        settings->setValue("lastDirectory", "/home/user/presets");
        settings->setValue("didUserConsentToImport", true);
        EXPECT_FALSE(file.existsAsFile()) << "saving waits 3000 ms after the last change";
        AppSettings::saveNow(*settings);
    }
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "PROPERTIES");
    const auto* value = xml->getChildByAttribute("name", "windowX");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getTagName(), "VALUE");
    EXPECT_EQ(value->getStringAttribute("val"), "31");

    auto reopened = AppSettings::open(file);
    EXPECT_EQ(WindowPlacement::savedPosition(reopened.get()), juce::Point<int>(31, 42));
    EXPECT_EQ(reopened->getValue("lastDirectory"), "/home/user/presets");
    EXPECT_TRUE(reopened->getBoolValue("didUserConsentToImport"));
    // A key that was never stored reads as false.
    EXPECT_FALSE(reopened->getBoolValue("didUserConsentToExport"));
}

TEST_F(AppSettingsTest, FileLivesInTheVelorixFolder)
{
    const auto path = AppSettings::defaultFile();
    EXPECT_EQ(path.getFileName(), "Velorix.settings");
    EXPECT_EQ(path.getParentDirectory().getFileName(), "Velorix");
}
