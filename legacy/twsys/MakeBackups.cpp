// MakeBackups: "Make a Backup" to drive A, B or D. Nothing is replaced before
// it has been tested: the new first generation is written as stem + "01.new"
// in the data folder and tested, the drive's archive as stem + ".Zip.new" on
// the drive (one archive, "-span") and tested; only then do the generations
// move on (03 goes, 02 becomes 03, 01 becomes 02, the new one 01, in one
// step) and the drive's new archive take the old one's name. A failure at any
// step says so with kvzip's run code and leaves the generations and the
// drive's old archive as they were. The shared code files of the program
// folder are not archived.
#include <filesystem>

#include "backup/archive/Generations.h"
#include "backup/archive/RunCodes.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/twsys/Twsys.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"

namespace twsys {

namespace fs = std::filesystem;

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

class MakeBackupsWindow : public classlib::WindowManager {
  public:
    MakeBackupsWindow() : WindowManager("MakeBackups", "Make a Backup") {
        window.add(ControlType::Prompt, "?Prompt1", "Backup Data .:");
        data_ = window.add(ControlType::String, "?GLO:DATADIR");
        window[data_].picture = "@s128";
        window.setUse(data_, classlib::UseBinding::of(dataFolder_));
        window.add(ControlType::Prompt, "?Prompt2", "Backup To Drive? .:");
        drive_ = window.add(ControlType::Entry, "?Drive");
        window[drive_].picture = "@s1";
        window[drive_].tip = "Which drive to back up to";
        window.setUse(drive_, classlib::UseBinding::of(drive_text_));
        backup_ = window.add(ControlType::Button, "?Backup", "&Backup");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetCancelControl(cancel_);
    }

    Level Init() override {
        dataFolder_ = legacy::programState().dataFolder;
        // Shown from its variable only when displayed.
        window.display(data_);
        return WindowManager::Init();
    }

    Level TakeAccepted() override {
        if (window.field() != backup_) return WindowManager::TakeAccepted();
        Update();
        const std::string letter = rt::upper(rt::clip(drive_text_));
        const std::string driveFolder = letter.size() == 1 ? rt::driveFolder(letter[0]) : std::string();
        if ((letter != "A" && letter != "B" && letter != "D") || driveFolder.empty()) {
            rt::message(say("Invalid drive selected to backup to ...|Only backups to Drive, A, B or D",
                            "Ongeldige skyf gekies om na te rugsteun ...|Slegs rugsteun na Skyf A, B of D"),
                        say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
            window.select(drive_);
            return Level::Benign;
        }
        window.setBusy(true);
        makeBackup(rt::resolvePath(driveFolder));
        window.setBusy(false);
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

  private:
    // kvzip with the command's words, in the data folder; its run code.
    static int zip(const std::vector<std::string>& words) {
        std::vector<std::string> arguments{rt::fromUtf8(kvzipProgram().string())};
        arguments.insert(arguments.end(), words.begin(), words.end());
        return rt::run(arguments);
    }
    static void failed(int code, const std::string& caption) {
        rt::message(say("Received an Error from PkZip - Error Code ", "Fout ontvang van PkZip - Foutkode ") +
                        std::to_string(code) + say("|Error ", "|Fout ") + std::to_string(rt::errorCode()),
                    caption, rt::Icon::Exclamation);
    }

    void makeBackup(const fs::path& drive) {
        const fs::path data = rt::resolvePath(dataFolder_);
        const std::string stem = backup::archiveStemOf(rt::resolvePath(legacy::programState().programFolder));
        rt::setThreadFolder(data);
        const fs::path fresh = backup::newGenerationFile(data, stem);
        const fs::path driveNew = backup::newTargetArchive(drive, stem);
        std::error_code error;
        fs::remove(fresh, error);
        fs::remove(driveNew, error);
        auto cleanUp = [&] {
            fs::remove(fresh, error);
            fs::remove(driveNew, error);
            rt::clearThreadFolder();
        };
        int code = zip({"-add", rt::fromUtf8(fresh.string()), "*.tps", "*.ini"});
        if (code == 0) code = zip({"-test", rt::fromUtf8(fresh.string())});
        if (code != 0) {
            failed(code, say("Warning! Error on Harddrive Backup", "Waarskuwing! Fout met hardeskyf-rugsteun"));
            return cleanUp();
        }
        code = zip({"-add", "-span", rt::fromUtf8(driveNew.string()), "*.tps", "*.ini"});
        if (code != 0) {
            failed(code, say("Warning! Error on Floppy Backup", "Waarskuwing! Fout met skyf-rugsteun"));
            return cleanUp();
        }
        code = zip({"-test", rt::fromUtf8(driveNew.string())});
        if (code != 0) {
            failed(code, say("Warning! Error Verifying Backup", "Waarskuwing! Fout met nagaan van rugsteun"));
            return cleanUp();
        }
        std::string reason;
        if (backup::rotateGenerations(data, stem, &reason) != 0) {
            failed(backup::CannotWrite, say("Warning! Error on Harddrive Backup", "Waarskuwing! Fout met hardeskyf-rugsteun"));
            return cleanUp();
        }
        if (rt::replaceFile(driveNew, rt::findWithoutCase(backup::targetArchive(drive, stem))))
            failed(backup::CannotWrite, say("Warning! Error on Floppy Backup", "Waarskuwing! Fout met skyf-rugsteun"));
        cleanUp();
    }

    std::string dataFolder_, drive_text_;
    int data_ = 0, drive_ = 0, backup_ = 0, cancel_ = 0;
};

}  // namespace

std::filesystem::path& kvzipProgram() {
    static std::filesystem::path program;
    return program;
}

void MakeBackups() {
    MakeBackupsWindow window;
    window.Run();
}

}  // namespace twsys
