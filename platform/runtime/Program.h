// The program as a whole: ending it, running other programs, and opening a
// file with the program the desktop associates with it.
//
// Guarantees:
// - Other programs are started from an argument vector, never through a shell,
//   so no text a user or a file supplies is ever taken as a command.
// - A program runs in the calling thread's current folder.
// - Ending the program goes through one handler, which tests replace.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Ends the program: runs the process-end hooks and exits with the code. A
// handler set by setProgramEndHandler runs instead; if it returns, the caller
// carries on as after a failed operation.
void endProgram(int exitCode);
void setProgramEndHandler(std::function<void(int exitCode)> handler);  // empty restores the default

// RUN: starts arguments[0] (looked up on PATH when it names no folder; a name
// with a folder is taken against the current folder, without regard to case)
// with the arguments (Windows-1252 texts) and waits for it. Returns its exit code, or kCannotRun
// when it could not be started (the thread's error status then says why).
inline constexpr int kCannotRun = -1;
int run(const std::vector<std::string>& arguments);
// RUNCODE: the result of the calling thread's last run().
int runCode();

// Opens a file with its default program. Results follow the old shell's
// convention callers test: above 32 success, 2 file not found, 0 the program
// could not be started.
class ShellService {
  public:
    virtual ~ShellService() = default;
    virtual int openDocument(const std::filesystem::path& file) = 0;
};
// Without one set, the desktop's opener ("xdg-open") is started and not waited for.
ShellService& shellService();
void setShellService(ShellService* service);
int openDocument(std::string_view name);

// ---- the machine and the user ------------------------------------------------

// The computer's name (Windows-1252), empty when the system cannot say.
std::string computerName();
// The logged-on user's name (Windows-1252); nothing when the system cannot say.
std::optional<std::string> userName();

// A line for whoever watches the program's debug output (stderr here).
void trace(std::string_view text);

}  // namespace rt
