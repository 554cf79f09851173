// The access and relation managers of every data file, driven by the
// dictionary's tables, and the per-thread sets that hold them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Upgrades.h"
#include "platform/runtime/LogicalThread.h"

namespace dict {

namespace {

// One set per logical thread: built at thread start, killed at thread end.
struct ManagerSet {
    // Both vectors are indexed by file number, in the order of files(), so access[n] and relate[n]
    // serve the same file.
    std::vector<std::unique_ptr<FileAccessClass>> access;
    std::vector<std::unique_ptr<FileRelateClass>> relate;
    std::vector<bool> accessLive, relateLive;  // the ACCESS: and RELATE: references
    bool built = false;
};

ManagerSet& threadSet() {
    static rt::ThreadSlot<ManagerSet> slot;
    return slot.get();
}

// Converts by number, so the enumerators of RelationMode and classlib::Rule must keep matching
// values.
classlib::Rule rule(RelationMode mode) {
    return static_cast<classlib::Rule>(mode);
}

}  // namespace

// ---- the access manager --------------------------------------------------------------

void FileAccessClass::Init() {
    // The declaration comes from declarationFor, not from info, so a per-thread scratch file is
    // opened under this thread's own copy.
    const FileInfo& info = Info();
    FileManager::Init(&declarationFor(file_), info.buffer(), std::string(info.declaration->managerLabel),
                      ::vlk01::sharedErrors());
    threadSet().accessLive[file_] = true;
}

void FileAccessClass::Kill() {
    FileManager::Kill();
    threadSet().accessLive[file_] = false;
}

bool FileAccessClass::UpgradeLayout() {
    return upgradeFileLayout(file_);
}

// Every check listed for the field must pass, and the first that fails decides the result. An
// empty value fails any check: with A and B accepted, "A" passes while "" and "C" give Notify. A
// field without checks is Benign.
int FileAccessClass::ValidateFieldServer(int field, bool handleErrors) {
    for (const FieldCheck& check : Info().checks) {
        if (check.field != field) continue;
        const std::string value = fieldText(Declaration().fields[field], Buffer());
        bool accepted = false;
        for (std::string_view allowed : check.accepted)
            accepted = accepted || (!value.empty() && value == allowed);
        if (accepted) continue;
        // Only the report depends on handleErrors and an error object; the value is refused either
        // way.
        if (handleErrors && Errors()) {
            Errors()->setField(std::string(check.description));
            Errors()->setMessage(std::string(check.listText));
            ReportError(rt::Msg::ValueError);
        }
        return classlib::level::Notify;
    }
    return classlib::level::Benign;
}

// ---- the relation manager ---------------------------------------------------------------

void FileRelateClass::Init() {
    ManagerSet& set = threadSet();
    FileAccessClass& me = *set.access[file_];
    // The access manager is initialised here, so starting or killing a file's relation manager
    // covers both.
    me.Init();
    RelationManager::Init(me, true);
    const FileInfo& info = fileAt(file_);
    // The base's manager already exists even if its number is higher and its Init has not run,
    // because InitFileManagers creates every manager before initialising one.
    BaseManager = info.isAlias() ? set.relate[info.base].get() : nullptr;
    set.relateLive[file_] = true;
}

void FileRelateClass::Kill() {
    ManagerSet& set = threadSet();
    set.access[file_]->Kill();
    RelationManager::Kill();
    set.relateLive[file_] = false;
}

// Adds the children with their key, field links and update and delete rules first, then the
// parents.
void FileRelateClass::DeferedAddRelations() {
    const FileInfo& info = fileAt(file_);
    const auto table = dict::relations();
    for (std::uint16_t r : info.relations) {
        const RelationDeclaration& d = table[r];
        std::vector<classlib::LinkFields> links;
        for (const LinkPair& p : d.links) links.push_back({p.parentField, p.childField});
        AddRelation(dict::relate(d.child), rule(d.onUpdate), rule(d.onDelete), d.childKey, std::move(links));
    }
    // The rules a carrier alias holds for its base (an alias has its base's fields).
    for (const FileInfo& alias : files()) {
        // Only carrier aliases of this very file count; their rules are added to the base's
        // manager as if declared on it.
        if (!alias.carrier || alias.base != file_) continue;
        for (std::uint16_t r : alias.relations) {
            const RelationDeclaration& d = table[r];
            std::vector<classlib::LinkFields> links;
            for (const LinkPair& p : d.links) links.push_back({p.parentField, p.childField});
            AddRelation(dict::relate(d.child), rule(d.onUpdate), rule(d.onDelete), d.childKey,
                        std::move(links));
        }
    }
    // A parent is added without key, links or rules, since those are held on the parent's own
    // manager.
    for (std::uint16_t r : info.parents) AddRelation(dict::relate(table[r].parent));
}

// ---- the sets ------------------------------------------------------------------------------

void InitFileManagers() {
    ManagerSet& set = threadSet();
    if (set.built) return;
    const int count = static_cast<int>(files().size());
    // Sized before the initialise step, because each Init sets its flag by index.
    set.accessLive.assign(count, false);
    set.relateLive.assign(count, false);
    set.access.clear();
    set.relate.clear();
    for (int f = 0; f < count; ++f) {  // create
        set.access.push_back(std::make_unique<FileAccessClass>(f));
        set.relate.push_back(std::make_unique<FileRelateClass>(f));
    }
    // Set before the initialise step: an access() or relate() call made during it would otherwise
    // start InitFileManagers again and clear the vectors under the loop.
    set.built = true;
    for (int f = 0; f < count; ++f) set.relate[f]->Init();  // initialise
}

void KillFileManagers() {
    ManagerSet& set = threadSet();
    if (!set.built) return;
    // All are killed before either vector is cleared, since each Kill reaches its access manager
    // through the set. Pointers and references taken earlier are invalid afterwards, and the next
    // access() or relate() builds a new set.
    for (std::size_t f = 0; f < set.relate.size(); ++f) set.relate[f]->Kill();
    set.relate.clear();
    set.access.clear();
    set.built = false;
}

FileAccessClass& access(int file) {
    ManagerSet& set = threadSet();
    if (!set.built) InitFileManagers();
    // A number outside the dictionary throws std::out_of_range.
    return *set.access.at(file);
}

FileRelateClass& relate(int file) {
    ManagerSet& set = threadSet();
    if (!set.built) InitFileManagers();
    return *set.relate.at(file);
}

FileAccessClass* accessReference(int file) {
    ManagerSet& set = threadSet();
    // Testing built first keeps the index away from flag vectors that are still empty; this lookup
    // never builds a set.
    return set.built && set.accessLive[file] ? set.access[file].get() : nullptr;
}

FileRelateClass* relateReference(int file) {
    ManagerSet& set = threadSet();
    return set.built && set.relateLive[file] ? set.relate[file].get() : nullptr;
}

void setErrorsOfThreadManagers(rt::ErrorClass* errors) {
    ManagerSet& set = threadSet();
    // Does nothing when the thread has no set yet; one built later takes the shared error object
    // in Init.
    for (auto& a : set.access) a->SetErrors(errors);
}

void setErrorsOfFiles(std::span<const std::string_view> names, std::string_view library,
                      rt::ErrorClass* errors) {
    if (!errors) return;
    for (std::string_view name : names) {
        const FileInfo* file = findFile(name);
        if (!file)
            throw std::logic_error(std::string(library) + " uses an undeclared file " + std::string(name));
        // Names are handled in order, so files listed before an undeclared one already have the
        // new error object when the exception leaves.
        access(indexOf(*file)).SetErrors(errors);
    }
}

}  // namespace dict
