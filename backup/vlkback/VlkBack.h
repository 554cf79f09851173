// The backup program VlkBack: its program main, frame and the two windows
// that make and restore backups of the data set, with the command runner
// that runs the zip program kvzip.
//
// Folders and names are read once, when the frame opens:
// - the program folder: [Specs] "Path" of the current folder's "Tworx.Ini"
//   (default: the current folder);
// - the data folder GLO:DATADIR: [USER] "Datadrive" of the program folder's
//   "Tworx.Ini" (default: the current folder);
// - the archive stem: [USER] "Prog" there (backup/archive/Generations.h).
// Every archive name is absolute, built from the data folder; the process's
// current folder is never changed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class IniClass;
}

namespace vlkback {

struct BackupGlobals {
    std::filesystem::path programFolder;
    std::filesystem::path DATADIR;
    std::string stem = "TwSys";
};
BackupGlobals& BG();

// The program main (steps: error object, settings on ".\VlkBack.INI", fonts,
// styling, the frame, then shut-down).
void VlkBack();
void Main();
void MakeBackups();
void RestoreBackups();

// Runs one zip command line: `commandLine` is the words of the old command
// ("PkZip25", "-add", …); the first word is dropped and kvzip beside this
// program runs with the rest as its argument vector, in `folder`. Returns
// the run code, -1 when kvzip could not be started. The window "Backup /
// Restore" shows the entry in hand while it runs; other windows stay usable.
int fcBackupRestore(const std::vector<std::string>& commandLine, const std::filesystem::path& folder);

// The frame's settings object (window positions, fonts, [History]).
rt::IniClass& settings();
// Reads the folders and the stem as the frame's opening step does.
void readFolders();

// The zip program run by fcBackupRestore: kvzip beside this executable unless
// a test sets another.
std::filesystem::path kvzipProgram();
void setKvzipProgram(std::filesystem::path program);

// One archive operation at a time in this program: false (and the message
// shown) when one runs already.
bool beginOperation();
void endOperation();
bool operationRunning();

// What a run code of kvzip means, shown under a failure's message; an
// unpacking (`restoring`) words "nothing found" and "cannot write" for the
// files it writes rather than the archive.
std::string runCodeText(int code, bool restoring);

// The text in the user's language.
std::string say(std::string_view english, std::string_view afrikaans);

// A line in "VlkBack.INI" [History]: who did what, when.
void recordHistory(const std::string& what);

}  // namespace vlkback
