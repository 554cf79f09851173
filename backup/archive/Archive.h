// The archive engine of the backup programs, on libzip: ordinary zip files
// (deflate at level 6, CRC-32, ZIP64 when large) with flat entry names.
//
// Guarantees:
// - Adding archives every data file from a snapshot taken for the whole run
//   (the folder's read lock and a deny-write share on each ".tps", with any
//   hot SQLite journal rolled back first), so an archive is one consistent
//   moment of the set; a file someone is writing gives InUse, never a torn
//   archive. The archive appears under its name only complete (libzip writes
//   beside it and renames).
// - Testing reads every entry in full, checks its CRC and compares the
//   entries with the manifest when there is one.
// - Extracting refuses, before anything is written: an entry name holding
//   "/", "\", "..", a drive letter or a control character; a link or device;
//   two names that differ only by case; an archive whose unpacked size would
//   not fit the disk. Entries are written into a fresh 0700 folder with
//   O_EXCL | O_NOFOLLOW, and only after every one was read whole with its
//   declared size and CRC are they moved into the destination. Any failure
//   leaves the destination as it was and nothing of the run behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backup/archive/RunCodes.h"

namespace backup {

// (percent 0-100, entry name)
using Progress = std::function<void(int percent, const std::string& entry)>;

// An archive name as a command gives it, made a file: a name without an
// extension means that name with ".Zip"; relative names are taken against
// `folder`, and an existing file is found without regard to case.
std::filesystem::path archiveFile(const std::string& name, const std::filesystem::path& folder);

// The files the masks name, Windows-style ("*.tps", "..\zk*.tps"), without
// regard to case, taken against `folder`; never our lock, journal and
// per-thread scratch files, archives or folders. A file named twice counts once.
struct SourceFile {
    std::filesystem::path path;
    std::string name;  // the entry name: the file's own name
    bool program = false;  // from a folder other than `folder`
};
std::vector<SourceFile> filesOf(const std::filesystem::path& folder, const std::vector<std::string>& masks);

// -add: archives the files the masks name into `archive` (entries of the same
// name replaced), with the manifest. `spanning`: a target without room gives
// NoRoom rather than CannotWrite.
Outcome addFiles(const std::filesystem::path& archive, const std::filesystem::path& folder,
                 const std::vector<std::string>& masks, const Progress& progress = {}, bool spanning = false);

// -test
Outcome testArchive(const std::filesystem::path& archive, const Progress& progress = {});

// -ext -over=all: the entries matching the masks (all without masks) into
// `destination`, replacing files there. `freeSpace` stands in for the disk's
// free space when given (tests).
Outcome extractArchive(const std::filesystem::path& archive, const std::filesystem::path& destination,
                       const std::vector<std::string>& masks, const Progress& progress = {},
                       std::optional<std::uint64_t> freeSpace = std::nullopt);

struct ArchiveEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};
// The entries, or nothing (outcome says why).
std::optional<std::vector<ArchiveEntry>> listArchive(const std::filesystem::path& archive, Outcome& outcome);
// One entry's content (small entries: the manifest, a settings file).
std::optional<std::string> readEntry(const std::filesystem::path& archive, const std::string& name);

// Whether an entry name may be extracted; the reason when not.
std::optional<std::string> unsafeName(const std::string& name);

}  // namespace backup
