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
#include "shared/ProgramServices.h"
#include "shared/AnyFont.h"
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "shared/ThisMakeover.h"

namespace vlkback {

namespace {

rt::ErrorClass errorObject;
rt::IniClass settingsObject;
rt::FuzzyMatcher fuzzyMatcher;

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
    const classlib::WindowServices previousServices = shared::useProgramServices(errorObject, &settingsObject);

    // The font settings start unset and are read from the settings object once.
    shared::AnyFont() = shared::AnyFontSettings();
    shared::readFontSettings(settingsObject);
    shared::installFontAdapter();

    shared::ThisMakeover().Init(shared::executableFolder() / "VlkS.Ini", 1000, shared::executableFolder());
    shared::ThisMakeover().LOAD("Basic" + std::to_string(shared::ThisMakeover().GETCOLORDEPTH()));
    services.makeover = &shared::ThisMakeover();

    readFolders();
    shared::GLO().LANGUAGENO = shared::userLanguage(rt::fromUtf8(BG().programFolder.string()));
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
