// The in-use mark of a data-set folder (see DataSetLock.h).
#include "shell/DataSetLock.h"

#include <memory>

#include "platform/runtime/Path.h"
#include "platform/storage/FolderLock.h"

namespace shell {
namespace {

// The mark of the active set; none when no set is active.
std::unique_ptr<storage::FolderPresence>& heldMark() {
    static auto* held = new std::unique_ptr<storage::FolderPresence>();  // outlives every static destructor
    return *held;
}

}  // namespace

bool holdDataSetFolder(const std::string& folder) {
    auto mark = storage::FolderPresence::hold(rt::resolvePath(folder));
    releaseDataSetFolder();
    heldMark() = std::move(mark);
    return heldMark() != nullptr;
}

void releaseDataSetFolder() {
    heldMark().reset();
}

bool dataSetFolderInUse(const std::string& folder) {
    return storage::folderInUse(rt::resolvePath(folder));
}

}  // namespace shell
