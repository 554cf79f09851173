// Recovery of multi-file transactions that a process left half committed.
//
// While a transaction commits, its journal ("<folder>/<id>.tpj") holds, for
// every enlisted database, the changeset that undoes the transaction there,
// and the committing process holds an exclusive lock on it. Each database
// records the transaction's id and journal path in the same SQLite commit as
// its changes (table kovantra_txn). The transaction has committed everywhere
// once the journal is removed. A journal found without a live owner is undone:
// every database whose kovantra_txn row still names that id gets the undo
// changeset applied and the row cleared in one SQLite transaction, so undoing
// twice does nothing more. A journal that is incomplete (its checksum fails)
// was being written when its owner died: no database committed that id yet,
// so it is only removed.
#pragma once

#include <filesystem>
#include <string>

namespace storage {

class Connection;

// Looks at the journal named in the database's kovantra_txn row and undoes it
// when its owner is gone. Safe to call at any time outside a transaction.
void recoverDatabase(Connection& connection);
// Undoes every ownerless journal in `folder`.
void recoverFolder(const std::filesystem::path& folder);
// Undoes one journal if no live process owns it; returns false when it is owned.
bool recoverJournal(const std::filesystem::path& journal);

}  // namespace storage
