// Main: the frame "Fennick Works Backup / Restore". Its File menu and toolbar
// start the backup and the restore window, each on a logical thread of its
// own; both may be open at once, and only one archive operation runs at a
// time. The Help items are there and disabled: no help files ship.
#include <memory>

#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "shared/AnyFont.h"
#include "shared/FontChoice.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"

namespace vlkback {

namespace {

using classlib::ControlType;
using classlib::Level;

// The numbers run down from -1 without a gap, and kRestoreButton is the lowest. Init passes it as
// one end of the range to translate, so a control added below -14 needs that call changed too.
enum : int {
    kMenuBar = -1,
    kFileMenu = -2,
    kBackupItem = -3,
    kRestoreItem = -4,
    kPrintSetupItem = -5,
    kFontsItem = -6,
    kExitItem = -7,
    kHelpMenu = -8,
    kContentsItem = -9,
    kSearchItem = -10,
    kHowToItem = -11,
    kToolbar = -12,
    kBackupButton = -13,
    kRestoreButton = -14,
};

// The frame window: its constructor builds the menus and toolbar, Init reads the folders and
// translates the texts, and TakeAccepted answers the choices. Backup and restore do their work in
// windows of their own, so the frame stays usable meanwhile.
class MainFrame : public classlib::WindowManager {
  public:
    // Each control names its parent by number, and the parent is added before its children: the
    // bar, then a menu, then the items in it.
    MainFrame() : WindowManager("Main", "Fennick Works Backup / Restore") {
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        window.addAt(kFileMenu, ControlType::Menu, "?FileMenu", "&File", kMenuBar);
        window.addAt(kBackupItem, ControlType::Item, "?FileBackup", "&Backup /Rugsteun", kFileMenu);
        window.addAt(kRestoreItem, ControlType::Item, "?FileRestore", "&Restore /Herstel", kFileMenu);
        window.addAt(kPrintSetupItem, ControlType::Item, "?PrintSetup", "P&rint Setup...", kFileMenu);
        window.addAt(kFontsItem, ControlType::Item, "?Fonts", "F&onts", kFileMenu);
        window.addAt(kExitItem, ControlType::Item, "?Exit", "E&xit", kFileMenu);
        window.addAt(kHelpMenu, ControlType::Menu, "?HelpMenu", "&Help", kMenuBar);
        window.addAt(kContentsItem, ControlType::Item, "?HelpContents", "&Contents", kHelpMenu);
        window.addAt(kSearchItem, ControlType::Item, "?HelpSearch", "&Search for Help On...", kHelpMenu);
        window.addAt(kHowToItem, ControlType::Item, "?HelpOnHelp", "&How to Use Help", kHelpMenu);
        window.addAt(kToolbar, ControlType::Toolbar, "?Toolbar");
        window.addAt(kBackupButton, ControlType::Button, "?ToolBackup", "&Backup", kToolbar);
        window.addAt(kRestoreButton, ControlType::Button, "?ToolRestore", "&Restore", kToolbar);
        for (int help : {kContentsItem, kSearchItem, kHowToItem}) window.disable(help);
        StyleKind = 1;
    }

    Level Init() override {
        // Read before anything else, so the folders and the stem are set before a backup or
        // restore window can be started from here.
        readFolders();
        const Level level = WindowManager::Init();
        // A window that did not open has nothing to translate; the level from the base class is
        // passed on as it is.
        if (!Opened) return level;
        // The menus and toolbar carry negative numbers, which the window's own translation leaves out.
        shared::PROTAALCLASS().VERTAALSTRUKTUUR(window, "vlkback", "Main", "AppFrame", kRestoreButton, 0);
        return level;
    }

    // A menu item and its toolbar button share one case, so both ways of starting a window behave
    // alike. Choices not handled here, the disabled Help items among them, go to the base class.
    Level TakeAccepted() override {
        switch (window.field()) {
            case kBackupItem:
            case kBackupButton:
                // Starts a new logical thread each time without asking whether an operation is
                // running; beginOperation is what refuses a second one.
                rt::start(MakeBackups, 25000);
                return Level::Benign;
            case kRestoreItem:
            case kRestoreButton:
                rt::start(RestoreBackups, 25000);
                return Level::Benign;
            case kPrintSetupItem:
                classlib::printerSetup(window, say("Print Setup", "Drukker-opstelling"));
                return Level::Benign;
            case kFontsItem:
                chooseFont();
                return Level::Benign;
            case kExitItem:
                // The question is asked only while an operation runs. Yes, the default button,
                // means wait and leaves the frame open; No goes on to close it although the
                // operation has not finished.
                if (operationRunning() &&
                    rt::message(say("A backup or restore is still running. Wait until it has finished?",
                                    "'n Rugsteun of herstel loop nog. Wag totdat dit klaar is?"),
                                say("Backup / Restore", "Rugsteun / Herstel"), rt::Icon::Question,
                                rt::ButtonYes | rt::ButtonNo, rt::ButtonYes) == rt::ButtonYes)
                    return Level::Benign;
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            default:
                return WindowManager::TakeAccepted();
        }
    }

  private:
    // The Fonts item: the font settings still unset take the frame's own.
    void chooseFont() {
        // When chooseUserFont returns false, neither the window nor the settings are touched.
        if (!shared::chooseUserFont(window, window[kFileMenu].font)) return;
        // The font is applied before it is saved, so if saving fails the user sees the message but
        // the call to change the window has already been made.
        adapter_.SETWINDOW(window, shared::userFont());
        if (!shared::saveFontSettings(settings()))
            rt::message(say("The font could not be saved.", "Die lettertipe kon nie gestoor word nie."), "Select Font",
                        rt::Icon::Exclamation);
    }

    shared::ANYFONT adapter_;
};

}  // namespace

// The frame lives on this function's stack, so it is destroyed as soon as Run returns.
void Main() {
    MainFrame frame;
    frame.Run();
}

}  // namespace vlkback
