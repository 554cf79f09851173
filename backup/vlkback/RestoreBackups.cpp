// RestoreBackups: the window "Restore a Backup". It lists the archives of the
// data folder and an "Ext drive" row (the list file JwSy01, rebuilt as the
// window opens) and restores the data set from the chosen archive, or from
// the archive on a chosen folder.
//
// A restore asks first, naming the archive, its date, the data version in it
// and the folder it replaces (default No). It unpacks the data-set files into
// a fresh staging folder inside the data folder, where kvzip checks every
// entry's CRC; every staged data file must be one of our databases; the
// installation's own [Specs] "Path" is kept in the restored "Tworx.Ini". Only
// then are the data set's files replaced in one step (storage::replaceFiles),
// the replaced ones kept in "Before-restore-<stamp>", together with data files
// the archive does not hold, so the set is exactly the one backed up. A file
// open elsewhere refuses the whole restore. Any failure before the replace
// leaves everything as it was. The program folder's shared code files are
// restored only when the user says so in a second question (default No),
// staged, checked and replaced the same way, as a unit of their own.
#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "backup/archive/Archive.h"
#include "backup/archive/Manifest.h"
#include "platform/storage/ReplaceFiles.h"
#include "backup/vlkback/JwSy01.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

namespace vlkback {

namespace fs = std::filesystem;

namespace {

using classlib::ControlType;
using classlib::Level;

const std::vector<std::string> kDataMasks = {"zt*.tps", "db*.tps", "jw*.tps", "upg.tps", "*.ini", "cb*.tps"};
const std::vector<std::string> kCodeMasks = {"zk*.tps"};

bool matchesAny(const std::string& name, const std::vector<std::string>& masks) {
    for (const std::string& mask : masks)
        if (rt::matchesMask(name, mask)) return true;
    return false;
}

// Whether the file is one of our databases (it carries our table of layouts).
bool oursDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    bool ours = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        ours = sqlite3_prepare_v2(db, "SELECT count(*) FROM kovantra_tables", -1, &statement, nullptr) == SQLITE_OK &&
               sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return ours;
}

std::string stampNow() {
    return storage::keepStamp();
}

// Removes the kept folders of earlier restores, keeping `latest`.
void removeOlderKept(const fs::path& folder, const fs::path& latest) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error) && name.rfind("Before-restore-", 0) == 0 && entry.path() != latest)
            fs::remove_all(entry.path(), error);
    }
}

class RestoreBackupsWindow : public classlib::WindowManager {
  public:
    RestoreBackupsWindow() : WindowManager("RestoreBackups", "Restore a Backup"), file_(JwSy01Declaration()) {
        window.add(ControlType::Prompt, "?ListHeading", "Select which file to restore from please");
        list_ = window.add(ControlType::List, "?List");
        window.setFormat(list_,
                         "16R(2)|M~#~L@n3@60L(2)|M~Backup File~L@s13@52R(2)|M~Date~L@d17b@"
                         "30R(2)|M~Time~L@T1b@56R(2)|M~Size~L@n-14b@");
        drive_ = window.add(ControlType::Button, "?Drive", "Drive");
        target_ = window.add(ControlType::String, "?LOC:BackupToDrive");
        window.add(ControlType::Prompt, "?Prompt1", "Restore From ? .:");
        restore_ = window.add(ControlType::Button, "?Restore", "&Restore");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setDefaultButton(restore_);
        StyleKind = 1;
        SetCloseControl(cancel_);
    }

    void OpenFiles() override {
        int rc = file_.open();
        if (rc == storage::FileNotFound && file_.create() == 0) rc = file_.open();
        opened_ = rc == 0;
    }

    void CloseFiles() override {
        if (file_.isOpen()) file_.close();
    }

    // The list file is rebuilt once it is open and before the window shows.
    Level PrimeUpdate() override {
        rebuildList();
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level == Level::Benign) enableDrive();
        return level;
    }

    Level TakeNewSelection() override {
        if (window.field() == list_) enableDrive();
        return WindowManager::TakeNewSelection();
    }

    Level TakeAccepted() override {
        if (window.field() == drive_) {
            const auto chosen = classlib::folderDialog(window, {}, rt::fromUtf8(targetFolder_.string()));
            if (chosen && !rt::clip(*chosen).empty()) {
                targetFolder_ = rt::resolvePath(rt::clip(*chosen));
                window.setText(target_, rt::format(rt::fromUtf8(targetFolder_.string()), "@s50"));
            }
        } else if (window.field() == restore_) {
            const Row* row = highlighted();
            if ((!row || row->date == 0) && targetFolder_.empty()) {
                window.select(drive_);
                return Level::Benign;
            }
            if (!beginOperation()) return Level::Benign;
            CloseFiles();
            window.setBusy(true);
            restore(targetFolder_.empty() ? BG().DATADIR / row->name
                                          : rt::findWithoutCase(backup::archiveFile(BG().stem, targetFolder_)));
            window.setBusy(false);
            endOperation();
            CloseWith(classlib::RequestCompleted);
        }
        return WindowManager::TakeAccepted();
    }

  private:
    struct Row {
        std::string name;  // in full, also when the list shows it cut
        long date = 0;
    };

    const Row* highlighted() const {
        const int selection = window[list_].selection;
        if (selection < 1 || selection > static_cast<int>(rows_.size())) return nullptr;
        return &rows_[static_cast<std::size_t>(selection - 1)];
    }

    void enableDrive() {
        const Row* row = highlighted();
        window.disable(drive_, row && row->date != 0);
    }

    // The archives of the data folder in name order, then "Ext drive".
    void rebuildList() {
        auto entries = rt::listDirectory(rt::joinPath(rt::fromUtf8(BG().DATADIR.string()), "*.Zip"));
        rt::DirectoryEntry external;
        external.name = "Ext drive";
        entries.push_back(external);
        rows_.clear();
        if (opened_) {
            file_.eraseAll();
            auto& record = *reinterpret_cast<JWSY01Record*>(file_.record());
            for (std::size_t i = 0; i < entries.size(); ++i) {
                file_.clearRecord();
                record.BACKUPNUMBER = static_cast<std::uint16_t>(i + 1);
                record.BACKUPNAME = entries[i].name;
                record.BACKUPDATE = entries[i].date;
                record.BACKUPTIME = entries[i].time;
                record.SIZE = static_cast<std::int32_t>(std::min<std::int64_t>(entries[i].size, INT32_MAX));
                file_.add();
            }
        }
        std::vector<classlib::ListRow> rows;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& entry = entries[i];
            rows.push_back({{std::to_string(i + 1), entry.name, std::to_string(entry.date), std::to_string(entry.time),
                             std::to_string(entry.size)}});
            rows_.push_back({entry.name, entry.date});
        }
        window.setRows(list_, std::move(rows));
        window.setSelection(list_, 1);
    }

    void failed(const std::string& reason) {
        rt::message(say("Error - Restore was unsuccessful", "Fout - Herstel was onsuksesvol") + "|" + reason,
                    say("Restore", "Herstel"), rt::Icon::Exclamation);
    }


    // Unpacks the entries into a fresh staging folder inside `folder` and
    // checks them; the staged files, or nothing with the reason.
    std::optional<fs::path> stage(const fs::path& archive, const fs::path& folder, const std::vector<std::string>& masks,
                                  std::string& reason) {
        const fs::path staging = folder / (".restore-" + stampNow());
        std::error_code error;
        fs::remove_all(staging, error);
        if (!fs::create_directory(staging, error)) {
            reason = rt::fromUtf8(staging.string());
            return std::nullopt;
        }
        fs::permissions(staging, fs::perms::owner_all, error);
        std::vector<std::string> command{"PkZip25", "-ext", "-over=all", rt::fromUtf8(archive.string())};
        command.insert(command.end(), masks.begin(), masks.end());
        const int code = fcBackupRestore(command, staging);
        if (code != 0) {
            reason = runCodeText(code, true);
            fs::remove_all(staging, error);
            return std::nullopt;
        }
        for (const auto& entry : fs::directory_iterator(staging, error)) {
            if (rt::upper(entry.path().extension().string()) == ".TPS" && !oursDatabase(entry.path())) {
                reason = say("This archive holds data files of another program's format",
                             "Hierdie argief hou data-lêers in 'n ander program se formaat") +
                         " (" + rt::fromUtf8(entry.path().filename().string()) + ")";
                fs::remove_all(staging, error);
                return std::nullopt;
            }
        }
        return staging;
    }

    // Puts the staged files in place of the folder's files that match the
    // masks, keeping the replaced ones. 0 or a storage error.
    int replaceFrom(const fs::path& staging, const fs::path& folder, const std::vector<std::string>& masks,
                    fs::path& kept, std::string& reason) {
        std::vector<storage::StagedFile> files;
        std::set<std::string> staged;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(staging, error)) {
            const std::string name = entry.path().filename().string();
            files.push_back({entry.path(), rt::findWithoutCase(folder / name)});
            staged.insert(rt::upper(name));
        }
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(error) && matchesAny(rt::fromUtf8(name), masks) && !staged.count(rt::upper(name)))
                files.push_back({{}, entry.path()});
        }
        kept = folder / ("Before-restore-" + stampNow());
        for (int n = 2; fs::exists(kept, error); ++n) kept = folder / ("Before-restore-" + stampNow() + "-" + std::to_string(n));
        return storage::replaceFiles(folder, files, kept, &reason);
    }

    void restore(const fs::path& archive) {
        if (!targetFolder_.empty())
            rt::message(say("If not internal drive, insert disk/CD in drive ", "Indien nie interne skyf nie, plaas skyf/CD in skyf ") +
                            rt::fromUtf8(targetFolder_.string()),
                        say("Restore", "Herstel"));
        std::error_code error;
        if (!fs::is_regular_file(archive, error)) {
            failed(say("The archive is missing: ", "Die argief ontbreek: ") + rt::fromUtf8(archive.string()));
            return;
        }
        // What the archive holds: with a manifest, exactly its data-set and
        // program-folder entries; without one, the masks.
        std::vector<std::string> dataMasks = kDataMasks, codeMasks = kCodeMasks;
        bool holdsCodes = false;
        backup::Outcome listed;
        const auto entries = backup::listArchive(archive, listed);
        if (!entries) {
            failed(runCodeText(listed.code, true));
            return;
        }
        if (const auto text = backup::readEntry(archive, backup::kManifestName)) {
            int badLine = 0;
            const auto manifest = backup::parseManifest(*text, badLine);
            if (!manifest) {
                failed(runCodeText(3, true));
                return;
            }
            dataMasks.clear();
            codeMasks.clear();
            for (const auto& file : manifest->files) {
                if (file.name.find_first_of("*?") != std::string::npos) {
                    failed(runCodeText(4, true));
                    return;
                }
                (file.program ? codeMasks : dataMasks).push_back(rt::fromUtf8(file.name));
            }
            holdsCodes = !codeMasks.empty();
        } else {
            for (const auto& entry : *entries) holdsCodes = holdsCodes || rt::matchesMask(rt::fromUtf8(entry.name), "zk*.tps");
        }

        // The question, naming the archive, its date and data version, and the folder it replaces.
        std::string version = "?";
        if (const auto ini = backup::readEntry(archive, "Tworx.Ini")) {
            const fs::path scratch = fs::temp_directory_path() / ("kv-version-" + stampNow() + ".ini");
            if (rt::writeWholeFile(rt::fromUtf8(scratch.string()), *ini))
                version = rt::clip(rt::getIni("SPECS", "Version", "1", rt::fromUtf8(scratch.string())).substr(0, 5));
            fs::remove(scratch, error);
        }
        const std::vector<rt::DirectoryEntry> listing = rt::listDirectory(rt::fromUtf8(archive.string()));
        const std::string date = listing.empty() ? "" : rt::format(listing.front().date, "@d17") + " " +
                                                             rt::format(listing.front().time, "@T1");
        const std::string question =
            say("Restore the backup ", "Herstel die rugsteun ") + rt::fromUtf8(archive.filename().string()) + " (" + date +
            say(", data version ", ", dataweergawe ") + version + ")" +
            say(" over the data set in ", " oor die datastel in ") + rt::fromUtf8(BG().DATADIR.string()) + "?|" +
            say("The files there now are kept in a folder \"Before-restore-...\".",
                "Die lêers wat nou daar is, word in 'n gids \"Before-restore-...\" bewaar.");
        if (rt::message(question, say("Restore", "Herstel"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                        rt::ButtonNo) != rt::ButtonYes)
            return;

        std::string reason;
        const auto staging = stage(archive, BG().DATADIR, dataMasks, reason);
        if (!staging) {
            failed(reason);
            return;
        }
        // This installation's program folder stays the one the restored set names.
        const std::string stagedIni = rt::joinPath(rt::fromUtf8(staging->string()), "Tworx.Ini");
        if (rt::fileExists(stagedIni)) {
            const std::string here = rt::joinPath(rt::fromUtf8(BG().DATADIR.string()), "Tworx.Ini");
            rt::putIni("Specs", "Path", rt::getIni("Specs", "Path", rt::fromUtf8(BG().programFolder.string()), here),
                       stagedIni);
        }
        fs::path kept;
        const int rc = replaceFrom(*staging, BG().DATADIR, kDataMasks, kept, reason);
        fs::remove_all(*staging, error);
        if (rc != 0) {
            failed((rc == storage::AccessDenied ? say("A file of the data set is in use: ", "'n Lêer van die datastel is in gebruik: ")
                                                : std::string()) +
                   reason);
            return;
        }
        removeOlderKept(BG().DATADIR, kept);
        recordHistory("restore of " + rt::fromUtf8(BG().DATADIR.string()) + " from " + rt::fromUtf8(archive.string()));
        std::string done = say("Restore was successful", "Herstel was suksesvol") + "|" +
                           say("The replaced files are in ", "Die vervangde lêers is in ") + rt::fromUtf8(kept.string());

        std::error_code same;
        if (holdsCodes && !fs::equivalent(BG().programFolder, BG().DATADIR, same) &&
            rt::message(say("Also restore the shared code tables of the program folder? They are used by every data set.",
                            "Herstel ook die gedeelde kodetabelle van die programgids? Hulle word deur elke datastel gebruik."),
                        say("Restore", "Herstel"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                        rt::ButtonNo) == rt::ButtonYes) {
            const auto codes = stage(archive, BG().programFolder, codeMasks, reason);
            fs::path keptCodes;
            const int codeRc = codes ? replaceFrom(*codes, BG().programFolder, kCodeMasks, keptCodes, reason) : -1;
            if (codes) fs::remove_all(*codes, error);
            if (codeRc != 0) {
                failed(say("The data set was restored, the shared code tables not: ",
                           "Die datastel is herstel, die gedeelde kodetabelle nie: ") +
                       reason);
                return;
            }
            removeOlderKept(BG().programFolder, keptCodes);
            done += "|" + rt::fromUtf8(keptCodes.string());
        }
        rt::message(done, say("Restore", "Herstel"));
    }

    storage::KeyedFile file_;
    bool opened_ = false;
    std::vector<Row> rows_;
    fs::path targetFolder_;
    int list_ = 0, drive_ = 0, target_ = 0, restore_ = 0, cancel_ = 0;
};

}  // namespace

void RestoreBackups() {
    RestoreBackupsWindow window;
    window.Run();
}

}  // namespace vlkback
