// What the backup program's windows share: the folders and stem, the one
// archive operation at a time, the user's language, the history lines.
#include <unistd.h>

#include <climits>

#include "backup/archive/Generations.h"
#include "backup/vlkback/VlkBack.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/IniClass.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"

namespace vlkback {

namespace {

// Empty until setKvzipProgram gives a path; while it is empty, kvzipProgram looks beside the
// running executable.
std::filesystem::path zipProgram;
// One flag for all the windows of the program: set by beginOperation, cleared by endOperation.
bool running = false;

// The folder of the running executable, taken from Linux's /proc link. readlink adds no
// terminating zero, so the string is built from the returned length. On failure the path is empty
// and kvzipProgram yields the bare relative name "kvzip".
std::filesystem::path ownFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    return std::filesystem::path(std::string(path, static_cast<std::size_t>(length))).parent_path();
}

}  // namespace

BackupGlobals& BG() {
    static BackupGlobals globals;
    return globals;
}

// The order matters, as each step feeds the next: the current folder's "Tworx.Ini" names the
// program folder, and that folder's own "Tworx.Ini" then gives the stem and the data folder. Both
// folders fall back to the current one.
void readFolders() {
    namespace fs = std::filesystem;
    const fs::path current = rt::currentFolder();
    const std::string here = rt::fromUtf8(current.string());
    // One default for the program folder: the current folder.
    const std::string path = rt::getIni("Specs", "Path", here, rt::joinPath(here, "Tworx.Ini"));
    // The getIni default does not help when the entry is there but blank, hence the second
    // fallback after clip.
    BG().programFolder = rt::resolvePath(rt::clip(path).empty() ? here : rt::clip(path));
    const std::string programIni = rt::joinPath(rt::fromUtf8(BG().programFolder.string()), "Tworx.Ini");
    BG().stem = backup::archiveStem(rt::getIni("USER", "Prog", backup::kDefaultStem, programIni));
    const std::string data = rt::getIni("USER", "Datadrive", here, programIni);
    BG().DATADIR = rt::resolvePath(rt::clip(data).empty() ? here : rt::clip(data));
    // The shared globals keep the same folder as Windows-1252 text, so both have to be set
    // together.
    shared::GLO().DATADIR = rt::fromUtf8(BG().DATADIR.string());
}

std::filesystem::path kvzipProgram() {
    return zipProgram.empty() ? ownFolder() / "kvzip" : zipProgram;
}

void setKvzipProgram(std::filesystem::path program) {
    zipProgram = std::move(program);
}

// Claims the single operation slot. Every true has to be paired with one endOperation, or later
// backups and restores are refused. After false the caller must not call endOperation, since that
// would clear the flag of the operation still running.
bool beginOperation() {
    if (running) {
        rt::message(say("A backup or restore is already running", "'n Rugsteun of herstel loop reeds"),
                    say("Backup / Restore", "Rugsteun / Herstel"), rt::Icon::Exclamation);
        return false;
    }
    running = true;
    return true;
}

void endOperation() {
    running = false;
}

bool operationRunning() {
    return running;
}

// Turns an outcome into a sentence for the user. Codes 2, 5 and 7 read differently for a restore,
// where the files are written and not the archive. -1 is no RunCode but stands for a kvzip that
// did not start. Codes without a case, such as 6, show their number: "Run code 6".
std::string runCodeText(int code, bool restoring) {
    switch (code) {
        case -1: return say("The zip program kvzip could not be started", "Die zip-program kvzip kon nie begin nie");
        case 2:
            return restoring ? say("The archive is missing or holds no such files",
                                   "Die argief ontbreek of hou geen sulke lêers nie")
                             : say("Nothing to archive, or the archive is missing",
                                   "Niks om te argiveer nie, of die argief ontbreek");
        case 3: return say("The archive is damaged", "Die argief is beskadig");
        case 4: return say("The archive holds an entry that may not be unpacked",
                           "Die argief hou 'n inskrywing wat nie uitgepak mag word nie");
        case 5:
        case 7:
            return restoring ? say("The files cannot be written (disk full or no permission)",
                                   "Die lêers kan nie geskryf word nie (skyf vol of geen toestemming)")
                             : say("The archive cannot be written (disk full or no permission)",
                                   "Die argief kan nie geskryf word nie (skyf vol of geen toestemming)");
        case 8: return say("A data file is in use by another program or window",
                           "'n Data-lêer word deur 'n ander program of venster gebruik");
        default: return say("Run code ", "Loopkode ") + std::to_string(code);
    }
}

// Language number 2 selects the Afrikaans text; any other value gives English.
std::string say(std::string_view english, std::string_view afrikaans) {
    // Written here in UTF-8; messages, the settings' history and the list file take Windows-1252.
    return rt::fromUtf8(shared::GLO().LANGUAGENO == 2 ? afrikaans : english);
}

// The moment is the entry's key and "user: what" its value, with "?" for a user name that cannot
// be found.
void recordHistory(const std::string& what) {
    const std::string when = rt::format(rt::today(), "@d10-") + " " + rt::format(rt::clock(), "@T4");
    settings().update("History", when, rt::userName().value_or("?") + ": " + what);
}

}  // namespace vlkback
