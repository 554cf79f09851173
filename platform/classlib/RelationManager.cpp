// The relation manager: opening a file with its related files, and the
// update and delete rules, applied inside one transaction.
#include "platform/classlib/RelationManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "platform/runtime/LogicalThread.h"
#include "platform/storage/Errors.h"
#include "platform/storage/Transaction.h"

namespace classlib {

namespace {

struct ThreadRelationState {
    unsigned long traversal = 0;
    bool noTransactions = false;  // the driver said it has none: off for good on this thread
};

ThreadRelationState& threadState() {
    static rt::ThreadSlot<ThreadRelationState> slot;
    return slot.get();
}

// Ends the thread's transaction: commit, or roll back after a failure.
class TransactionFrame {
  public:
    bool active = false;
    int commit() {
        if (!active) return storage::NoError;
        active = false;
        const int rc = storage::commit();
        if (rc != storage::NoError && storage::transactionActive()) storage::rollback();
        return rc;
    }
    void rollback() {
        if (active) storage::rollback();
        active = false;
    }
    ~TransactionFrame() { rollback(); }
};

// The linking values before a change: as kept by Save, else as last read.
// (A file without keys has no record of its own beside the buffer.)
std::vector<unsigned char> imageBefore(bool saved, const std::vector<unsigned char>& savedImage, FileManager& me) {
    if (saved) return savedImage;
    const unsigned char* lastRead = me.File() ? me.File()->record() : me.Buffer();
    return {lastRead, lastRead + me.RecordLength()};
}

}  // namespace

void RelationManager::Init(FileManager& access, bool useTransactions) {
    me_ = &access;
    useTransactions_ = useTransactions;
}

void RelationManager::Kill() {
    list_.clear();
    listBuilt_ = false;
    saved_ = false;
}

bool RelationManager::UseTransactions() const {
    return useTransactions_ && !threadState().noTransactions;
}

void RelationManager::AddRelation(RelationManager& child, Rule onUpdate, Rule onDelete, int childKey,
                                  std::vector<LinkFields> links) {
    Entry e;
    e.other = &child;
    e.parentSide = true;
    e.onUpdate = onUpdate;
    e.onDelete = onDelete;
    e.childKey = childKey;
    e.links = std::move(links);
    list_.push_back(std::move(e));
}

void RelationManager::AddRelation(RelationManager& parent) {
    Entry e;
    e.other = &parent;
    list_.push_back(std::move(e));
}

void RelationManager::ensureList() {
    if (listBuilt_) return;
    listBuilt_ = true;
    DeferedAddRelations();
}

// ---- open and close ---------------------------------------------------------------

int RelationManager::Open() {
    const unsigned long traversal = ++threadState().traversal;
    const bool related = openRelated_;
    openRelated_ = false;
    mark_ = traversal;
    me_->Open();
    const int rc = me_->UseFile(use_type::Corrupts);
    ensureList();
    for (Entry& e : list_) {
        if (e.other->mark_ == traversal) continue;
        const int before = e.other->me_->OpenCount();
        e.other->openIn(traversal, related);
        if (e.other->me_->OpenCount() > before) ++e.opensCounted;
    }
    return rc;
}

void RelationManager::openIn(unsigned long traversal, bool related) {
    mark_ = traversal;
    me_->Open();
    if (!listBuilt_ && !related) return;
    ensureList();
    for (Entry& e : list_) {
        if (e.other->mark_ == traversal) continue;
        const int before = e.other->me_->OpenCount();
        e.other->openIn(traversal, related);
        if (e.other->me_->OpenCount() > before) ++e.opensCounted;
    }
}

int RelationManager::Close() {
    closeIn(++threadState().traversal);
    return level::Benign;
}

void RelationManager::closeIn(unsigned long traversal) {
    mark_ = traversal;
    me_->Close();
    for (Entry& e : list_) {
        if (e.opensCounted <= 0 || e.other->mark_ == traversal) continue;
        --e.opensCounted;
        e.other->closeIn(traversal);
    }
}

// ---- transactions ---------------------------------------------------------------------

// The files a write may change: this one and, recursively, the children its
// rules rewrite (update: clear and cascade; delete: cascade with their delete
// set, clear with their update set).
void RelationManager::enlist(std::vector<RelationManager*>& set, std::vector<Visit>& visited,
                             bool forDelete) {
    if (std::find(visited.begin(), visited.end(), Visit{this, forDelete}) != visited.end()) return;
    visited.emplace_back(this, forDelete);
    if (std::find(set.begin(), set.end(), this) == set.end()) set.push_back(this);
    ensureList();
    for (Entry& e : list_) {
        if (!e.parentSide) continue;
        const Rule rule = forDelete ? e.onDelete : e.onUpdate;
        if (rule == Rule::Clear || rule == Rule::Cascade)
            e.other->enlist(set, visited, forDelete && rule == Rule::Cascade);
    }
}

int RelationManager::begin(std::vector<RelationManager*>& enlisted) {
    if (!UseTransactions()) return level::Benign;
    std::vector<storage::KeyedFile*> files;
    for (RelationManager* r : enlisted) {
        if (int rc = r->me_->UseFile(use_type::Benign)) return rc;
        if (r->me_->File()) files.push_back(r->me_->File());
    }
    const int rc = storage::logout(lockWait, files);
    if (rc == storage::NotSupported) {
        threadState().noTransactions = true;
        return level::Benign;
    }
    if (rc != storage::NoError) {
        rt::setError(rc, std::string(storage::errorText(rc)));
        if (me_->Errors()) {
            me_->Errors()->setFile(me_->FileName());
            me_->Errors()->report(rt::Msg::TransactionCancelled);
        }
        return level::Notify;
    }
    return -1;  // begun
}

// Every write opens the file's whole group, enlists the files its rules may
// write and begins the transaction; on failure the group is closed again.
// A change enlists only the children whose linking values it changes (as
// updateChildren will find them against the record before the change), so
// one that leaves them all as they were takes in this file alone; below a
// child, everything the child's own rules may write. The changed file is
// not marked visited: a rule that leads back to it rewrites it, and then
// everything its rules may write is enlisted.
int RelationManager::beginWrite(bool forDelete, bool& begun) {
    SetOpenRelated();
    Open();
    std::vector<RelationManager*> set;
    std::vector<Visit> visited;
    if (forDelete) {
        enlist(set, visited, true);
    } else {
        const std::vector<unsigned char> before = imageBefore(saved_, savedImage_, *me_);
        set.push_back(this);
        for (Entry& e : list_)
            if (e.parentSide && (e.onUpdate == Rule::Clear || e.onUpdate == Rule::Cascade) &&
                linksChanged(e, before.data()))
                e.other->enlist(set, visited, false);
    }
    const int rc = begin(set);
    begun = rc < 0;
    if (rc > 0) {
        Close();
        return rc;
    }
    return level::Benign;
}

// ---- the rules ---------------------------------------------------------------------------

void RelationManager::Save() {
    savedImage_.assign(me_->Buffer(), me_->Buffer() + me_->RecordLength());
    saved_ = true;
}

bool RelationManager::linksChanged(const Entry& e, const unsigned char* before) const {
    const auto& fields = me_->Declaration().fields;
    for (const LinkFields& l : e.links)
        if (!sameFieldValue(fields[l.parentField], me_->Buffer(), fields[l.parentField], before, false))
            return true;
    return false;
}

namespace {

// The records whose linking fields hold the values now in the child's buffer,
// as SQLite can test them: a link of numbers, or of texts compared with their
// case; others are left to the caller's own comparison, which the filter
// never narrows (`complete` says whether every link is in it). Null when no
// link can be tested or the file takes no condition.
std::shared_ptr<const storage::FieldCondition> linkFilter(const std::vector<LinkFields>& links,
                                                          std::span<const storage::FieldDeclaration> parentFields,
                                                          FileManager& file, bool noCase, bool& complete) {
    complete = false;
    storage::KeyedFile* keyed = file.File();
    if (!keyed) return nullptr;
    const auto& fields = file.Declaration().fields;
    storage::FieldCondition all;
    all.kind = storage::FieldCondition::Kind::And;
    for (const LinkFields& l : links) {
        const storage::FieldDeclaration& f = fields[l.childField];
        const storage::FieldDeclaration& p = parentFields[l.parentField];
        storage::FieldCondition c;
        c.field = l.childField;
        c.op = storage::FieldCondition::Op::Equal;
        // Only where the value assigned is the value compared: a child that
        // matches the parent then holds exactly what the buffer holds.
        if (isIntegerField(f.type) && isIntegerField(p.type)) {
            c.number = readInteger(f, file.Buffer() + f.offset);
        } else if (isTextField(f.type) && isTextField(p.type) && !noCase) {
            c.isText = true;
            c.text = readText(f, file.Buffer() + f.offset);
        } else {
            continue;
        }
        if (keyed->comparable(c)) all.operands.push_back(std::move(c));
    }
    if (all.operands.empty()) return nullptr;
    complete = all.operands.size() == links.size();
    if (all.operands.size() == 1) return std::make_shared<const storage::FieldCondition>(all.operands.front());
    return std::make_shared<const storage::FieldCondition>(std::move(all));
}

// The next record in order under the filter. The file is shared by all on the
// thread (a rewrite may read it again), so the filter holds for this one read.
int nextOf(FileManager& file, const std::shared_ptr<const storage::FieldCondition>& filter) {
    storage::KeyedFile* keyed = file.File();
    if (!filter || !keyed) return file.TryNext();
    const std::shared_ptr<const storage::FieldCondition> before = keyed->condition();
    if (keyed->setCondition(filter)) return file.TryNext();
    const int rc = file.TryNext();
    keyed->setCondition(before);
    return rc;
}

}  // namespace

// Works through the child records whose linking fields equal the parent's
// values in `parentValues` and applies the entry's rule to each.
int RelationManager::processChild(Entry& e, const unsigned char* parentValues, bool forDelete,
                                  const unsigned char* newValues) {
    RelationManager& child = *e.other;
    FileManager& file = child.Me();
    if (int rc = file.UseFile(use_type::Corrupts)) return rc;
    const auto& parentFields = me_->Declaration().fields;
    const auto& childFields = file.Declaration().fields;
    const storage::KeyDeclaration& key = file.Declaration().keys[e.childKey];
    int saveId = file.SaveFile();

    // Position on the old values when they lead the child's key; otherwise
    // read the whole file in that order.
    std::size_t leading = 0;
    while (leading < key.components.size() &&
           std::any_of(e.links.begin(), e.links.end(),
                       [&](const LinkFields& l) { return l.childField == key.components[leading].field; }))
        ++leading;
    const bool positioned = leading == e.links.size();
    file.ClearBuffer();
    for (const LinkFields& l : e.links)
        assignFieldValue(childFields[l.childField], file.Buffer(), parentFields[l.parentField], parentValues);
    if (positioned) {
        for (std::size_t c = leading; c < key.components.size(); ++c)
            clearFieldValue(childFields[key.components[c].field], file.Buffer(),
                            key.components[c].descending ? 1 : -1);
        file.SetOrderFromBuffer(e.childKey);
    } else {
        file.SetOrder(e.childKey);
    }
    // Unpositioned, SQLite passes over the records whose linking fields
    // cannot match, so a large child file is not read record by record into
    // the program; the comparison below still decides each one it returns.
    bool filterComplete = false;
    const std::shared_ptr<const storage::FieldCondition> filter =
        positioned ? nullptr : linkFilter(e.links, parentFields, file, key.isNoCase(), filterComplete);

    const Rule rule = forDelete ? e.onDelete : e.onUpdate;
    if (!forDelete && (rule == Rule::Cascade || rule == Rule::Clear) && (positioned || filterComplete)) {
        const int rc = rewriteAll(e, parentValues, newValues, rule, positioned ? static_cast<int>(leading) : 0,
                                  filter.get());
        if (rc >= 0) {
            file.RestoreFile(saveId);
            return rc;
        }
    }
    int rc = level::Benign;
    for (;;) {
        if (nextOf(file, filter)) {
            if (!file.GetEOF()) {
                file.ReportError(rt::Msg::RetrieveError);
                rc = level::Notify;
            }
            break;
        }
        const bool match = std::all_of(e.links.begin(), e.links.end(), [&](const LinkFields& l) {
            return sameFieldValue(childFields[l.childField], file.Buffer(), parentFields[l.parentField],
                                  parentValues, key.isNoCase());
        });
        if (!match) {
            if (positioned) break;
            continue;
        }
        if (rule == Rule::Restrict) {
            file.ReportError(forDelete ? rt::Msg::RestrictDelete : rt::Msg::RestrictUpdate);
            rc = level::Notify;
            break;
        }
        if (rule == Rule::Cascade && forDelete) {
            rc = child.deleteChildren();
            if (!rc && file.TryDeleteRecord()) {
                file.ReportError(rt::Msg::DeleteError);
                rc = level::Notify;
            }
        } else {
            child.Save();
            for (const LinkFields& l : e.links) {
                if (rule == Rule::Clear)
                    clearFieldValue(childFields[l.childField], file.Buffer());
                else
                    assignFieldValue(childFields[l.childField], file.Buffer(), parentFields[l.parentField],
                                     newValues);
            }
            rc = child.rewriteChild();
        }
        if (rc) break;
    }
    file.RestoreFile(saveId);
    return rc;
}

// A change or clear carried into every child record at once, where nothing
// is decided record by record: the child checks no field, has no rule of its
// own over the linking fields, and SQLite finds exactly the records the
// comparison would take (the key's range, or the complete filter; the value
// looked for, in the child's buffer, is the parent's own). -1 where that does
// not hold and the records go one by one. Within the write's transaction, so
// a failure undoes it with everything else.
int RelationManager::rewriteAll(const Entry& e, const unsigned char* parentValues, const unsigned char* newValues,
                                Rule rule, int rangeComponents, const storage::FieldCondition* filter) {
    RelationManager& child = *e.other;
    FileManager& file = child.Me();
    storage::KeyedFile* keyed = file.File();
    if (!keyed || file.HasFieldChecks()) return -1;
    const auto& parentFields = me_->Declaration().fields;
    const auto& childFields = file.Declaration().fields;
    const bool noCase = file.Declaration().keys[e.childKey].isNoCase();
    std::vector<int> fields;
    for (const LinkFields& l : e.links) {
        if (!sameFieldValue(childFields[l.childField], file.Buffer(), parentFields[l.parentField], parentValues,
                            noCase))
            return -1;  // cut to the child's width: the comparison would take none
        fields.push_back(l.childField);
    }
    for (const Entry& own : child.Relations())
        if (own.parentSide && own.onUpdate != Rule::None)
            for (const LinkFields& l : own.links)
                if (std::find(fields.begin(), fields.end(), l.parentField) != fields.end()) return -1;
    std::vector<unsigned char> values(file.Buffer(), file.Buffer() + file.RecordLength());
    for (const LinkFields& l : e.links) {
        if (rule == Rule::Clear)
            clearFieldValue(childFields[l.childField], values.data());
        else
            assignFieldValue(childFields[l.childField], values.data(), parentFields[l.parentField], newValues);
    }
    long changed = 0;
    const int rc = keyed->assign(e.childKey, file.Buffer(), rangeComponents, filter, fields, values.data(), changed);
    if (rc == storage::NotSupported) return -1;
    if (rc != storage::NoError) {
        file.ReportError(rt::Msg::UpdateError);
        return level::Notify;
    }
    return level::Benign;
}

// A child record rewritten by a rule: its own update rules first, then the record.
int RelationManager::rewriteChild() {
    const std::vector<unsigned char> before = savedImage_;
    if (int rc = updateChildren(before.data())) return rc;
    if (me_->TryUpdate()) {
        me_->ReportError(me_->GetError() == storage::ChangedByOther ? rt::Msg::RecordChanged
                                                                    : rt::Msg::UpdateError);
        return level::Notify;
    }
    return level::Benign;
}

int RelationManager::updateChildren(const unsigned char* before) {
    ensureList();
    for (Entry& e : list_) {
        if (!e.parentSide || e.onUpdate == Rule::None || !linksChanged(e, before)) continue;
        if (int rc = processChild(e, before, false, me_->Buffer())) return rc;
    }
    return level::Benign;
}

int RelationManager::deleteChildren() {
    ensureList();
    // The parent's values as they are now: children change nothing of them.
    const std::vector<unsigned char> values(me_->Buffer(), me_->Buffer() + me_->RecordLength());
    for (Entry& e : list_) {
        if (!e.parentSide || e.onDelete == Rule::None) continue;
        if (int rc = processChild(e, values.data(), true, nullptr)) return rc;
    }
    return level::Benign;
}

// ---- the operations ---------------------------------------------------------------------

int RelationManager::Insert() {
    return me_->Insert();
}

int RelationManager::CancelAutoInc() {
    return me_->CancelAutoInc(this);
}

int RelationManager::Update(bool fromForm) {
    if (int rc = me_->UseFile(use_type::Corrupts)) return rc;
    std::vector<unsigned char> before = imageBefore(saved_, savedImage_, *me_);
    TransactionFrame frame;
    if (int rc = beginWrite(false, frame.active)) return rc;
    int rc = ReportWriteErrors
                 ? me_->UpdateReporting(fromForm ? rt::Msg::RecordChangedShown : rt::Msg::RecordChanged)
                 : me_->TryUpdate();
    if (!rc) {
        rc = updateChildren(before.data());
        if (rc) {
            frame.rollback();
            // The parent's linking fields go back to their values before the change.
            for (const Entry& e : list_)
                for (const LinkFields& l : e.links)
                    if (e.parentSide) {
                        const auto& f = me_->Declaration().fields[l.parentField];
                        assignFieldValue(f, me_->Buffer(), f, before.data());
                    }
        }
    }
    if (!rc && frame.commit() != storage::NoError) {
        if (ReportWriteErrors) me_->ReportError(rt::Msg::UpdateError);
        rc = level::Notify;
    }
    frame.rollback();
    if (!rc) Save();
    Close();
    return rc;
}

int RelationManager::Delete(bool ask) {
    if (int rc = me_->UseFile(use_type::Corrupts)) return rc;
    if (ask && me_->Errors() && me_->Errors()->report(rt::Msg::ConfirmDelete) != rt::ErrorResponse::Yes)
        return level::Cancel;
    for (;;) {
        TransactionFrame frame;
        if (int rc = beginWrite(true, frame.active)) return rc;
        int rc = deleteChildren();
        if (rc) {  // a rule refused or a child failed: reported already
            frame.rollback();
            Close();
            return rc;
        }
        bool failed = me_->TryDeleteRecord() != level::Benign;
        if (!failed && frame.commit() != storage::NoError) failed = true;
        frame.rollback();
        if (!failed) {
            Close();
            return level::Benign;
        }
        me_->ReportError(rt::Msg::DeleteError);
        Close();
        if (!me_->Errors() || me_->Errors()->report(rt::Msg::RetryDelete) != rt::ErrorResponse::Yes)
            return level::Notify;
    }
}

}  // namespace classlib
