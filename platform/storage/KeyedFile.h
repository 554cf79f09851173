// A keyed data file as one logical thread sees it: its record buffer, current
// order and position, open state and last error. Each declared file and each
// alias has its own KeyedFile per logical thread; the physical file is one
// SQLite database "<name>.tps" (or a table inside one, for "file\!table").
//
// Every operation sets error() (0 = success) and returns it. What the
// operations promise:
// - Reads in key order come back in the key's order with equal keys in the
//   order the records were added; optional keys never return records whose
//   components are all empty; no-case text compares Windows-1252 upper-cased.
// - A position is the key values and row id of the record last read, so
//   reading on is correct after that record was rewritten (its key too),
//   deleted, or after anyone else wrote the file. A record this open rewrote
//   with a new key further along the order is not returned a second time.
// - A failed get leaves the buffer untouched.
// - Writes are durable when the call returns, except inside a stream or a
//   transaction, which commit together.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FieldCondition.h"
#include "platform/storage/RecordLayout.h"
#include "platform/storage/ShareLock.h"

namespace storage {

class Connection;
struct FileLook;

class KeyedFile {
public:
    explicit KeyedFile(const FileDeclaration& declaration);
    KeyedFile(const KeyedFile&) = delete;
    KeyedFile& operator=(const KeyedFile&) = delete;
    ~KeyedFile();

    const FileDeclaration& declaration() const { return declaration_; }
    unsigned char* record() { return buffer_.data(); }
    const unsigned char* record() const { return buffer_.data(); }
    std::uint32_t recordLength() const { return declaration_.recordLength; }
    // Blank text, zero numbers (what CLEAR gives).
    void clearRecord();
    // The content of a MEMO or BLOB field (index into the declared fields).
    std::string& blob(int field);

    int error() const { return error_; }
    std::string_view errorText() const { return storage::errorText(error_); }
    bool isOpen() const { return connection_ != nullptr; }
    std::uint8_t openMode() const { return mode_; }
    // The database file and table this open uses (resolved at open or create).
    const std::string& databasePath() const { return databasePath_; }
    std::string name() const;  // the physical name as declared or as the NAME variable now holds it

    int open(std::uint8_t mode = open_mode::standard);
    int create();
    int close();
    int remove();
    int rename(const std::string& newName);
    // "Recover=<seconds>", "QUICKSCAN=on|off", "FULLBUILD=on|off".
    int send(std::string_view command);

    long records();
    int empty();
    int build();
    int build(int key);
    // Told during a build: the share of the keys done (0-100) and the key about
    // to be built ("" once all are built).
    void setBuildProgress(std::function<void(int percent, std::string_view key)> progress) {
        buildProgress_ = std::move(progress);
    }

    // -1 = file order; 0.. = key index in declaration order.
    int set(int key = -1);
    int setFromRecord(int key);  // first record >= the key values in the buffer
    // The first record at or after the buffer's values of the key's first
    // `components` components, whatever follows them: a descending component
    // after them starts at its highest value, an ascending one at its lowest.
    int setFromRecord(int key, int components);
    // Reading in key order limited to the records whose first `components`
    // key components equal the buffer's values now (a view's range): next
    // starts at the first of them, previous at the last.
    int setRange(int key, int components);
    // setRange reading only the named fields (declared field indexes) and
    // the key's own, as a walk reads the few fields it uses of each record:
    // a record read holds those fields as stored (a GROUP with its members,
    // an OVER field through the field it lies over) and everything else as
    // clearRecord leaves it. Such a record is not one to write back: put and
    // erase answer NoRecord after it. Naming a MEMO or BLOB field reads
    // whole records. The next set, setRange or setFromRecord reads whole
    // records again.
    int setRange(int key, int components, const std::vector<int>& fields);
    int next();
    int previous();
    // Reads in order (next and previous) return only the records the
    // condition holds for, tested by SQLite; null: every record. Gets by key
    // or position and counts ignore it. Whoever sets it clears it when done,
    // as the file is shared by everything on the thread. NotSupported (and
    // nothing changes) when a comparison is not a field condition.
    int setCondition(std::shared_ptr<const FieldCondition> condition);
    const std::shared_ptr<const FieldCondition>& condition() const { return condition_; }
    // Whether SQLite can test this comparison (a Compare condition) exactly.
    bool comparable(const FieldCondition& comparison) const;
    int get(int key);            // exact match on all components
    // get(key) reading only the named fields (declared field indexes) and the
    // key's own, as a view reads a joined record for the fields it shows:
    // the buffer then holds those fields as stored (a GROUP with its members,
    // an OVER field through the field it lies over) and everything else as
    // clearRecord leaves it, however it stood before. Such a record is not
    // one to write back: the file is left without a current record, so put
    // and erase answer NoRecord until a record is read whole, and
    // duplicate() counts every stored record. Naming a MEMO or BLOB field
    // reads the record whole, as get does. Each key and field set has its
    // own statement, made once per open. A failed read leaves the buffer
    // untouched.
    int getFields(int key, const std::vector<int>& fields);
    // A lean pass over one key's records, for counts and totals: every record
    // of key `key` (an optional key leaves out those whose key fields are all
    // blank or zero) whose first `rangeComponents` key components equal those
    // of `rangeImage` (a record image) and for which `condition` holds (null:
    // every one), in no particular order, in one statement that reads only
    // the named fields. `each` gets a record image holding those fields, the
    // rest blank. The buffer, the order and the range of the file stay as
    // they are. 0, or the error.
    int scan(int key, const unsigned char* rangeImage, int rangeComponents, const FieldCondition* condition,
             const std::vector<int>& fields, const std::function<void(const unsigned char* image)>& each);
    // Every record in file order (the order they were added), in one
    // statement that reads only the named fields: `each` gets a record image
    // holding those fields, the rest blank, and the record's position in file
    // order (for getByPosition and reset). The buffer, the order and the range
    // of the file stay as they are. 0, or the error.
    int scanInFileOrder(
        const std::vector<int>& fields,
        const std::function<void(const unsigned char* image, const std::string& position)>& each);
    // The records `scan` would pass rewritten in one statement: `fields` take
    // their values in `valuesImage` (a record image) and each record's version
    // is raised as `put` raises it. `changed` gets how many were rewritten.
    // NotSupported (and nothing changes) for a field that is not one column
    // of its own. 0, or the error.
    int assign(int key, const unsigned char* rangeImage, int rangeComponents, const FieldCondition* condition,
               const std::vector<int>& fields, const unsigned char* valuesImage, long& changed);
    int add();
    int append() { return add(); }
    // Rewrites the record last read or added from the buffer: only the fields
    // that differ from it as this open last read or wrote it, or the whole
    // record when this process wrote, committed or rolled back on the file since.
    int put();
    int erase();                 // delete the record last read
    // Deletes every record in one statement; inside a transaction it commits
    // or rolls back with it. Unlike empty() it needs no exclusive open.
    int eraseAll();
    bool duplicate(int key = -1);  // whether the buffer duplicates a unique key (-1: any)
    void watch() { watchNext_ = true; }
    int stream();
    int flush();

    // Opaque position of the record last read (in the current order), and
    // back to it: the next read in that order returns that record (or the one
    // after it, should it be gone).
    std::string position() const;
    int reset(const std::string& position);
    // Reads the record at a position (any order) into the buffer.
    int getByPosition(const std::string& position);

    // The first `count` records in key `key`'s order (read backwards when
    // not `forward`) whose first `rangeComponents` key components equal those
    // of `rangeImage` (a record image) and for which `condition` holds (null:
    // every one), as a list's first page shows them, in one statement that
    // reads only the named fields (declared field indexes) and the key's own:
    // `each` gets a record image holding those fields, the rest as
    // clearRecord leaves it, and the record's position in that order (for
    // getByPosition, and for reset to read on from it). An optional key
    // leaves out the records whose key fields are all blank or zero. The
    // buffer, the order, the range and the current record of the file stay
    // as they are. NotSupported for a MEMO or BLOB field. 0, or the error.
    int firstFields(int key, bool forward, const unsigned char* rangeImage, int rangeComponents,
                    const FieldCondition* condition, const std::vector<int>& fields, int count,
                    const std::function<void(const unsigned char* image, const std::string& position)>& each);

    // A value that changes with every write to the file: at once for this
    // process's writes, within a few milliseconds for another's (as a batch
    // of rows read ahead is checked before it is read on). 0 while closed.
    std::uint64_t changeStamp();

    // Internals the transaction needs.
    Connection* connection() const { return connection_.get(); }
    std::shared_ptr<Connection> sharedConnection() const { return connection_; }
    std::chrono::milliseconds lockWait() const { return recoverWait_; }

private:
    enum class Anchor { Start, Record, RecordInclusive, Values };
    struct Row {
        std::int64_t rid, ver;
        std::vector<unsigned char> image;
        std::vector<std::string> blobs;
        bool narrow = false;  // read by a narrow walk (setRange with fields)
    };

    bool inMemory() const { return declaration_.driver == Driver::Memory; }
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    int resolve(bool forCreate);
    int validate(const FileLook& look);
    int checkSchema();
    int read(bool forward);
    int fetchBatch(bool forward);
    void dropCache();
    int fetchRows(bool forward);  // the batch's rows into the cache; may run twice
    int fetchStatement(sqlite3_stmt* s, std::size_t terms);
    int blankSkipComponent() const;
    // A row of a statement selecting the whole record, or (columnSet >= 0)
    // that column set of a narrow walk.
    int loadRow(sqlite3_stmt* s, Row& row, int columnSet = -1);
    void takeRow(Row& row);
    int takeOne(sqlite3_stmt* s);
    // The statement in `slot` of this open, prepared from sql() the first time.
    enum Slot { Insert, Update, UpdateWatched, DeleteByRid, SelectByRid, Count, Exists, FirstGet };
    sqlite3_stmt* cached(int slot, const std::function<std::string()>& sql);  // steps a one-row query into the buffer; 35 when it finds none
    void bindKey(sqlite3_stmt* s, int& index, const KeyPlan& key, const unsigned char* image);
    std::string orderSql(bool forward) const;
    std::string seekSql(bool forward, std::size_t level, int blankSide = 0) const;
    // The statement of seekSql for the read as it is set now, reset.
    sqlite3_stmt* seekStatement(bool forward, std::size_t level, int blankSide = 0);
    void conditionSql(const FieldCondition& condition, std::string& sql, int& parameter) const;
    int checkSelection(int key, int rangeComponents, const FieldCondition* condition);
    std::string selectionSql(int key, int rangeComponents, const FieldCondition* condition, int& parameter) const;
    void bindSelection(sqlite3_stmt* s, int& index, int key, const unsigned char* rangeImage, int rangeComponents,
                       const FieldCondition* condition) const;
    void bindCondition(sqlite3_stmt* s, const FieldCondition& condition, int& parameter) const;
    int conditionColumn(int field) const;
    int writeAllowed();
    int stepWrite(sqlite3_stmt* s);
    std::string selectList() const;
    // " FROM ... WHERE" the key's terms equal its bound values, ending with the
    // order and limit that give the first added record of equal keys.
    std::string firstOfKey(const KeyPlan& k) const;
    bool orderKeyChanged(const unsigned char* before) const;

    const FileDeclaration& declaration_;
    // Shared by every open of the same declaration in the process (see sharedLayout).
    std::shared_ptr<const RecordLayout> layout_;
    std::string layoutProblem_;
    std::vector<unsigned char> buffer_;
    // A record as clearRecord leaves it (blank text, zero numbers), made once:
    // a buffer is cleared before every record a procedure composes.
    std::vector<unsigned char> blank_;
    std::vector<std::string> blobs_;
    int error_ = NoError;

    std::shared_ptr<Connection> connection_;
    std::vector<sqlite3_stmt*> statements_;  // owned by the connection; cleared when it changes
    // The read statements made so far, by what their text depends on: a read
    // batch takes its statement without building and looking up its text (a
    // hundred-odd columns) again. Cleared with statements_ and when the
    // condition changes.
    struct SeekShape {
        int order;
        bool forward;
        std::size_t level;
        int anchor;
        bool valuesLevel;
        std::size_t rangeComponents;
        const void* condition;
        int blankSide;
        int columns;  // readColumns_
        bool operator==(const SeekShape&) const = default;
    };
    std::vector<std::pair<SeekShape, sqlite3_stmt*>> seekStatements_;
    // The field sets getFields was asked for, with the columns each reads
    // (empty `columns` and `whole`: the record is read whole); their
    // statements are kept in statements_ after the keys' gets.
    struct FieldGet {
        int key;
        std::vector<int> fields;
        std::vector<std::size_t> columns;
        bool whole;
    };
    std::vector<FieldGet> fieldGets_;
    // The column sets of narrow walks (setRange with fields), by fields, and
    // the one the walk reads now (-1: whole records).
    struct ColumnSet {
        int key;
        std::vector<int> fields;
        std::vector<std::size_t> columns;
    };
    std::vector<ColumnSet> columnSets_;
    int readColumns_ = -1;
    // The columns a record's read takes: the whole record, or the walk's set.
    std::vector<std::size_t> wantedColumns(int key, const std::vector<int>& fields, bool& whole) const;
    std::vector<unsigned char> fieldImage_;  // a getFields read's record before it is taken
    ShareLock shareLock_;
    std::uint8_t mode_ = open_mode::standard;
    std::string databasePath_, tableName_;
    bool resolvedRegularFile_ = false;  // resolve found databasePath_ a regular file
    std::chrono::milliseconds recoverWait_{0};

    int order_ = -1;
    Anchor anchor_ = Anchor::Start;
    std::vector<unsigned char> anchorImage_;
    std::size_t anchorDepth_ = 0;  // an anchor of values: how many leading components it holds
    std::int64_t anchorRid_ = 0;
    bool lastForward_ = true;
    std::vector<Row> cache_;
    std::vector<Row> spare_;  // rows of earlier batches, their images reused
    std::size_t cacheNext_ = 0;
    std::uint64_t cacheStamp_ = 0;
    bool cacheDone_ = false;
    // Nothing was written since the rows in hand were read (set by read for
    // the batch it fetches).
    bool unchangedSinceBatch_ = false;
    int batch_ = 4;
    std::unordered_set<std::int64_t> moved_;
    std::function<void(int, std::string_view)> buildProgress_;
    std::size_t rangeComponents_ = 0;
    std::shared_ptr<const FieldCondition> condition_;
    std::shared_ptr<const FieldCondition> cacheCondition_;  // the condition the cache was read under
    std::vector<unsigned char> rangeImage_;

    std::int64_t currentRid_ = 0;   // the record last read or added, 0 = none
    std::int64_t notDuplicateOf_ = 0;  // the record the buffer came from (after a failed add: none)
    std::int64_t currentVer_ = 0;
    // The record as stored when it was last read, added or put (for
    // currentRid_): put() writes only the columns that differ from it.
    // Valid while nothing else of this process wrote, committed or rolled
    // back on the file (storedGeneration_ is the connection's generation).
    std::vector<unsigned char> storedImage_;
    std::uint64_t storedGeneration_ = 0;
    // The buffer as add last bound it into the insert statement, which keeps
    // those parameters until it is bound again.
    std::vector<unsigned char> insertBound_;
    bool watchNext_ = false, watched_ = false;
};

}  // namespace storage
