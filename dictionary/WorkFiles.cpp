// Per-thread work files. ZTW50 and ZTW51 are scratch tables that a window
// empties, fills and hands to a report; they are opened exclusively. Shared by
// all windows of a data set, a second window would meet the access-denied path
// (and end the program) or overwrite the first window's rows. So each logical
// thread opens its own physical copy, named after the NAME variable's value
// with the thread's number appended, and the copy is removed when the thread
// ends (the main thread's at process end).
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"

namespace dict {

namespace {

struct ThreadCopy {
    storage::FileDeclaration declaration{};
    rt::FixedString<128> path{};
    bool used = false;
};

struct ThreadWorkFiles {
    ThreadCopy copies[2];
    std::vector<std::string> opened;  // physical names handed out on this thread
};

bool isWorkFile(int file) { return file == file::ZTW50 || file == file::ZTW51; }

void removeCopies(ThreadWorkFiles& state) {
    for (const std::string& name : state.opened) {
        std::error_code ignored;
        for (const char* suffix : {".tps", ".tps-lock", ".tps-journal", ".tps-wal", ".tps-shm"})
            std::filesystem::remove(name + suffix, ignored);
    }
    state.opened.clear();
}

ThreadWorkFiles& threadState();

void registerCleanup() {
    static const bool registered = [] {
        rt::addThreadHooks({.threadEnd = [] { removeCopies(threadState()); },
                            .processKill = [] { removeCopies(threadState()); }});
        return true;
    }();
    (void)registered;
}

ThreadWorkFiles& threadState() {
    static rt::ThreadSlot<ThreadWorkFiles> slot;
    return slot.get();
}

}  // namespace

const storage::FileDeclaration& declarationFor(int file) {
    const FileInfo& info = fileAt(file);
    if (!isWorkFile(file)) return *info.declaration;
    registerCleanup();
    ThreadWorkFiles& state = threadState();
    ThreadCopy& copy = state.copies[file == file::ZTW50 ? 0 : 1];
    const std::string_view base = rt::clipView(std::string_view(info.declaration->nameVariable.bytes,
                                                                info.declaration->nameVariable.width));
    if (base.empty()) {
        copy.path.clear();  // no data set chosen: the open fails as for any unset name
    } else {
        std::string name(base);
        name += "_T" + std::to_string(rt::ThreadContext::current().id());
        copy.path = name;
        if (copy.path.clippedView() == name) {
            bool known = false;
            for (const std::string& opened : state.opened) known = known || opened == name;
            if (!known) state.opened.push_back(name);
        }
    }
    copy.declaration = *info.declaration;
    copy.declaration.nameVariable.bytes = copy.path.bytes;
    return copy.declaration;
}

}  // namespace dict
