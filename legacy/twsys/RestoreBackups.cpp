// RestoreBackups: "Restore a Backup" of twsys. It lists the archives of the
// data folder and a "Floppy drive" row (the list file JwSy01, rebuilt as the
// window opens); the drive entry is enabled only on that row. A letter A, B
// or D in the entry restores the archive on that drive (the folder named for
// the letter), any other content the highlighted archive.
//
// A restore is the backup programs' one staged restore (StagedRestore.h): a
// question naming the archive (default No), the data-set entries unpacked
// into a staging folder and checked, then one replace keeping the replaced
// files in "Before-restore-<stamp>". Only data-set files are taken: twsys
// archives never held the shared code files, and the archive engine refuses
// an entry with a folder part. A failure says so with the reason and leaves
// the data set as it was.
#include <filesystem>

#include "backup/archive/Generations.h"
#include "backup/vlkback/BackupList.h"
#include "backup/vlkback/StagedRestore.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/twsys/Twsys.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace twsys {

namespace fs = std::filesystem;

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

class RestoreBackupsWindow : public classlib::WindowManager {
  public:
    RestoreBackupsWindow()
        : WindowManager("RestoreBackups", "Restore a Backup") {
        window.add(ControlType::Prompt, "?ListHeading", "Select which file to restore from please");
        list_ = backups_.add();
        window.add(ControlType::Prompt, "?Prompt1", "Restore From Drive? .:");
        drive_ = window.add(ControlType::Entry, "?Drive");
        window[drive_].picture = "@s1";
        window[drive_].tip = "Which drive to back up to";
        window.setUse(drive_, classlib::UseBinding::of(driveText_));
        name_ = window.add(ControlType::String, "?S01:BackupName");
        window[name_].picture = "@s20";
        restore_ = window.add(ControlType::Button, "?Restore", "&Restore");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetCancelControl(cancel_);
    }

    // The list file lies in the data folder, which this window's thread works in.
    void OpenFiles() override {
        data_ = rt::resolvePath(legacy::programState().dataFolder);
        rt::setThreadFolder(data_);
        backups_.open();
    }

    void CloseFiles() override { backups_.close(); }

    Level PrimeUpdate() override {
        backups_.rebuild(data_, "Floppy drive");
        return Level::Benign;
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (level == Level::Benign) backups_.enableDrive(drive_);
        return level;
    }

    Level TakeNewSelection() override {
        if (window.field() == list_) backups_.enableDrive(drive_);
        return WindowManager::TakeNewSelection();
    }

    Level TakeAccepted() override {
        if (window.field() != restore_) return WindowManager::TakeAccepted();
        Update();
        const vlkback::BackupListRow* row = backups_.highlighted();
        const std::string letter = rt::upper(rt::clip(driveText_));
        if ((!row || row->date == 0) && letter.empty()) {
            window.select(drive_);
            return Level::Benign;
        }
        CloseFiles();
        window.setBusy(true);
        const bool fromDrive = letter == "A" || letter == "B" || letter == "D";
        window.setText(name_, row ? row->name : std::string());
        restore(fromDrive, letter, row);
        window.setBusy(false);
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

    Level Kill() override {
        const Level level = WindowManager::Kill();
        rt::clearThreadFolder();
        return level;
    }

  private:
    static void failed(const std::string& reason) {
        rt::message(say("Error - Restore was unsuccessful", "Fout - Herstel was onsuksesvol") + "|" + reason,
                    say("Restore", "Herstel"), rt::Icon::Exclamation);
    }

    // kvzip with the command's words (the old zip program's name first), in
    // `folder`; the window's thread works in the data folder again after it.
    int zip(const std::vector<std::string>& commandLine, const fs::path& folder) const {
        std::vector<std::string> arguments{rt::fromUtf8(kvzipProgram().string())};
        arguments.insert(arguments.end(), commandLine.begin() + 1, commandLine.end());
        rt::setThreadFolder(folder);
        const int code = rt::run(arguments);
        rt::setThreadFolder(data_);
        return code;
    }

    void restore(bool fromDrive, const std::string& letter, const vlkback::BackupListRow* row) {
        fs::path archive;
        if (fromDrive) {
            const std::string driveFolder = rt::driveFolder(letter[0]);
            if (driveFolder.empty()) {
                failed(say("No folder is set up for drive ", "Geen gids is vir skyf ") + letter +
                       say("", " opgestel nie"));
                return;
            }
            const std::string stem = backup::archiveStemOf(rt::resolvePath(legacy::programState().programFolder));
            archive = rt::findWithoutCase(backup::targetArchive(rt::resolvePath(driveFolder), stem));
        } else {
            archive = data_ / rt::toUtf8(row ? row->name : std::string());
        }
        std::string reason;
        const auto contents = vlkback::archiveContents(archive, reason);
        if (!contents) return failed(reason);
        if (rt::message(vlkback::restoreQuestion(archive, data_), say("Restore", "Herstel"), rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
            return;
        // Only the data-set entries: the shared code files of a newer archive stay where they are.
        vlkback::ArchiveContents dataSetOnly = *contents;
        dataSetOnly.codeMasks.clear();
        fs::path kept;
        if (!vlkback::restoreDataSet(archive, dataSetOnly, data_, rt::resolvePath(legacy::programState().programFolder),
                                     [this](const auto& words, const fs::path& folder) { return zip(words, folder); },
                                     kept, reason))
            failed(reason);
    }

    vlkback::BackupList backups_{window};
    fs::path data_;
    std::string driveText_;
    int list_ = 0, drive_ = 0, name_ = 0, restore_ = 0, cancel_ = 0;
};

}  // namespace

void RestoreBackups() {
    RestoreBackupsWindow window;
    window.Run();
}

}  // namespace twsys
