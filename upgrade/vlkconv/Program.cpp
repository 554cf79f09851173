// VlkConv's program main: the error object, the fuzzy matcher and the
// settings object on ".\vlkconv.INI", the managers of the main thread, the
// upgrade component told the folder, its options and every data file with
// its structure version, the login kit's set-up without a login, then the
// frame, and the shut-down.
#include <cstdlib>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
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
#include "shared/Globals.h"
#include "shared/ProTaalClass.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/UpgradeInit.h"
#include "upgrade/vlkconv/StructureVersions.h"
#include "upgrade/vlkconv/VlkConv.h"

namespace vlkconv {

namespace {

rt::ErrorClass errorObject;
rt::IniClass settingsObject;
rt::FuzzyMatcher fuzzyMatcher;
int result = 0;

std::string currentFolderText() {
    return rt::fromUtf8(rt::currentFolder().string());
}

}  // namespace

rt::IniClass& settings() {
    return settingsObject;
}

int& exitCode() {
    return result;
}

int VlkConv() {
    result = 0;
    // A1
    errorObject = rt::ErrorClass();
    fuzzyMatcher.init();
    fuzzyMatcher.setOption(1, 1);
    fuzzyMatcher.setOption(2, 0);
    settingsObject.init(".\\vlkconv.INI");
    classlib::WindowServices& services = classlib::windowServices();
    const classlib::WindowServices previousServices = shared::useProgramServices(errorObject, &settingsObject);

    // A2
    vlk01::INIT(&errorObject, &settingsObject);
    upgrade::INIT();
    dict::InitFileManagers();

    // A3 to A6: one default for the program folder, the current folder.
    upgrade::ds_PassHandleForUpgrading();
    const std::string here = currentFolderText();
    const std::string programFolder = rt::getIni("Specs", "Path", here, rt::joinPath(here, "Tworx.Ini"));
    const std::string dataFolder =
        rt::getIni("USER", "Datadrive", here, rt::joinPath(rt::clip(programFolder), "Tworx.Ini"));
    upgrade::ds_SetUPGPath(rt::clip(dataFolder), 0);
    upgrade::ds_SetOption("BadFile", 0);
    long filled = 0;
    upgrade::ds_AddDriver("Tps", "TOPSPEED", 1, &filled);
    upgrade::ds_IgnoreDriver("AllFiles", 1);
    upgrade::ds_SetOption("SPCreate", 1);

    // A7
    for (const StructureVersion& row : structureVersions()) {
        const dict::FileInfo* file = dict::findFile(row.name);
        upgrade::ds_UsingFileEx(file ? dict::indexOf(*file) : -1, row.name, row.prefix, row.version, 0);
        if (row.name == "ZtF055") upgrade::ds_AlternateFieldName("F55:Foto", "Foto");
    }

    // A8: the login kit without a login.
    upgrade::ds_InitFileCallback();
    upgrade::ds_SetAppName("vlkconv");
    upgrade::ds_SetPath("", "", "", 1, 1, 1);
    upgrade::ds_SetDefaultFont("Ms Sans Serif", 8, 400);

    shared::GLO().LANGUAGENO = shared::userLanguage(rt::clip(programFolder));
    upgrade::setAfrikaans(shared::GLO().LANGUAGENO == 2);
    shared::PROTAALCLASS().INIT("VLK", rt::clip(programFolder), 1, shared::GLO().LANGUAGENO, false, false);
    shared::installTranslator("vlkconv");
    classlib::setUserLanguage(shared::GLO().LANGUAGENO == 2 ? "af" : "en");

    // A9
    Main();

    // A10
    upgrade::ds_CloseTables();
    shared::PROTAALCLASS().KILL();
    settingsObject.kill();
    fuzzyMatcher.kill();
    services = previousServices;
    return result;
}

}  // namespace vlkconv
