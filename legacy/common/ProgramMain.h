// The program main the older utility programs share: the error object, the
// settings object on the program's own INI file in the current folder, the
// folders, the user's language and the translator, the frame, and shut-down.
// Nothing system-wide (the drag-full-windows setting of old) is read or
// changed.
//
// Folders: a program may be given the data-set folder as its one argument;
// without it the start folder is the current folder. The program folder is
// [Specs] "Path" of the start folder's "Tworx.Ini" (each program's default
// when missing); the data folder is the start folder when it was given, else
// [USER] "Datadrive" of the program folder's "Tworx.Ini". It is used only
// when it is a data set (see ProgramFolders.h); otherwise the frame asks for
// one and refuses folders that are not.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class IniClass;
}

namespace classlib {
class Window;
}

namespace legacy {

struct ProgramDescription {
    std::string name;            // "Legconv": the kept folders, the log, the translator's texts
    std::string settingsFile;    // "Legconv.INI"
    std::string programDefault;  // the program folder when "Tworx.Ini" names none; empty: the start folder
};

struct ProgramState {
    std::string name;
    std::string startFolder;     // the argument, else the current folder
    bool startFolderGiven = false;
    std::string programFolder;   // as found
    std::string dataFolder;      // a data set once checkDataSet() said so, else empty
};
ProgramState& programState();
// The program's settings object (its own INI file in the current folder,
// opened when the program runs): where its windows keep their places.
rt::IniClass& settings();

// The text in the user's language, in Windows-1252.
std::string say(std::string_view english, std::string_view afrikaans);
int language();
void setLanguage(int language);

// Runs the program: arguments are the command line's words after the
// program's name. Returns the exit code (0 after a normal close).
int runProgram(const ProgramDescription& description, const std::vector<std::string>& arguments,
               const std::function<void()>& frame);

// The frame's folder steps: finds the program and data folders from the
// start folder and keeps the data folder only when it is a data set; else
// asks for one with the folder dialog of `frame` until the user gives a data
// set or cancels. False when there is none; the folder strings are set
// either way. The program's language follows the program folder's user.
bool findDataSet(classlib::Window& frame, std::string_view programDefault);

}  // namespace legacy
