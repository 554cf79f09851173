// The columns a write of ours may change, told to the undo log: while one
// lives, an update of the named connection's rows records the old values of
// those columns only, instead of comparing every column of the row (the
// whole new row copied value by value). A write that names none, or one made
// while another logical thread's write holds the slot, is compared in full.
#pragma once

#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <vector>

namespace storage::detail {

class UndoColumns {
  public:
    // `columns`: indexes in the table's own order (rid 0, ver 1, then the
    // record's columns); the caller's statement changes no other column.
    UndoColumns(sqlite3* db, const std::vector<int>& columns) : db_(db), columns_(columns) { current() = this; }
    ~UndoColumns() {
        if (current() == this) current() = nullptr;  // never left behind for a later write
    }
    UndoColumns(const UndoColumns&) = delete;
    UndoColumns& operator=(const UndoColumns&) = delete;

    // The columns an update of `db` now may change, or null for any.
    static const std::vector<int>* of(sqlite3* db) {
        const UndoColumns* told = current();
        return told && told->db_ == db ? &told->columns_ : nullptr;
    }

  private:
    static const UndoColumns*& current() {
        static thread_local const UndoColumns* slot = nullptr;
        return slot;
    }
    sqlite3* db_;
    const std::vector<int>& columns_;
};

}  // namespace storage::detail
