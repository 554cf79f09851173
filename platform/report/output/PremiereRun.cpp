/*
 * Hands a file to another program and reports a failure in a message box. Without a viewer the
 * runtime opens the document; with one, startViewer launches it through two forks and learns from
 * a pipe whether the exec worked.
 */
#include "platform/report/output/PremiereRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace report {

namespace {

// Starts the viewer with the file and does not wait for it: a grandchild, so
// it never lingers as our zombie; an exec failure comes back through a
// close-on-exec pipe. 0 when started, else the errno of the failure.
int startViewer(const std::string& viewer, const std::string& file) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return errno;
    std::string program = viewer, target = file;
    char* args[] = {program.data(), target.data(), nullptr};
    // The strings are copied beforehand because execvp wants modifiable, null-terminated
    // arguments.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            setsid();
            execvp(args[0], args);
            const int failure = errno;
            // A successful exec closes this end of the pipe by itself, so bytes arrive only on
            // failure.
            [[maybe_unused]] auto written = write(pipeEnds[1], &failure, sizeof failure);
            _exit(127);
        }
        // The first child leaves at once, so the waitpid below is short and the viewer is no
        // longer our child. _exit skips the exit handlers inherited from the parent.
        _exit(0);
    }
    // Saved before close can overwrite errno.
    const int forkError = errno;
    // While the parent held its own write end open, the read below would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return forkError;
    }
    int status = 0;
    waitpid(child, &status, 0);
    int failure = 0;
    const ssize_t got = read(pipeEnds[0], &failure, sizeof failure);
    close(pipeEnds[0]);
    return got == static_cast<ssize_t>(sizeof failure) ? failure : 0;
}

}  // namespace

std::uint8_t PREMIERERUN::RUN(std::string_view file, std::string_view viewer) {
    const std::string name = rt::clip(file);
    const std::string program = rt::clip(viewer);
    if (program.empty()) {
        const int result = rt::openDocument(name);
        if (result == 0) {
            rt::message("Operating System is unable to start program, System is out of resources.", "Error",
                        rt::Icon::Exclamation);
            return 1;
        }
        // Results from 1 to 32 count as errors and anything above as success; 0 has its own
        // message above.
        if (result <= 32) {
            rt::message("Operating System is unable to start previewer for [" + name +
                            "], Errorcode=" + std::to_string(result),
                        "Error", rt::Icon::Exclamation);
            return 1;
        }
        return 0;
    }
    if (const int error = startViewer(rt::toUtf8(program), rt::resolvePath(name).string()); error != 0) {
        rt::message("Operating System is unable to start previewer for [" + name + "] using [" + program +
                        "], Errorcode=" + std::to_string(error) + " " + rt::fromUtf8(std::strerror(error)),
                    "Error", rt::Icon::Exclamation);
        return 1;
    }
    return 0;
}

}  // namespace report
