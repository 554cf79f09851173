// Tables of an ODBC data source (the owner named in the declaration), as the
// handheld recorder's database is reached: open checks that the table and its
// columns exist (the system never creates them), then count, empty, add and
// read in the table's own order or a key's. Every column is text: a field of
// n bytes holds at most n - 1 characters, longer values are cut when written,
// NULL reads as "". Column names are the fields' names without prefix, quoted,
// so names such as "Desc" or "Note" are safe; values are always bound.
//
// One connection per data source and logical thread, shared by that thread's
// tables; a transaction covers them all. Texts are Windows-1252 in records
// and UTF-8 towards the data source.
//
// Reading in an order positions a cursor with a query of its own: the order's
// columns, then every other column as a tie-break, so the order is total and
// a reader can go on after (or before) any row it holds by that row's values
// alone; a table has no record positions. A change is written with every
// column bound and the row found by the values of the row it replaces.
//
// A table prepares its INSERT once and keeps it, bound to buffers of its
// own, until it is closed (or until a commit or rollback of a driver that
// discards prepared statements there), so a writer filling a table pays for
// the statement once, not per row.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"

namespace storage {

class OdbcConnection;

class OdbcTable {
  public:
    explicit OdbcTable(const FileDeclaration& declaration);
    OdbcTable(const OdbcTable&) = delete;
    OdbcTable& operator=(const OdbcTable&) = delete;
    ~OdbcTable();

    unsigned char* record() { return buffer_.data(); }
    void clearRecord();
    int error() const { return error_; }
    std::string_view errorText() const { return storage::errorText(error_); }
    // The data source's own message for the last failure (for logs).
    const std::string& sourceMessage() const { return sourceMessage_; }
    bool isOpen() const { return connection_ != nullptr; }

    int open(std::uint8_t mode = open_mode::standard);
    int close();
    long records();
    int empty();
    int set(int key = -1);  // -1: the table's own order
    int next();
    int add();

    // One component of a reading order: a declared field (see fields()),
    // descending, compared upper-cased.
    struct OrderComponent {
        int field = 0;
        bool descending = false;
        bool noCase = false;
    };
    // The order with every column not in it added, ascending, as a tie-break.
    std::vector<OrderComponent> totalOrder(std::vector<OrderComponent> order) const;
    // A record image's values in the components of `order` (as seek takes them).
    std::vector<std::string> orderValues(const std::vector<OrderComponent>& order,
                                         const unsigned char* image) const;
    // Positions the cursor for next(): rows in `order` (backwards when not
    // `forward`), only those whose leading components equal `range`, from
    // the first after `from` (values of the leading components; at it too
    // when `inclusive`; empty: from the start; `lastWithoutCase`: its last
    // value compared upper-cased, as a typed locator's). Every value is bound.
    int seek(const std::vector<OrderComponent>& order, const std::vector<std::string>& range,
             const std::vector<std::string>& from, bool forward, bool inclusive,
             bool lastWithoutCase = false);
    // The row a put() replaces: the one last read by next(), or given here.
    void hold(const unsigned char* image);
    const std::vector<unsigned char>& held() const { return held_; }
    // Writes the record over the held row, found by the values of the first
    // unique key (every column when there is none): RecordNotFound when no
    // row has them any more, DuplicateKey when the new values clash. The
    // written record is held then.
    int put();
    // The declared fields that have a column, in column order.
    const std::vector<int>& fields() const { return fields_; }
    const FileDeclaration& declaration() const { return declaration_; }

    // Transaction of this thread's connection to the data source (lock wait
    // as the source's busy timeout allows).
    int logout();
    int commit();
    int rollback();

  private:
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    int check(short rc, void* handle, short type);
    void closeCursor();
    void freeInsert();
    int prepareInsert();

    const FileDeclaration& declaration_;
    std::vector<int> fields_;  // declared fields with a column
    std::vector<unsigned char> buffer_;
    int error_ = NoError;
    std::string sourceMessage_;
    std::shared_ptr<OdbcConnection> connection_;
    void* cursor_ = nullptr;  // the statement being read
    struct PreparedInsert;
    std::unique_ptr<PreparedInsert> insert_;
    int order_ = -1;
    std::vector<unsigned char> held_;
};

}  // namespace storage
