// MergeDataSets: "Merge Data Sets". It shows the data set the merge goes
// into (TO: the data-set list's first entry for the data folder) and takes
// the name of the one merged FROM, looked up in the list without regard to
// case or picked in SelectDataSet. "&Start" merges:
//
// - refused before anything is touched: no FROM set chosen, a FROM folder
//   that is the TO folder (any letter case, or the same folder through a
//   link: "Cannot transfer a data set onto itself ..."), or one that is not
//   a data set;
// - the TO set is taken deny-all and staged (legacy::Staging: "The data set
//   is in use" when another program has it); the FROM set's herd files are
//   copied into the staging folder under their "f" names, the FROM set
//   itself only read;
// - MergeData runs with the staging folder as this thread's folder; the
//   window then closes. "Cancel" closes without merging.
#include <filesystem>

#include "legacy/common/ProgramFolders.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"

namespace vlkmr {

namespace fs = std::filesystem;

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

bool sameFolder(const fs::path& a, const fs::path& b) {
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    return rt::upper(rt::fromUtf8(a.lexically_normal().string())) == rt::upper(rt::fromUtf8(b.lexically_normal().string()));
}

class MergeDataSetsWindow : public classlib::WindowManager {
  public:
    MergeDataSetsWindow() : WindowManager("MergeDataSets", "Merge Data Sets") {
        auto field = [&](const char* prompt, const char* equate, const char* picture, const char* tip, bool entry) {
            window.add(ControlType::Prompt, std::string(equate) + ":Prompt", prompt);
            const int id = window.add(entry ? ControlType::Entry : ControlType::String, equate);
            window[id].picture = picture;
            window[id].tip = tip;
            return id;
        };
        window.setUse(field("TO Data Set Name .:", "?ToName", "@s25", "The data set name", false),
                      classlib::UseBinding::of(toNameText_));
        window.setUse(field("Data Set Directory .:", "?ToDirectory", "@s64", "The data set directory", false),
                      classlib::UseBinding::of(toDirectory_));
        fromName_ = field("FROM Data Set Name .:", "?FromName", "@s25", "The data set name", true);
        window.setUse(fromName_, classlib::UseBinding::of(fromNameText_));
        window.setUse(field("Data Set Directory .:", "?FromDirectory", "@s64", "The data set directory", false),
                      classlib::UseBinding::of(fromDirectory_));
        start_ = window.add(ControlType::Button, "?Start", "&Start");
        window[start_].icon = "Ok.ico";
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        window[cancel_].icon = "Cancel.ico";
        SetCancelControl(cancel_);
    }

    Level Init() override {
        const legacy::ProgramState& state = legacy::programState();
        dataFolder_ = rt::resolvePath(state.dataFolder);
        sets_ = dataSetList(state.programFolder);
        for (const DataSetEntry& set : sets_)
            if (sameFolder(dataSetFolder(state.programFolder, set.directory), dataFolder_)) {
                toNameText_ = set.name;
                toDirectory_ = set.directory;
                break;
            }
        const Level level = WindowManager::Init();
        window.display();
        return level;
    }

    Level Kill() override {
        const Level level = WindowManager::Kill();
        merging() = false;
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == fromName_) return takeFromName();
        if (window.field() == start_) return startMerge();
        return WindowManager::TakeAccepted();
    }

  private:
    // The FROM name as the user left it: looked up in the list without regard
    // to case, else picked; a cancelled picker keeps the FROM folder as it was.
    Level takeFromName() {
        Update();
        const std::string name = rt::clip(fromNameText_);
        if (name.empty()) {
            fromDirectory_.clear();
        } else {
            const DataSetEntry* found = nullptr;
            for (const DataSetEntry& set : sets_)
                if (rt::upper(set.name) == rt::upper(name)) found = &set;
            if (!found) {
                classlib::GlobalRequest() = classlib::SelectRecord;
                SelectDataSet();
                if (classlib::GlobalResponse() != classlib::RequestCompleted) {
                    window.display();
                    window.select(fromName_);
                    return Level::Benign;
                }
                found = &pickedDataSet();
                fromNameText_ = found->name;
            }
            fromDirectory_ = found->directory;
        }
        window.display();
        return Level::Benign;
    }

    Level startMerge() {
        const std::string caption = say("Merge Data Sets", "Voeg Datastelle Saam");
        if (rt::clip(fromDirectory_).empty()) {
            rt::message(say("Choose the data set to merge FROM first.", "Kies eers die datastel om VAN saam te voeg."),
                        say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
            window.select(fromName_);
            return Level::Benign;
        }
        const std::string& programFolder = legacy::programState().programFolder;
        const fs::path from = dataSetFolder(programFolder, fromDirectory_);
        if (sameFolder(from, dataFolder_)) {
            rt::message(say("Cannot transfer a data set onto itself ...", "Kan nie 'n datastel op homself oordra nie ..."),
                        say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
            CloseWith(classlib::RequestCancelled);
            return Level::Benign;
        }
        if (!legacy::dataSetProgramFolder(rt::fromUtf8(from.string()))) {
            rt::message(say("The folder ", "Die gids ") + rt::fromUtf8(from.string()) +
                            say(" is not a data set.", " is nie 'n datastel nie."),
                        say("Warning!", "Waarskuwing!"), rt::Icon::Exclamation);
            window.select(fromName_);
            return Level::Benign;
        }
        MergeRun& run = mergeRun();
        run.fromFolder = from;
        run.merged = false;
        std::string problem;
        window.setBusy(true);
        if (!run.staging.begin(dataFolder_, &problem) || !copyFromSet(from, run.staging.folder(), problem)) {
            run.staging.discard();
            window.setBusy(false);
            rt::message(problem, caption, rt::Icon::Exclamation);
            CloseWith(classlib::RequestCancelled);
            return Level::Benign;
        }
        window.setBusy(false);
        rt::setThreadFolder(run.staging.folder());
        MergeData();
        rt::clearThreadFolder();
        run.staging.discard();  // nothing when the merge put it in place
        CloseWith(run.merged ? classlib::RequestCompleted : classlib::RequestCancelled);
        return Level::Benign;
    }

    fs::path dataFolder_;
    std::vector<DataSetEntry> sets_;
    std::string toNameText_, toDirectory_, fromNameText_, fromDirectory_;
    int fromName_ = 0, start_ = 0, cancel_ = 0;
};

}  // namespace

void MergeDataSets() {
    MergeDataSetsWindow window;
    window.Run();
}

}  // namespace vlkmr
