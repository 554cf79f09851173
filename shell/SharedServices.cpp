// The shared services as the main program calls them: the shared library's
// file-name variables and version, and its translator (one for the process).
#include "shell/SharedServices.h"

#include "platform/runtime/Program.h"
#include "shared/ControlFiles.h"
#include "shared/ProTaalClass.h"

namespace shell {
namespace {
// Passes the shell's calls on to the shared library: the version and file names to its free
// functions, all translation work to this one object. The language and mode set through one
// function are therefore shared by every caller. mavro() calls translatorInit before it uses the
// others and translatorKill near its end.
shared::PROTAALCLASS translator;
}  // namespace

std::string FCVERSION() { return shared::FCVERSION(); }

void SETCONTROLFILES() {
    // A failed write is only traced; the function returns nothing, so its caller carries on
    // without knowing.
    if (!shared::SETCONTROLFILES()) rt::trace("The login kit's settings file Secwin.Ini could not be written");
}

void translatorInit(std::string_view prefix, std::string_view folder, int mode, int language) {
    // The last two flags are fixed here, so callers choose only the prefix, folder, mode and
    // language.
    translator.INIT(prefix, folder, mode, language, true, true);
}
void translatorKill() { translator.KILL(); }
void STELTAAL(int language) { translator.STELTAAL(language); }
void SETTAALMODE(int mode) { translator.SETTAALMODE(mode); }
int GETTAALMODE() { return translator.GETTAALMODE(); }
int GETTAALNO() { return translator.GETTAALNO(); }
std::vector<std::string> GETTAALLYS() { return translator.GETTAALLYS(); }

void VERTAALSTRUKTUUR(classlib::Window& window, std::string_view library, std::string_view procedure,
                      std::string_view structure, int lastControl, int language) {
    translator.VERTAALSTRUKTUUR(window, library, procedure, structure, lastControl, language);
}

std::string VERTAALSTRING(std::string_view library, std::string_view procedure, std::string_view name,
                          std::string_view text, int language) {
    return translator.VERTAALSTRING(library, procedure, name, text, language);
}

}  // namespace shell
