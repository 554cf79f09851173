/*
 * Lets a program work on a copy of a data set and swap the result in at the end. begin locks each
 * data file, copies it into a dot-named folder inside the set and keeps the locks; commit gives up
 * the locks and hands the copies to replaceFiles; discard throws the copies away. A Staging
 * destroyed without a commit discards itself, so its copies never reach the set.
 * putConversionInPlace and stopProgram are the two ways a run can end, each with a message to the
 * user.
 */
#include "legacy/common/Staging.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "backup/archive/Generations.h"
#include "platform/storage/ReplaceFiles.h"
#include "legacy/common/ProgramMain.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/ShareLock.h"

namespace legacy {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingMark = ".staging-";

bool isDataFile(const fs::path& file) {
    return rt::upper(file.extension().string()) == ".TPS";
}

// The staging folders of runs that were killed: only while every data file
// is held deny-all can none of them still be in use.
void removeLeftStagings(const fs::path& dataFolder) {
    std::error_code error;
    // Paths are gathered first so that nothing is removed while the folder is being walked. The
    // mark is matched without a program name, so folders left by the other programs go too.
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(dataFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(kStagingMark) != std::string::npos && name[0] == '.' && entry.is_directory(error))
            left.push_back(entry.path());
    }
    for (const fs::path& folder : left) fs::remove_all(folder, error);
}

// SQLite rolls back a hot journal a killed writer left before it reads, so
// the copy is of committed bytes only.
void settle(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 10000);
        // The SELECT is needed: BEGIN alone is deferred and reads nothing, so it would not set off
        // the roll-back. A failure is not reported from here.
        if (sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // SQLite can hand back a handle even when opening fails, and that handle has to be closed as
    // well.
    if (db) sqlite3_close_v2(db);
}

}  // namespace

Staging::Staging(std::string program) : program_(std::move(program)) {}

Staging::~Staging() {
    discard();
}

bool Staging::begin(const fs::path& dataFolder, std::string* problem) {
    // A second begin drops the earlier copy and its locks, as folder_ is about to be set anew and
    // the old folder would be left behind.
    discard();
    data_ = dataFolder;
    // A set holding a file of an older layout is brought up to date by the
    // main program (through the data-upgrade program) before anything else
    // works on it; the upgrade component says whether it holds one.
    if (const auto* holdsOlder = classlib::findProcedure<bool(std::string)>("HoldsOlderLayout");
        holdsOlder && (*holdsOlder)(dataFolder.string())) {
        if (problem)
            *problem = say("Choose this data set in Kovantra first; it brings the set up to date",
                           "Kies hierdie datastel eers in Kovantra; dit bring die stel op datum");
        return false;
    }
    // This runs before the files are listed, so that the list and the copies are taken after any
    // recovery.
    storage::recoverReplacements(dataFolder);
    // No multi-file transaction may be half committed while the files are
    // taken; one a dead process left is recovered by the read lock.
    auto folderLock = storage::FolderLock::open(dataFolder);
    if (folderLock && folderLock->beginRead(std::chrono::seconds(10)) != 0) {
        if (problem) *problem = say("The data set is in use", "Die datastel is in gebruik");
        return false;
    }
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dataFolder, error))
        if (entry.is_regular_file(error) && isDataFile(entry.path())) files.push_back(entry.path());
    // Every file is locked before the first is copied. If the third of five is in use, release
    // gives back the first two, and no staging folder has been made yet.
    for (const fs::path& file : files) {
        auto lock = std::make_unique<storage::ShareLock>();
        if (lock->acquire(file.string() + "-lock", storage::open_mode::readWrite | storage::open_mode::denyAll)) {
            if (problem)
                *problem = say("The data set is in use (file ", "Die datastel is in gebruik (lêer ") +
                           rt::fromUtf8(file.filename().string()) + ")";
            if (folderLock) folderLock->endRead();
            release();
            return false;
        }
        locks_.push_back(std::move(lock));
    }
    removeLeftStagings(dataFolder);
    folder_ = dataFolder / ("." + program_ + kStagingMark + storage::keepStamp());
    fs::create_directory(folder_, error);
    if (error) {
        if (problem) *problem = rt::fromUtf8(folder_.string()) + ": " + error.message();
        if (folderLock) folderLock->endRead();
        folder_.clear();
        release();
        return false;
    }
    // permissions replaces the mode by default, so group and others lose their access to the
    // copies.
    fs::permissions(folder_, fs::perms::owner_all, error);
    for (const fs::path& file : files) {
        settle(file);
        std::string reason;
        if (!backup::durableCopy(file, folder_ / file.filename(), &reason)) {
            if (problem) *problem = rt::fromUtf8(reason);
            if (folderLock) folderLock->endRead();
            // Removes the files copied so far together with the locks, so a partial copy is not
            // left to work on.
            discard();
            return false;
        }
    }
    // The folder's read lock covers the listing and the copying only; the locks on the single
    // files stay until commit or discard.
    if (folderLock) folderLock->endRead();
    return true;
}

bool Staging::commit(const std::vector<std::string>& scratch, std::string* problem) {
    if (!active()) return false;
    // A scratch name counts with or without its extension: "work" and "WORK.TPS" both match
    // Work.tps. Such a file is left out of the replacement and goes when the staging folder is
    // deleted.
    auto isScratch = [&](const fs::path& file) {
        const std::string stem = rt::upper(file.stem().string());
        for (const std::string& name : scratch) {
            const std::string wanted = rt::upper(name);
            if (wanted == stem || wanted == rt::upper(file.filename().string())) return true;
        }
        return false;
    };
    std::vector<storage::StagedFile> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        if (!entry.is_regular_file(error) || !isDataFile(entry.path()) || isScratch(entry.path())) continue;
        // The target is looked up whatever its letter case, so a copy whose name differs only in
        // case replaces the existing file instead of landing beside it.
        fs::path target = rt::findWithoutCase(data_ / entry.path().filename());
        files.push_back({entry.path(), target});
    }
    // A name already taken gets a number, starting at -2, so an earlier kept folder is not used
    // again.
    kept_ = data_ / ("Before-" + program_ + "-" + storage::keepStamp());
    for (int n = 2; fs::exists(kept_, error); ++n)
        kept_ = data_ / ("Before-" + program_ + "-" + storage::keepStamp() + "-" + std::to_string(n));
    // The set's files are given up only for the replace, which takes them
    // deny-all again itself.
    release();
    std::string reason;
    const int rc = storage::replaceFiles(data_, files, kept_, &reason);
    // The copies are deleted whether or not the replacement worked, and folder_ is empty from here
    // on, so another attempt has to start again with begin.
    const fs::path staged = folder_;
    folder_.clear();
    fs::remove_all(staged, error);
    if (rc != 0) {
        // Emptied on failure, so that kept_ names a folder only after a replacement that worked.
        kept_.clear();
        if (problem) *problem = std::string(storage::errorText(rc)) + " " + rt::fromUtf8(reason);
        return false;
    }
    return true;
}

// May be called repeatedly, or after commit: folder_ and locks_ are then empty and nothing more
// happens.
void Staging::discard() {
    if (!folder_.empty()) {
        std::error_code error;
        fs::remove_all(folder_, error);
        folder_.clear();
    }
    release();
}

void Staging::release() {
    locks_.clear();
}

bool putConversionInPlace(Staging& staging, Summary& summary, const std::vector<std::string>& scratch,
                          const std::string& program, const std::string& caption, const std::string& doneText) {
    const fs::path dataFolder = staging.dataFolder();
    std::string problem;
    if (!staging.commit(scratch, &problem)) {
        rt::message(say("The converted data could not be put in place; the data set is unchanged.|",
                        "Die omgeskakelde data kon nie in plek gesit word nie; die datastel is onveranderd.|") +
                        problem,
                    caption, rt::Icon::Hand);
        return false;
    }
    // The kept folder is handed over before the log is written and the text is made, so that both
    // can include it.
    summary.keptFolder(rt::fromUtf8(staging.kept().string()));
    summary.writeLog(rt::fromUtf8(dataFolder.string()), program);
    std::string text = summary.text();
    // The message takes | as its line break. The search starts over after each replacement and
    // ends because | brings in no new line end.
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "|");
    rt::message(doneText + text, caption, rt::Icon::Information);
    return true;
}

void stopProgram(Staging& staging, const std::string& message) {
    rt::message(message, say("Error", "Fout"), rt::Icon::Hand);
    // Discarded here, before the program is ended, so that the clean-up does not depend on the
    // destructor being run.
    staging.discard();
    rt::endProgram(2);
}

}  // namespace legacy
