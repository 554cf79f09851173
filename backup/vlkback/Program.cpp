// VlkBack's program main: the error object, the settings object on
// ".\VlkBack.INI" (the data folder's), the font settings read once, the
// styling object, the user's language and the translator, then the frame.
#include "backup/vlkback/VlkBack.h"
#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowServices.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/FuzzyMatcher.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/AnyFont.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "shared/ThisMakeover.h"

namespace vlkback {

namespace {

rt::ErrorClass errorObject;
rt::IniClass settingsObject;
rt::FuzzyMatcher fuzzyMatcher;

// The user's language as mavro keeps it: [Language] "No_<computer>_<user>",
// then "No", of the program folder's "Tworx.Ini".
int userLanguage() {
    const std::string ini = rt::joinPath(rt::fromUtf8(BG().programFolder.string()), "Tworx.Ini");
    const std::string key = "No_" + rt::computerName() + "_" + rt::userName().value_or("");
    int language = std::atoi(rt::getIni("Language", key, "0", ini).c_str());
    if (language == 0) language = std::atoi(rt::getIni("Language", "No", "1", ini).c_str());
    return language == 2 ? 2 : 1;
}

}  // namespace

rt::IniClass& settings() {
    return settingsObject;
}

void VlkBack() {
    errorObject = rt::ErrorClass();
    fuzzyMatcher.init();
    fuzzyMatcher.setOption(rt::FuzzyMatcher::kIgnoreCase, 1);
    fuzzyMatcher.setOption(rt::FuzzyMatcher::kWholeWords, 0);
    settingsObject.init(".\\VlkBack.INI");

    classlib::WindowServices& services = classlib::windowServices();
    const classlib::WindowServices previousServices = services;
    services.errors = &errorObject;
    services.settings = &settingsObject;
    services.enterProcedure = [](const std::string& procedure) {
        const std::string previous = errorObject.procedureName();
        errorObject.setProcedureName(procedure);
        return previous;
    };
    services.leaveProcedure = [](const std::string&) { errorObject.setProcedureName(); };

    // The font settings start unset and are read from the settings object once.
    shared::AnyFont() = shared::AnyFontSettings();
    shared::readFontSettings(settingsObject);
    shared::installFontAdapter();

    shared::ThisMakeover().Init(shared::executableFolder() / "VlkS.Ini", 1000, shared::executableFolder());
    shared::ThisMakeover().LOAD("Basic" + std::to_string(shared::ThisMakeover().GETCOLORDEPTH()));
    services.makeover = &shared::ThisMakeover();

    readFolders();
    shared::GLO().LANGUAGENO = userLanguage();
    shared::PROTAALCLASS().INIT("VLK", rt::fromUtf8(BG().programFolder.string()), 1, shared::GLO().LANGUAGENO, false,
                                false);
    shared::installTranslator("vlkback");
    classlib::setUserLanguage(shared::GLO().LANGUAGENO == 2 ? "af" : "en");

    Main();

    shared::PROTAALCLASS().KILL();
    settingsObject.kill();
    fuzzyMatcher.kill();
    services = previousServices;
}

}  // namespace vlkback
