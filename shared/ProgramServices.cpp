// The start-up every program shares; see ProgramServices.h.
#include "shared/ProgramServices.h"

#include <cstdlib>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"

namespace shared {

classlib::WindowServices useProgramServices(rt::ErrorClass& errors, rt::IniClass* settings) {
    classlib::WindowServices& services = classlib::windowServices();
    // Copied before the first change, so the caller can put the old services back.
    const classlib::WindowServices previous = services;
    services.errors = &errors;
    if (settings) services.settings = settings;
    // Both hooks hold a reference to the error object, so it must outlive their use by the window
    // services.
    services.enterProcedure = [&errors](const std::string& procedure) {
        const std::string before = errors.procedureName();
        errors.setProcedureName(procedure);
        return before;
    };
    services.leaveProcedure = [&errors](const std::string&) { errors.setProcedureName(); };
    return previous;
}

int userLanguage(const std::string& programFolder) {
    const std::string ini = rt::joinPath(programFolder, "Tworx.Ini");
    const std::string key = "No_" + rt::computerName() + "_" + rt::userName().value_or("");
    int language = std::atoi(rt::getIni("Language", key, "0", ini).c_str());
    // A missing or non-numeric user entry reads as 0 and falls through to the shared "No". An
    // entry of 3 does not: it skips "No" and ends as 1, because only 2 selects the second
    // language.
    if (language == 0) language = std::atoi(rt::getIni("Language", "No", "1", ini).c_str());
    return language == 2 ? 2 : 1;
}

}  // namespace shared
