// Main: the frame of Rhcon, "Convert Fz to Kovantra". As it opens it finds
// the data set (asking for one when the start folder is none), makes the data
// folder current and starts GetFzPath at once. "&Convert Fz" is enabled once
// a folder is set there, and refused while a conversion window is open.
#include "legacy/common/ProgramMain.h"
#include "legacy/rhcon/Rhcon.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "shared/ProTaalClass.h"

namespace rhcon {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

enum : int { kMenuBar = -1, kFileMenu = -2, kConvertItem = -3, kExitItem = -4 };

classlib::Window* frameWindow = nullptr;

class MainFrame : public classlib::WindowManager {
  public:
    MainFrame() : WindowManager("Main", "Convert Fz to Kovantra") {
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        window.addAt(kFileMenu, ControlType::Menu, "?FileMenu", "&File", kMenuBar);
        window.addAt(kConvertItem, ControlType::Item, "?ConvertFz", "&Convert Fz", kFileMenu);
        window.addAt(kExitItem, ControlType::Item, "?Exit", "E&xit", kFileMenu);
        window[kExitItem].message = "Exit this application";
        window.disable(kConvertItem);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // The menus and toolbar carry negative numbers, which the window's own translation leaves out.
        shared::PROTAALCLASS().VERTAALSTRUKTUUR(window, "rhcon", "Main", "AppFrame", kExitItem, 0);
        frameWindow = &window;
        if (legacy::findDataSet(window, "")) {
            rt::setCurrentFolder(rt::resolvePath(legacy::programState().dataFolder));
            fzFolder().clear();
            rt::start(GetFzPath, 25000);
        }
        return level;
    }

    Level Kill() override {
        frameWindow = nullptr;
        return WindowManager::Kill();
    }

    Level TakeAccepted() override {
        switch (window.field()) {
            case kExitItem:
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            case kConvertItem:
                if (converting()) {
                    rt::message(say("A conversion is already running", "'n Omskakeling loop reeds"),
                                say("Convert Fz", "Skakel Fz om"), rt::Icon::Exclamation);
                    return Level::Benign;
                }
                converting() = true;
                rt::start(ConvertData, 25000);
                return Level::Benign;
            default:
                return WindowManager::TakeAccepted();
        }
    }
};

}  // namespace

void fzFolderSet() {
    if (frameWindow) frameWindow->enable(kConvertItem);
}

bool& converting() {
    static bool running = false;
    return running;
}

void Main() {
    MainFrame frame;
    frame.Run();
}

int Rhcon(const std::vector<std::string>& arguments) {
    // "Main" names other programs' frames too: these texts are Rhcon's.
    shared::registerWindowStructure("Main", "rhcon", "AppFrame");
    shared::registerWindowStructure("GetFzPath", "rhcon", "QuickWindow");
    shared::registerWindowStructure("ConvertData", "rhcon", "QuickWindow");
    return legacy::runProgram({"Rhcon", "Rhconv.INI", ""}, arguments, Main);
}

}  // namespace rhcon
