// The file-name variables of the data files kept outside the data-set folder
// (the shared code tables and query catalogue in one copy per language, the
// data-set list) and of the data set's work files, and the program version.
#pragma once

#include <string>

namespace shared {

// The program's version, also the data version every data set must carry.
std::string FCVERSION();

// Points every file-name variable at the program folder or the data-set
// folder for the current language, and writes the login kit's "Secwin.Ini".
// Returns false when "Secwin.Ini" could not be written (the names are set
// all the same). A file already open keeps the file it was opened on.
bool SETCONTROLFILES();

}  // namespace shared
