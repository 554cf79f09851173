// Each of the four older programs started as a user starts it, offscreen,
// with a data-set folder as its argument: its frame opens, and asked to end
// (as the desktop session asks when it ends) it closes the frame as its close
// box would, keeps the frame's place in its own settings file and exits with
// code 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dictionary/SystemFiles.h"
#include "platform/runtime/IniFile.h"
#include "tests/codetables/CodeTableTest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the process has a handler of its own for SIGTERM: its event loop runs.
bool catchesTermination(pid_t child) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

class ProgramProcesses : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        program_ = folder_ / "prog";
        set_ = program_ / "Herd";
        fs::create_directories(set_);
        // The data set's settings name its program folder, whose list holds the set.
        rt::putIni("SPE" "CS", "Path", program_.string(), (set_ / "Tworx.Ini").string());
        dict::GLO::SYS90 = (program_ / "JwS90").string();
        add(dict::file::JWS90,
            {{"S90:DATASETNUMBER", "1"}, {"S90:DATASETNAME", "Herd"}, {"S90:DATASETDIRECTORY", "Herd"}});
        dict::KillFileManagers();
    }

    // Starts `path` in the data set's folder, offscreen, with the folder as its argument.
    pid_t start(const std::string& path, const fs::path& errors) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
                v.rfind("QT_QPA_PLATFORM=", 0) != 0)
                environment.emplace_back(v);
        }
        environment.emplace_back("QT_QPA_PLATFORM=offscreen");
        std::vector<char*> envp;
        for (auto& s : environment) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = path, folder = set_.string();
        char* argv[] = {program.data(), folder.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, set_.c_str());
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return child;
    }

    fs::path program_, set_;
};

TEST_F(ProgramProcesses, EachProgramOpensItsFrameAndEndsWithCodeZeroWhenAskedTo) {
    struct Program {
        const char* path;
        const char* settings;  // its own settings file in the folder it starts in
    };
    for (const Program& p : {Program{LEGCONV_PROGRAM, "Legconv.INI"}, Program{VLKMR_PROGRAM, "vlkmrg.INI"},
                             Program{RHCON_PROGRAM, "Rhconv.INI"}, Program{TWSYS_PROGRAM, "twsys.INI"}}) {
        SCOPED_TRACE(p.path);
        const fs::path errors = folder_ / "errors.txt";
        const pid_t child = start(p.path, errors);
        ASSERT_GT(child, 0);
        int status = 0;
        bool ended = false;
        for (auto waited = 0ms; waited < 60s && !catchesTermination(child); waited += 50ms) {
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(ended) << "ended by itself: " << contents(errors);
        // The frame is built on the event loop's first turns.
        std::this_thread::sleep_for(1s);
        ASSERT_EQ(kill(child, SIGTERM), 0);
        for (auto waited = 0ms; waited < 60s && !ended; waited += 50ms) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended) std::this_thread::sleep_for(50ms);
        }
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(ended) << "still running when asked to end";
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << ": " << contents(errors);
        EXPECT_EQ(WEXITSTATUS(status), 0) << contents(errors);
        // The frame opened: its place is kept under its procedure's name.
        const fs::path kept = set_ / p.settings;
        EXPECT_NE(contents(kept).find("[Main]"), std::string::npos) << kept << ": " << contents(kept);
        fs::remove(kept);
    }
}

}  // namespace
