// kvzip: the command-line zip program the backup programs run. It takes the
// command lines the backup programs have always given their zip program
// (without the program's name) and answers with the run codes of
// backup/archive/RunCodes.h:
//   kvzip -add [-span] <archive> <mask> …
//   kvzip -test <archive>
//   kvzip -ext -over=all <archive> [<mask> …]
// A name without extension means that name with ".Zip". Progress goes, one
// line per step ("<percent>\t<entry>\n"), to the descriptor named by
// KOVANTRA_PROGRESS_FD when it is set.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "backup/archive/Archive.h"

namespace {

int progressFd() {
    const char* value = std::getenv("KOVANTRA_PROGRESS_FD");
    if (!value || !*value) return -1;
    char* end = nullptr;
    const long fd = std::strtol(value, &end, 10);
    return (*end == '\0' && fd > 2 && fd < 65536) ? static_cast<int>(fd) : -1;
}

int finish(const backup::Outcome& outcome) {
    if (!outcome.ok()) std::cerr << "kvzip: " << outcome.reason << " (" << outcome.code << ")\n";
    return outcome.code;
}

int usage() {
    std::cerr << "usage: kvzip -add [-span] <archive> <mask>...\n"
                 "       kvzip -test <archive>\n"
                 "       kvzip -ext -over=all <archive> [<mask>...]\n";
    return backup::BadCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error || words.empty()) return usage();

    const int fd = progressFd();
    backup::Progress progress;
    if (fd >= 0)
        progress = [fd](int percent, const std::string& entry) {
            const std::string line = std::to_string(percent) + "\t" + entry + "\n";
            [[maybe_unused]] ssize_t wrote = ::write(fd, line.data(), line.size());
        };

    const std::string command = words.front();
    std::size_t at = 1;
    if (command == "-add") {
        bool spanning = false;
        if (at < words.size() && words[at] == "-span") {
            spanning = true;
            ++at;
        }
        if (at + 1 >= words.size()) return usage();
        const auto archive = backup::archiveFile(words[at], folder);
        return finish(backup::addFiles(archive, folder, {words.begin() + at + 1, words.end()}, progress, spanning));
    }
    if (command == "-test") {
        if (words.size() != 2) return usage();
        return finish(backup::testArchive(backup::archiveFile(words[1], folder), progress));
    }
    if (command == "-ext") {
        if (at < words.size() && words[at] == "-over=all") ++at;
        if (at >= words.size()) return usage();
        const auto archive = backup::archiveFile(words[at], folder);
        return finish(backup::extractArchive(archive, folder, {words.begin() + at + 1, words.end()}, progress));
    }
    return usage();
}
