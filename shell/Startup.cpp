// Start-up and shut-down of the main program, in the order the libraries and
// the settings files rely on.
#include "shell/Startup.h"

#include <filesystem>

#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/FuzzyMatcher.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shell/Globals.h"
#include "shell/LibraryChain.h"
#include "shell/Main.h"
#include "shell/SharedServices.h"
#include "shared/ProgramServices.h"
#include "shared/ThisMakeover.h"
#include "shared/AnyFont.h"
#include "shared/ProTaalClass.h"

namespace shell {
using shared::executableFolder;
using shared::ThisMakeover;
namespace {

rt::ErrorClass errorObject;
rt::IniClass settingsObject;
rt::FuzzyMatcher fuzzyMatcher;

// The translation mode of [Language] "Mode": the mode, and whether the
// stored language stays (else language 1, for recording English texts).
void takeLanguageMode() {
    const std::string mode = rt::upper(rt::clipView(rt::getIni("Language", "Mode", "1", GLO().INIFILE.clipped())));
    if (mode == "SAVE" || mode == "2") {
        GLO().LANGUAGEMODE = 2;
        GLO().LANGUAGENO = 1;
    } else if (mode == "TRANSLATE" || mode == "1") {
        GLO().LANGUAGEMODE = 1;
        STELTAAL(GLO().LANGUAGENO);
    } else if (mode == "ASK" || mode == "3") {
        classlib::Window owner("Kovantra");
        const int chosen = classlib::popupMenu(owner, "Save Text for translation|Translate Text");
        if (chosen == 1) {
            GLO().LANGUAGEMODE = 2;
            GLO().LANGUAGENO = 1;
        } else if (chosen == 2) {
            GLO().LANGUAGEMODE = 1;
            STELTAAL(GLO().LANGUAGENO);
        } else {
            GLO().LANGUAGEMODE = 2;
        }
    } else {
        GLO().LANGUAGEMODE = 1;
        GLO().LANGUAGENO = 1;
    }
}

// Every window is translated as it opens, under the names its texts are
// kept by. Two kinds translate themselves: the frame, over its menus and
// toolbar (controls counted down from -1), and the login kit's windows,
// which carry their own texts in the kit's language.
void installWindowTranslation() {
    shared::installTranslator("mavro");
    classlib::WindowServices& services = classlib::windowServices();
    services.translate = [translate = std::move(services.translate)](classlib::Window& window,
                                                                     const std::string& procedure) {
        for (std::string_view own : {"Main", "LoginWindow", "FirstUserWindow", "NewUserWindow",
                                     "PasswordWindow", "AccessRightsWindow", "AccessCodesWindow"})
            if (rt::equalNoCase(procedure, own)) return;
        translate(window, procedure);
    };
}

}  // namespace

rt::ErrorClass& errors() { return errorObject; }
rt::IniClass& settings() { return settingsObject; }

std::string userLanguageKey() {
    return "No_" + GLO().COMPUTERNAME.clipped() + "_" + GLO().WINDOWSUSERNAME.clipped();
}

void mavro() {
    resetGlobals();
    errorObject = rt::ErrorClass();
    fuzzyMatcher.init();
    fuzzyMatcher.setOption(rt::FuzzyMatcher::kIgnoreCase, 1);
    fuzzyMatcher.setOption(rt::FuzzyMatcher::kWholeWords, 0);
    settingsObject.init(".\\mavro.INI");

    classlib::WindowServices& services = classlib::windowServices();
    const classlib::WindowServices previousServices = shared::useProgramServices(errorObject, nullptr);
    shared::installFontAdapter();

    // The language file is written as texts are recorded, so it lives in the
    // program folder, which the program may write, not beside the executable.
    translatorInit("VLK", rt::fromUtf8(rt::currentFolder().string()), 1, 1);
    installWindowTranslation();
    GLO().INIFILE = rt::joinPath(rt::fromUtf8(rt::currentFolder().string()), "Tworx.ini");
    GLO().LANGUAGEMODE = 1;

    GLO().COMPUTERNAME = rt::computerName();
    if (const auto user = rt::userName()) GLO().WINDOWSUSERNAME = *user;

    const std::string iniFile = GLO().INIFILE.clipped();
    GLO().LANGUAGENO = std::atoi(rt::getIni("Language", userLanguageKey(), "0", iniFile).c_str());
    if (GLO().LANGUAGENO == 0) GLO().LANGUAGENO = std::atoi(rt::getIni("Language", "No", "1", iniFile).c_str());
    takeLanguageMode();
    SETTAALMODE(GLO().LANGUAGEMODE);

    ThisMakeover().Init(executableFolder() / "VlkS.Ini", 1000, executableFolder());
    ThisMakeover().LOAD("Basic" + std::to_string(ThisMakeover().GETCOLORDEPTH()));
    services.makeover = &ThisMakeover();

    // The login kit keeps its store in the program folder.
    login::Setup setup;
    setup.appName = "Kovantra v3";
    setup.storeDir = rt::currentFolder();
    setup.defaultFont = {"Ms Sans Serif", 8, 400};
    login::kit().configure(setup);
    AppNameDesc() = "Kovantra v3";
    bool storeOpen = false;
    try {
        login::kit().openStore();
        storeOpen = true;
    } catch (const std::exception& error) {
        rt::message("The user store cannot be opened:|" + rt::fromUtf8(error.what()), "Kovantra",
                    rt::Icon::Hand);
    }

    initLibraries(&errorObject, &settingsObject);
    if (storeOpen) Main();
    killLibraries();

    login::kit().closeStore();
    // A recording session (mode 2) runs in English whatever the user's own
    // language is; only a language chosen in translate mode is the user's.
    if (GLO().LANGUAGEMODE == 1 &&
        !rt::putIni("Language", userLanguageKey(), std::to_string(GLO().LANGUAGENO), iniFile))
        rt::trace("The language could not be written to " + iniFile);

    translatorKill();
    settingsObject.kill();
    fuzzyMatcher.kill();
    services = previousServices;
}

}  // namespace shell
