/*
 * Records what a transaction changes in a SQLite file, packs that into a checksummed journal, and
 * uses journals to take back transactions that reached some databases but not the folder's commit
 * point. A preupdate hook gathers old values per row, and serialize turns them into the undo bytes
 * that encodeJournal and writeJournal wrap per database. Recovery runs the other way:
 * recoverFolder takes the folder's commit lock, decodes the journals and has applyUndo put rows
 * back inside an immediate transaction. The folder's committed number decides whether a journal is
 * just removed or undone first. checkDatabase starts this when a database names an unsettled
 * transaction.
 */
#include "platform/storage/Journal.h"
#include "platform/storage/ReplaceFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>

#include "platform/runtime/Crc32.h"
#include "platform/storage/Connection.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FileLocks.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Integrity.h"
#include "platform/storage/JournalWrite.h"
#include "platform/storage/RandomId.h"
#include "platform/storage/UndoColumns.h"

namespace storage {
namespace {

constexpr char journalMagic[4] = {'K', 'V', 'J', '2'};
// 4 GiB, or 4294967296 bytes. readJournal compares the file's size with it before sizing its
// buffer.
constexpr std::uint64_t journalLimit = std::uint64_t{1} << 32;  // far beyond any real transaction
// These bytes stand on disk ahead of the values, so renumbering them would make existing journals
// unreadable. They must also stay clear of changedTag, which shares the first byte of a row's
// stored old values.
enum ValueType : unsigned char {
    IntegerValue = 1,
    RealValue = 2,
    TextValue = 3,
    BlobValue = 4,
    NullValue = 5
};
// A row of the undo holds either its whole old image or, with `Changed`, the
// old values of only the columns the transaction changed (an update of a
// code in thousands of rows then journals kilobytes, not megabytes); undoing
// it reads the rest from the row as it stands. Journals of whole images only,
// as written before, recover as they always did.
enum RowFlags : unsigned char { Existed = 1, ExistsNow = 2, Changed = 4 };

// Integers go out in the machine's own byte order and Reader copies them back the same way, so a
// journal can be read on machines of the same endianness.
void putU32(std::string& out, std::uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), 4);
}
void putU64(std::string& out, std::uint64_t v) {
    out.append(reinterpret_cast<const char*>(&v), 8);
}

// Appends a type byte and the payload: eight bytes for a number, a four-byte length and the bytes
// for text or a blob, nothing for NULL. The integer 5 takes 1 + 8 = 9 bytes, the text "abc" 1 + 4
// + 3 = 8. A null pointer is written as NULL.
void putValue(std::string& out, sqlite3_value* v) {
    switch (v ? sqlite3_value_type(v) : SQLITE_NULL) {
        case SQLITE_INTEGER:
            out += static_cast<char>(IntegerValue);
            putU64(out, static_cast<std::uint64_t>(sqlite3_value_int64(v)));
            break;
        case SQLITE_FLOAT: {
            out += static_cast<char>(RealValue);
            const double d = sqlite3_value_double(v);
            out.append(reinterpret_cast<const char*>(&d), 8);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_value_type(v) == SQLITE_TEXT;
            const void* data = text ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            // Asked for after the pointer: sqlite3_value_text may convert the value to UTF-8, and
            // the count has to be that of the converted bytes.
            const int n = sqlite3_value_bytes(v);
            out += static_cast<char>(text ? TextValue : BlobValue);
            putU32(out, static_cast<std::uint32_t>(n));
            if (n > 0) out.append(static_cast<const char*>(data), static_cast<std::size_t>(n));
            break;
        }
        default:
            out += static_cast<char>(NullValue);
    }
}

// Decides whether a column changed, so the types must match as well: integer 1 and real 1.0 count
// as different. A null pointer compares as SQL NULL.
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
    const int type = a ? sqlite3_value_type(a) : SQLITE_NULL;
    if (type != (b ? sqlite3_value_type(b) : SQLITE_NULL)) return false;
    switch (type) {
        case SQLITE_INTEGER:
            return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        case SQLITE_FLOAT: {
            const double x = sqlite3_value_double(a), y = sqlite3_value_double(b);
            // Compared by bits, since == would take 0.0 and -0.0 for the same value.
            return std::memcmp(&x, &y, 8) == 0;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* x =
                type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
            const void* y =
                type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
            const int n = sqlite3_value_bytes(a);
            return n == sqlite3_value_bytes(b) &&
                   (n == 0 || std::memcmp(x, y, static_cast<std::size_t>(n)) == 0);
        }
        default:
            return true;
    }
}

// In memory, the old values of a row's changed columns are kept as a tag
// byte, a bitmap of the columns held, then (column, value) pairs in the order
// they changed. A whole image starts with a value's type byte, never the tag.
constexpr char changedTag = 'C';

// One bit a column, rounded up to whole bytes: 8 columns take 1 byte, 9 take 2.
std::size_t bitmapBytes(int columns) {
    return (static_cast<std::size_t>(columns) + 7) / 8;
}

// Used for column numbers; two bytes are enough for the 32767 columns parseUndo accepts.
void putU16(std::string& out, std::uint16_t v) {
    out.append(reinterpret_cast<const char*>(&v), 2);
}

// Reads a byte string front to back; every read checks what is left first,
// so no length, however large, can reach past the end.
class Reader {
  public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool u8(unsigned char& v) {
        if (left() < 1) return false;
        v = static_cast<unsigned char>(data_[at_++]);
        return true;
    }
    bool u32(std::uint32_t& v) { return raw(&v, 4); }
    bool u64(std::uint64_t& v) { return raw(&v, 8); }
    // Hands out a view, not a copy, so the buffer under the Reader must outlive what is parsed
    // from it. A failed read leaves the position where it was.
    bool bytes(std::string_view& out, std::uint64_t n) {
        // Compared with what is left rather than added to at_, since a 64-bit length from a file
        // could wrap the sum.
        if (n > left()) return false;
        out = data_.substr(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return true;
    }
    std::size_t left() const { return data_.size() - at_; }

  private:
    bool raw(void* v, std::size_t n) {
        if (left() < n) return false;
        std::memcpy(v, data_.data() + at_, n);
        at_ += n;
        return true;
    }
    std::string_view data_;
    std::size_t at_ = 0;
};

// A decoded value; type tells which of the other fields counts. bytes borrows from the buffer that
// was read.
struct Value {
    unsigned char type = NullValue;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

bool readValue(Reader& r, Value& v) {
    if (!r.u8(v.type)) return false;
    switch (v.type) {
        case IntegerValue: {
            std::uint64_t u;
            if (!r.u64(u)) return false;
            v.integer = static_cast<std::int64_t>(u);
            return true;
        }
        case RealValue: {
            std::uint64_t u;
            if (!r.u64(u)) return false;
            std::memcpy(&v.real, &u, 8);
            return true;
        }
        case TextValue:
        case BlobValue: {
            std::uint32_t n;
            // SQLite's bind calls take the length as an int, so a longer value is refused here,
            // before bindValue casts the size.
            return r.u32(n) && n <= 0x7FFFFFFF && r.bytes(v.bytes, n);
        }
        case NullValue:
            return true;
        default:
            return false;
    }
}

// SQLITE_STATIC makes SQLite use the bytes where they lie: the buffer behind v must stay unchanged
// until the statement has run and its bindings are cleared or replaced.
void bindValue(sqlite3_stmt* s, int i, const Value& v) {
    switch (v.type) {
        case IntegerValue:
            sqlite3_bind_int64(s, i, v.integer);
            break;
        case RealValue:
            sqlite3_bind_double(s, i, v.real);
            break;
        case TextValue:
            // An empty text from readValue still has a non-null pointer, as its view points into
            // the data; a null pointer would bind NULL instead.
            sqlite3_bind_text(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
            break;
        case BlobValue:
            sqlite3_bind_blob(s, i, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_STATIC);
            break;
        default:
            sqlite3_bind_null(s, i);
    }
}

// versionNow is filled only with ExistsNow. With Existed, old has one slot per column; without it,
// none. With Changed, the slots not marked in held are still empty after parsing, and applyUndo
// fills them from the row in the file.
struct UndoRow {
    unsigned char flags = 0;
    std::int64_t rid = 0, versionNow = 0;
    std::vector<Value> old;
    std::vector<bool> held;  // of a row of changed columns: which `old` holds
};

bool readU16(Reader& r, std::uint16_t& v) {
    std::string_view bytes;
    if (!r.bytes(bytes, 2)) return false;
    std::memcpy(&v, bytes.data(), 2);
    return true;
}
struct UndoTable {
    std::string_view name;
    std::uint32_t columns = 0;
    std::vector<UndoRow> rows;
};

// The whole undo, checked before anything is applied.
bool parseUndo(std::string_view undo, std::vector<UndoTable>& tables) {
    Reader r(undo);
    std::uint32_t count;
    // A table takes more than one byte, so a count above the bytes left cannot be met.
    if (!r.u32(count) || count > r.left()) return false;
    for (std::uint32_t t = 0; t < count; ++t) {
        UndoTable table;
        std::uint32_t nameLength, rows;
        if (!r.u32(nameLength) || !r.bytes(table.name, nameLength) || !r.u32(table.columns) || !r.u32(rows))
            return false;
        // Every row takes at least nine bytes; every value at least one.
        if (table.columns == 0 || table.columns > 32767 || rows > r.left() / 9) return false;
        // Bounded by the check above: with 900 bytes left, rows is at most 100, so a false count
        // cannot reserve room for rows the data could not hold.
        table.rows.reserve(rows);
        for (std::uint32_t i = 0; i < rows; ++i) {
            UndoRow row;
            std::uint64_t u;
            // An unknown flag bit fails the parse, since it could announce a layout that would put
            // the following bytes out of step.
            if (!r.u8(row.flags) || (row.flags & ~(Existed | ExistsNow | Changed)) != 0 || !r.u64(u))
                return false;
            row.rid = static_cast<std::int64_t>(u);
            if (row.flags & ExistsNow) {
                if (!r.u64(u)) return false;
                row.versionNow = static_cast<std::int64_t>(u);
            }
            if (row.flags & Changed) {
                // Only a row that was there and still is: a row to put back
                // whole needs its whole image.
                if ((row.flags & (Existed | ExistsNow)) != (Existed | ExistsNow)) return false;
                std::string_view bitmap;
                if (!r.bytes(bitmap, bitmapBytes(static_cast<int>(table.columns)))) return false;
                // The set bits give the number of (column, value) pairs that follow. A first byte
                // of 00001001 in binary stands for columns 0 and 3, hence two pairs, in whichever
                // order they changed.
                std::uint32_t held = 0;
                for (unsigned char b : bitmap) held += static_cast<std::uint32_t>(std::popcount(b));
                if (held > r.left()) return false;
                row.old.resize(table.columns);
                row.held.assign(table.columns, false);
                for (std::uint32_t k = 0; k < held; ++k) {
                    std::uint16_t column = 0;
                    if (!readU16(r, column) || column >= table.columns) return false;
                    const auto bits = static_cast<unsigned char>(bitmap[column / 8]);
                    // A pair must name a column whose bit is set and that has not come before. As
                    // there are as many pairs as set bits, the two then match one to one.
                    if (!(bits & (1u << (column % 8))) || row.held[column]) return false;
                    if (!readValue(r, row.old[column])) return false;
                    row.held[column] = true;
                }
            } else if (row.flags & Existed) {
                // Checked before the resize: a value takes at least its type byte, so 500 columns
                // cannot fit in 499 bytes.
                if (table.columns > r.left()) return false;
                row.old.resize(table.columns);
                for (Value& v : row.old)
                    if (!readValue(r, v)) return false;
            }
            table.rows.push_back(std::move(row));
        }
        tables.push_back(std::move(table));
    }
    // Bytes left over mean that the data and this layout disagree, and then the undo is refused as
    // a whole.
    return r.left() == 0;
}

// Lowercase digits only, which is what the %016llx in makeTransactionId writes.
bool isHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A database named in a journal: a plain file name of the journal's folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Allocated once and not destroyed, so a problem can still be reported while other static objects
// go away at exit.
std::function<void(const std::string&)>& reporter() {
    static auto* r = new std::function<void(const std::string&)>();
    return *r;
}

bool readJournal(const std::filesystem::path& path, std::string& data) {
    // O_NOFOLLOW makes the open fail on a symbolic link. Type and size are then taken from the
    // open descriptor, so they belong to the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) <= journalLimit;
    if (ok) {
        data.resize(static_cast<std::size_t>(st.st_size));
        ok = ::pread(fd, data.data(), data.size(), 0) == static_cast<ssize_t>(data.size());
    }
    ::close(fd);
    return ok;
}

// The transaction the database's row names; false when it cannot be read.
bool readRowTransaction(Connection& c, std::string& txn) {
    sqlite3_stmt* s = c.statement("SELECT txn FROM kovantra_txn WHERE one = 1");
    txn.clear();
    if (!s) return false;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && sqlite3_column_text(s, 0))
        txn = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_reset(s);
    // A table without the row is a good read with an empty txn; false means that the step itself
    // failed. undoJournal needs the difference: the first is passed over, the second keeps the
    // journal.
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Gives an empty string both for no transaction and for a failed read; a caller that must tell
// them apart uses readRowTransaction.
std::string rowTransaction(Connection& c) {
    std::string txn;
    readRowTransaction(c, txn);
    return txn;
}

}  // namespace

// ---- the undo log ------------------------------------------------------------------

void UndoLog::attach(sqlite3* db) {
    // SQLite keeps this object's address, so the log must neither move nor die before detach. A
    // connection has one preupdate hook: attaching replaces an earlier one.
    sqlite3_preupdate_hook(db, &UndoLog::hook, this);
}
void UndoLog::detach(sqlite3* db) {
    sqlite3_preupdate_hook(db, nullptr, nullptr);
}

// A row inserted and deleted again within the transaction keeps its entry with both flags false;
// it leaves nothing to undo and does not count.
bool UndoLog::empty() const {
    for (const auto& [name, table] : tables_)
        for (const Row& row : table.rows)
            if (row.existed || row.existsNow) return false;
    return true;
}

void UndoLog::hook(void* self, sqlite3* db, int op, const char* database, const char* table,
                   sqlite3_int64 oldKey, sqlite3_int64 newKey) {
    // Changes in temporary and attached databases are not recorded, nor those to the reserved
    // bookkeeping tables, one of which holds the transaction's own mark. applyUndo refuses an undo
    // that names such a table.
    if (std::strcmp(database, "main") != 0 || std::strncmp(table, "kovantra_", 9) == 0) return;
    static_cast<UndoLog*>(self)->record(db, op, table, oldKey, newKey);
}

// Folds a change into the single undo entry of its row, which describes the row as the transaction
// found it. Insert then delete ends with neither flag set; delete then insert keeps the whole old
// image and has both set.
void UndoLog::record(sqlite3* db, int op, const char* name, sqlite3_int64 oldKey, sqlite3_int64 newKey) {
    auto found = tables_.find(std::string_view(name));
    if (found == tables_.end()) found = tables_.emplace(name, Table{}).first;
    Table& t = found->second;
    const int columns = sqlite3_preupdate_count(db);
    if (t.columns == 0) t.columns = columns;
    // The first change fixes the table's column count, and images of another width cannot stand
    // beside it. With fewer than two columns there would be no version at index 1.
    if (t.columns != columns || columns < 2 || (op == SQLITE_UPDATE && oldKey != newKey)) {
        failed_ = true;  // a schema change or a row id change: not ours to undo
        return;
    }
    // The row's version is the second column of every table of ours.
    auto version = [&](bool fresh) {
        sqlite3_value* v = nullptr;
        (fresh ? sqlite3_preupdate_new : sqlite3_preupdate_old)(db, 1, &v);
        return v ? sqlite3_value_int64(v) : 0;
    };
    // SQLite leaves the old key undefined for an insert and the new key undefined for a delete.
    const std::int64_t key = op == SQLITE_INSERT ? newKey : oldKey;
    // When the key is new, the position stored is the one the push_back below will fill; first
    // tells the two cases apart.
    auto [at, first] = t.index.try_emplace(key, t.rows.size());
    auto oldValue = [&](int i) {
        sqlite3_value* v = nullptr;
        sqlite3_preupdate_old(db, i, &v);
        return v;
    };
    auto wholeImage = [&](std::string& out) {
        out.reserve(static_cast<std::size_t>(columns) * 8);
        for (int i = 0; i < columns; ++i) putValue(out, oldValue(i));
    };
    // An update keeps the old values of the columns it changes that the
    // row's undo does not hold yet (a column not held is unchanged so far,
    // so its old value here is the one the transaction found).
    // Where the writer named the columns its statement sets, only those are
    // looked at.
    const std::vector<int>* told = op == SQLITE_UPDATE ? detail::UndoColumns::of(db) : nullptr;
    auto holdChanged = [&](std::string& held) {
        if (held.empty()) {
            held += changedTag;
            held.append(bitmapBytes(columns), '\0');
        }
        const int count = told ? static_cast<int>(told->size()) : columns;
        for (int k = 0; k < count; ++k) {
            const int i = told ? (*told)[static_cast<std::size_t>(k)] : k;
            // The told numbers come from the writer, so one outside the table is passed over
            // instead of being used as an index.
            if (i < 0 || i >= columns) continue;
            // Byte 0 is the tag, so the bitmap starts at byte 1: column 10 is bit 2 of held[2].
            char& bits = held[1 + static_cast<std::size_t>(i) / 8];
            const auto bit = static_cast<char>(1u << (i % 8));
            // The value already held is the one from before the transaction. A code that goes from
            // 5 to 7 to 9 must keep 5; storing again here would add 7, the transaction's own
            // value.
            if (bits & bit) continue;
            sqlite3_value* now = nullptr;
            sqlite3_preupdate_new(db, i, &now);
            sqlite3_value* before = oldValue(i);
            if (sameValue(before, now)) continue;
            // Set before the appends below, which may move the string's buffer and leave the
            // reference bits dangling.
            bits = static_cast<char>(bits | bit);
            putU16(held, static_cast<std::uint16_t>(i));
            putValue(held, before);
        }
    };
    if (first) {
        Row row;
        row.rid = key;
        // Settled by the first change and not touched by later ones: an insert means the
        // transaction did not find the row.
        row.existed = op != SQLITE_INSERT;
        if (op == SQLITE_UPDATE)
            holdChanged(row.oldValues);
        else if (op == SQLITE_DELETE)
            wholeImage(row.oldValues);
        t.rows.push_back(std::move(row));
    } else {
        Row& row = t.rows[at->second];
        // Only a row held as changed columns needs more work. A whole image is complete already,
        // and a row the transaction inserted has no old values to keep.
        const bool changedOnly = !row.oldValues.empty() && row.oldValues[0] == changedTag;
        if (changedOnly && op == SQLITE_UPDATE) {
            holdChanged(row.oldValues);
        } else if (changedOnly && op == SQLITE_DELETE) {
            // Going: its undo must put it back whole. The held columns keep
            // the values found; the others are as found until now.
            std::vector<std::string> found(static_cast<std::size_t>(columns));
            Reader r(std::string_view(row.oldValues).substr(1 + bitmapBytes(columns)));
            std::uint16_t column = 0;
            Value ignored;
            while (r.left() > 0) {
                std::string_view start(
                    std::string_view(row.oldValues).substr(row.oldValues.size() - r.left()));
                if (!readU16(r, column) || column >= columns) break;
                const std::size_t before = r.left();
                if (!readValue(r, ignored)) break;
                // Skips the two-byte column number and keeps the value in its encoded form, type
                // byte included. For an integer, readValue moves on by 9 bytes, so 9 are copied.
                found[column].assign(start.substr(2, before - r.left()));
            }
            std::string whole;
            whole.reserve(static_cast<std::size_t>(columns) * 8);
            for (int i = 0; i < columns; ++i) {
                // Empty means not held: even a NULL has its type byte, so a held value is not
                // mistaken for a missing one.
                if (!found[static_cast<std::size_t>(i)].empty())
                    whole += found[static_cast<std::size_t>(i)];
                else
                    putValue(whole, oldValue(i));
            }
            row.oldValues = std::move(whole);
        }
    }
    Row& row = t.rows[at->second];
    row.existsNow = op != SQLITE_DELETE;
    // Replaced at each change, so it ends as the version the transaction left behind. applyUndo
    // compares it with the file to notice a later change by someone else.
    row.versionNow = op == SQLITE_DELETE ? 0 : version(true);
}

std::string UndoLog::serialize() const {
    // Sized first: the undo of a large change runs to megabytes, and growing
    // it step by step copies and faults in every page again and again.
    std::size_t size = 4;
    for (const auto& [name, t] : tables_) {
        size += 12 + name.size();
        // 17 is the flags, the row id and the version, 1 + 8 + 8 bytes. The version is counted
        // even where none is written, so the size is an upper bound.
        for (const Row& row : t.rows) size += 17 + row.oldValues.size();
    }
    std::string out;
    out.reserve(size);
    putU32(out, static_cast<std::uint32_t>(tables_.size()));
    for (const auto& [name, t] : tables_) {
        putU32(out, static_cast<std::uint32_t>(name.size()));
        out += name;
        putU32(out, static_cast<std::uint32_t>(t.columns));
        putU32(out, static_cast<std::uint32_t>(t.rows.size()));
        for (const Row& row : t.rows) {
            const bool changedOnly = !row.oldValues.empty() && row.oldValues[0] == changedTag;
            out += static_cast<char>((row.existed ? Existed : 0) | (row.existsNow ? ExistsNow : 0) |
                                     (changedOnly ? Changed : 0));
            putU64(out, static_cast<std::uint64_t>(row.rid));
            if (row.existsNow) putU64(out, static_cast<std::uint64_t>(row.versionNow));
            // The in-memory tag is dropped, as the Changed flag says the same; on disk the bitmap
            // follows the version directly, which is where parseUndo looks for it.
            if (row.existed) out.append(std::string_view(row.oldValues).substr(changedOnly ? 1 : 0));
        }
    }
    return out;
}

// ---- journals ----------------------------------------------------------------------

namespace {

// The journal's bytes in order, as pieces, the closing checksum left out: the
// small headers are kept in `heads` (sized before, so its pieces stay put),
// the undos are handed over where they lie.
template <class Piece>
void journalPieces(std::string_view id, const std::vector<JournalEntry>& entries, std::string& heads,
                   Piece&& piece) {
    // 12 is the magic, the id's length and the entry count; an entry adds lengths of 4 and 8
    // bytes. heads must not outgrow this reserve: writeJournal keeps views into it until the bytes
    // are out, and a reallocation would leave them dangling.
    std::size_t size = 12 + id.size();
    for (const JournalEntry& e : entries) size += 12 + e.database.size();
    heads.clear();
    heads.reserve(size);
    std::size_t from = 0;
    auto flush = [&] {
        piece(std::string_view(heads).substr(from));
        from = heads.size();
    };
    heads.append(journalMagic, 4);
    putU32(heads, static_cast<std::uint32_t>(id.size()));
    heads += id;
    putU32(heads, static_cast<std::uint32_t>(entries.size()));
    for (const JournalEntry& e : entries) {
        putU32(heads, static_cast<std::uint32_t>(e.database.size()));
        heads += e.database;
        putU64(heads, e.undo.size());
        flush();
        piece(std::string_view(e.undo));
    }
    // Without entries the loop flushes nothing, and the opening header is still waiting here.
    if (from < heads.size()) flush();
}

}  // namespace

// The layout is magic, id length, id and entry count, then per entry the name's length, the name,
// the undo's length and the undo, and last a CRC-32 of what came before. The checksum makes the
// fixed part 16 bytes rather than 12.
std::string encodeJournal(std::string_view id, const std::vector<JournalEntry>& entries) {
    std::size_t size = 16 + id.size();
    for (const JournalEntry& e : entries) size += 12 + e.database.size() + e.undo.size();
    std::string out, heads;
    out.reserve(size);
    journalPieces(id, entries, heads, [&](std::string_view piece) { out += piece; });
    putU32(out, rt::crc32(std::string_view(out)));
    return out;
}

// The same bytes written straight from the undos: a large change's undo runs
// to tens of megabytes, and copying it into one buffer first cost as much as
// writing it.
int writeJournal(int fd, std::string_view id, const std::vector<JournalEntry>& entries) {
    // pieces holds views into heads, tail and the entries' undos, so these must stay unchanged
    // until the loop ends. The result is 0 or an errno value, and fd is not synced here.
    std::string heads, tail;
    std::vector<std::string_view> pieces;
    std::uint32_t crc = 0;
    journalPieces(id, entries, heads, [&](std::string_view piece) {
        if (piece.empty()) return;
        crc = rt::crc32(crc, piece);
        pieces.push_back(piece);
    });
    putU32(tail, crc);
    pieces.push_back(tail);
    std::vector<iovec> io;
    io.reserve(pieces.size());
    // iovec has no const pointer, but writev only reads through it.
    for (std::string_view piece : pieces) io.push_back({const_cast<char*>(piece.data()), piece.size()});
    std::size_t at = 0;
    while (at < io.size()) {
        // writev refuses more than IOV_MAX pieces in one call, so a longer list goes out in
        // several.
        const int count = static_cast<int>(std::min<std::size_t>(io.size() - at, IOV_MAX));
        const ssize_t written = ::writev(fd, io.data() + at, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no error would otherwise repeat the same call without end.
        if (written == 0) return EIO;
        // Past the pieces written whole, into the one written in part.
        auto left = static_cast<std::size_t>(written);
        while (at < io.size() && left >= io[at].iov_len) left -= io[at++].iov_len;
        // With pieces of 10 and 20 bytes and 15 written, the first is passed, 5 remain, and the
        // second goes on from its byte 5 with 15 to write.
        if (left > 0) {
            io[at].iov_base = static_cast<char*>(io[at].iov_base) + left;
            io[at].iov_len -= left;
        }
    }
    return 0;
}

// Entries are appended to the vector. On false, id and entries may be partly filled, so the caller
// must not use them.
bool decodeJournal(std::string_view data, std::string& id, std::vector<JournalEntry>& entries) {
    // 16 bytes is the shortest journal: magic, a zero id length, a zero count and the checksum,
    // four bytes each.
    if (data.size() < 16 || std::memcmp(data.data(), journalMagic, 4) != 0) return false;
    std::uint32_t crc;
    std::memcpy(&crc, data.data() + data.size() - 4, 4);
    const std::string_view body = data.substr(0, data.size() - 4);
    if (rt::crc32(body) != crc) return false;
    Reader r(body.substr(4));
    std::uint32_t idLength, count;
    std::string_view text;
    if (!r.u32(idLength) || !r.bytes(text, idLength) || !r.u32(count) || count > r.left() / 12) return false;
    id.assign(text);
    for (std::uint32_t i = 0; i < count; ++i) {
        JournalEntry e;
        std::uint32_t nameLength;
        std::uint64_t undoLength;
        std::string_view name, undo;
        if (!r.u32(nameLength) || !r.bytes(name, nameLength) || !r.u64(undoLength) ||
            !r.bytes(undo, undoLength))
            return false;
        // undoJournal joins the name to the folder's path, so a slash or ".." would lead outside
        // the folder.
        if (!isPlainName(name)) return false;
        e.database.assign(name);
        e.undo.assign(undo);
        entries.push_back(std::move(e));
    }
    return r.left() == 0;
}

// Opens no transaction of its own. On an error, rows may already be deleted or put back, so the
// caller must run it inside a transaction and roll back, as undoJournal does.
int applyUndo(sqlite3* db, std::string_view undo, std::string& problem) {
    std::vector<UndoTable> tables;
    if (!parseUndo(undo, tables)) {
        problem = "the undo does not parse";
        return TransactionLogError;
    }
    // A deque leaves its strings in place when more are added. The views in row.old point into
    // them until the inserts have run, and moving a short string would move its bytes.
    std::deque<std::string> found;  // the values read back for rows of changed columns
    for (UndoTable& t : tables) {
        const std::string name(t.name);
        // The name is used in SQL only when it is a table of this database's own.
        bool known = name.find('"') == std::string::npos && name.rfind("kovantra_", 0) != 0 &&
                     name.rfind("sqlite_", 0) != 0;
        if (known) {
            sqlite3_stmt* s = nullptr;
            known = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                                       -1, &s, nullptr) == SQLITE_OK;
            if (known) {
                sqlite3_bind_text(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
                known = sqlite3_step(s) == SQLITE_ROW;
            }
            sqlite3_finalize(s);
        }
        if (!known) {
            problem = "the undo names a table the file does not hold";
            return TransactionLogError;
        }
        const std::string table = sqlName(name);
        sqlite3_stmt *version = nullptr, *erase = nullptr, *insert = nullptr, *whole = nullptr;
        // Three columns give "?1, ?2, ?3". The insert names no columns, so it relies on the
        // table's declared order, which is also the order the hook numbers them in.
        std::string values = "?1";
        for (std::uint32_t i = 2; i <= t.columns; ++i) values += ", ?" + std::to_string(i);
        int rc = sqlite3_prepare_v2(db, ("SELECT ver FROM " + table + " WHERE rid = ?1").c_str(), -1,
                                    &version, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, ("DELETE FROM " + table + " WHERE rid = ?1").c_str(), -1, &erase,
                                    nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, ("INSERT INTO " + table + " VALUES (" + values + ")").c_str(), -1,
                                    &insert, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, ("SELECT * FROM " + table + " WHERE rid = ?1").c_str(), -1, &whole,
                                    nullptr);
        auto done = [&](int code) {
            sqlite3_finalize(version);
            sqlite3_finalize(erase);
            sqlite3_finalize(insert);
            sqlite3_finalize(whole);
            return code;
        };
        // A column added or dropped since the undo was written shows up here as a failed prepare
        // or a differing count.
        if (rc != SQLITE_OK || sqlite3_bind_parameter_count(insert) != static_cast<int>(t.columns) ||
            sqlite3_column_count(whole) != static_cast<int>(t.columns)) {
            problem = "the undo does not fit the table " + name;
            return done(TransactionLogError);
        }
        // First every row the transaction left goes (after checking no one
        // changed it since), then the rows it found come back: a key the
        // transaction moved from one row to another never meets itself.
        for (UndoRow& row : t.rows) {
            if (!(row.flags & (Existed | ExistsNow))) continue;
            sqlite3_bind_int64(version, 1, row.rid);
            const int step = sqlite3_step(version);
            const bool present = step == SQLITE_ROW;
            const std::int64_t now = present ? sqlite3_column_int64(version, 0) : 0;
            // The version is copied out first, since the reset ends the row; without a reset the
            // statement could not be bound for the next one.
            sqlite3_reset(version);
            if (step != SQLITE_ROW && step != SQLITE_DONE) {
                problem = sqlite3_errmsg(db);
                return done(driverError(step) ? driverError(step) : SystemError);
            }
            // A row the transaction left must still carry its version, and one it deleted must
            // still be gone. With versionNow 8, a row found at version 9 is refused.
            const bool expected = (row.flags & ExistsNow) ? present && now == row.versionNow : !present;
            if (!expected) {
                problem = "a record of " + name + " was changed by someone else after the transaction";
                return done(ChangedByOther);
            }
            if (row.flags & Changed) {
                // The columns the transaction left alone come from the row as it stands.
                sqlite3_bind_int64(whole, 1, row.rid);
                rc = sqlite3_step(whole);
                if (rc == SQLITE_ROW)
                    for (std::uint32_t i = 0; i < t.columns; ++i) {
                        if (row.held[i]) continue;
                        // Encoding the value and parsing it again gives bytes of our own; SQLite's
                        // column value is gone after the reset below.
                        std::string& value = found.emplace_back();
                        putValue(value, sqlite3_column_value(whole, static_cast<int>(i)));
                        Reader r(value);
                        readValue(r, row.old[i]);
                    }
                sqlite3_reset(whole);
                if (rc != SQLITE_ROW) {
                    problem = rc == SQLITE_DONE ? "a record of " + name + " is missing" : sqlite3_errmsg(db);
                    return done(rc == SQLITE_DONE ? ChangedByOther
                                : driverError(rc) ? driverError(rc)
                                                  : SystemError);
                }
            }
            // A row of changed columns is deleted too, its slots being complete by now, so the
            // insert loop brings back both kinds in the same way.
            if (present) {
                sqlite3_bind_int64(erase, 1, row.rid);
                rc = sqlite3_step(erase);
                sqlite3_reset(erase);
                if (rc != SQLITE_DONE) {
                    problem = sqlite3_errmsg(db);
                    return done(driverError(rc) ? driverError(rc) : SystemError);
                }
            }
        }
        for (const UndoRow& row : t.rows) {
            if (!(row.flags & Existed)) continue;
            for (std::uint32_t i = 0; i < t.columns; ++i)
                bindValue(insert, static_cast<int>(i) + 1, row.old[i]);
            // The row id comes from the undo's own field, over whatever value the first column
            // carried.
            sqlite3_bind_int64(insert, 1, row.rid);
            rc = sqlite3_step(insert);
            sqlite3_reset(insert);
            // Drops the SQLITE_STATIC pointers into undo and found from the statement.
            sqlite3_clear_bindings(insert);
            if (rc != SQLITE_DONE) {
                problem = sqlite3_errmsg(db);
                return done(driverError(rc) ? driverError(rc) : SystemError);
            }
        }
        done(NoError);
    }
    return NoError;
}

// Gives 16 + 1 + 16 + 1 + 16 = 50 characters for a 16-digit folder id; sequence 10 is written as
// 000000000000000a. The random last part tells apart ids of the same folder and sequence.
std::string makeTransactionId(std::string_view folderId, std::uint64_t sequence) {
    const std::uint64_t tag = randomNumber();
    char text[64];
    std::snprintf(text, sizeof text, "%.16s-%016llx-%016llx", std::string(folderId).c_str(),
                  static_cast<unsigned long long>(sequence), static_cast<unsigned long long>(tag));
    return text;
}

// The outputs are written only once the whole id fits. Sixteen hex digits fill 64 bits at most, so
// strtoull cannot overflow.
bool parseTransactionId(std::string_view id, std::string& folderId, std::uint64_t& sequence) {
    if (id.size() != 50 || id[16] != '-' || id[33] != '-') return false;
    if (!isHex(id.substr(0, 16)) || !isHex(id.substr(17, 16)) || !isHex(id.substr(34, 16))) return false;
    folderId.assign(id.substr(0, 16));
    sequence = std::strtoull(std::string(id.substr(17, 16)).c_str(), nullptr, 16);
    return true;
}

// 54 is the 50-character id and the four of ".tpj". The id must parse as well.
bool isJournalName(std::string_view fileName) {
    std::string folderId;
    std::uint64_t sequence;
    return fileName.size() == 54 && fileName.substr(50) == ".tpj" &&
           parseTransactionId(fileName.substr(0, 50), folderId, sequence);
}

// The same id under another ending: recoverJournals takes a draft as written before any database
// committed and does not read it.
std::string journalDraftName(std::string_view id) {
    return std::string(id) + ".tpw";
}

bool isJournalDraftName(std::string_view fileName) {
    std::string folderId;
    std::uint64_t sequence;
    return fileName.size() == 54 && fileName.substr(50) == ".tpw" &&
           parseTransactionId(fileName.substr(0, 50), folderId, sequence);
}

// ---- recovery ----------------------------------------------------------------------

void setProblemReporter(std::function<void(const std::string&)> r) {
    // Setting an empty function brings back the line on stderr.
    reporter() = std::move(r);
}

void reportProblem(const std::string& problem) {
    if (auto& r = reporter())
        r(problem);
    else
        std::fprintf(stderr, "kovantra storage: %s\n", problem.c_str());
}

namespace {

// Undoes `id` in every database of the journal that committed it. False when
// one could not be undone (the journal must stay).
bool undoJournal(const std::filesystem::path& folder, const std::string& id,
                 const std::vector<JournalEntry>& entries, std::chrono::milliseconds wait) {
    // A database that fails does not stop the rest: the others are still undone, and the journal
    // stays for the one left.
    bool complete = true;
    for (const JournalEntry& e : entries) {
        const std::filesystem::path path = folder / e.database;
        struct stat st {};
        // lstat looks at a link itself, not at its target, so a link is turned away by the check
        // below.
        if (::lstat(path.c_str(), &st) != 0) continue;  // removed since: nothing left to undo
        if (!S_ISREG(st.st_mode)) {
            reportProblem("journal " + id + ": " + e.database + " is not a plain file; left as it is");
            complete = false;
            continue;
        }
        int sqliteError = SQLITE_OK;
        auto c = Connection::openPrivate(path.string(), sqliteError, false, true);
        if (!c) {
            reportProblem("journal " + id + ": " + e.database + " cannot be opened to undo the transaction");
            complete = false;
            continue;
        }
        c->setLockWait(wait);
        // A database that never committed the transaction (or was undone
        // already) is left alone: its row can no longer come to name it, as
        // only the committer writes it and the caller holds the folder.
        std::string named;
        if (!readRowTransaction(*c, named)) {
            reportProblem("journal " + id + ": " + e.database +
                          " cannot be read; the transaction stays to be undone");
            complete = false;
            continue;
        }
        if (named != id) continue;
        if (c->exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            reportProblem("journal " + id + ": " + e.database +
                          " is locked; the transaction stays to be undone");
            complete = false;
            continue;
        }
        int rc = SQLITE_OK;
        std::string problem;
        // Read again now that BEGIN IMMEDIATE keeps other writers out; the first look was made
        // without that lock.
        const bool touched = rowTransaction(*c) == id;
        if (touched) {
            if (applyUndo(c->db(), e.undo, problem) != NoError) {
                rc = SQLITE_ABORT;
            } else {
                // The mark goes in the same SQLite transaction as the rows, so a crash keeps both
                // or neither, and a repeated recovery passes over a database already undone.
                rc = c->exec("UPDATE kovantra_txn SET txn = '', journal = '' WHERE one = 1");
            }
        }
        if (rc == SQLITE_OK) rc = c->exec("COMMIT");
        if (rc != SQLITE_OK) {
            // Fetched before the ROLLBACK, which would replace the connection's error message.
            if (problem.empty()) problem = sqlite3_errmsg(c->db());
            c->exec("ROLLBACK");
            reportProblem("journal " + id + ": " + e.database + " could not be undone (" + problem + ")");
            complete = false;
            continue;
        }
        std::string damage;
        // The undo is already committed, so damage found here is reported but does not hold the
        // journal back.
        if (touched && checkIntegrity(*c, true, damage) != NoError) reportProblem(e.database + ": " + damage);
    }
    return complete;
}

}  // namespace

bool undoCommitted(const std::filesystem::path& folder, const std::string& id,
                   const std::vector<JournalEntry>& entries, std::chrono::milliseconds wait) {
    // An exception counts as not undone: it is reported and answered with false instead of
    // reaching the caller.
    try {
        return undoJournal(folder, id, entries, wait);
    } catch (const std::exception& e) {
        reportProblem("journal " + id + ": undo stopped: " + e.what());
        return false;
    }
}

namespace {

// Recovers the folder's journals under its commit lock; false when one is left.
bool recoverJournals(FolderLock& lock, const FolderState& state, std::chrono::milliseconds wait) {
    bool complete = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(lock.folder(), error)) {
        const std::string name = entry.path().filename().string();
        const bool draft = isJournalDraftName(name);
        if (!draft && !isJournalName(name)) continue;
        std::string folderId;
        std::uint64_t sequence = 0;
        // The result needs no check: the name tests above have already parsed the same 50
        // characters.
        parseTransactionId(std::string_view(name).substr(0, 50), folderId, sequence);
        if (draft) {
            // A writer died while writing its journal, before any database
            // committed: there is nothing to undo. Only this folder's own
            // drafts are ours to remove.
            if (folderId == state.folderId &&
                entry.symlink_status(error).type() == std::filesystem::file_type::regular) {
                std::filesystem::remove(entry.path(), error);
                files::syncFolder(lock.folder());
            }
            continue;
        }
        if (folderId != state.folderId) {
            reportProblem("journal " + name + " belongs to another folder; left as it is");
            continue;
        }
        std::string data, id;
        std::vector<JournalEntry> entries;
        // The id inside must match the file's name, because the sequence judged below comes from
        // the name.
        if (!readJournal(entry.path(), data) || !decodeJournal(data, id, entries) || id + ".tpj" != name) {
            reportProblem("journal " + name + " is damaged; left as it is");
            continue;
        }
        // At or below the committed number the transaction passed its commit point and the journal
        // is merely left over. With committed at 7, journal 7 is removed at once, while journal 8
        // is undone first.
        if (sequence <= state.committed || undoJournal(lock.folder(), id, entries, wait)) {
            // Removed only after the undo: as long as the journal stands, an interrupted recovery
            // can be repeated.
            std::filesystem::remove(entry.path(), error);
            files::syncFolder(lock.folder());
        } else {
            complete = false;
        }
    }
    return complete;
}

}  // namespace

int recoverFolder(FolderLock& lock, std::chrono::milliseconds wait) {
    // A replace of whole files that died before its commit point is rolled
    // forward first (it holds no lock of the folder's, only its own).
    recoverReplacements(lock.folder());
    const FolderState state = lock.state();
    // Without a valid state there is neither a folder id nor a committed number to judge journals
    // by.
    if (!state.valid) return NoError;
    // beginCommit demands that the caller holds the transaction and gives SystemError otherwise.
    // It takes the reader byte exclusively, which keeps readers under the lock out of a
    // half-undone folder.
    if (const int rc = lock.beginCommit(wait)) return rc;
    bool complete = false;
    try {
        complete = recoverJournals(lock, state, wait);
    } catch (const std::exception& e) {
        // Nothing a folder holds may end the program: what is left stays to
        // be recovered, and the opener hears of it.
        reportProblem(std::string("recovery of ") + lock.folder().string() + " stopped: " + e.what());
    }
    // After an incomplete recovery the committing flag stays set, so the next beginRead or
    // beginWrite that finds it tries again.
    lock.endCommit(complete);
    return complete ? NoError : TransactionLogError;
}

int checkDatabase(Connection& c, FolderLock& lock, std::chrono::milliseconds wait) {
    const std::string txn = rowTransaction(c);
    std::string folderId;
    std::uint64_t sequence = 0;
    if (txn.empty() || !parseTransactionId(txn, folderId, sequence)) return NoError;
    const std::filesystem::path journal = lock.folder() / (txn + ".tpj");
    struct stat st {};
    const bool journalThere = ::lstat(journal.c_str(), &st) == 0;
    FolderState state = lock.state();
    if (!state.valid || folderId != state.folderId) {
        // A file brought from another folder: its transaction is known here
        // only if its journal came along, which this folder cannot apply.
        if (!journalThere) return NoError;
        reportProblem(std::filesystem::path(c.path()).filename().string() + " names transaction " + txn +
                      " of another folder");
        return TransactionLogError;
    }
    if (sequence <= state.committed) return NoError;
    // A transaction the caller already holds is used as it is and left open; only one begun here
    // is ended here.
    const bool holding = lock.holdsTransaction();
    if (!holding) {
        if (const int rc = lock.beginTransaction(wait)) return rc;
    }
    const int rc = recoverFolder(lock, wait);
    if (!holding) lock.endTransaction();
    (void)rc;
    // The database's own mark decides, not rc: recovery can fail over another file although this
    // one has been settled.
    if (rowTransaction(c) == txn) {
        // Read afresh, since the transaction may have been recorded as committed while this call
        // waited for the writer byte.
        state = lock.state();
        if (sequence <= state.committed) return NoError;
        reportProblem(std::filesystem::path(c.path()).filename().string() + " names transaction " + txn +
                      " whose journal is " + (journalThere ? "damaged or cannot be applied" : "missing"));
        return TransactionLogError;
    }
    return NoError;
}

// ---- integrity ---------------------------------------------------------------------

int checkIntegrity(Connection& c, bool quick, std::string& problem) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(c.db(), quick ? "PRAGMA quick_check" : "PRAGMA integrity_check", -1, &s,
                           nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(c.db());
        return InvalidDataFile;
    }
    std::string found;
    int rc;
    // The check gives one row per finding, or a single "ok" for a sound file; findings are joined
    // with "; ".
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string line = text ? text : "";
        if (line != "ok") found += (found.empty() ? "" : "; ") + line;
    }
    // A check cut short without a finding must not pass as sound, so the error message stands in
    // for one. It is fetched before the finalize.
    if (rc != SQLITE_DONE && found.empty()) found = sqlite3_errmsg(c.db());
    sqlite3_finalize(s);
    if (found.empty()) return NoError;
    problem = found;
    return rc == SQLITE_NOTADB ? InvalidStructure : InvalidDataFile;
}

int checkIntegrity(const std::filesystem::path& file, std::string& problem) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        problem = file.filename().string() + ": file not found";
        return FileNotFound;
    }
    int sqliteError = SQLITE_OK;
    auto c = Connection::openPrivate(file.string(), sqliteError, false, true);
    if (!c) {
        problem = file.filename().string() + ": cannot be opened";
        // Tells a file this user may not read from one that fails to open for another reason.
        return ::access(file.c_str(), R_OK) != 0 ? AccessDenied : SystemError;
    }
    std::string found;
    const int rc = checkIntegrity(*c, false, found);
    if (rc) problem = file.filename().string() + ": " + found;
    return rc;
}

}  // namespace storage
