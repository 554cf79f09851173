// The herd files of the merge, their FROM copies, and the data-set list.
#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "backup/archive/Generations.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/SystemFiles.h"
#include "dictionary/Vlk01Upgrades.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ShareLock.h"

namespace vlkmr {

namespace fs = std::filesystem;
namespace file = dict::file;

// This table drives the declarations, the copying and the renames below, each walking it in this
// order. An entry of -1 has no dictionary file, so a loop must skip it before it asks for a name
// or declaration. That leaves 38 of the 41 labels with a FROM copy.
const std::vector<HerdFile>& herdFiles() {
    static const std::vector<HerdFile> files = {
        {"ZTA10", file::ZTA10}, {"ZTA11", file::ZTA11}, {"ZTB10", file::ZTB10}, {"ZTB11", file::ZTB11},
        {"ZTB12", file::ZTB12}, {"ZTC10", file::ZTC10}, {"ZTC11", file::ZTC11}, {"ZTC13", file::ZTC13},
        {"ZTC15", file::ZTC15}, {"ZTC16", file::ZTC16}, {"ZTC20", file::ZTC20}, {"ZTC21", -1},
        {"ZTC30", file::ZTC30}, {"ZTC40", file::ZTC40}, {"ZTC41", file::ZTC41}, {"ZTC42", -1},
        {"ZTC43", -1},          {"ZTC50", file::ZTC50}, {"ZTC51", file::ZTC51}, {"ZTC90", file::ZTC90},
        {"ZTG10", file::ZTG10}, {"ZTH10", file::ZTH10}, {"ZTL10", file::ZTL10}, {"ZTM10", file::ZTM10},
        {"ZTP10", file::ZTP10}, {"ZTP11", file::ZTP11}, {"ZTP50", file::ZTP50}, {"ZTP51", file::ZTP51},
        {"ZTP52", file::ZTP52}, {"ZTP53", file::ZTP53}, {"ZTP60", file::ZTP60}, {"ZTP61", file::ZTP61},
        {"ZTS10", file::ZTS10}, {"ZTS11", file::ZTS11}, {"ZTS12", file::ZTS12}, {"ZTU10", file::ZTU10},
        {"ZTV10", file::ZTV10}, {"ZTV11", file::ZTV11}, {"ZTV12", file::ZTV12}, {"ZTV15", file::ZTV15},
        {"ZTV20", file::ZTV20},
    };
    return files;
}

namespace {

// A FROM declaration with the strings its views point at.
struct FromDeclaration {
    // The declaration's label, prefix, manager label and physical name point into these strings,
    // so they must live as long as it does and must not be changed or moved once it is filled in.
    std::string label, prefix, manager, physical;
    storage::FileDeclaration declaration;
};

// Falls back to the label when the dictionary gives no physical name. The index must be a real
// one: -1 is not checked here.
std::string physicalNameOf(int f) {
    const storage::FileDeclaration& d = *dict::fileAt(f).declaration;
    return std::string(d.physicalName.empty() ? d.label : d.physicalName);
}

}  // namespace

// Made on the first request for an index and kept until the program ends, so callers may hold the
// reference. The index must not be -1.
const storage::FileDeclaration& fromDeclaration(int f) {
    static std::map<int, std::unique_ptr<FromDeclaration>> made;
    auto& slot = made[f];
    if (!slot) {
        const storage::FileDeclaration& to = *dict::fileAt(f).declaration;
        // On the heap, filled in place: the views set below point into this very object, and
        // moving a short string could leave its view on the old storage.
        slot = std::make_unique<FromDeclaration>();
        slot->label = std::string(to.label) + "F";
        slot->prefix = std::string(to.prefix) + "F";
        slot->manager = std::string(to.managerLabel.empty() ? to.label : to.managerLabel) + "f";
        slot->physical = physicalNameOf(f) + "f";
        // Starts as a full copy of the TO declaration, so whatever is not replaced below stays the
        // same for both sides of the merge.
        slot->declaration = to;
        slot->declaration.label = slot->label;
        slot->declaration.prefix = slot->prefix;
        slot->declaration.managerLabel = slot->manager;
        slot->declaration.physicalName = slot->physical;
        // The copy goes by its fixed "f" name; a variable taken over from the TO file would tie
        // the two together.
        slot->declaration.nameVariable = {};
        // Replaces the dictionary's flags rather than adding to them. Create lets a file the FROM
        // set lacked come into being empty.
        slot->declaration.flags = storage::file_flags::create;
    }
    return slot->declaration;
}

std::vector<std::string> fromCopyNames() {
    std::vector<std::string> names;
    for (const HerdFile& herd : herdFiles())
        if (herd.file >= 0) names.push_back(physicalNameOf(herd.file) + "f");
    return names;
}

bool copyFromSet(const fs::path& fromFolder, const fs::path& staging, std::string& problem) {
    using legacy::say;
    // No multi-file transaction of the FROM set may be half committed while
    // its files are copied, and nobody may write them meanwhile.
    auto folderLock = storage::FolderLock::open(fromFolder);
    // Waits up to ten seconds for a running transaction to end. A refusal returns before anything
    // is created, so there is nothing to clear up; a folder that gives no lock object is copied
    // under the file shares alone.
    if (folderLock && folderLock->beginRead(std::chrono::seconds(10)) != 0) {
        problem = say("The data set to merge from is in use", "Die datastel om van saam te voeg is in gebruik");
        return false;
    }
    // A folder of its own, because the staging folder already uses the ordinary file names for the
    // TO set, and the layout upgrades look for the copies under those same names.
    const fs::path copies = staging / ".from";
    std::error_code error;
    fs::create_directory(copies, error);
    // Keeps every share until the last file is copied, so the copies belong together. A deque adds
    // locks without moving those already held.
    std::deque<storage::ShareLock> locks;
    bool ok = true;
    for (const HerdFile& herd : herdFiles()) {
        if (herd.file < 0) continue;
        // The FROM file may be spelled in another letter case; its copy takes the dictionary's
        // spelling, so later steps can find it by exact name.
        const fs::path source = rt::findWithoutCase(fromFolder / (physicalNameOf(herd.file) + ".tps"));
        if (!fs::is_regular_file(source, error)) continue;
        storage::ShareLock& lock = locks.emplace_back();
        if (lock.acquire(source.string() + "-lock", storage::open_mode::readOnly | storage::open_mode::denyWrite)) {
            problem = say("The data set to merge from is in use (file ", "Die datastel om van saam te voeg is in gebruik (lêer ") +
                      rt::fromUtf8(source.filename().string()) + ")";
            ok = false;
            break;
        }
        std::string reason;
        if (!backup::durableCopy(source, copies / (physicalNameOf(herd.file) + ".tps"), &reason)) {
            problem = rt::fromUtf8(reason);
            ok = false;
            break;
        }
    }
    // Reached after a failed copy too, so the FROM set is released either way. From here on the
    // work touches the copies alone.
    locks.clear();
    if (folderLock) folderLock->endRead();
    // Each copy under its current layout, then under its "f" name.
    if (ok) {
        // The upgrade gets just a file index, so the thread folder is what points it at the
        // copies. It is cleared again before returning; startMerge sets its own afterwards.
        rt::setThreadFolder(copies);
        for (const HerdFile& herd : herdFiles())
            if (herd.file >= 0 && fs::exists(copies / (physicalNameOf(herd.file) + ".tps"), error))
                dict::upgradeFileLayout(herd.file);
        rt::clearThreadFolder();
        // A copy still in a layout that only the data-upgrade program knows is
        // brought up to date here, in the copy; without the upgrade library the
        // set is refused, as its files would read as nothing.
        if (const auto* upgradeFolder = classlib::findProcedure<std::string(std::string)>("UpgradeDataFolder")) {
            const std::string failure = (*upgradeFolder)(copies.string());
            // An empty answer means success; any text is the reason for refusing the set.
            if (!failure.empty()) {
                problem = say("The data set to merge from could not be brought up to date: ",
                              "Die datastel om van saam te voeg kon nie op datum gebring word nie: ") +
                          failure;
                ok = false;
            }
        } else if (const auto* holdsOlder = classlib::findProcedure<bool(std::string)>("HoldsOlderLayout");
                   holdsOlder && (*holdsOlder)(copies.string())) {
            problem = say("The data set to merge from holds files of an older layout: choose it in Kovantra first; "
                          "it brings the set up to date",
                          "Die datastel om van saam te voeg hou lêers van 'n ouer uitleg: kies dit eers in Kovantra; "
                          "dit bring die stel op datum");
            ok = false;
        }
        // Runs in full only when every earlier step succeeded. "ZtA10.tps" in the copies folder
        // becomes "ZtA10f.tps" beside the TO set's "ZtA10.tps", so neither overwrites the other.
        for (const HerdFile& herd : herdFiles()) {
            if (!ok || herd.file < 0) continue;
            const fs::path copy = copies / (physicalNameOf(herd.file) + ".tps");
            if (!fs::exists(copy, error)) continue;
            fs::rename(copy, staging / (physicalNameOf(herd.file) + "f.tps"), error);
            if (error) {
                problem = rt::fromUtf8(copy.string()) + ": " + error.message();
                ok = false;
                break;
            }
        }
    }
    // Done on success and failure alike; its own error does not change the result.
    fs::remove_all(copies, error);
    return ok;
}

// One object for the whole program: startMerge fills in the FROM folder, clears merged and begins
// the staging, and reads merged back after MergeData returns.
MergeRun& mergeRun() {
    static MergeRun run;
    return run;
}

// Handed out by reference so that callers can set it; the window's Kill puts it back to false.
bool& merging() {
    static bool running = false;
    return running;
}

// With program folder "C:\VLK", "HERD1" is joined to it, while "D:\HERD1", "\HERD1" and "/HERD1"
// are not. An empty directory is not joined either and goes to resolvePath as it is.
fs::path dataSetFolder(const std::string& programFolder, const std::string& directory) {
    std::string folder = directory;
    if (!folder.empty() && folder[0] != '/' && folder[0] != '\\' && !rt::hasDriveLetter(folder))
        folder = rt::joinPath(programFolder, folder);
    return rt::resolvePath(folder);
}

// An empty result can mean no dictionary entry, a list that would not open, or no sets. Order
// counts: the merge window shows the first entry whose folder matches as the TO set.
std::vector<DataSetEntry> dataSetList(const std::string& programFolder) {
    std::vector<DataSetEntry> entries;
    const dict::FileInfo* list = dict::findFile("JWS90");
    if (!list) return entries;
    // Must outlive the declaration, whose physical name refers to this string.
    const std::string listPath = rt::joinPath(programFolder, "JwS90");
    storage::FileDeclaration declaration = *list->declaration;
    declaration.physicalName = listPath;
    declaration.nameVariable = {};
    // Without the create flag, a missing list is not made by looking for it.
    declaration.flags = 0;
    storage::KeyedFile sets(declaration);
    if (sets.open(storage::open_mode::readOnly | storage::open_mode::denyNone) != storage::NoError) return entries;
    sets.set(0);  // DATASETNUMBERKEY
    while (sets.next() == storage::NoError) {
        const auto& set = *reinterpret_cast<const dict::JWS90Record*>(sets.record());
        if (dict::isDeletedDataSet(set)) continue;
        // Copies the texts out, since the record buffer is filled anew by the next read.
        entries.push_back({set.DATASETNUMBER, set.DATASETNAME.clipped(), set.DATASETDIRECTORY.clipped()});
    }
    sets.close();
    return entries;
}

}  // namespace vlkmr
