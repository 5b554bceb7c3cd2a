// The channel is a Unix socket; on Windows the framework hands a second
// start over itself and the channel does nothing.
#ifndef _WIN32
#include "MessagePump.h"
#include "InstanceChannel.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>
#include <string>

using namespace Velorix;

namespace
{
// A private folder under /tmp: socket paths must stay short.
class InstanceChannelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() writes the final name over the X characters, so this must be a writable array.
        // The folder it creates is open to its owner only.
        char pattern[] = "/tmp/velorix-channel-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        socketPath = folder + "/velorix-editor.socket";
    }
    // Runs after the test body has ended, so channels created there are already gone when the
    // folder is deleted.
    void TearDown() override { juce::File(folder).deleteRecursively(); }

    // Runs the message loop until `done` or two seconds have passed.
    template <typename Predicate>
    static bool pumpUntil(Predicate done)
    {
        // At most 200 rounds of 10 ms. The callback arrives through the message loop of this
        // thread, so merely sleeping would never let it run.
        for (int i = 0; i < 200 && !done(); ++i)
            Testing::pumpMessages(10);
        // Asks once more, so that a call arriving in the last round still counts. `done` is
        // evaluated repeatedly and must not change anything.
        return done();
    }

    // A connection that sends `text` and hangs up.
    bool sendRaw(const std::string& text) const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is a small fixed array and strcpy() does not check its size; the fixture's path
        // has 49 characters.
        std::strcpy(address.sun_path, socketPath.c_str());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // MSG_NOSIGNAL turns a connection closed by the other side into an error return; otherwise
        // SIGPIPE would end the test program. Closing the socket afterwards marks the end of the
        // message.
        const bool sent = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return sent;
    }

    std::string folder;
    std::string socketPath;
    // Counted up by the callbacks the tests hand to their channel.
    int calls = 0;
    bool calledOnMessageThread = false;
};

TEST_F(InstanceChannelTest, ASecondStartReachesTheRunningEditorOnTheMessageThread)
{
    InstanceChannel channel(socketPath,
                            [this](const InstanceChannel::Files&)
                            {
                                ++calls;
                                // Noted inside the callback, the one place where the calling
                                // thread can be seen, and checked later by the test.
                                calledOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
                            });
    ASSERT_TRUE(channel.isListening());
    // The keyword `struct` is needed because the function stat() hides the type of the same name.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(socketPath.c_str(), &info), 0);
    // The mask 077 picks the permission bits of group and others; none may be set.
    EXPECT_EQ(info.st_mode & 077, 0u) << "other users may connect";

    EXPECT_TRUE(InstanceChannel::notifyRunningInstance(socketPath));
    EXPECT_TRUE(pumpUntil([this] { return calls == 1; }));
    EXPECT_TRUE(calledOnMessageThread);

    // A second round shows that the channel goes on listening after it has served a connection.
    EXPECT_TRUE(InstanceChannel::notifyRunningInstance(socketPath));
    EXPECT_TRUE(pumpUntil([this] { return calls == 2; }));
}

TEST_F(InstanceChannelTest, AConnectionThatDoesNotSayItIsASecondStartIsIgnored)
{
    InstanceChannel channel(socketPath, [this](const InstanceChannel::Files&) { ++calls; });
    ASSERT_TRUE(channel.isListening());
    EXPECT_TRUE(sendRaw("raise the window please\n"));
    // Connects and hangs up without a byte; sending nothing returns 0, which equals the text's
    // size, so sendRaw() still reports success.
    EXPECT_TRUE(sendRaw(""));
    EXPECT_TRUE(sendRaw("another-"));
    // A call that must not come cannot be waited for, so the loop simply runs for 200 ms.
    Testing::pumpMessages(200);
    EXPECT_EQ(calls, 0);
    // The listener is still there for the real thing.
    EXPECT_TRUE(InstanceChannel::notifyRunningInstance(socketPath));
    EXPECT_TRUE(pumpUntil([this] { return calls == 1; }));
}

// Only full paths of existing preset, cabinet and backup files arrive, in
// their order; a message with no file still raises the window.
TEST_F(InstanceChannelTest, ASecondStartHandsOverTheFilesItMayOpen)
{
    std::vector<InstanceChannel::Files> batches;
    InstanceChannel channel(socketPath, [&batches](const InstanceChannel::Files& files) { batches.push_back(files); });
    ASSERT_TRUE(channel.isListening());
    const juce::File dir(folder);
    const auto preset = dir.getChildFile("Clean Tone.pre");
    // The upper-case ending shows that the case of the extension does not matter.
    const auto cabinet = dir.getChildFile("Room.CAB");
    ASSERT_TRUE(preset.replaceWithText("preset") && cabinet.replaceWithText("cabinet"));
    // A folder with a backup file's ending: the name alone must not be enough.
    ASSERT_TRUE(dir.getChildFile("Folder.vbu").createDirectory());
    ASSERT_TRUE(dir.getChildFile("notes.txt").replaceWithText("notes"));

    EXPECT_TRUE(InstanceChannel::notifyRunningInstance(socketPath, {preset, cabinet}));
    ASSERT_TRUE(pumpUntil([&batches] { return batches.size() == 1; }));
    EXPECT_EQ(batches[0], (InstanceChannel::Files{preset, cabinet}));

    // What another program could write: nothing but checked files gets through.
    EXPECT_TRUE(sendRaw(std::string(InstanceChannel::anotherStartMessage) + "open " + folder + "/Folder.vbu\n" +
                        "open " + folder + "/notes.txt\n" + "open " + folder + "/missing.pre\n" +
                        "open Clean Tone.pre\n" + "run rm -rf /\n" + "open " + folder + "/Clean Tone.pre"));
    ASSERT_TRUE(pumpUntil([&batches] { return batches.size() == 2; }));
    // Of the six lines only the last gets through. The others name a folder, a file of the wrong
    // kind, a missing file and a relative path, or use an unknown command. The accepted path
    // contains a space and ends without a line break, closed off by the hang-up.
    EXPECT_EQ(batches[1], (InstanceChannel::Files{preset}));

    // Past the longest message nothing counts, not even the raise.
    sendRaw(std::string(InstanceChannel::anotherStartMessage) + std::string(InstanceChannel::maximumMessageBytes, 'x'));
    // The start message alone would raise the window; with maximumMessageBytes more behind it the
    // whole message is over the limit and is dropped.
    Testing::pumpMessages(200);
    EXPECT_EQ(batches.size(), 2u);
}

TEST_F(InstanceChannelTest, WithoutARunningEditorASecondStartReachesNoOne)
{
    EXPECT_FALSE(InstanceChannel::notifyRunningInstance(socketPath));
    {
        // The inner scope ends the channel, and its destructor has to remove the socket file.
        InstanceChannel channel(socketPath, [](const InstanceChannel::Files&) {});
        ASSERT_TRUE(channel.isListening());
    }
    EXPECT_FALSE(juce::File(socketPath).exists()) << "the socket outlived its editor";
    EXPECT_FALSE(InstanceChannel::notifyRunningInstance(socketPath));
}

TEST_F(InstanceChannelTest, ASocketLeftByACrashedEditorIsReplaced)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socketPath.c_str());
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind() creates the socket file and closing the descriptor does not remove it, which is the
    // state a crashed editor leaves behind.
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    // Makes sure that nobody answers on the old file before the channel has to replace it.
    ASSERT_FALSE(InstanceChannel::notifyRunningInstance(socketPath));

    InstanceChannel channel(socketPath, [this](const InstanceChannel::Files&) { ++calls; });
    ASSERT_TRUE(channel.isListening());
    EXPECT_TRUE(InstanceChannel::notifyRunningInstance(socketPath));
    EXPECT_TRUE(pumpUntil([this] { return calls == 1; }));
}

TEST_F(InstanceChannelTest, AFileThatIsNotASocketIsLeftAlone)
{
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the channel looks at the path.
    std::ofstream(socketPath) << "the player's notes";
    {
        // The scope matters: neither the constructor nor the destructor may remove or overwrite
        // the file.
        InstanceChannel channel(socketPath, [](const InstanceChannel::Files&) {});
        EXPECT_FALSE(channel.isListening());
    }
    EXPECT_EQ(juce::File(socketPath).loadFileAsString(), "the player's notes");
}

TEST_F(InstanceChannelTest, APathTooLongForASocketListensNowhere)
{
    // Comes to 148 characters, more than the 108 bytes Linux has for a socket path. Both sides
    // must refuse it rather than use a shortened path.
    const std::string longPath = folder + "/" + std::string(120, 'x');
    InstanceChannel channel(longPath, [](const InstanceChannel::Files&) {});
    EXPECT_FALSE(channel.isListening());
    EXPECT_FALSE(InstanceChannel::notifyRunningInstance(longPath));
}

TEST_F(InstanceChannelTest, TheSocketIsInThePrivateRuntimeFolderElseInTheFallback)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied into a string, because the pointer from getenv() may become invalid once the variable
    // is changed.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    const std::string privateFolder = folder + "/private";
    const std::string openFolder = folder + "/open";
    ASSERT_EQ(::mkdir(privateFolder.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(openFolder.c_str(), 0700), 0);
    // Set separately because mkdir() filters its mode through the umask, while chmod() sets
    // exactly 0755.
    ASSERT_EQ(::chmod(openFolder.c_str(), 0755), 0);

    struct Case
    {
        const char* name;
        std::optional<std::string> runtime;
        std::string expectedFolder;
    };
    // The runtime folder is taken only if it is a full path to an existing folder closed to
    // others; the remaining cases end in the fallback.
    const Case cases[] = {
        {"unset", std::nullopt, "/fallback"},
        {"private", privateFolder, privateFolder},
        {"others may enter", openFolder, "/fallback"},
        {"missing", folder + "/missing", "/fallback"},
        {"relative", std::string("private"), "/fallback"},
    };
    for (const Case& c : cases)
    {
        if (c.runtime)
            ::setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        // An EXPECT, not an ASSERT: leaving the test here would skip restoring the variable below,
        // and later tests would run with the changed one.
        EXPECT_EQ(InstanceChannel::defaultSocketPath("/fallback"), c.expectedFolder + "/velorix-editor.socket")
            << c.name;
    }
    // Puts back the earlier state, including the case where the variable was not set at all.
    if (previous)
        ::setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}
} // namespace
#endif
