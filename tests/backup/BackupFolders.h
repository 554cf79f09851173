// Small folders for the archive tests: a program folder with a data set
// below it, files written with the content the test names, and a runner for
// kvzip as a process.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. `kvzip` copies it to hand the child the
// test's own environment.
extern char** environ;

namespace backuptest {

namespace fs = std::filesystem;

// The process number and a random number keep test runs side by side apart. The caller removes the
// folder.
inline fs::path freshFolder(const std::string& label) {
    std::random_device random;
    fs::path folder = fs::temp_directory_path() / ("kv-" + label + "-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(random()));
    fs::create_directories(folder);
    return folder;
}

inline void write(const fs::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
}

// A file that can't be opened reads as an empty string, so comparing with expected content also
// fails for a missing file.
inline std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every regular file below `folder` (relative name → content).
inline std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> result;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) result[fs::relative(entry.path(), folder).string()] = read(entry.path());
    return result;
}

// -1 means no exit code: the process did not start or was ended by a signal.
struct RunResult {
    int code = -1;
    std::string progress;
};

// Runs kvzip with `words` in `folder`; the progress channel is read when asked.
inline RunResult kvzip(const fs::path& folder, const std::vector<std::string>& words, bool withProgress = false) {
    std::vector<std::string> strings{KVZIP_PROGRAM};
    strings.insert(strings.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // argv points into `strings`, which must not change from here until the spawn.
    for (auto& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone, so masks and "..\" start from `folder` while the test
    // process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (withProgress) {
        if (::pipe(pipeEnds) != 0) return {};
        // The child finds the write end as descriptor 9, the number announced in its environment.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 9);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        environment.push_back("KOVANTRA_PROGRESS_FD=9");
    }
    // Built after the last addition to `environment`, since a growing vector would move the
    // strings these pointers refer to.
    std::vector<char*> envp;
    for (auto& s : environment) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    RunResult result;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return result;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed first, or the read would never see the end. Reading
    // before waiting keeps the child from blocking on a full pipe.
    if (withProgress) {
        ::close(pipeEnds[1]);
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) result.progress.append(buffer, got);
        ::close(pipeEnds[0]);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace backuptest
