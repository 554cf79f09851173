// How an older utility program finds its folders, and which folders it may
// work on. The programs start in a data set's folder (or are given one); the
// data set's "Tworx.Ini" names the program folder, whose own "Tworx.Ini"
// names the data folder. A folder is taken as a data set only when its
// "Tworx.Ini" names a program folder whose data-set list holds it, so a
// program started elsewhere (a home folder) never converts into it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace legacy {

struct ProgramFolders {
    std::string program;  // [Specs] "Path" of the start folder's "Tworx.Ini"
    std::string data;     // [USER] "Datadrive" of the program folder's "Tworx.Ini"
};

// The folders as a program started in startFolder finds them. A missing entry
// takes its default: programDefault for the program folder ("1" in the
// converters of Tarn Holt data and the older backup, the start folder in the
// others), the start folder for the data folder.
ProgramFolders findFolders(std::string_view startFolder, std::string_view programDefault);

// The program folder of the data set in folder, or nothing when folder is not
// a data set (no "Tworx.Ini" naming a program folder, or a program folder
// whose data-set list does not hold this folder, deleted sets left out).
std::optional<std::string> dataSetProgramFolder(std::string_view folder);

}  // namespace legacy
