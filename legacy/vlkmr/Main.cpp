// Main: the frame of vlkmr, "Kovantra Merge Data Sets", with the menu "&File
// Merge" and a status bar whose third zone shows the weekday and date and
// whose fourth the time, refreshed on the frame's timer. As it opens it finds
// the data set the merge goes into (asking for one when the start folder is
// none). "&Merge Data Sets" starts the Merge Data Sets window on a logical
// thread of its own; a second one while one is open is refused.
#include "dictionary/Records.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "shared/ProTaalClass.h"
#include "shared/WeekdayDate.h"

namespace vlkmr {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

enum : int { kMenuBar = -1, kFileMenu = -2, kMergeItem = -3, kExitItem = -4 };

class MainFrame : public classlib::WindowManager {
  public:
    MainFrame() : WindowManager("Main", "Kovantra Merge Data Sets") {
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        window.addAt(kFileMenu, ControlType::Menu, "?FileMenu", "&File Merge", kMenuBar);
        window.addAt(kMergeItem, ControlType::Item, "?MergeDataSets", "&Merge Data Sets", kFileMenu);
        window.addAt(kExitItem, ControlType::Item, "?Exit", "E&xit", kFileMenu);
        window[kExitItem].message = "Exit this application";
        statusDate_ = window.add(ControlType::String, "?Status:3");
        statusTime_ = window.add(ControlType::String, "?Status:4");
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // The menus and toolbar carry negative numbers, which the window's own translation leaves out.
        shared::PROTAALCLASS().VERTAALSTRUKTUUR(window, "vlkmr", "Main", "AppFrame", kExitItem, 0);
        const bool found = legacy::findDataSet(window, "");
        // The data-set list is the program folder's; the work files "Mrg50"
        // and "Mrg51" are never made (nothing reads them).
        if (found) dict::GLO::SYS90 = rt::joinPath(legacy::programState().programFolder, "JwS90");
        window.disable(kMergeItem, !found);
        return level;
    }

    void Ask() override {
        if (window.timer() < 1 || window.timer() > 100) window.setTimer(100);
        fillStatusBar();
        WindowManager::Ask();
    }

    Level TakeWindowEvent() override {
        if (window.event() == classlib::Event::Timer) fillStatusBar();
        return WindowManager::TakeWindowEvent();
    }

    Level TakeAccepted() override {
        switch (window.field()) {
            case kExitItem:
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            case kMergeItem:
                if (merging()) {
                    rt::message(say("A merge is already running", "'n Samevoeging loop reeds"),
                                say("Merge Data Sets", "Voeg Datastelle Saam"), rt::Icon::Exclamation);
                    return Level::Benign;
                }
                merging() = true;
                rt::start(MergeDataSets, 25000);
                return Level::Benign;
            default:
                return WindowManager::TakeAccepted();
        }
    }

  private:
    void fillStatusBar() {
        window.setText(statusDate_, shared::weekdayDateText(rt::today(), legacy::language()));
        window.setText(statusTime_, rt::time12Text(rt::clock()));
    }

    int statusDate_ = 0, statusTime_ = 0;
};

}  // namespace

void Main() {
    MainFrame frame;
    frame.Run();
}

int Vlkmr(const std::vector<std::string>& arguments) {
    // "Main" names other programs' frames too: these texts are vlkmr's.
    shared::registerWindowStructure("Main", "vlkmr", "AppFrame");
    for (const char* window : {"MergeDataSets", "SelectDataSet", "MergeData"})
        shared::registerWindowStructure(window, "vlkmr", "QuickWindow");
    return legacy::runProgram({"vlkmr", "vlkmrg.INI", ""}, arguments, Main);
}

}  // namespace vlkmr
