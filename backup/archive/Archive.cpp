/*
 * Writes, lists, tests and unpacks zip archives through libzip. When adding, filesOf turns masks
 * into a list, a snapshot holds those files, and callbacks feed their bytes to libzip during
 * zip_close, counting size and CRC as they go; the manifest callback turns those counts into its
 * own text. Reading goes through openForReading, and whole entries through readWhole, which checks
 * declared size and CRC. Extraction checks names and space first, unpacks into a private work
 * folder and then renames into the destination. Results travel as an Outcome, a code plus detail
 * text, where a default one means success.
 */
#include "backup/archive/Archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <set>

#include "backup/archive/Manifest.h"
#include "backup/archive/Snapshot.h"
#include "platform/runtime/Crc32.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"

namespace backup {

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters alone, without the locale: accented bytes stay as they are, so names
// differing in the case of such a letter count as different wherever this key is compared.
std::string folded(std::string_view name) {
    std::string result(name);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// Our own lock, journal and scratch files, never archived: ".tps-lock",
// "-journal", ".tpj", ".tpr", the folder lock, per-thread copies "*_T<n>.tps".
bool ownScratch(const std::string& name) {
    const std::string upper = folded(name);
    auto endsWith = [&](std::string_view tail) {
        return upper.size() >= tail.size() && upper.compare(upper.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name == storage::folderLockName || endsWith("-LOCK") || endsWith("-JOURNAL") || endsWith(".TPJ") ||
        endsWith(".TPR") || endsWith(".ZIP") || endsWith(".NEW") || endsWith(".OLD"))
        return true;
    if (endsWith(".TPS")) {
        const std::string stem = upper.substr(0, upper.size() - 4);
        // CUST_T12.TPS gives the stem CUST_T12 with the mark at 4, and the rest from 6 on, "12",
        // is all digits: scratch. A_TAX.TPS has letters after the mark and A_T.TPS has nothing
        // there, so both remain data files.
        const auto mark = stem.rfind("_T");
        if (mark != std::string::npos && mark + 2 < stem.size() &&
            stem.find_first_not_of("0123456789", mark + 2) == std::string::npos)
            return true;
    }
    return false;
}

// Splits "..\zk*.tps" into its folder (against `folder`) and mask.
std::pair<fs::path, std::string> splitMask(const fs::path& folder, const std::string& mask) {
    // "..\zk*.tps" becomes "../zk*.tps"; the slash at 2 splits it into the folder "../" and the
    // mask "zk*.tps". A mask without a slash keeps `folder` itself, and one with an absolute
    // folder ignores it.
    std::string text = mask;
    std::replace(text.begin(), text.end(), '\\', '/');
    const auto slash = text.rfind('/');
    if (slash == std::string::npos) return {folder, text};
    fs::path part = rt::nativePath(text.substr(0, slash + 1));
    fs::path where = part.is_absolute() ? part : folder / part;
    return {rt::findWithoutCase(where.lexically_normal()), text.substr(slash + 1)};
}

void report(const Progress& progress, std::uint64_t done, std::uint64_t total, const std::string& name) {
    if (!progress) return;
    // An empty total counts as finished, which also avoids dividing by zero.
    const int percent = total == 0 ? 100 : static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total));
    progress(percent, name);
}

// ---- the sources libzip reads while it writes the archive --------------------

struct Run {
    // One Run is shared by the sources of an addFiles call. This points at the caller's function
    // or at an empty one, not at null, since the callbacks dereference it unchecked.
    const Progress* progress = nullptr;
    std::uint64_t total = 0, done = 0;
    int lastPercent = -1;
    // A callback can answer libzip with just -1, so an open failure is left here for addFiles to
    // return once zip_close has failed.
    Outcome failure;
};

// The commands every source of ours answers alike.
zip_int64_t otherCommand(zip_error_t& error, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            // Frees nothing: the source objects belong to addFiles, which must keep them alive
            // until zip_close or zip_discard is done with them.
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// State of one data file while libzip pulls it. The callback fills crc and read; the manifest
// records both, and addFiles compares read with the size in `before`.
struct FileSource {
    Run* run = nullptr;
    SourceFile file;
    struct stat before {};
    int fd = -1;
    std::uint32_t crc = 0;
    std::uint64_t read = 0;
    zip_error_t error{};
};

// libzip calls this from zip_close: open, repeated reads, close, with stat and error queries
// between. Failures are kept in source->error, which libzip fetches through ZIP_SOURCE_ERROR.
zip_int64_t fileSourceCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<FileSource*>(userdata);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source->fd = ::open(source->file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (source->fd < 0) {
                zip_error_set(&source->error, ZIP_ER_OPEN, errno);
                source->run->failure = {CannotWrite, source->file.name};
                return -1;
            }
            source->crc = 0;
            source->read = 0;
            report(*source->run->progress, source->run->done, source->run->total, source->file.name);
            return 0;
        case ZIP_SOURCE_READ: {
            ssize_t got;
            do got = ::read(source->fd, data, length);
            while (got < 0 && errno == EINTR);
            if (got < 0) {
                zip_error_set(&source->error, ZIP_ER_READ, errno);
                return -1;
            }
            const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(got));
            source->crc = rt::crc32(source->crc, bytes);
            source->read += static_cast<std::uint64_t>(got);
            source->run->done += static_cast<std::uint64_t>(got);
            Run& run = *source->run;
            const int percent = run.total ? static_cast<int>(run.done * 100 / run.total) : 100;
            // Reports on a change of whole percent, not per buffer: 300 of 1200 bytes read gives
            // 25. This branch leaves 100 to addFiles, which sends it when the archive is in place
            // and the change check has passed.
            if (percent != run.lastPercent && percent < 100) {
                run.lastPercent = percent;
                report(*run.progress, run.done, run.total, source->file.name);
            }
            return got;
        }
        case ZIP_SOURCE_CLOSE:
            if (source->fd >= 0) ::close(source->fd);
            source->fd = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
            if (!stat) return -1;
            zip_stat_init(stat);
            stat->size = static_cast<zip_uint64_t>(source->before.st_size);
            stat->mtime = source->before.st_mtime;
            // The valid bits name what was filled in: no CRC is promised, as it isn't known before
            // the bytes are read.
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        default:
            return otherCommand(source->error, data, length, command);
    }
}

// The manifest is read last, when every file's CRC is known.
struct ManifestSource {
    Manifest manifest;
    // Borrowed from addFiles' own list; the pointers hold because the objects sit behind
    // unique_ptr and do not move when that vector grows.
    std::vector<FileSource*> files;
    std::string text;
    std::size_t offset = 0;
    zip_error_t error{};
};

// Builds its text at open, from the counts the file callbacks left behind. Those files must
// therefore have been read by then, or their lines would show zero bytes and a zero CRC.
zip_int64_t manifestCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* source = static_cast<ManifestSource*>(userdata);
    switch (command) {
        case ZIP_SOURCE_OPEN:
            source->manifest.files.clear();
            for (const FileSource* file : source->files)
                source->manifest.files.push_back({file->file.name, file->file.program, file->read, file->crc});
            source->text = writeManifest(source->manifest);
            source->offset = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const std::size_t n = std::min<std::size_t>(length, source->text.size() - source->offset);
            std::memcpy(data, source->text.data() + source->offset, n);
            source->offset += n;
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
            if (!stat) return -1;
            zip_stat_init(stat);
            stat->mtime = std::time(nullptr);
            // No size is declared, because the text doesn't exist until the source is opened.
            stat->valid = ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        default:
            return otherCommand(source->error, data, length, command);
    }
}

std::string now(const char* format) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Opens an existing archive for reading: Damaged for one libzip cannot read,
// NothingToDo when there is none.
zip_t* openForReading(const fs::path& archive, Outcome& outcome) {
    // Follows a symbolic link, so a link to a regular archive is accepted while a folder or device
    // gives NothingToDo. On success the caller owns the handle and must discard it.
    struct stat info {};
    if (::stat(archive.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        outcome = {NothingToDo, archive.filename().string()};
        return nullptr;
    }
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        // A file that vanished or can't be opened is NothingToDo; the other libzip errors count as
        // Damaged.
        outcome = {code == ZIP_ER_OPEN || code == ZIP_ER_NOENT ? NothingToDo : Damaged,
                   archive.filename().string() + ": " + zip_error_strerror(&error)};
        zip_error_fini(&error);
    }
    return zip;
}

// Reads an entry in full, handing each piece to `sink`; Damaged when its
// size or CRC disagree with what the archive declares.
Outcome readWhole(zip_t* zip, zip_uint64_t index, const std::string& name,
                  const std::function<bool(const char*, std::size_t)>& sink, std::uint64_t& bytes) {
    // An empty `sink` means check only. Pieces reach the sink before the final CRC is known, so a
    // caller must throw away what it collected unless the result is ok.
    zip_stat_t stat;
    if (zip_stat_index(zip, index, 0, &stat) != 0) return {Damaged, name};
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return {Damaged, name + ": encrypted"};
    zip_file_t* file = zip_fopen_index(zip, index, 0);
    if (!file) return {Damaged, name + ": " + zip_strerror(zip)};
    char buffer[1 << 16];
    bytes = 0;
    std::uint32_t crc = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            return {Damaged, name + ": " + why};
        }
        if (got == 0) break;
        bytes += static_cast<std::uint64_t>(got);
        crc = rt::crc32(crc, std::string_view(buffer, static_cast<std::size_t>(got)));
        // Stops an entry that unpacks past its declared size before the excess reaches the sink.
        // With 10 bytes declared and 4096 received, the loop ends here and the size test below
        // gives Damaged.
        if (bytes > stat.size) break;
        if (sink && !sink(buffer, static_cast<std::size_t>(got))) {
            zip_fclose(file);
            return {CannotWrite, name};
        }
    }
    zip_fclose(file);
    if (bytes != stat.size) return {Damaged, name + ": its size is not the one declared"};
    if ((stat.valid & ZIP_STAT_CRC) && crc != stat.crc) return {Damaged, name + ": CRC"};
    return {};
}

bool matchesAny(const std::string& name, const std::vector<std::string>& masks) {
    if (masks.empty()) return true;
    const std::string local = rt::fromUtf8(name);
    for (const std::string& mask : masks)
        if (rt::matchesMask(local, mask)) return true;
    return false;
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

fs::path archiveFile(const std::string& name, const fs::path& folder) {
    fs::path path = rt::nativePath(name);
    if (!path.has_extension()) path += ".Zip";
    if (path.is_relative()) path = folder / path;
    return rt::findWithoutCase(path.lexically_normal());
}

std::vector<SourceFile> filesOf(const fs::path& folder, const std::vector<std::string>& masks) {
    std::vector<SourceFile> files;
    // Keyed by canonical path, so overlapping masks such as "*.tps" and "c*.tps", or two spellings
    // of a folder, add a file once.
    std::set<fs::path> seen;
    for (const std::string& mask : masks) {
        const auto [where, pattern] = splitMask(folder, mask);
        std::error_code error;
        std::vector<fs::path> found;
        // With an error code the iterator doesn't throw: a folder that can't be opened gives an
        // empty scan, and the mask adds no files.
        for (const auto& entry : fs::directory_iterator(where, error)) {
            // is_regular_file looks through links, hence the separate test that drops symbolic
            // links.
            if (!entry.is_regular_file(error) || entry.is_symlink(error)) continue;
            const std::string name = entry.path().filename().string();
            if (ownScratch(name) || !rt::matchesMask(rt::fromUtf8(name), pattern)) continue;
            found.push_back(entry.path());
        }
        std::sort(found.begin(), found.end());
        for (const fs::path& path : found) {
            const fs::path canonical = fs::weakly_canonical(path, error);
            if (!seen.insert(canonical).second) continue;
            // Canonical paths are compared, so with `folder` named data, a mask like
            // "..\data\*.tps" leads back into it and is not marked as program.
            files.push_back({path, path.filename().string(), fs::weakly_canonical(where, error) != fs::weakly_canonical(folder, error)});
        }
    }
    return files;
}

// Steps run in a fixed order: choose files, refuse clashing names, take the snapshot and stat,
// queue the entries, let zip_close write, then stat again. The snapshot object lives until the
// function returns, so it spans the last check too.
Outcome addFiles(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& masks,
                 const Progress& progress, bool spanning) {
    const std::vector<SourceFile> files = filesOf(folder, masks);
    if (files.empty()) return {NothingToDo, "no file matches"};
    // Entries carry no folder, so Names.tps here and NAMES.TPS from another folder would clash in
    // the archive. The folded key catches that before the snapshot is begun.
    std::map<std::string, std::string> names;
    for (const SourceFile& file : files) {
        auto [at, added] = names.emplace(folded(file.name), file.path.string());
        if (!added) return {BadCommandLine, "two files named " + file.name + ": " + at->second + ", " + file.path.string()};
    }

    FileSnapshot snapshot;
    Run run;
    const Progress none;
    run.progress = progress ? &progress : &none;
    std::vector<std::unique_ptr<FileSource>> sources;
    for (const SourceFile& file : files) {
        if (Outcome held = snapshot.add(file.path); !held.ok()) return held;
        auto source = std::make_unique<FileSource>();
        source->run = &run;
        source->file = file;
        if (::stat(file.path.c_str(), &source->before) != 0) return {CannotWrite, file.name};
        zip_error_init(&source->error);
        run.total += static_cast<std::uint64_t>(source->before.st_size);
        sources.push_back(std::move(source));
    }

    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE, &code);
    if (!zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        Outcome outcome{code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS ? Damaged : CannotWrite,
                        archive.string() + ": " + zip_error_strerror(&error)};
        zip_error_fini(&error);
        return outcome;
    }
    ManifestSource manifest;
    zip_error_init(&manifest.error);
    manifest.manifest.date = now("%Y-%m-%d");
    manifest.manifest.time = now("%H:%M:%S");
    manifest.manifest.folder = folder.string();
    bool added = true;
    for (auto& source : sources) {
        zip_source_t* zipSource = zip_source_function(zip, fileSourceCallback, source.get());
        const zip_int64_t index =
            zipSource ? zip_file_add(zip, source->file.name.c_str(), zipSource, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS)
                      : -1;
        if (index < 0) {
            // zip_file_add takes over the source when it succeeds; after a failure it's still ours
            // to free.
            if (zipSource) zip_source_free(zipSource);
            added = false;
            break;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        manifest.files.push_back(source.get());
    }
    if (added) {
        zip_source_t* zipSource = zip_source_function(zip, manifestCallback, &manifest);
        const zip_int64_t index =
            zipSource ? zip_file_add(zip, kManifestName, zipSource, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS) : -1;
        if (index < 0) {
            if (zipSource) zip_source_free(zipSource);
            added = false;
        } else {
            zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
        }
    }
    if (!added) {
        // Copied first, because the text belongs to the handle that zip_discard destroys.
        const std::string why = zip_strerror(zip);
        zip_discard(zip);
        return {CannotWrite, why};
    }
    // Here libzip runs the callbacks, compresses and writes. When it fails the handle stays open,
    // so the error must be read and then the handle discarded.
    if (zip_close(zip) != 0) {
        const zip_error_t* error = zip_get_error(zip);
        const int system = zip_error_code_system(error);
        Outcome outcome = run.failure.ok() ? Outcome{CannotWrite, zip_error_strerror(const_cast<zip_error_t*>(error))}
                                           : run.failure;
        // ENOSPC alone becomes NoRoom, and just for a spanning run; the detail text stays the
        // same.
        if (system == ENOSPC && spanning) outcome.code = NoRoom;
        zip_discard(zip);
        return outcome;
    }
    // The snapshot kept writers out; a file that still changed is reported.
    for (const auto& source : sources) {
        // Nanoseconds count too, since a rewrite within the same second can leave the size and the
        // seconds equal. The byte count read must also match the first stat, which catches a file
        // that was cut or grew while being read.
        struct stat after {};
        if (::stat(source->file.path.c_str(), &after) != 0 || after.st_size != source->before.st_size ||
            after.st_mtim.tv_sec != source->before.st_mtim.tv_sec ||
            after.st_mtim.tv_nsec != source->before.st_mtim.tv_nsec ||
            source->read != static_cast<std::uint64_t>(source->before.st_size)) {
            ::unlink(archive.c_str());
            return {SourceChanged, source->file.name};
        }
    }
    report(progress, 1, 1, "");
    return {};
}

std::optional<std::vector<ArchiveEntry>> listArchive(const fs::path& archive, Outcome& outcome) {
    outcome = {};
    zip_t* zip = openForReading(archive, outcome);
    if (!zip) return std::nullopt;
    std::vector<ArchiveEntry> entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &stat) != 0 || !stat.name) {
            outcome = {Damaged, archive.filename().string()};
            zip_discard(zip);
            return std::nullopt;
        }
        entries.push_back({stat.name, stat.size, stat.crc});
    }
    zip_discard(zip);
    return entries;
}

std::optional<std::string> readEntry(const fs::path& archive, const std::string& name) {
    Outcome outcome;
    zip_t* zip = openForReading(archive, outcome);
    if (!zip) return std::nullopt;
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    std::optional<std::string> content;
    zip_stat_t stat;
    // 16u << 20 is 16,777,216 bytes. The declared size is tested before reading and readWhole
    // stops beyond it, so the content can't grow past this limit.
    if (index >= 0 && zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        stat.size <= (16u << 20)) {
        std::string bytes;
        std::uint64_t read = 0;
        if (readWhole(zip, static_cast<zip_uint64_t>(index), name,
                      [&](const char* data, std::size_t size) {
                          bytes.append(data, size);
                          return true;
                      },
                      read)
                .ok())
            content = std::move(bytes);
    }
    zip_discard(zip);
    return content;
}

// Works in two passes: entries are first checked against the archive's own sizes and CRCs, then
// against the manifest. An archive without a manifest passes on the first check alone.
Outcome testArchive(const fs::path& archive, const Progress& progress) {
    Outcome outcome;
    zip_t* zip = openForReading(archive, outcome);
    if (!zip) return outcome;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::map<std::string, std::pair<std::uint64_t, std::uint32_t>> found;
    std::optional<Manifest> manifest;
    for (zip_int64_t i = 0; i < count && outcome.ok(); ++i) {
        const char* raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const std::string name = raw ? raw : "";
        report(progress, static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(count), name);
        std::string text;
        const bool isManifest = name == kManifestName;
        std::uint64_t bytes = 0;
        std::uint32_t crc = 0;
        outcome = readWhole(zip, static_cast<zip_uint64_t>(i), name,
                            [&](const char* data, std::size_t size) {
                                crc = rt::crc32(crc, std::string_view(data, size));
                                // The limit is tested before a piece of at most 64 KiB is added,
                                // so the kept text stays below 1 MiB plus 64 KiB. Anything longer
                                // is cut, while the byte count and CRC still cover the whole
                                // entry.
                                if (isManifest && text.size() < (1u << 20)) text.append(data, size);
                                return true;
                            },
                            bytes);
        if (!outcome.ok()) break;
        if (isManifest) {
            int badLine = 0;
            manifest = parseManifest(text, badLine);
            if (!manifest) outcome = {Damaged, std::string(kManifestName) + ": line " + std::to_string(badLine)};
        } else {
            found[name] = {bytes, crc};
        }
    }
    zip_discard(zip);
    if (outcome.ok() && manifest) {
        // Equal counts catch an extra entry, which the loop over the manifest's names alone would
        // miss: three entries against two listed files is Damaged.
        if (manifest->files.size() != found.size()) outcome = {Damaged, "the entries differ from the manifest"};
        for (const ManifestFile& file : manifest->files) {
            auto at = found.find(file.name);
            if (at == found.end() || at->second.first != file.size || at->second.second != file.crc) {
                outcome = {Damaged, file.name + ": differs from the manifest"};
                break;
            }
        }
    }
    if (outcome.ok()) report(progress, 1, 1, "");
    return outcome;
}

std::optional<std::string> unsafeName(const std::string& name) {
    if (name.empty()) return "an entry without a name";
    if (name == "." || name == "..") return name + ": not a file";
    if (name.find("..") != std::string::npos) return name + ": holds \"..\"";
    // Unsigned, so bytes from 0x80 up aren't negative and accented or UTF-8 names don't count as
    // control characters.
    for (const unsigned char c : name) {
        if (c == '/' || c == '\\') return name + ": holds a folder";
        if (c == ':') return name + ": holds a drive letter";
        if (c < 0x20 || c == 0x7f) return name + ": holds a control character";
    }
    return std::nullopt;
}

// Nothing is moved into `destination` until all chosen entries have been unpacked and checked in
// the work folder. The guard objects tidy up on every return, in reverse order of declaration: the
// work folder first, then the zip handle.
Outcome extractArchive(const fs::path& archive, const fs::path& destination, const std::vector<std::string>& masks,
                       const Progress& progress, std::optional<std::uint64_t> freeSpace) {
    Outcome outcome;
    zip_t* zip = openForReading(archive, outcome);
    if (!zip) return outcome;
    struct Discard {
        zip_t* zip;
        ~Discard() { zip_discard(zip); }
    } discard{zip};

    // Every entry is checked before anything is written.
    struct Chosen {
        zip_uint64_t index;
        std::string name;
        std::uint64_t size;
    };
    std::vector<Chosen> chosen;
    std::set<std::string> seen;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(zip, index, ZIP_FL_ENC_GUESS, &stat) != 0 || !stat.name) return {Damaged, archive.string()};
        const std::string name = stat.name;
        // Applied to the whole archive, also to entries the masks leave out, so one bad name
        // refuses the run.
        if (auto why = unsafeName(name)) return {UnsafeEntry, *why};
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
            // Unix tools keep the file mode in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, whose
            // type bits 0xA000 mean a symbolic link. Type bits of 0 mean that no type was stored,
            // and pass.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            if ((mode & S_IFMT) != 0 && !S_ISREG(mode)) return {UnsafeEntry, name + ": a link or device"};
        }
        if (!seen.insert(folded(name)).second) return {UnsafeEntry, name + ": twice, by case"};
        if (!matchesAny(name, masks)) continue;
        chosen.push_back({index, name, stat.size});
        total += stat.size;
    }
    if (chosen.empty()) return {NothingToDo, "no entry matches"};
    std::uint64_t room = 0;
    if (freeSpace) {
        room = *freeSpace;
    } else {
        struct statvfs disk {};
        if (::statvfs(destination.c_str(), &disk) != 0) return {CannotWrite, destination.string()};
        room = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    }
    // The full size is needed even when files are replaced, because old and new copies exist side
    // by side until the renames.
    if (total > room) return {NoRoom, "the archive needs " + std::to_string(total) + " bytes"};

    // A fresh private folder of our own for the run, removed whatever happens.
    std::random_device random;
    // Placed inside `destination` so that the later renames stay on one file system; the process
    // id and a random number keep runs apart.
    const fs::path work = destination / (".kvzip-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    if (::mkdir(work.c_str(), 0700) != 0) return {CannotWrite, work.string() + ": " + std::strerror(errno)};
    struct Remove {
        fs::path folder;
        ~Remove() {
            std::error_code error;
            fs::remove_all(folder, error);
        }
    } remove{work};

    const unsigned mode = storage::folderFileMode(destination);
    std::uint64_t done = 0;
    for (const Chosen& entry : chosen) {
        report(progress, done, total, entry.name);
        const fs::path path = work / entry.name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) return {CannotWrite, entry.name + ": " + std::strerror(errno)};
        std::uint64_t bytes = 0;
        Outcome read = readWhole(zip, entry.index, entry.name,
                                 [&](const char* data, std::size_t size) { return writeAll(fd, data, size); }, bytes);
        // Flushed before any rename, or a crash could leave the final name on a file whose data
        // never reached the disk.
        if (read.ok() && ::fsync(fd) != 0) read = {CannotWrite, entry.name};
        ::close(fd);
        if (!read.ok()) return read;
        done += bytes;
    }
    // Starts once the loop above has finished, so a damaged last entry still leaves the
    // destination's files untouched.
    for (const Chosen& entry : chosen) {
        const fs::path target = rt::findWithoutCase(destination / entry.name);
        struct stat info {};
        // lstat looks at the name itself, so a link in the destination is refused instead of
        // replaced.
        if (::lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return {UnsafeEntry, entry.name + ": not a file in the destination"};
        if (::rename((work / entry.name).c_str(), target.c_str()) != 0)
            return {CannotWrite, entry.name + ": " + std::strerror(errno)};
    }
    storage::files::syncFolder(destination);
    report(progress, 1, 1, "");
    return {};
}

}  // namespace backup
