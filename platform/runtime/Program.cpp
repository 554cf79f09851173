// Ending the program and running other programs; see Program.h.
#include "platform/runtime/Program.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

// Starts child programs, hands documents to the desktop's opener, ends the process and answers
// small questions about the host. Text is converted to UTF-8 on its way to the system and back on
// its way in. run() builds the argument vector, spawns the child, then polls for its end so that
// other logical threads and the windows keep working; its result stays readable through runCode().
// Ending the program and opening documents each go through a replaceable hook, with built-in
// behaviour when none is installed.
extern char** environ;

namespace rt {

namespace {

std::function<void(int)> endHandler;
// Not owned: whoever installs a service must keep it alive until it is replaced or reset to null.
ShellService* installedShell = nullptr;
ThreadSlot<int> lastRunCode;

// Argument texts as the C strings exec wants. A program name with a folder in
// it is resolved like any other file name.
std::vector<std::string> commandLine(const std::vector<std::string>& arguments) {
    std::vector<std::string> result;
    for (const auto& argument : arguments) result.push_back(toUtf8(argument));
    const std::string& program = arguments.front();
    if (program.find_first_of("/\\") != std::string::npos) result.front() = resolvePath(program).string();
    return result;
}

// The pointers refer into the given strings, which must outlive the result and stay unmodified.
// exec finds the end of the list by the closing null.
std::vector<char*> argv(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (auto& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// ENOENT gives "File Not Found" and every other error "Access Denied"; the number and system
// message keep the real cause.
void reportCannotRun(int error, const std::string& program) {
    setError(kFileNotFound, error == ENOENT ? "File Not Found" : "Access Denied", std::to_string(error),
             fromUtf8(std::strerror(error)) + ": " + program);
}

class DesktopShell : public ShellService {
  public:
    // Starts the opener in a grandchild so it never becomes a zombie of ours;
    // an exec failure comes back through a close-on-exec pipe.
    int openDocument(const std::filesystem::path& file) override {
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return 2;
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) return 0;
        std::string opener = "xdg-open", target = file.string();
        // Built before fork() so that the child has nothing left to allocate before exec.
        char* args[] = {opener.data(), target.data(), nullptr};
        pid_t child = fork();
        if (child == 0) {
            if (fork() == 0) {
                setsid();
                execvp(args[0], args);
                // Saved at once, because write() may change errno.
                int failure = errno;
                [[maybe_unused]] auto written = write(pipeEnds[1], &failure, sizeof failure);
                _exit(127);
            }
            // _exit skips the exit handlers and buffered output inherited from the parent, which
            // would otherwise run or appear twice.
            _exit(0);
        }
        // Our own write end must be closed before the read below, or the pipe would never report
        // end of file.
        close(pipeEnds[1]);
        if (child < 0) {
            close(pipeEnds[0]);
            return 0;
        }
        int status = 0;
        waitpid(child, &status, 0);
        int failure = 0;
        // Blocks until exec closes the pipe (0 bytes, so 33, the lowest success value) or the
        // grandchild sends its errno (a full int, so 0).
        ssize_t got = read(pipeEnds[0], &failure, sizeof failure);
        close(pipeEnds[0]);
        return got == static_cast<ssize_t>(sizeof failure) ? 0 : 33;
    }
};

}  // namespace

void endProgram(int exitCode) {
    if (endHandler) {
        endHandler(exitCode);
        return;
    }
    endProcess();
    std::exit(exitCode);
}

void setProgramEndHandler(std::function<void(int)> handler) {
    endHandler = std::move(handler);
}

int run(const std::vector<std::string>& arguments) {
    int& code = lastRunCode.get();
    // Set first, so every early return below leaves runCode() reporting a failed start.
    code = kCannotRun;
    if (arguments.empty() || arguments.front().empty()) {
        reportCannotRun(ENOENT, "");
        return code;
    }
    std::vector<std::string> strings = commandLine(arguments);
    std::vector<char*> args = argv(strings);
    std::string folder = currentFolder().string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The folder change happens in the child only; this process's own working directory is
    // untouched.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    int error = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        reportCannotRun(error, arguments.front());
        return code;
    }
    // Only the calling logical thread waits: a started thread lets the others
    // run (and the host deliver their input) while the program does; its own
    // windows take none. The main thread's wait lets the windows repaint.
    const bool started = !ThreadContext::current().isMain();
    const ProgramWait waiting;
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which leads to the pause below instead of
        // blocking the whole process.
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            reportCannotRun(errno, arguments.front());
            return code;
        }
        if (ended == 0) {
            if (started) yield();
            hostPause();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    if (WIFEXITED(status)) {
        code = WEXITSTATUS(status);
    } else {
        // A child killed by signal 9 gives 137.
        code = 128 + WTERMSIG(status);  // as a shell would report a killed program
    }
    return code;
}

int runCode() {
    return lastRunCode.get();
}

ShellService& shellService() {
    static DesktopShell desktop;
    return installedShell ? *installedShell : desktop;
}

void setShellService(ShellService* service) {
    installedShell = service;
}

int openDocument(std::string_view name) {
    return shellService().openDocument(resolvePath(name));
}

std::string computerName() {
    char name[256] = {};
    // The last byte is held back and stays zero, so even a cut name is terminated.
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return fromUtf8(name);
}

std::optional<std::string> userName() {
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // The account entry of the effective user comes first; USER is only the fallback when that
    // gives no name.
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name[0])
        return fromUtf8(found->pw_name);
    if (const char* user = std::getenv("USER"); user && *user) return fromUtf8(user);
    return std::nullopt;
}

void trace(std::string_view text) {
    std::cerr << toUtf8(text) << std::endl;
}

}  // namespace rt
