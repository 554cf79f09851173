/*
 * Names the zip files of a rotating backup set and moves or copies them. The stem from the
 * settings file prefixes the names; a new archive is expected under a ".new" name, and
 * rotateGenerations makes it number 1 while 1 becomes 2 and 2 becomes 3. Those renames go to
 * storage::replaceFiles as one list. durableCopy copies a single file and reports success only
 * after its data was flushed, removing the copy when a step of the copying fails.
 */
#include "backup/archive/Generations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/storage/ReplaceFiles.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/storage/FileLocks.h"

namespace backup {

namespace fs = std::filesystem;

std::string archiveStem(std::string_view prog) {
    std::string stem(prog.substr(0, 7));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    if (stem.empty()) return kDefaultStem;
    // Anything but ASCII letters and digits drops the whole stem for the default, so no separator
    // or dot from the settings gets into a path. "AB 12" gives the default, while "ABCDEFGH" is
    // cut to "ABCDEFG".
    for (const unsigned char c : stem)
        if (!std::isalnum(c) || c >= 0x80) return kDefaultStem;
    return stem;
}

std::string archiveStemOf(const fs::path& programFolder) {
    return archiveStem(rt::getIni("USER", "Prog", kDefaultStem, rt::joinPath(programFolder.string(), "Tworx.Ini")));
}

fs::path generationFile(const fs::path& dataFolder, std::string_view stem, int n) {
    return dataFolder / (std::string(stem) + "0" + std::to_string(n) + ".Zip");
}

fs::path newGenerationFile(const fs::path& dataFolder, std::string_view stem) {
    return dataFolder / (std::string(stem) + "01.new");
}

fs::path targetArchive(const fs::path& targetFolder, std::string_view stem) {
    return targetFolder / (std::string(stem) + ".Zip");
}

fs::path newTargetArchive(const fs::path& targetFolder, std::string_view stem) {
    return targetFolder / (std::string(stem) + ".Zip.new");
}

int rotateGenerations(const fs::path& dataFolder, std::string_view stem, std::string* reason) {
    std::vector<storage::StagedFile> moves;
    // Oldest first, so that number 2 is listed to leave its name before number 1 takes it. Missing
    // generations are skipped, and an existing number 3 is the one replaced.
    for (int n = 2; n >= 1; --n) {
        const fs::path older = rt::findWithoutCase(generationFile(dataFolder, stem, n));
        std::error_code error;
        if (fs::exists(older, error)) moves.push_back({older, generationFile(dataFolder, stem, n + 1)});
    }
    moves.push_back({newGenerationFile(dataFolder, stem), rt::findWithoutCase(generationFile(dataFolder, stem, 1))});
    // A differently cased older name is replaced under its own spelling.
    for (int n = 3; n >= 2; --n) {
        const fs::path existing = rt::findWithoutCase(generationFile(dataFolder, stem, n));
        for (storage::StagedFile& move : moves)
            if (move.target == generationFile(dataFolder, stem, n)) move.target = existing;
    }
    return storage::replaceFiles(dataFolder, moves, {}, reason);
}

bool durableCopy(const fs::path& from, const fs::path& to, std::string* reason) {
    auto fail = [&](const fs::path& which) {
        if (reason) *reason = which.string() + ": " + std::strerror(errno);
        return false;
    };
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail(from);
    struct stat info {};
    ::fstat(in, &info);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        ::close(in);
        return fail(to);
    }
    off_t left = info.st_size;
    bool ok = true;
    while (left > 0) {
        // Null offsets make the call advance both files' own positions, which lets the plain copy
        // below carry on from the same spot.
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
        if (copied > 0) {
            left -= copied;
            continue;
        }
        if (copied < 0 && errno == EINTR) continue;
        // No progress, or a call these file systems don't support, isn't yet a failure: plain
        // reads and writes take over until the end of the source.
        if (copied == 0 || errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) {
            // Plain copy from where copy_file_range stopped.
            char buffer[1 << 16];
            for (;;) {
                const ssize_t got = ::read(in, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                if (got < 0) {
                    ok = false;
                    break;
                }
                if (got == 0) break;
                for (ssize_t done = 0; done < got;) {
                    const ssize_t wrote = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
                    if (wrote < 0 && errno == EINTR) continue;
                    if (wrote <= 0) {
                        ok = false;
                        break;
                    }
                    done += wrote;
                }
                if (!ok) break;
            }
            break;
        }
        ok = false;
        break;
    }
    if (ok && ::fsync(out) != 0) ok = false;
    // Kept because the close calls that follow may overwrite errno before the message is built
    // from it.
    const int saved = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) {
        errno = saved;
        fail(to);
        ::unlink(to.c_str());
        return false;
    }
    storage::files::syncFolder(to.parent_path());
    return true;
}

}  // namespace backup
