// fcBackupRestore: runs one zip command line and returns its run code. The
// first word of the old command line (the zip program's name) gives way to
// kvzip beside this program, run by absolute path with the other words as
// its argument vector, never through a shell or the search path. Its window
// shows the entry kvzip reports on its progress channel; while kvzip runs
// only the calling logical thread waits.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/HostPause.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/LockWait.h"

// The parent's own variables, which runZip copies for the child before adding its own.
extern char** environ;

namespace vlkback {

namespace {

using classlib::ControlType;
using classlib::Level;

// The descriptor number the child writes progress to; the child learns it from
// KOVANTRA_PROGRESS_FD, so the dup2 target and that variable must agree.
constexpr int kProgressFd = 9;

class BackupRestoreWindow : public classlib::WindowManager {
  public:
    BackupRestoreWindow(const std::vector<std::string>& commandLine, std::filesystem::path folder)
        : WindowManager("fcBackupRestore", "Backup / Restore"), commandLine_(commandLine), folder_(std::move(folder)) {
        window.add(ControlType::String, "?String1", "System busy ...... please wait");
        progress_ = window.add(ControlType::Progress, "?Progress1");
        window.setRange(progress_, 0, 100);
        entry_ = window.add(ControlType::String, "?Entry");
    }

    // The whole run happens while the window opens: runZip returns only once the child has ended,
    // then CloseWith closes the window without any user action.
    Level Init() override {
        const Level level = WindowManager::Init();
        if (level != Level::Benign) return level;
        window.setBusy(true);
        result = runZip();
        window.setBusy(false);
        CloseWith(classlib::RequestCompleted);
        return level;
    }

    // Holds the failure code from the start, so a window whose base Init is not Benign still
    // reports that nothing ran.
    int result = rt::kCannotRun;

  private:
    // A line is a percentage, a tab and an entry name: "42\therd.tps" sets the bar to 42 and shows
    // herd.tps. A line without a tab is ignored.
    void showLine(const std::string& line) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) return;
        window.setProgress(progress_, std::atol(line.substr(0, tab).c_str()));
        window.setText(entry_, rt::fromUtf8(line.substr(tab + 1)));
    }

    // Reads until the pipe is empty or closed, then shows each complete line. A partial line waits
    // in `pending` for the next call: after "40\ta\n55" entry a is shown and "55" stays.
    void takeProgress(int fd, std::string& pending) {
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            showLine(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }

    int runZip() {
        // Needs the dropped program word and at least one argument.
        if (commandLine_.size() < 2) return rt::kCannotRun;
        std::vector<std::string> strings{kvzipProgram().string()};
        for (std::size_t i = 1; i < commandLine_.size(); ++i) strings.push_back(rt::toUtf8(commandLine_[i]));
        std::vector<char*> argv;
        // These pointers reach into `strings`, which must not change or go away before posix_spawn
        // returns.
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        // An inherited progress variable is left out, so the child sees just the one added below.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("KOVANTRA_PROGRESS_FD=", 0) != 0) environment.emplace_back(*e);
        environment.push_back("KOVANTRA_PROGRESS_FD=" + std::to_string(kProgressFd));
        std::vector<char*> envp;
        for (auto& s : environment) envp.push_back(s.data());
        envp.push_back(nullptr);

        int pipeEnds[2];
        // Non-blocking reads let the wait loop go on when no progress has come. Close-on-exec
        // keeps the original ends out of the child, which gets only the dup2 copy.
        if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return rt::kCannotRun;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Changes folder in the child alone, so relative names in the arguments resolve against
        // `folder_`.
        posix_spawn_file_actions_addchdir_np(&actions, folder_.c_str());
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], kProgressFd);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        if (spawned != 0) {
            ::close(pipeEnds[0]);
            rt::trace("fcBackupRestore: " + rt::fromUtf8(strings.front()) + " could not be started");
            return rt::kCannotRun;
        }
        std::string pending;
        int status = 0;
        const rt::ProgramWait waiting;
        for (;;) {
            takeProgress(pipeEnds[0], pending);
            const pid_t ended = ::waitpid(child, &status, WNOHANG);
            if (ended == child) break;
            // An interrupted wait is tried again; any other error ends the loop, with -1 marking
            // that no exit status was obtained.
            if (ended < 0 && errno != EINTR) {
                status = -1;
                break;
            }
            // Other logical threads (the frame, the other window) run and
            // take their input meanwhile, and the windows show the progress.
            storage::lockWaitPause();
            rt::hostPause();
        }
        // Takes what the child wrote between the last read and its end.
        takeProgress(pipeEnds[0], pending);
        ::close(pipeEnds[0]);
        if (status == -1) return rt::kCannotRun;
        // An exit code passes through unchanged; death by a signal gives 128 plus its number, so
        // signal 9 gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<std::string> commandLine_;
    std::filesystem::path folder_;
    int progress_ = 0, entry_ = 0;
};

}  // namespace

int fcBackupRestore(const std::vector<std::string>& commandLine, const std::filesystem::path& folder) {
    BackupRestoreWindow window(commandLine, folder);
    window.Run();
    return window.result;
}

}  // namespace vlkback
