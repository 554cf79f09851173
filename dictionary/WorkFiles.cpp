// Per-thread scratch files. The work files ZTW50 and ZTW51, the query files
// ZTQ17 and ZTQMAIN and the export lines JWA90 are emptied, filled and handed
// to a report or list by one window at a time. Shared by all windows of a data
// set, a second window would meet the access-denied path of the exclusive work
// files (and end the program) or overwrite the first window's rows. So each
// logical thread opens its own physical copy, named after the declared name
// (or the NAME variable's value) with the thread's number appended, and the
// copy is removed when the thread ends (the main thread's at process end).
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/PathLookup.h"
#include "platform/storage/ScratchFiles.h"

namespace dict {

namespace {

struct ThreadCopy {
    storage::FileDeclaration declaration{};
    rt::FixedString<128> variable{};  // the copy's path, for files named by a NAME variable
    std::string literal;              // the copy's name, for files with a literal name
};

struct ThreadScratchFiles {
    std::map<int, ThreadCopy> copies;         // map nodes stay put: declarations handed out stay valid
    std::vector<std::filesystem::path> made;  // the copies' full paths, to remove at the end
};

void removeCopies(ThreadScratchFiles& state) {
    for (const std::filesystem::path& path : state.made) {
        std::error_code ignored;
        storage::forgetScratchFile(path.string());
        for (const char* suffix : {"", ".tps", ".tps-lock", ".tps-journal", ".tps-wal", ".tps-shm"}) {
            std::filesystem::path file = path;
            file += suffix;
            std::filesystem::remove(file, ignored);
        }
    }
    state.made.clear();
}

ThreadScratchFiles& threadState() {
    static rt::ThreadSlot<ThreadScratchFiles> slot;
    return slot.get();
}

void registerCleanup() {
    static const bool registered = [] {
        rt::addThreadHooks({.threadEnd = [] { removeCopies(threadState()); },
                            .processKill = [] { removeCopies(threadState()); }});
        return true;
    }();
    (void)registered;
}

// The name the file is declared under now: its literal name or its variable's value.
std::string declaredName(const storage::FileDeclaration& declaration) {
    if (!declaration.physicalName.empty()) return std::string(declaration.physicalName);
    const storage::NameVariable& variable = declaration.nameVariable;
    return std::string(rt::clipView(std::string_view(variable.bytes, variable.width)));
}

void remember(ThreadScratchFiles& state, const std::string& name) {
    const std::filesystem::path path = storage::lookUpPath(name);
    for (const std::filesystem::path& made : state.made)
        if (made == path) return;
    state.made.push_back(path);
    storage::markScratchFile(path.string());
}

}  // namespace

const storage::FileDeclaration& declarationFor(int file) {
    const FileInfo& info = fileAt(file);
    if (!info.threadCopy) return *info.declaration;
    registerCleanup();
    ThreadScratchFiles& state = threadState();
    ThreadCopy& copy = state.copies[file];
    copy.declaration = *info.declaration;

    const std::string base = declaredName(*info.declaration);
    const std::string name = base.empty()
                                 ? std::string()  // no data set chosen: the open fails as for any unset name
                                 : base + "_T" + std::to_string(rt::ThreadContext::current().id());
    if (!info.declaration->physicalName.empty()) {
        copy.literal = name;
        copy.declaration.physicalName = copy.literal;
    } else {
        copy.variable = name;
        copy.declaration.nameVariable.bytes = copy.variable.bytes;
        if (copy.variable.clippedView() != name)
            return copy.declaration;  // too long: never made, never removed
    }
    if (!name.empty()) remember(state, name);
    return copy.declaration;
}

}  // namespace dict
