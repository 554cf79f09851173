// The relation manager (RELATIONMANAGER): a file's relations to other files
// and the referential-integrity rules applied when one of its records is
// changed or deleted. Procedures also open and close their files through it,
// which opens the related files as well.
//
// What a change or delete promises:
// - It runs in one transaction over the file and every file its rules may
//   write (2-second lock wait); the first failure rolls all of it back, so
//   the files are as before, and the failure is reported with the file on
//   which the rule failed.
// - Rules run in the relations' registration order, recursively to any
//   depth: restrict refuses (36 on delete, 37 on update), clear empties the
//   child's linking fields, cascade carries the new values or deletes.
// - A change that leaves the linking fields as they were touches no child.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/FileManager.h"

namespace classlib {

enum class Rule : std::uint8_t { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

struct LinkFields {
    int parentField = 0;  // field index in the parent's declaration
    int childField = 0;   // field index in the child's declaration
};

class RelationManager {
  public:
    RelationManager() = default;
    RelationManager(const RelationManager&) = delete;
    RelationManager& operator=(const RelationManager&) = delete;
    virtual ~RelationManager() = default;

    void Init(FileManager& access, bool useTransactions = true);
    virtual void Kill();

    // Registers a relation in which this file is the parent.
    void AddRelation(RelationManager& child, Rule onUpdate, Rule onDelete, int childKey,
                     std::vector<LinkFields> links);
    // Registers that this file is the child of `parent`.
    void AddRelation(RelationManager& parent);
    // Fills the relation list once, the first time it is needed.
    virtual void DeferedAddRelations() {}

    void SetOpenRelated(bool on = true) { openRelated_ = on; }
    virtual int Open();
    virtual int Close();
    // Keeps the linking fields' current values as the reference for telling
    // whether a change touches them.
    virtual void Save();
    virtual int Insert();
    virtual int Update(bool fromForm = false);
    virtual int Delete(bool ask = true);
    virtual int CancelAutoInc();

    FileManager& Me() const { return *me_; }
    RelationManager* BaseManager = nullptr;  // an alias's base file's manager
    bool UseTransactions() const;
    std::chrono::milliseconds lockWait{2000};
    // Off: a failed rewrite of this file's own record is left for the caller
    // to report (the rules' refusals are reported all the same).
    bool ReportWriteErrors = true;
    bool ListBuilt() const { return listBuilt_; }

    struct Entry {
        RelationManager* other = nullptr;
        bool parentSide = false;  // this file is the parent
        Rule onUpdate = Rule::None, onDelete = Rule::None;
        int childKey = 0;
        std::vector<LinkFields> links;
        int opensCounted = 0;
    };
    const std::vector<Entry>& Relations() {
        ensureList();
        return list_;
    }

  private:
    void ensureList();
    void openIn(unsigned long traversal, bool related);
    void closeIn(unsigned long traversal);
    using Visit = std::pair<RelationManager*, bool>;
    void enlist(std::vector<RelationManager*>& set, std::vector<Visit>& visited, bool forDelete);
    int begin(std::vector<RelationManager*>& enlisted);
    int beginWrite(bool forDelete, bool& begun);
    int updateChildren(const unsigned char* before);
    int deleteChildren();
    int processChild(Entry& e, const unsigned char* parentValues, bool forDelete,
                     const unsigned char* newValues);
    int rewriteAll(const Entry& e, const unsigned char* parentValues, const unsigned char* newValues, Rule rule,
                   int rangeComponents, const storage::FieldCondition* filter);
    int rewriteChild();
    bool linksChanged(const Entry& e, const unsigned char* before) const;

    FileManager* me_ = nullptr;
    bool useTransactions_ = true;
    bool openRelated_ = false;
    bool listBuilt_ = false;
    unsigned long mark_ = 0;
    std::vector<Entry> list_;
    std::vector<unsigned char> savedImage_;  // the record as last saved: the linking values' reference
    bool saved_ = false;
};

}  // namespace classlib
