// The staged restore of the backup programs; see StagedRestore.h.
#include "backup/vlkback/StagedRestore.h"

#include <sqlite3.h>

#include <set>

#include "backup/archive/Archive.h"
#include "backup/archive/Manifest.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/ReplaceFiles.h"

namespace vlkback {

namespace fs = std::filesystem;

// The masks serve two ends: without a manifest they name what to unpack, and in a replace they
// decide which files of the folder belong to the set. A mask added here therefore also makes
// restores move matching files out of the data folder when the archive lacks them.
const std::vector<std::string> kDataSetMasks = {"zt*.tps", "db*.tps", "jw*.tps", "upg.tps", "*.ini", "cb*.tps"};
const std::vector<std::string> kCodeTableMasks = {"zk*.tps"};

namespace {

bool matchesAny(const std::string& name, const std::vector<std::string>& masks) {
    for (const std::string& mask : masks)
        if (rt::matchesMask(name, mask)) return true;
    return false;
}

// Whether the file is one of our databases (it carries our table of layouts).
bool oursDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    bool ours = false;
    // Opened read-only, so the check can neither create a missing database nor change the staged
    // file.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        // Preparing the statement fails when the table is absent or the file is no SQLite
        // database. count(*) yields one row even for an empty table, so it is the table's presence
        // that counts, not its contents.
        ours = sqlite3_prepare_v2(db, "SELECT count(*) FROM kovantra_tables", -1, &statement, nullptr) == SQLITE_OK &&
               sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
    }
    // SQLite may hand back a handle even when the open fails, so it is closed on both paths.
    sqlite3_close_v2(db);
    return ours;
}

}  // namespace

std::optional<ArchiveContents> archiveContents(const fs::path& archive, std::string& reason) {
    std::error_code error;
    if (!fs::is_regular_file(archive, error)) {
        reason = say("The archive is missing: ", "Die argief ontbreek: ") + rt::fromUtf8(archive.string());
        return std::nullopt;
    }
    // Starts from the fixed masks, which stay in force when the archive has no manifest.
    ArchiveContents contents{kDataSetMasks, kCodeTableMasks, false};
    backup::Outcome listed;
    // The listing comes before the manifest so that an unreadable archive ends here with its own
    // run code. The entries themselves are used only when there is no manifest.
    const auto entries = backup::listArchive(archive, listed);
    if (!entries) {
        reason = runCodeText(listed.code, true);
        return std::nullopt;
    }
    if (const auto text = backup::readEntry(archive, backup::kManifestName)) {
        int badLine = 0;
        const auto manifest = backup::parseManifest(*text, badLine);
        if (!manifest) {
            reason = runCodeText(backup::Damaged, true);
            return std::nullopt;
        }
        // With a manifest, exact names take the place of the masks, sorted by the file's program
        // flag into code files and data files.
        contents.dataMasks.clear();
        contents.codeMasks.clear();
        for (const auto& file : manifest->files) {
            // The names are later passed to the unpacker as masks, so a wildcard in one would
            // select more than the one file it lists.
            if (file.name.find_first_of("*?") != std::string::npos) {
                reason = runCodeText(backup::UnsafeEntry, true);
                return std::nullopt;
            }
            (file.program ? contents.codeMasks : contents.dataMasks).push_back(rt::fromUtf8(file.name));
        }
        contents.holdsCodes = !contents.codeMasks.empty();
    } else {
        for (const auto& entry : *entries)
            contents.holdsCodes = contents.holdsCodes || rt::matchesMask(rt::fromUtf8(entry.name), "zk*.tps");
    }
    return contents;
}

std::string restoreQuestion(const fs::path& archive, const fs::path& dataFolder) {
    std::string version = "?";
    if (const auto ini = backup::readEntry(archive, "Tworx.Ini")) {
        std::error_code error;
        // getIni reads from a file, so the archive's INI text is written to a stamped scratch
        // file, read and removed. If there is no such entry or the write fails, the version stays
        // "?"; if the key is missing it is "1".
        const fs::path scratch = fs::temp_directory_path() / ("kv-version-" + storage::keepStamp() + ".ini");
        if (rt::writeWholeFile(rt::fromUtf8(scratch.string()), *ini))
            version = rt::clip(rt::getIni("SPECS", "Version", "1", rt::fromUtf8(scratch.string())).substr(0, 5));
        fs::remove(scratch, error);
    }
    const std::vector<rt::DirectoryEntry> listing = rt::listDirectory(rt::fromUtf8(archive.string()));
    const std::string date = listing.empty() ? "" : rt::format(listing.front().date, "@d17") + " " +
                                                         rt::format(listing.front().time, "@T1");
    return say("Restore the backup ", "Herstel die rugsteun ") + rt::fromUtf8(archive.filename().string()) + " (" +
           date + say(", data version ", ", dataweergawe ") + version + ")" +
           say(" over the data set in ", " oor die datastel in ") + rt::fromUtf8(dataFolder.string()) + "?|" +
           say("The files there now are kept in a folder \"Before-restore-...\".",
               "Die lêers wat nou daar is, word in 'n gids \"Before-restore-...\" bewaar.");
}

std::optional<fs::path> stageRestore(const fs::path& archive, const fs::path& folder,
                                     const std::vector<std::string>& masks, const ZipRunner& run, std::string& reason) {
    // Staging lies inside the folder to be restored, under a stamped name. Once this function
    // succeeds, the caller must remove it; each failure below removes it first.
    const fs::path staging = folder / (".restore-" + storage::keepStamp());
    std::error_code error;
    fs::remove_all(staging, error);
    // create_directory also returns false when the folder already exists, so leftovers that could
    // not be removed stop the restore instead of mixing with the new files.
    if (!fs::create_directory(staging, error)) {
        reason = rt::fromUtf8(staging.string());
        return std::nullopt;
    }
    fs::permissions(staging, fs::perms::owner_all, error);
    // The masks follow the archive name, for example: PkZip25 -ext -over=all <archive> zk*.tps.
    // The command runs in the staging folder, so the files land there.
    std::vector<std::string> command{"PkZip25", "-ext", "-over=all", rt::fromUtf8(archive.string())};
    command.insert(command.end(), masks.begin(), masks.end());
    const int code = run(command, staging);
    if (code != 0) {
        reason = runCodeText(code, true);
        fs::remove_all(staging, error);
        return std::nullopt;
    }
    for (const auto& entry : fs::directory_iterator(staging, error)) {
        // The extension is compared in upper case, so "a.tps" and "A.TPS" are both checked. INI
        // files pass without this check.
        if (rt::upper(entry.path().extension().string()) == ".TPS" && !oursDatabase(entry.path())) {
            reason = say("This archive holds data files of another program's format",
                         "Hierdie argief hou data-lêers in 'n ander program se formaat") +
                     " (" + rt::fromUtf8(entry.path().filename().string()) + ")";
            fs::remove_all(staging, error);
            return std::nullopt;
        }
    }
    // Each data file must be in its current layout or one VlkConv converts
    // (a backup of an older set restores and is upgraded when the set is
    // chosen); a layout of no known version, or a file that cannot be read,
    // refuses the restore. Without the upgrade library, being ours is all
    // that is checked.
    if (const auto* unknownLayout = classlib::findProcedure<std::string(std::string)>("UnknownLayoutIn")) {
        // The procedure returns the name of the first file it objects to; an empty name accepts
        // the whole folder.
        if (const std::string name = (*unknownLayout)(staging.string()); !name.empty()) {
            reason =
                say("This archive holds a data file of a record layout this program does not know, or a "
                    "damaged one",
                    "Hierdie argief hou 'n data-lêer met 'n rekorduitleg wat hierdie program nie ken nie, of "
                    "'n beskadigde een") +
                " (" + rt::fromUtf8(name) + ")";
            fs::remove_all(staging, error);
            return std::nullopt;
        }
    }
    return staging;
}

int replaceFromStaging(const fs::path& staging, const fs::path& folder, const std::vector<std::string>& masks,
                       fs::path& kept, std::string& reason) {
    std::vector<storage::StagedFile> files;
    std::set<std::string> staged;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(staging, error)) {
        const std::string name = entry.path().filename().string();
        // The target is looked up without regard to case, so a staged "ZT1.TPS" replaces an
        // existing "zt1.tps" and does not land beside it.
        files.push_back({entry.path(), rt::findWithoutCase(folder / name)});
        staged.insert(rt::upper(name));
    }
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // A file that matches the masks but was not staged gets an empty source: it is moved to
        // the kept folder and nothing takes its place. Subfolders, staging among them, are not
        // regular files and are passed over.
        if (entry.is_regular_file(error) && matchesAny(rt::fromUtf8(name), masks) && !staged.count(rt::upper(name)))
            files.push_back({{}, entry.path()});
    }
    // A name already taken gets "-2", then "-3", so an earlier kept folder is never reused.
    kept = folder / ("Before-restore-" + storage::keepStamp());
    for (int n = 2; fs::exists(kept, error); ++n)
        kept = folder / ("Before-restore-" + storage::keepStamp() + "-" + std::to_string(n));
    return storage::replaceFiles(folder, files, kept, &reason);
}

void removeOlderKept(const fs::path& folder, const fs::path& latest) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The paths are compared as written, so `latest` must be built from the same `folder`
        // value, as replaceFromStaging does; another spelling of it would delete the newest copy
        // too.
        if (entry.is_directory(error) && name.rfind("Before-restore-", 0) == 0 && entry.path() != latest)
            fs::remove_all(entry.path(), error);
    }
}

bool restoreDataSet(const fs::path& archive, const ArchiveContents& contents, const fs::path& dataFolder,
                    const fs::path& programFolder, const ZipRunner& run, fs::path& kept, std::string& reason) {
    const auto staging = stageRestore(archive, dataFolder, contents.dataMasks, run, reason);
    if (!staging) return false;
    // This installation's program folder stays the one the restored set names.
    const std::string stagedIni = rt::joinPath(rt::fromUtf8(staging->string()), "Tworx.Ini");
    if (rt::fileExists(stagedIni)) {
        const std::string here = rt::joinPath(rt::fromUtf8(dataFolder.string()), "Tworx.Ini");
        // The path is patched in the staged copy, before the live INI it is read from is replaced.
        // If the live INI has no path, the program folder is used.
        rt::putIni("Specs", "Path", rt::getIni("Specs", "Path", rt::fromUtf8(programFolder.string()), here), stagedIni);
    }
    // The fixed masks are passed, not contents.dataMasks: manifest names cover only files in the
    // archive, so extra data files in the folder would go unnoticed and stay.
    const int rc = replaceFromStaging(*staging, dataFolder, kDataSetMasks, kept, reason);
    std::error_code error;
    // Staging is removed before the result is looked at, so success and failure both leave none
    // behind.
    fs::remove_all(*staging, error);
    if (rc != 0) {
        if (rc == storage::AccessDenied)
            reason = say("A file of the data set is in use: ", "'n Lêer van die datastel is in gebruik: ") + reason;
        return false;
    }
    // Older kept folders go only after a successful replace; a failed restore leaves them in
    // place.
    removeOlderKept(dataFolder, kept);
    return true;
}

}  // namespace vlkback
