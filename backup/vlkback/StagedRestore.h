// The staged restore both backup programs (VlkBack and the older twsys) run:
// what an archive holds, the question naming it, and the restore of the
// data-set files.
//
// Guarantees: the archive's data-set entries are unpacked into a fresh
// staging folder inside the data folder, where kvzip checks every entry's
// CRC and refuses unsafe names; every staged data file must be one of our
// databases; the installation's own [Specs] "Path" is kept in the restored
// "Tworx.Ini". Only then are the data set's files replaced in one step
// (storage::replaceFiles), the replaced ones kept in "Before-restore-<stamp>",
// together with data files the archive does not hold, so the set is exactly
// the one backed up. A file open elsewhere refuses the whole restore; any
// failure before the replace leaves everything as it was and no staging.
//
// A staged data file must also be stored in its current record layout or a
// registered older one (VlkConv converts those when the set is chosen); the
// upgrade library answers that by name ("UnknownLayoutIn").
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlkback {

// Runs one zip command line ("PkZip25", "-ext", …) in `folder`: its run code.
using ZipRunner = std::function<int(const std::vector<std::string>& commandLine, const std::filesystem::path& folder)>;

// The data-set files and the program folder's shared code files, as masks.
extern const std::vector<std::string> kDataSetMasks;
extern const std::vector<std::string> kCodeTableMasks;

// What an archive holds: with a manifest exactly its data-set and
// program-folder entries, without one the masks.
struct ArchiveContents {
    std::vector<std::string> dataMasks;
    std::vector<std::string> codeMasks;
    bool holdsCodes = false;
};
// The contents, or nothing with the reason (in the user's language).
std::optional<ArchiveContents> archiveContents(const std::filesystem::path& archive, std::string& reason);

// The question before a restore: the archive, its date and data version, and
// the folder it replaces.
std::string restoreQuestion(const std::filesystem::path& archive, const std::filesystem::path& dataFolder);

// Unpacks the entries the masks name into a fresh staging folder inside
// `folder` and checks them; the staging folder, or nothing with the reason.
std::optional<std::filesystem::path> stageRestore(const std::filesystem::path& archive,
                                                  const std::filesystem::path& folder,
                                                  const std::vector<std::string>& masks, const ZipRunner& run,
                                                  std::string& reason);

// Puts the staged files in place of the folder's files that match `masks`,
// keeping the replaced ones in `kept`. 0 or a storage error.
int replaceFromStaging(const std::filesystem::path& staging, const std::filesystem::path& folder,
                       const std::vector<std::string>& masks, std::filesystem::path& kept, std::string& reason);

// Removes the kept folders of earlier restores, keeping `latest`.
void removeOlderKept(const std::filesystem::path& folder, const std::filesystem::path& latest);

// The data-set part of a restore (see above). True with the kept folder, or
// false with the reason, the data set as it was.
bool restoreDataSet(const std::filesystem::path& archive, const ArchiveContents& contents,
                    const std::filesystem::path& dataFolder, const std::filesystem::path& programFolder,
                    const ZipRunner& run, std::filesystem::path& kept, std::string& reason);

}  // namespace vlkback
