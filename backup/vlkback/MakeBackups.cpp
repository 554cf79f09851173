// MakeBackups: the window "Make a Backup". It zips the data set and the
// program folder's shared code files into a new first generation beside the
// data and one archive on a folder the user chose, and records the date and
// time of the backup.
//
// Nothing is replaced before it has been tested: the new generation is
// written as stem + "01.new" and tested, its byte copy on the target as
// stem + ".Zip.new" and tested, and only then are the generations rotated (in
// one step) and the target's archive renamed over the old one. A failure at
// any step leaves the generations and the target's old archive as they were
// and removes what the run wrote. "LastBackup"/"LastTime" are written only
// after both archives passed.
#include <filesystem>

#include "backup/archive/Generations.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/Date.h"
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

// The mask of the program folder's shared code files: "..\zk*.tps" when it is
// the data folder's parent, else the program folder's own mask.
std::string codeFileMask() {
    std::error_code error;
    if (fs::equivalent(BG().programFolder, BG().DATADIR.parent_path(), error)) return "..\\zk*.tps";
    return rt::fromUtf8((BG().programFolder / "zk*.tps").string());
}

class MakeBackupsWindow : public classlib::WindowManager {
  public:
    MakeBackupsWindow() : WindowManager("MakeBackups", "Make a Backup") {
        window.add(ControlType::Prompt, "?Prompt1", "Last Backup .:");
        lastBackup_ = window.add(ControlType::String, "?LOC:LastBackup");
        time_ = window.add(ControlType::String, "?LOC:Time");
        window.add(ControlType::Prompt, "?Prompt2", "Backup Data .:");
        dataDir_ = window.add(ControlType::String, "?GLO:DATADIR");
        window.add(ControlType::Prompt, "?Prompt3", "Backup To ? .:");
        drive_ = window.add(ControlType::Button, "?Drive", "Drive");
        target_ = window.add(ControlType::String, "?LOC:BackupToDrive");
        backup_ = window.add(ControlType::Button, "?Backup", "&Backup");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window.setDefaultButton(backup_);
        StyleKind = 2;
        SetCloseControl(cancel_);
    }

    Level Init() override {
        const std::string ini = tworxIni();
        const long lastBackup = std::atol(rt::getIni("USER", "LastBackup", "1", ini).c_str());
        const long lastTime = std::atol(rt::getIni("USER", "LastTime", "1", ini).c_str());
        window.setText(lastBackup_, rt::format(lastBackup, "@d17"));
        window.setText(time_, rt::format(lastTime, "@T1"));
        window.setText(dataDir_, rt::format(rt::fromUtf8(BG().DATADIR.string()), "@s128"));
        return WindowManager::Init();
    }

    Level TakeAccepted() override {
        if (window.field() == drive_) {
            chooseTarget();
        } else if (window.field() == backup_) {
            if (target_folder_.empty()) {
                window.select(drive_);
                return Level::Benign;
            }
            if (!beginOperation()) return Level::Benign;
            window.setBusy(true);
            makeBackup();
            window.setBusy(false);
            endOperation();
            CloseWith(classlib::RequestCompleted);
        }
        return WindowManager::TakeAccepted();
    }

  private:
    static std::string tworxIni() { return rt::joinPath(rt::fromUtf8(BG().DATADIR.string()), "Tworx.Ini"); }

    void chooseTarget() {
        const auto chosen = classlib::folderDialog(window, {}, rt::fromUtf8(target_folder_.string()));
        if (!chosen || rt::clip(*chosen).empty()) return;
        target_folder_ = rt::resolvePath(rt::clip(*chosen));
        // Shown shortened; held in full.
        window.setText(target_, rt::format(rt::fromUtf8(target_folder_.string()), "@s50"));
    }

    void fail(const std::string& english, const std::string& afrikaans, const std::string& reason) {
        std::string text = say(english, afrikaans);
        if (!reason.empty()) text += "|" + reason;
        rt::message(text, say("Backup", "Rugsteun"), rt::Icon::Exclamation);
    }

    void makeBackup() {
        const std::string targetText = rt::fromUtf8(target_folder_.string());
        rt::message(say("If not internal drive, insert disk/CD in drive ", "Indien nie interne skyf nie, plaas skyf/CD in skyf ") +
                        targetText + " ...",
                    say("Backup", "Rugsteun"));
        const fs::path data = BG().DATADIR;
        const std::string stem = BG().stem;
        const fs::path fresh = backup::newGenerationFile(data, stem);
        std::error_code error;
        fs::remove(fresh, error);
        int code = fcBackupRestore({"PkZip25", "-add", rt::fromUtf8(fresh.string()), "*.tps", "*.ini", codeFileMask()}, data);
        if (code == 0) code = fcBackupRestore({"PkZip25", "-test", rt::fromUtf8(fresh.string())}, data);
        if (code != 0) {
            fs::remove(fresh, error);
            fail("Error in ZIP file on harddisk", "Fout in ZIP-lêer op hardeskyf", runCodeText(code, false));
            return;
        }

        // The target's archive: a byte copy of the tested generation, tested in its turn.
        const fs::path targetNew = backup::newTargetArchive(target_folder_, stem);
        std::string reason;
        code = 0;
        if (!fs::is_directory(target_folder_, error)) {
            code = 2;
            reason = say("The folder does not exist", "Die gids bestaan nie");
        } else if (!backup::durableCopy(fresh, targetNew, &reason)) {
            code = 5;
        } else {
            code = fcBackupRestore({"PkZip25", "-test", rt::fromUtf8(targetNew.string())}, data);
            if (code != 0) reason = runCodeText(code, false);
        }
        if (code == 0) {
            const fs::path target = rt::findWithoutCase(backup::targetArchive(target_folder_, stem));
            if (int rc = backup::rotateGenerations(data, stem, &reason)) {
                fs::remove(targetNew, error);
                fs::remove(fresh, error);
                fail("Error in ZIP file on harddisk", "Fout in ZIP-lêer op hardeskyf", reason);
                (void)rc;
                return;
            }
            if (const auto replaced = rt::replaceFile(targetNew, target)) {
                code = 5;
                reason = rt::fromUtf8(replaced.message());
            }
        }
        if (code != 0) {
            fs::remove(targetNew, error);
            fs::remove(fresh, error);
            fail("Error with ZIP file on disk " , "Fout met ZIP-lêer op skyf ", reason);
            return;
        }
        rt::putIni("USER", "LastBackup", std::to_string(rt::today()), tworxIni());
        rt::putIni("USER", "LastTime", std::to_string(rt::clock()), tworxIni());
        recordHistory("backup of " + rt::fromUtf8(data.string()) + " to " + targetText);
        rt::message(say("Data backup was successful", "Data-rugsteun was suksesvol"), say("Backup", "Rugsteun"));
    }


    fs::path target_folder_;
    int lastBackup_ = 0, time_ = 0, dataDir_ = 0, drive_ = 0, target_ = 0, backup_ = 0, cancel_ = 0;
};

}  // namespace

void MakeBackups() {
    MakeBackupsWindow window;
    window.Run();
}

}  // namespace vlkback
