/*
 * Checks running other programs, opening documents, ending the program and reading the machine's
 * names. rt::run waits for the program and returns its exit code, which rt::runCode then repeats
 * for the calling logical thread; rt::start adds such threads and rt::runUntilIdle drives them.
 * The shell service and the end handler are replaced by test doubles that live on the test's
 * stack, so each is taken out again before its test returns.
 */
#include "platform/runtime/Program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/LogicalThread.h"
#include "tests/platform/runtime/PathTestFolder.h"

namespace {

TEST(Run, ReturnsTheExitCodeAndRunCodeRemembersIt) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    const Case cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"sh", "-c", "exit 42"}, 42},
        // arguments pass as they are: nothing is read by a shell
        {{"test", "a;b", "=", "a;b"}, 0},
        {{"test", "$(echo x)", "=", "x"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::run(c.arguments), c.code) << c.arguments.front();
        EXPECT_EQ(rt::runCode(), c.code);
    }
}

TEST(Run, AProgramThatCannotStartGivesTheRunFailure) {
    // Clears any earlier error, so that the code checked below can come from this run alone.
    rt::clearError();
    EXPECT_EQ(rt::run({"no-such-program-kovantra"}), rt::kCannotRun);
    EXPECT_EQ(rt::runCode(), rt::kCannotRun);
    EXPECT_EQ(rt::errorCode(), rt::kFileNotFound);
    EXPECT_EQ(rt::run({}), rt::kCannotRun);
}

TEST(Run, RunsInTheCurrentFolderAndFindsAProgramWithoutRegardToCase) {
    PathTestFolder folder;
    // The script writes its working folder to a relative file name, so finding where.txt in the
    // test folder proves where it ran. The exit code 7 shows that this script was the one started.
    folder.write("Tools/VlkBack", "#!/bin/sh\npwd > where.txt\nexit 7\n");
    ::chmod((folder.path() / "Tools" / "VlkBack").c_str(), 0755);
    EXPECT_EQ(rt::run({"TOOLS\\vlkback"}), 7);
    EXPECT_EQ(folder.read("where.txt"), folder.path().string() + "\n");
}

TEST(Run, RunCodeBelongsToTheThread) {
    rt::run({"false"});
    // No exit code used here equals -99, so a thread that never ran would show.
    int seenOnOther = -99;
    rt::start([&] {
        rt::run({"sh", "-c", "exit 3"});
        seenOnOther = rt::runCode();
    });
    rt::runUntilIdle();
    EXPECT_EQ(seenOnOther, 3);
    EXPECT_EQ(rt::runCode(), 1);
}

TEST(Run, OnlyTheCallingThreadWaitsForTheProgram) {
    bool otherRan = false, otherRanDuringTheRun = false;
    rt::start([&] {
        rt::run({"sleep", "0.3"});
        // If run blocked all logical threads, otherRan would still be false when the 0.3 seconds
        // are over.
        otherRanDuringTheRun = otherRan;
    });
    rt::start([&] { otherRan = true; });
    rt::runUntilIdle();
    EXPECT_TRUE(otherRan);
    EXPECT_TRUE(otherRanDuringTheRun);
}

// Records each path instead of opening it, and returns 42 so that the caller can tell the result
// came from here.
class RecordingShell : public rt::ShellService {
  public:
    int openDocument(const std::filesystem::path& file) override {
        opened.push_back(file);
        return 42;
    }
    std::vector<std::filesystem::path> opened;
};

TEST(OpenDocument, GoesThroughTheShellServiceWithTheResolvedName) {
    PathTestFolder folder;
    folder.write("Report.PDF", "%PDF");
    RecordingShell shell;
    rt::setShellService(&shell);
    EXPECT_EQ(rt::openDocument("report.pdf"), 42);
    // The service was set by address, so it is removed while shell still exists.
    rt::setShellService(nullptr);
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], folder.path() / "Report.PDF");
    EXPECT_EQ(rt::openDocument("missing.pdf"), 2);  // the desktop opener is never started for it
}

TEST(EndProgram, TheHandlerReplacesTheExit) {
    int ended = -1;
    rt::setProgramEndHandler([&](int code) { ended = code; });
    rt::endProgram(4);
    // The handler holds a reference to the local ended and must not outlive it.
    rt::setProgramEndHandler({});
    EXPECT_EQ(ended, 4);
}

TEST(Machine, ComputerAndUserNamesComeFromTheSystem) {
    // Zero-filled, with the last byte kept out of the call, so the name stays terminated even if
    // it is cut.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(rt::computerName(), host);
    auto user = rt::userName();
    ASSERT_TRUE(user.has_value());
    EXPECT_FALSE(user->empty());
}

}  // namespace
