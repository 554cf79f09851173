// The in-use mark of a data-set folder (see DataSetLock.h).
#include "shell/DataSetLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/runtime/Path.h"

namespace shell {
namespace {

constexpr const char* kMarker = "DataSet.lck";

// The marker of the active set, open and locked shared; -1 when none.
int heldMarker = -1;

int openMarker(const std::string& folder, bool create) {
    const std::string file = rt::resolvePath(rt::joinPath(folder, kMarker)).string();
    return ::open(file.c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0660);
}

}  // namespace

bool holdDataSetFolder(const std::string& folder) {
    const int marker = openMarker(folder, true);
    if (marker >= 0 && ::flock(marker, LOCK_SH | LOCK_NB) != 0) {
        ::close(marker);
        return false;
    }
    releaseDataSetFolder();
    heldMarker = marker;
    return marker >= 0;
}

void releaseDataSetFolder() {
    if (heldMarker < 0) return;
    ::close(heldMarker);  // closing the descriptor drops its lock
    heldMarker = -1;
}

bool dataSetFolderInUse(const std::string& folder) {
    const int marker = openMarker(folder, false);
    if (marker < 0) return false;  // never marked: no copy has it open
    const bool taken = ::flock(marker, LOCK_EX | LOCK_NB) != 0;
    ::close(marker);
    return taken;
}

}  // namespace shell
