// The tool that makes the program's built-in firmware archive: a packager's
// archive goes in byte for byte; without one the virtual unit's release goes
// in, marked as made for the virtual unit only.
#include "BackupArchive.h"
#include "VirtualUnitFirmware.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Velorix;
using Bytes = std::vector<uint8_t>;

namespace
{
// Runs the generator; its exit status.
int runGenerator(const juce::File& output, const juce::File* archive)
{
    std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(VELORIX_ARCHIVE_GENERATOR) + "' '" +
                          output.getFullPathName().toStdString() + "'";
    if (archive != nullptr)
        command += " '" + archive->getFullPathName().toStdString() + "'";
    command += " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes of the generated array: the string literals after "data[] =",
// with the generator's three-digit octal escapes.
Bytes embeddedBytes(const juce::File& source)
{
    const std::string text = source.loadFileAsString().toStdString();
    Bytes bytes;
    size_t at = text.find("data[] =");
    if (at == std::string::npos)
        return bytes;
    bool inLiteral = false;
    for (; at < text.size(); ++at)
    {
        const char c = text[at];
        if (!inLiteral)
        {
            if (c == ';')
                break;
            inLiteral = c == '"';
            continue;
        }
        if (c == '"')
            inLiteral = false;
        else if (c == '\\' && at + 3 < text.size())
        {
            bytes.push_back(uint8_t(std::stoi(text.substr(at + 1, 3), nullptr, 8)));
            at += 3;
        }
        else
            bytes.push_back(uint8_t(c));
    }
    return bytes;
}

Bytes fileBytes(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    const auto* data = static_cast<const uint8_t*>(block.getData());
    return Bytes(data, data + block.getSize());
}

struct ArchiveGeneratorTest : ::testing::Test
{
    juce::TemporaryFile source{".cpp"};
    juce::TemporaryFile packaged{".vxu"};
};
} // namespace

TEST_F(ArchiveGeneratorTest, PackagersArchiveIsEmbeddedAsItIs)
{
    VelorixData::Archive archive;
    archive.versions = VersionInfo{{3, 6, 0, 0}, {6, 2, 0, 0}, -1};
    archive.dspFirmwareVX3 = VirtualUnitFirmware::dspImage({6, 2, 0, 0}, 3, 1024);
    archive.dspFirmware2 = VirtualUnitFirmware::dspImage({6, 2, 0, 0}, 2, 512);
    ASSERT_TRUE(writeArchiveFile(archive, packaged.getFile()).ok);

    ASSERT_EQ(runGenerator(source.getFile(), &packaged.getFile()), 0);
    const auto embedded = embeddedBytes(source.getFile());
    EXPECT_EQ(embedded, fileBytes(packaged.getFile()));

    VelorixData::Archive read;
    ASSERT_TRUE(readArchiveData(embedded.data(), embedded.size(), read).ok);
    EXPECT_FALSE(read.forVirtualUnitOnly);
    EXPECT_EQ(read.dspFirmwareVX3, archive.dspFirmwareVX3);
}

TEST_F(ArchiveGeneratorTest, WithoutAPackagersArchiveEmbedsTheMarkedVirtualRelease)
{
    ASSERT_EQ(runGenerator(source.getFile(), nullptr), 0);
    const auto embedded = embeddedBytes(source.getFile());
    VelorixData::Archive read;
    ASSERT_TRUE(readArchiveData(embedded.data(), embedded.size(), read).ok);
    EXPECT_TRUE(read.forVirtualUnitOnly);
    EXPECT_TRUE(read.dspFirmware2.has_value());
}

// A file that is no firmware archive stops the build instead of being
// carried into the program.
TEST_F(ArchiveGeneratorTest, RefusesAFileThatIsNoFirmwareArchive)
{
    ASSERT_TRUE(packaged.getFile().replaceWithText("not a zip"));
    EXPECT_NE(runGenerator(source.getFile(), &packaged.getFile()), 0);

    VelorixData::Archive backupOnly;
    backupOnly.globals = ParameterSet{{1, 0.5f}};
    ASSERT_TRUE(writeArchiveFile(backupOnly, packaged.getFile()).ok);
    EXPECT_NE(runGenerator(source.getFile(), &packaged.getFile()), 0);
}
