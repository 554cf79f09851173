// The walk over the procedure registry that the smoke tests share: which
// procedures it starts, which it leaves out and why, and what a message box
// must never say while one runs.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/runtime/Text.h"

namespace smoke {

// Registered procedures the walk does not start, each with the reason.
struct Exclusion {
    const char* name;
    const char* reason;
};
// Every other registered procedure without arguments opens a window that
// Escape, Cancel or Close ends.
inline constexpr std::array<Exclusion, 12> kNotWalked{{
    {"BuildHistoricalNumber", "does all its work as its window opens and closes it itself (the data-set selection "
                              "runs it after an upgrade); its own tests run it on a data set of the old model"},
    {"SendEmail", "a placeholder without a window: it only shows \"Procedure not defined\" (e-mail is not available)"},
    {"SelectAllFemales", "declared without a window: it only shows \"Procedure not defined\""},
    {"FcClearQMain", "a function without a window: empties the calling thread's query result"},
    {"UpdateSort", "a function without a window: sorts the calling thread's query result"},
    {"QueryMainDataFiles", "a query runner: runs as its window opens and closes it itself (the run window's "
                           "tests run each runner)"},
    {"QueryCalvDataFiles", "a query runner, as QueryMainDataFiles"},
    {"QueryAIDataFiles", "a query runner, as QueryMainDataFiles"},
    {"QueryVetDataFiles", "a query runner, as QueryMainDataFiles"},
    {"QueryBigFileSet", "a query runner, as QueryMainDataFiles"},
    {"WriteExportData", "writes the query export as its window opens and closes it itself (started by "
                        "ExportQueryData, whose tests run it)"},
    {"Tarvello", "without the handheld recorder's data source it opens no window: one message says the source "
                 "cannot be reached (the transfer's own tests run it against a private data source)"},
}};

inline const char* exclusionReason(std::string_view name) {
    for (const Exclusion& exclusion : kNotWalked)
        if (rt::equalNoCase(exclusion.name, name)) return exclusion.reason;
    return nullptr;
}

// The registered procedures without arguments the walk starts, by name.
inline std::vector<std::string> proceduresToWalk() {
    std::vector<std::string> names;
    for (const classlib::ProcedureEntry& entry : classlib::registeredProcedures())
        if (entry.withoutArguments && !exclusionReason(entry.name)) names.push_back(entry.name);
    return names;
}

// What a message box shown during the walk must never be: a fatal error, a
// file that is missing, or (in Afrikaans) a window without its texts.
inline std::string forbiddenMessage(const std::string& caption, const std::string& text) {
    const std::string both = rt::upper(caption + "|" + text);
    if (both.find("PRESS OK TO END THIS APPLICATION") != std::string::npos) return "a fatal message";
    for (const char* missing :
         {"FILE NOT FOUND", "PATH NOT FOUND", "NOT IN THE PROGRAM FOLDER", "DOES NOT EXIST",
          "FILE ACCESS ERROR", "CANNOT BE FOUND", "COULD NOT BE FOUND", "NIE IN DIE PROGRAMGIDS NIE",
          "BESTAAN NIE", "NIE GEVIND"})
        if (both.find(missing) != std::string::npos) return "a message naming a missing file";
    // "Not translated", or "Not Afrikaans" for a window without a definition in the language.
    if (rt::upper(caption).starts_with("NOT ")) return "a \"" + caption + "\" notice";
    return {};
}

}  // namespace smoke
