// RestoreBackups: the window "Restore a Backup". It lists the archives of the
// data folder and an "Ext drive" row (the list file JwSy01, rebuilt as the
// window opens) and restores the data set from the chosen archive, or from
// the archive on a chosen folder.
//
// A restore asks first, naming the archive, its date, the data version in it
// and the folder it replaces (default No), then runs the staged restore of
// StagedRestore.h. The program folder's shared code files are restored only
// when the user says so in a second question (default No), staged, checked
// and replaced the same way, as a unit of their own.
#include <filesystem>

#include "backup/archive/Archive.h"
#include "backup/vlkback/BackupList.h"
#include "backup/vlkback/StagedRestore.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"

namespace vlkback {

namespace fs = std::filesystem;

namespace {

using classlib::ControlType;
using classlib::Level;

class RestoreBackupsWindow : public classlib::WindowManager {
  public:
    RestoreBackupsWindow() : WindowManager("RestoreBackups", "Restore a Backup") {
        window.add(ControlType::Prompt, "?ListHeading", "Select which file to restore from please");
        list_ = backups_.add();
        drive_ = window.add(ControlType::Button, "?Drive", "Drive");
        target_ = window.add(ControlType::String, "?LOC:BackupToDrive");
        window.add(ControlType::Prompt, "?Prompt1", "Restore From ? .:");
        restore_ = window.add(ControlType::Button, "?Restore", "&Restore");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setDefaultButton(restore_);
        StyleKind = 1;
        SetCloseControl(cancel_);
    }

    void OpenFiles() override { backups_.open(); }

    void CloseFiles() override { backups_.close(); }

    // The list file is rebuilt once it is open and before the window shows:
    // the archives of the data folder in name order, then "Ext drive".
    Level PrimeUpdate() override {
        backups_.rebuild(BG().DATADIR, "Ext drive");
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
        if (window.field() == drive_) {
            const auto chosen = classlib::folderDialog(window, {}, rt::fromUtf8(targetFolder_.string()));
            if (chosen && !rt::clip(*chosen).empty()) {
                targetFolder_ = rt::resolvePath(rt::clip(*chosen));
                window.setText(target_, rt::format(rt::fromUtf8(targetFolder_.string()), "@s50"));
            }
        } else if (window.field() == restore_) {
            const Row* row = backups_.highlighted();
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
    using Row = BackupListRow;

    void failed(const std::string& reason) {
        rt::message(say("Error - Restore was unsuccessful", "Fout - Herstel was onsuksesvol") + "|" + reason,
                    say("Restore", "Herstel"), rt::Icon::Exclamation);
    }


    void restore(const fs::path& archive) {
        if (!targetFolder_.empty())
            rt::message(say("If not internal drive, insert disk/CD in drive ", "Indien nie interne skyf nie, plaas skyf/CD in skyf ") +
                            rt::fromUtf8(targetFolder_.string()),
                        say("Restore", "Herstel"));
        std::string reason;
        const auto contents = archiveContents(archive, reason);
        if (!contents) {
            failed(reason);
            return;
        }
        if (rt::message(restoreQuestion(archive, BG().DATADIR), say("Restore", "Herstel"), rt::Icon::Question,
                        rt::ButtonYes | rt::ButtonNo, rt::ButtonNo) != rt::ButtonYes)
            return;
        fs::path kept;
        if (!restoreDataSet(archive, *contents, BG().DATADIR, BG().programFolder, fcBackupRestore, kept, reason)) {
            failed(reason);
            return;
        }
        recordHistory("restore of " + rt::fromUtf8(BG().DATADIR.string()) + " from " + rt::fromUtf8(archive.string()));
        std::string done = say("Restore was successful", "Herstel was suksesvol") + "|" +
                           say("The replaced files are in ", "Die vervangde lêers is in ") + rt::fromUtf8(kept.string());

        std::error_code same;
        if (contents->holdsCodes && !fs::equivalent(BG().programFolder, BG().DATADIR, same) &&
            rt::message(say("Also restore the shared code tables of the program folder? They are used by every data set.",
                            "Herstel ook die gedeelde kodetabelle van die programgids? Hulle word deur elke datastel gebruik."),
                        say("Restore", "Herstel"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                        rt::ButtonNo) == rt::ButtonYes) {
            const auto codes = stageRestore(archive, BG().programFolder, contents->codeMasks, fcBackupRestore, reason);
            fs::path keptCodes;
            const int codeRc = codes ? replaceFromStaging(*codes, BG().programFolder, kCodeTableMasks, keptCodes, reason) : -1;
            std::error_code error;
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

    BackupList backups_{window};
    fs::path targetFolder_;
    int list_ = 0, drive_ = 0, target_ = 0, restore_ = 0, cancel_ = 0;
};

}  // namespace

void RestoreBackups() {
    RestoreBackupsWindow window;
    window.Run();
}

}  // namespace vlkback
