#include "legacy/common/ProgramFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "dictionary/Dictionary.h"
#include "dictionary/SystemFiles.h"
#include "platform/runtime/IniFile.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

namespace legacy {
namespace {

// One folder named two ways is the same folder when both name an existing
// folder that the file system takes for one (letter case or a link aside).
bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(rt::resolvePath(a), rt::resolvePath(b), ec);
    return !ec && same;
}

}  // namespace

ProgramFolders findFolders(std::string_view startFolder, std::string_view programDefault) {
    ProgramFolders folders;
    folders.program = rt::clip(rt::getIni("Specs", "Path", programDefault, rt::joinPath(startFolder, "Tworx.Ini")));
    folders.data = rt::clip(rt::getIni("USER", "Datadrive", startFolder, rt::joinPath(folders.program, "Tworx.Ini")));
    return folders;
}

std::optional<std::string> dataSetProgramFolder(std::string_view folder) {
    const std::string program = rt::clip(rt::getIni("Specs", "Path", "", rt::joinPath(folder, "Tworx.Ini")));
    if (program.empty()) return std::nullopt;
    const dict::FileInfo* list = dict::findFile("JWS90");
    if (!list) return std::nullopt;
    // The program folder's own list, read where it lies, whatever the name
    // variable of this process holds.
    const std::string listPath = rt::joinPath(program, "JwS90");
    storage::FileDeclaration declaration = *list->declaration;
    declaration.physicalName = listPath;
    declaration.nameVariable = {};
    declaration.flags = 0;  // never created here
    storage::KeyedFile sets(declaration);
    if (sets.open(storage::open_mode::readOnly | storage::open_mode::denyNone) != storage::NoError) return std::nullopt;
    bool listed = false;
    sets.set();
    while (!listed && sets.next() == storage::NoError) {
        const auto& set = *reinterpret_cast<const dict::JWS90Record*>(sets.record());
        if (dict::isDeletedDataSet(set)) continue;
        std::string directory = set.DATASETDIRECTORY.clipped();
        if (directory.empty()) continue;
        if (directory[0] != '/' && directory[0] != '\\' && !rt::hasDriveLetter(directory))
            directory = rt::joinPath(program, directory);
        listed = sameFolder(directory, std::string(folder));
    }
    sets.close();
    if (!listed) return std::nullopt;
    return program;
}

}  // namespace legacy
