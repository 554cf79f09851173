// The export step of "Convert &Data". The earlier product's export program
// TnOms is run only from the program folder of the data set that was checked
// at start, by its absolute name, with the data folder as one argument of an
// argument vector (no command line is built, nothing is cut). Its exit code
// is checked, and the tables it leaves must be newer than its start; stale
// tables are converted only when the user says so. Usually it is not there
// (the earlier product ran on another system): the user then names the
// folder holding the exported tables, which are read where they lie. No
// table is ever created in the user's folders.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "legacy/common/ProgramMain.h"
#include "legacy/legconv/Legconv.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "platform/classlib/WindowHost.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/PathLookup.h"

namespace legconv {

namespace fs = std::filesystem;
using legacy::say;

namespace {

const char* const kCaption = "Convert Tarn Holt";

std::optional<fs::path> exportProgram() {
    const std::string& programFolder = legacy::programState().programFolder;
    if (programFolder.empty()) return std::nullopt;
    for (const char* name : {"TnOms", "TnOms.Exe"}) {
        const fs::path found = rt::findWithoutCase(rt::resolvePath(rt::joinPath(programFolder, name)));
        std::error_code error;
        if (fs::is_regular_file(found, error) && ::access(found.c_str(), X_OK) == 0) return found;
    }
    return std::nullopt;
}

// The tables of the folder written before `since`.
std::vector<std::string> staleTables(const std::string& folder, fs::file_time_type since) {
    std::vector<std::string> stale;
    const auto missing = missingTarnHoltTables(folder);
    for (const auto& table : tarnHoltSources(folder)) {
        if (std::find(missing.begin(), missing.end(), table->label()) != missing.end()) continue;
        std::error_code error;
        const auto written =
            fs::last_write_time(storage::lookUpPath(rt::joinPath(folder, table->label() + ".dbf")), error);
        if (error || written < since) stale.push_back(table->label());
    }
    return stale;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

std::optional<std::string> exportTables(classlib::Window& frame) {
    const std::string dataFolder = legacy::programState().dataFolder;
    std::string folder;
    if (const auto program = exportProgram()) {
        // Whole seconds: some file systems keep no finer times.
        const auto started =
            std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
        const int code = rt::run({rt::fromUtf8(program->string()), dataFolder});
        if (code != 0) {
            rt::message(say("The export program TnOms ended with code ", "Die uitvoerprogram TnOms het geëindig met kode ") +
                            std::to_string(code) + say("; nothing was converted", "; niks is omgeskakel nie"),
                        say(kCaption, "Skakel Tarnvee om"), rt::Icon::Exclamation);
            return std::nullopt;
        }
        folder = dataFolder;
        const auto stale = staleTables(folder, started);
        if (!stale.empty() &&
            rt::message(say("These tables were not written by the export just run: ",
                            "Hierdie tabelle is nie deur die uitvoer van nou net geskryf nie: ") +
                            joined(stale) +
                            say("|They may be stale. Convert them anyway?", "|Hulle is dalk oud. Skakel hulle tog om?"),
                        say(kCaption, "Skakel Tarnvee om"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                        rt::ButtonNo) != rt::ButtonYes)
            return std::nullopt;
    } else {
        const auto chosen = classlib::folderDialog(
            frame, say("Where are the tables Tarn Holt exported?", "Waar is die tabelle wat Tarnvee uitgevoer het?"),
            dataFolder);
        if (!chosen || chosen->empty()) return std::nullopt;
        folder = *chosen;
    }
    const auto missing = missingTarnHoltTables(folder);
    if (!missing.empty() &&
        rt::message(say("These tables are not in ", "Hierdie tabelle is nie in ") + folder + ": " + joined(missing) +
                        say("|Convert without them? They give no records.",
                            "|Skakel sonder hulle om? Hulle gee geen rekords nie."),
                    say(kCaption, "Skakel Tarnvee om"), rt::Icon::Question, rt::ButtonYes | rt::ButtonNo,
                    rt::ButtonNo) != rt::ButtonYes)
        return std::nullopt;
    return folder;
}

}  // namespace legconv
