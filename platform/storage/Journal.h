// Undo journals of multi-file transactions and their recovery.
//
// While an enlisted database changes, the undo log (a pre-update hook of
// SQLite) keeps, for every row the transaction touches, what its undo needs as
// the transaction found it - nothing for a row it inserts, the whole image of
// a row it deletes, the old values of only the columns it changes in a row it
// updates - and the row's last version, taken from the row as SQLite writes
// it: no schema is read per transaction. Before the first database commits,
// the undos go into a journal "<id>.tpj" in the databases' own folder, synced;
// each database then commits with the transaction's id in its kovantra_txn
// row; the folder's state records the id's sequence number as committed (the
// commit point, synced) and the journal is removed.
//
// A transaction id is "<folder id>-<sequence>-<random>", each 16 hex digits;
// the journal's name is the id plus ".tpj" and nothing else. Recovery reads
// nothing else: it looks in the data file's own folder for journals named by
// that pattern and by the folder's id, opens them without following links,
// parses them with every length checked, and names databases only by their
// file name in that folder. A journal that does not parse, belongs to
// another folder, or cannot be applied is left where it is and reported; a
// database naming a transaction that is neither committed nor undoable opens
// with error 48.
//
// Undoing a row checks that it still has the version the transaction left;
// a row changed since by anyone else stops the undo of that database (it is
// rolled back, the journal stays, the problem is reported).
#pragma once

#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace storage {

class Connection;
class FolderLock;

// The undo of one database's part in a transaction, recorded as it is written.
class UndoLog {
  public:
    void attach(sqlite3* db);
    void detach(sqlite3* db);
    void clear() {
        tables_.clear();
        failed_ = false;
    }
    bool empty() const;
    bool failed() const { return failed_; }
    std::string serialize() const;

  private:
    struct Row {
        std::int64_t rid = 0;
        bool existed = false, existsNow = false;
        std::int64_t versionNow = 0;
        std::string oldValues;
    };
    struct Table {
        int columns = 0;
        std::vector<Row> rows;
        std::unordered_map<std::int64_t, std::size_t> index;
    };
    static void hook(void* self, sqlite3* db, int op, const char* database, const char* table,
                     sqlite3_int64 oldKey, sqlite3_int64 newKey);
    void record(sqlite3* db, int op, const char* table, sqlite3_int64 oldKey, sqlite3_int64 newKey);

    std::map<std::string, Table, std::less<>> tables_;
    bool failed_ = false;
};

struct JournalEntry {
    std::string database;  // file name in the journal's folder
    std::string undo;      // UndoLog::serialize()
};

std::string encodeJournal(std::string_view id, const std::vector<JournalEntry>& entries);
// False when the data is not a complete, well-formed journal.
bool decodeJournal(std::string_view data, std::string& id, std::vector<JournalEntry>& entries);
// Applies an undo inside the caller's SQLite transaction on `db`. Returns 0,
// or an error with `problem` saying why (nothing may be kept then).
int applyUndo(sqlite3* db, std::string_view undo, std::string& problem);

// Transaction ids: "<folder>-<sequence>-<random>".
std::string makeTransactionId(std::string_view folderId, std::uint64_t sequence);
bool parseTransactionId(std::string_view id, std::string& folderId, std::uint64_t& sequence);
bool isJournalName(std::string_view fileName);
// A journal is written whole under its draft name ("<id>.tpw") and only then
// renamed to "<id>.tpj", so a writer killed while writing never leaves a
// journal that cannot be read; a draft is never the evidence of a commit.
std::string journalDraftName(std::string_view id);
bool isJournalDraftName(std::string_view fileName);

// Undoes `id` in every database of `entries` (in `folder`) that committed it;
// false when one could not be undone.
bool undoCommitted(const std::filesystem::path& folder, const std::string& id,
                   const std::vector<JournalEntry>& entries, std::chrono::milliseconds wait);

// Recovers every journal of the folder whose transaction did not commit, and
// rolls forward every replace of whole files (ReplaceFiles.h) that did not.
// The caller holds the folder's transaction lock. Returns 0 when nothing is
// left half done.
int recoverFolder(FolderLock& lock, std::chrono::milliseconds wait);
// Whether the transaction the database names (if any) is settled; recovers
// the folder first when it is not. 0 or TransactionLogError.
int checkDatabase(Connection& connection, FolderLock& lock, std::chrono::milliseconds wait);

// Problems recovery found and left alone go here (standard error by default).
void setProblemReporter(std::function<void(const std::string&)> reporter);
void reportProblem(const std::string& problem);

}  // namespace storage
