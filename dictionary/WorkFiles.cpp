// Per-thread scratch files. The work files ZTW50 and ZTW51, the query files
// ZTQ17 and ZTQMAIN and the export lines JWA90 are emptied, filled and handed
// to a report or list by one window at a time. Shared by all windows of a data
// set, a second window would meet the access-denied path of the exclusive work
// files (and end the program) or overwrite the first window's rows. So each
// logical thread opens its own physical copy, named after the declared name
// (or the NAME variable's value) with the number of the thread that made it
// appended. When a thread ends its copies are emptied and kept for the next
// thread that asks for the same file: making a copy (a new database with its
// indexes) costs more than most windows' own work. A copy that cannot be
// emptied is removed; one the thread never made keeps only its name for the
// next thread; the kept ones and the main thread's are removed at process end.
#include "dictionary/WorkFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/PathLookup.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/ScratchFiles.h"

namespace dict {

namespace {

struct ThreadCopy {
    storage::FileDeclaration declaration{};
    rt::FixedString<128> variable{};  // the copy's path, for files named by a NAME variable
    std::string literal;              // the copy's name, for files with a literal name
};

// A copy made on this thread or taken over from an ended one.
struct Made {
    int file = -1;
    std::string base;  // the declared name it stands in for
    std::string name;  // its own name
    std::filesystem::path path;
    pid_t owner = ::getpid();  // the process that made it
};

struct ThreadScratchFiles {
    std::map<int, ThreadCopy> copies;  // map nodes stay put: declarations handed out stay valid
    std::vector<Made> made;
};

// Emptied copies of ended threads, waiting for a thread to take them.
struct Spares {
    std::mutex mutex;
    std::vector<Made> kept;
};
Spares& spares() {
    static auto* s = new Spares();  // never destroyed: threads may end during static destruction
    return *s;
}

void removeCopy(const std::filesystem::path& path) {
    std::error_code ignored;
    storage::forgetScratchFile(path.string());
    for (const char* suffix : {"", ".tps", ".tps-lock", ".tps-journal", ".tps-wal", ".tps-shm"}) {
        std::filesystem::path file = path;
        file += suffix;
        std::filesystem::remove(file, ignored);
    }
}

void removeCopies(std::vector<Made>& copies) {
    for (const Made& copy : copies) removeCopy(copy.path);
    copies.clear();
}

ThreadScratchFiles& threadState() {
    static rt::ThreadSlot<ThreadScratchFiles> slot;
    return slot.get();
}

// Removes the kept copies this process made; a forked child leaves its
// parent's alone and takes away its own.
void removeSpares() {
    Spares& s = spares();
    std::lock_guard lock(s.mutex);
    const pid_t self = ::getpid();
    std::erase_if(s.kept, [self](const Made& copy) {
        if (copy.owner != self) return false;
        removeCopy(copy.path);
        return true;
    });
}

void registerCleanup() {
    static const bool registered = [] {
        rt::addThreadHooks({.processKill = [] {
            removeCopies(threadState().made);
            removeSpares();
        }});
        // A host that returns from main without ending the process's hooks
        // still takes the kept copies away.
        std::atexit(removeSpares);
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

// The declaration of `file` under the copy's name; `variable` holds the name
// of a file named by a NAME variable.
storage::FileDeclaration namedCopy(int file, const std::string& name, rt::FixedString<128>& variable) {
    storage::FileDeclaration declaration = *fileAt(file).declaration;
    if (!declaration.physicalName.empty()) {
        declaration.physicalName = name;
    } else {
        variable = name;
        declaration.nameVariable.bytes = variable.bytes;
    }
    return declaration;
}

// Whether the copy's file is there: most windows declare scratch files they
// never fill. A keyed file is the name with ".tps", a line file the name.
bool made(const Made& copy) {
    std::filesystem::path file = copy.path;
    if (fileAt(copy.file).declaration->driver != storage::Driver::Ascii) file += ".tps";
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 || errno != ENOENT;
}

// Empties a copy its thread has finished with; false when it is not a file
// that can be opened alone and emptied.
bool emptied(const Made& copy) {
    rt::FixedString<128> variable{};
    const storage::FileDeclaration declaration = namedCopy(copy.file, copy.name, variable);
    storage::KeyedFile file(declaration);
    storage::ReadPass pass;  // the open's checks and the count under one shared lock
    if (file.open(storage::open_mode::readWrite | storage::open_mode::denyAll) != 0) return false;
    const bool empty = file.records() == 0 || file.eraseAll() == 0;
    if (file.close() != 0 || !empty) return false;
    // Its journal, kept empty between its thread's commits, is not kept with it.
    std::error_code ignored;
    std::filesystem::path journal = copy.path;
    journal += ".tps-journal";
    std::filesystem::remove(journal, ignored);
    return true;
}

}  // namespace

void releaseThreadCopies() {
    ThreadScratchFiles& state = threadState();
    for (Made& copy : state.made) {
        // A copy never made holds nothing: its name is kept as it is.
        if (made(copy) && !emptied(copy)) {
            removeCopy(copy.path);
            continue;
        }
        Spares& s = spares();
        std::lock_guard lock(s.mutex);
        s.kept.push_back(std::move(copy));
    }
    state.made.clear();
}

namespace {

// The name of this thread's copy of `file` declared as `base`: the one it
// already has, else one an ended thread left, else a new one. A copy's path
// is its folder as on disk and its own name as made here: the folder is
// looked up, never read through for the name.
std::string copyName(ThreadScratchFiles& state, int file, const std::string& base) {
    for (const Made& copy : state.made)
        if (copy.file == file && copy.base == base) return copy.name;
    {
        Spares& s = spares();
        std::lock_guard lock(s.mutex);
        for (auto it = s.kept.begin(); it != s.kept.end(); ++it) {
            // A name relative to the current folder must still mean the same file.
            if (it->file != file || it->base != base || storage::lookUpFolderOf(it->name) != it->path)
                continue;
            state.made.push_back(std::move(*it));
            s.kept.erase(it);
            return state.made.back().name;
        }
    }
    return base + "_T" + std::to_string(rt::ThreadContext::current().id());
}

// Notes a new copy's name as this thread's, to be emptied or removed when it ends.
void remember(ThreadScratchFiles& state, int file, const std::string& base, const std::string& name) {
    for (const Made& made : state.made)
        if (made.name == name) return;
    const std::filesystem::path path = storage::lookUpFolderOf(name);
    for (const Made& made : state.made)
        if (made.path == path) return;
    state.made.push_back({file, base, name, path});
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
                                 : copyName(state, file, base);
    if (!info.declaration->physicalName.empty()) {
        copy.literal = name;
        copy.declaration.physicalName = copy.literal;
    } else {
        copy.variable = name;
        copy.declaration.nameVariable.bytes = copy.variable.bytes;
        if (copy.variable.clippedView() != name)
            return copy.declaration;  // too long: never made, never removed
    }
    if (!name.empty()) remember(state, file, base, name);
    return copy.declaration;
}

}  // namespace dict
