// Main: the frame "Fennick Works Backup / Restore" of twsys. Its File menu and
// toolbar start the backup and restore windows, each on a logical thread of
// its own, once the frame has found the data set; the Help items are disabled
// (no help files ship). The frame leaves the current folder as it is.
#include "legacy/common/ProgramMain.h"
#include "legacy/twsys/Twsys.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "shared/ProTaalClass.h"
#include "shared/ThisMakeover.h"

namespace twsys {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

enum : int {
    kMenuBar = -1, kFileMenu = -2, kBackupItem = -3, kRestoreItem = -4, kPrintSetupItem = -5, kExitItem = -6,
    kHelpMenu = -7, kContentsItem = -8, kSearchItem = -9, kHowToItem = -10, kToolbar = -11, kBackupButton = -12,
    kRestoreButton = -13,
};

class MainFrame : public classlib::WindowManager {
  public:
    MainFrame() : WindowManager("Main", "Fennick Works Backup / Restore") {
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        window.addAt(kFileMenu, ControlType::Menu, "?FileMenu", "&File", kMenuBar);
        window.addAt(kBackupItem, ControlType::Item, "?FileBackup", "&Backup", kFileMenu);
        window.addAt(kRestoreItem, ControlType::Item, "?FileRestore", "&Restore", kFileMenu);
        window.addAt(kPrintSetupItem, ControlType::Item, "?PrintSetup", "P&rint Setup...", kFileMenu);
        window.addAt(kExitItem, ControlType::Item, "?Exit", "E&xit", kFileMenu);
        window.addAt(kHelpMenu, ControlType::Menu, "?HelpMenu", "&Help", kMenuBar);
        window.addAt(kContentsItem, ControlType::Item, "?HelpContents", "&Contents", kHelpMenu);
        window.addAt(kSearchItem, ControlType::Item, "?HelpSearch", "&Search for Help On...", kHelpMenu);
        window.addAt(kHowToItem, ControlType::Item, "?HelpOnHelp", "&How to Use Help", kHelpMenu);
        window.addAt(kToolbar, ControlType::Toolbar, "?Toolbar");
        window.addAt(kBackupButton, ControlType::Button, "?ToolBackup", "&Backup", kToolbar);
        window.addAt(kRestoreButton, ControlType::Button, "?ToolRestore", "&Restore", kToolbar);
        for (int off : {kContentsItem, kSearchItem, kHowToItem}) window.disable(off);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // The menus and toolbar carry negative numbers, which the window's own translation leaves out.
        shared::PROTAALCLASS().VERTAALSTRUKTUUR(window, "twsys", "Main", "AppFrame", kRestoreButton, 0);
        const bool found = legacy::findDataSet(window, "1");
        for (int item : {kBackupItem, kBackupButton, kRestoreItem, kRestoreButton}) window.disable(item, !found);
        return level;
    }

    Level TakeAccepted() override {
        switch (window.field()) {
            case kBackupItem:
            case kBackupButton:
                rt::start(MakeBackups, 25000);
                return Level::Benign;
            case kRestoreItem:
            case kRestoreButton:
                rt::start(RestoreBackups, 25000);
                return Level::Benign;
            case kPrintSetupItem:
                classlib::printerSetup(window, say("Print Setup", "Drukker-opstelling"));
                return Level::Benign;
            case kExitItem:
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            default:
                return WindowManager::TakeAccepted();
        }
    }
};

}  // namespace

void Main() {
    MainFrame frame;
    frame.Run();
}

int Twsys(const std::vector<std::string>& arguments) {
    // "Main" names other programs' frames too: these texts are twsys's.
    shared::registerWindowStructure("Main", "twsys", "AppFrame");
    shared::registerWindowStructure("MakeBackups", "twsys", "QuickWindow");
    shared::registerWindowStructure("RestoreBackups", "twsys", "QuickWindow");
    if (kvzipProgram().empty()) kvzipProgram() = shared::executableFolder() / "kvzip";
    return legacy::runProgram({"twsys", "twsys.INI", "1"}, arguments, Main);
}

}  // namespace twsys
