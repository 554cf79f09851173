// The shared services the main program calls: the file-name variables and
// the version, the translator, and the window-font adapter. The program calls
// them only through these functions, so each can follow the shared library's
// own implementation as it arrives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Window.h"

namespace shell {

// FCVERSION: the program's version, also the data version of every data set.
std::string FCVERSION();
// SETCONTROLFILES: points the file-name variables at the program and data-set
// folders and the language in use.
void SETCONTROLFILES();

// The translator (one for the whole process).
void translatorInit(std::string_view prefix, std::string_view folder, int mode, int language);
void translatorKill();
void STELTAAL(int language);
void SETTAALMODE(int mode);
int GETTAALMODE();
int GETTAALNO();
// The languages known: characters 1-2 the number, 3 a separator, 4-80 the description.
std::vector<std::string> GETTAALLYS();
// Translates a window's texts into `language` (0: the current one).
void VERTAALSTRUKTUUR(classlib::Window& window, std::string_view library, std::string_view procedure,
                      std::string_view structure, int lastControl, int language);
std::string VERTAALSTRING(std::string_view library, std::string_view procedure, std::string_view name,
                          std::string_view text, int language);

}  // namespace shell
