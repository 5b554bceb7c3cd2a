// The restore and the firmware update keep safety backups in the user's
// application-data folder: the command-line tests give the process a home
// folder of its own, so no test writes into the real one. Their standard
// input is no terminal either, so no command stops to ask a question even
// when the tests run in one.
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace
{
class PrivateHomeEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
#ifdef _WIN32
        // Under Wine the tests run in the project's own prefix, whose
        // application-data folder holds nothing of the user's; the safety
        // backups of earlier runs are cleared, since the tests count them.
        juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
            .getChildFile("Velorix")
            .getChildFile("Safety Backups")
            .deleteRecursively();
        ASSERT_NE(std::freopen("NUL", "r", stdin), nullptr);
#else
        home = juce::File::createTempFile("cli-home");
        ASSERT_TRUE(home.createDirectory().wasOk());
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
        ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
#endif
    }
    void TearDown() override
    {
        if (home != juce::File())
            home.deleteRecursively();
    }

private:
    juce::File home;
};

[[maybe_unused]] testing::Environment* const privateHome =
    testing::AddGlobalTestEnvironment(new PrivateHomeEnvironment);
} // namespace
