// GetFzPath: "Set up the Fz path". "OK" takes the folder only when it is an
// existing folder holding the Ve3 animal table "Ve3Data.dbf" (any letter
// case) and fits the 128 characters the names hold; the sixteen tables are
// then named in it (a trailing separator is not doubled) and the frame's
// "&Convert Fz" is enabled. The folder is asked again at every start.
#include <filesystem>

#include "legacy/common/ProgramMain.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/rhcon/Ve3Sources.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/PathLookup.h"

namespace rhcon {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

class GetFzPathWindow : public classlib::WindowManager {
  public:
    GetFzPathWindow() : WindowManager("GetFzPath", "Set up the Fz path") {
        window.add(ControlType::Prompt, "?FzPrompt", "Where are the Fz files stored? .:");
        entry_ = window.add(ControlType::Entry, "?Fz");
        window[entry_].picture = "@s128";
        window.setUse(entry_, classlib::UseBinding::of(folder_));
        ok_ = window.add(ControlType::Button, "?OK", "OK");
    }

    Level TakeAccepted() override {
        if (window.field() != ok_) return WindowManager::TakeAccepted();
        Update();
        const std::string folder = rt::clip(folder_);
        if (const std::string problem = fzFolderProblem(folder); !problem.empty()) {
            rt::message(problem, say("Set up the Fz path", "Stel die Fz-gids op"), rt::Icon::Exclamation);
            window.select(entry_);
            return Level::Benign;
        }
        fzFolder() = folder;
        fzFolderSet();
        CloseWith(classlib::RequestCompleted);
        return Level::Benign;
    }

  private:
    std::string folder_;
    int entry_ = 0, ok_ = 0;
};

}  // namespace

std::string& fzFolder() {
    static std::string folder;
    return folder;
}

std::string fzFolderProblem(const std::string& folder) {
    if (folder.empty())
        return say("Type the folder where the Fz files are stored.", "Tik die gids waar die Fz-lêers gestoor is.");
    if (folder.size() > 128)
        return say("The folder's name is longer than 128 characters.", "Die gids se naam is langer as 128 karakters.");
    std::error_code error;
    const bool isFolder = std::filesystem::is_directory(rt::resolvePath(folder), error);
    const auto table = storage::lookUpPath(rt::joinPath(folder, std::string(ve3Stem(DATA)) + ".dbf"));
    if (!isFolder || !std::filesystem::is_regular_file(table, error))
        return say("The folder ", "Die gids ") + folder +
               say(" holds no Ve3 animal table (Ve3Data.dbf).", " bevat geen Ve3-dieretabel (Ve3Data.dbf) nie.");
    return {};
}

void GetFzPath() {
    GetFzPathWindow window;
    window.Run();
}

}  // namespace rhcon
