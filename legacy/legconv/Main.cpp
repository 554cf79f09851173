// Main: the frame of Legconv, "Convert Tarn Holt 5.6 to Kovantra / Skakel
// Tarnvee 5.6 om na Kovantri". Right after it opens it finds the data set
// (asking for one when the start folder is none) and makes the data folder
// current. "Convert &Data" has the tables exported and starts the conversion
// window on a logical thread of its own; a second one while a conversion
// window is open is refused.
#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/Legconv.h"
#include "platform/classlib/WindowManager.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "shared/ProTaalClass.h"

namespace legconv {

namespace {

using classlib::ControlType;
using classlib::Level;
using legacy::say;

enum : int {
    kMenuBar = -1,
    kFileMenu = -2,
    kExitItem = -3,
    kConvertMenu = -4,
    kConvertDataItem = -5,
};

class MainFrame : public classlib::WindowManager {
  public:
    MainFrame() : WindowManager("Main", "Convert Tarn Holt 5.6 to Kovantra / Skakel Tarnvee 5.6 om na Kovantri") {
        window.addAt(kMenuBar, ControlType::MenuBar, "?MenuBar");
        window.addAt(kFileMenu, ControlType::Menu, "?FileMenu", "&File", kMenuBar);
        window.addAt(kExitItem, ControlType::Item, "?Exit", "E&xit", kFileMenu);
        window.addAt(kConvertMenu, ControlType::Menu, "?ConvertMenu", "&Convert", kMenuBar);
        window.addAt(kConvertDataItem, ControlType::Item, "?ConvertData", "Convert &Data", kConvertMenu);
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        if (!Opened) return level;
        // The menus and toolbar carry negative numbers, which the window's own translation leaves out.
        shared::PROTAALCLASS().VERTAALSTRUKTUUR(window, "legconv", "Main", "AppFrame", kConvertDataItem, 0);
        const bool found = legacy::findDataSet(window, "1");
        if (found) rt::setCurrentFolder(rt::resolvePath(legacy::programState().dataFolder));
        window.disable(kConvertDataItem, !found);
        return level;
    }

    Level TakeAccepted() override {
        switch (window.field()) {
            case kExitItem:
                CloseWith(classlib::RequestCompleted);
                return Level::Benign;
            case kConvertDataItem:
                convertData();
                return Level::Benign;
            default:
                return WindowManager::TakeAccepted();
        }
    }

  private:
    void convertData() {
        if (converting()) {
            rt::message(say("A conversion is already running", "'n Omskakeling loop reeds"),
                        say("Convert Tarn Holt", "Skakel Tarnvee om"), rt::Icon::Exclamation);
            return;
        }
        const auto folder = exportTables(window);
        if (!folder) return;
        sourceFolder() = *folder;
        converting() = true;  // from now on, until the window's thread ends
        rt::start(ConvertTarnholt, 25000);
    }
};

}  // namespace

std::string& sourceFolder() {
    static std::string folder;
    return folder;
}

bool& converting() {
    static bool running = false;
    return running;
}

void Main() {
    MainFrame frame;
    frame.Run();
}

int Legconv(const std::vector<std::string>& arguments) {
    // "Main" names other programs' frames too: these texts are Legconv's.
    shared::registerWindowStructure("Main", "legconv", "AppFrame");
    shared::registerWindowStructure("ConvertTarnholt", "legconv", "QuickWindow");
    return legacy::runProgram({"Legconv", "Legconv.INI", "1"}, arguments, Main);
}

}  // namespace legconv
