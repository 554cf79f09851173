// One folder brought to the current layouts by the component's unit of work.
#include "upgrade/component/UpgradeFolder.h"

#include <optional>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"
#include "shared/Globals.h"
#include "upgrade/component/Component.h"
#include "upgrade/component/OlderLayouts.h"

namespace upgrade {

std::string upgradeDataFolder(const std::filesystem::path& folder) {
    reset();
    setAfrikaans(shared::GLO().LANGUAGENO == 2);
    // Every file that has an older layout; the rest cannot need converting.
    // No structure version is passed: the folder's upgrade record is the
    // caller's scratch, not a set's history.
    int first = -1;
    const auto files = dict::files();
    for (int f = 0; f < static_cast<int>(files.size()); ++f) {
        const dict::FileInfo& info = files[f];
        // Files named through a name variable lie elsewhere (the data-set list
        // in the program folder): not this folder's to convert.
        if (info.isAlias() || info.threadCopy || info.declaration->physicalName.empty() ||
            olderVersionsOf(f).empty())
            continue;
        ds_UsingFileEx(f, info.label(), info.prefix(), 0, 0);
        if (first < 0) first = f;
    }
    if (first < 0) return {};

    // The unit works in the current folder: the calling thread's for the while.
    const std::optional<std::filesystem::path> own = rt::ThreadContext::current().ownFolder();
    rt::setThreadFolder(folder);
    const int failure = ds_FileOpen(first, 0);
    if (own)
        rt::setThreadFolder(*own);
    else
        rt::clearThreadFolder();
    const UnitResult result = unitResult();
    reset();
    if (failure == kNone) return {};
    return result.title.empty() ? result.message : result.title + ": " + result.message;
}

}  // namespace upgrade
