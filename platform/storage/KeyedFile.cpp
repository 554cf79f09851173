// The keyed-file driver over SQLite. Every SQL text here is built from the
// declaration's names (checked by RecordLayout) and fixed words; every value
// goes in as a bound parameter.
#include "platform/storage/KeyedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <tuple>

#include "platform/runtime/Text.h"
#include "platform/storage/Connection.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/Journal.h"
#include "platform/storage/LockWait.h"
#include "platform/storage/PathLookup.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/RewrittenVersions.h"
#include "platform/storage/UndoColumns.h"

namespace storage {
namespace {

constexpr const char* metaSchema =
    "CREATE TABLE IF NOT EXISTS kovantra_tables (name TEXT PRIMARY KEY, layout TEXT NOT NULL, keys TEXT NOT "
    "NULL);"
    "CREATE TABLE IF NOT EXISTS kovantra_txn (one INTEGER PRIMARY KEY CHECK (one = 1), txn TEXT NOT NULL, "
    "journal TEXT NOT NULL);";
constexpr std::string_view tableSeparator = "\\!";
constexpr const char* singleTable = "records";
constexpr std::chrono::milliseconds statementWait{5000};
// A table's columns: rid, ver, then the record's columns, then its blobs.
constexpr int versionColumn = 1;
constexpr int firstRecordColumn = 2;

// The stored definitions of the two tables of ours, exactly as SQLite keeps them.
constexpr const char* tablesSql =
    "CREATE TABLE kovantra_tables (name TEXT PRIMARY KEY, layout TEXT NOT NULL, keys TEXT NOT NULL)";
constexpr const char* txnSql =
    "CREATE TABLE kovantra_txn (one INTEGER PRIMARY KEY CHECK (one = 1), txn TEXT NOT NULL, journal TEXT NOT "
    "NULL)";

// Holds one of the folder's locks for as long as it lives. A connection in a
// transaction of its own (a stream, a multi-file transaction) holds the
// writer lock, which keeps every other committer out already: it takes none.
template <int (FolderLock::*Begin)(std::chrono::milliseconds), void (FolderLock::*End)()>
class FolderHold {
  public:
    explicit FolderHold(Connection* c) {
        if (c && c->folderLock && !c->inTransaction()) {
            error_ = (c->folderLock.get()->*Begin)(c->lockWait());
            if (!error_) lock_ = c->folderLock.get();
        }
    }
    ~FolderHold() {
        if (lock_) (lock_->*End)();
    }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;
    int error() const { return error_; }

  private:
    FolderLock* lock_ = nullptr;
    int error_ = NoError;
};

// The reader lock around a read, so no read sees a multi-file transaction in
// one file and not in another.
using ReadHold = FolderHold<&FolderLock::beginRead, &FolderLock::endRead>;
// The writer lock (shared) around a single-file write.
using WriteHold = FolderHold<&FolderLock::beginWrite, &FolderLock::endWrite>;

// Runs `read` so that it sees no multi-file transaction in one file and not
// in another. Where the folder's commit counter is shared, the read takes no
// lock: it counts if no commit began or ended while it ran, else it runs
// again under the reader lock. `read` therefore fills only its own results
// and may run twice; it returns the driver's error.
//
// In a read pass (ReadPass.h) the file keeps its shared lock from here on. A
// commit of several files found under way may wait on the locks the pass
// keeps, so they are let go before the read waits for it; while the thread
// holds the writer byte (its own transaction, or a stream into another file
// of the folder, which reads here refuse the lock-free way) no one else can
// be committing, and the pass keeps them.
template <class Read>
int consistentRead(const std::shared_ptr<Connection>& connection, const Read& read) {
    Connection* c = connection.get();
    FolderLock* lock = c && c->folderLock && !c->inTransaction() ? c->folderLock.get() : nullptr;
    if (!lock) return read();
    std::uint32_t ticket = 0;
    if (lock->beginOptimisticRead(ticket)) {
        detail::holdForPass(connection);
        const int rc = read();
        if (lock->stillCurrent(ticket)) return rc;
    }
    if (lock->holdsWriter())
        detail::holdForPass(connection);  // nobody else commits in the folder while it lasts
    else
        detail::releaseHeldReads();
    if (const int rc = lock->beginRead(c->lockWait())) return rc;
    const int rc = read();
    lock->endRead();
    return rc;
}

// The birth of the file at `path` (FileBirth, Connection.h); false where the
// file system keeps none.
bool birthOf(const std::string& path, FileBirth& birth) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_INO | STATX_BTIME, &st) != 0 || !(st.stx_mask & STATX_BTIME))
        return false;
    birth = {makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino, st.stx_btime.tv_sec,
             st.stx_btime.tv_nsec};
    return true;
}

// The tables this process found defined exactly as declared, by file and
// table, with the file's schema cookie at the time: SQLite raises it with
// every change of a table, index, trigger or view, so while the file and its
// cookie are the same, a later open need not read and compare the
// definitions again.
struct CheckedSchema {
    FileBirth file;
    int cookie = 0;
    std::string layout, keys;
};
std::mutex checkedMutex;
std::map<std::string, CheckedSchema, std::less<>> checkedSchemas;

bool schemaChecked(const std::string& key, const FileBirth& file, int cookie, const RecordLayout& layout) {
    std::lock_guard lock(checkedMutex);
    const auto found = checkedSchemas.find(key);
    return found != checkedSchemas.end() && found->second.file == file && found->second.cookie == cookie &&
           found->second.layout == layout.layoutSignature() && found->second.keys == layout.keySignature();
}

void noteSchemaChecked(const std::string& key, const FileBirth& file, int cookie,
                       const RecordLayout& layout) {
    std::lock_guard lock(checkedMutex);
    checkedSchemas.insert_or_assign(
        key, CheckedSchema{file, cookie, layout.layoutSignature(), layout.keySignature()});
}

// A declaration as it was when its layout was built, held by value: a later
// declaration at the same address (a test's, made anew) is known for another
// by its contents.
struct DeclarationCopy {
    struct Field {
        std::string label, name;
        FieldType type;
        std::uint32_t offset, size;
        std::uint8_t digits, places;
        std::uint16_t dims[4];
        std::int16_t parent, over;
    };
    struct Key {
        std::string label;
        std::uint8_t flags;
        std::vector<KeyComponent> components;
    };
    std::string label;
    std::uint32_t recordLength = 0;
    std::vector<Field> fields;
    std::vector<Key> keys;

    explicit DeclarationCopy(const FileDeclaration& d) : label(d.label), recordLength(d.recordLength) {
        fields.reserve(d.fields.size());
        for (const FieldDeclaration& f : d.fields)
            fields.push_back({std::string(f.label), std::string(f.name), f.type, f.offset, f.size, f.digits,
                              f.places, {f.dims[0], f.dims[1], f.dims[2], f.dims[3]}, f.parent, f.over});
        keys.reserve(d.keys.size());
        for (const KeyDeclaration& k : d.keys)
            keys.push_back({std::string(k.label), k.flags, {k.components.begin(), k.components.end()}});
    }
    // Texts compared in line: a declaration is compared at every open of
    // its file, field by field.
    static bool same(std::string_view given, const std::string& kept) {
        return given.size() == kept.size() &&
               (given.empty() || std::memcmp(given.data(), kept.data(), given.size()) == 0);
    }
    bool sameAs(const FileDeclaration& d) const {
        if (d.recordLength != recordLength || d.fields.size() != fields.size() ||
            d.keys.size() != keys.size() || !same(d.label, label))
            return false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldDeclaration& f = d.fields[i];
            const Field& c = fields[i];
            if (f.type != c.type || f.offset != c.offset || f.size != c.size || f.digits != c.digits ||
                f.places != c.places || f.parent != c.parent || f.over != c.over ||
                !std::equal(std::begin(f.dims), std::end(f.dims), std::begin(c.dims)) ||
                !same(f.label, c.label) || !same(f.name, c.name))
                return false;
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const KeyDeclaration& k = d.keys[i];
            const Key& c = keys[i];
            if (k.flags != c.flags || !same(k.label, c.label) || k.components.size() != c.components.size())
                return false;
            for (std::size_t j = 0; j < c.components.size(); ++j)
                if (k.components[j].field != c.components[j].field ||
                    k.components[j].descending != c.components[j].descending)
                    return false;
        }
        return true;
    }
};

// Each declaration's checked layout, built once per process for each table
// it is opened as instead of once per logical thread that opens it. A layout
// never changes once built, so every open shares it. It is known by the
// declared fields and keys it was built from, not by the declaration that
// holds them: a thread's copy of a work file is another declaration (under
// its own name) over the same fields and keys, made anew by each thread.
struct BuiltLayout {
    DeclarationCopy declaration;
    std::string problem;
    std::shared_ptr<const RecordLayout> layout;
    std::vector<unsigned char> blank;  // the record as clearRecord leaves it
};
using LayoutKey = std::tuple<const FieldDeclaration*, const KeyDeclaration*, std::string>;
std::mutex layoutsMutex;
std::map<LayoutKey, BuiltLayout> builtLayouts;

void blankImage(const FileDeclaration& declaration, unsigned char* image);

// `blank`, when given, gets the declaration's blank record image, made with
// the layout.
std::shared_ptr<const RecordLayout> sharedLayout(const FileDeclaration& declaration, const std::string& table,
                                                 std::string& problem,
                                                 std::vector<unsigned char>* blank = nullptr) {
    std::lock_guard lock(layoutsMutex);
    LayoutKey key{declaration.fields.data(), declaration.keys.data(), table};
    if (const auto found = builtLayouts.find(key);
        found != builtLayouts.end() && found->second.declaration.sameAs(declaration)) {
        problem = found->second.problem;
        if (blank) *blank = found->second.blank;
        return found->second.layout;
    }
    BuiltLayout built{DeclarationCopy(declaration), checkDeclaration(declaration), nullptr, {}};
    auto layout = std::make_shared<RecordLayout>();
    if (built.problem.empty()) layout->build(declaration, table, built.problem);
    built.layout = std::move(layout);
    built.blank.assign(declaration.recordLength, 0);
    blankImage(declaration, built.blank.data());
    problem = built.problem;
    if (blank) *blank = built.blank;
    auto shared = built.layout;
    builtLayouts.insert_or_assign(std::move(key), std::move(built));
    return shared;
}

// Why an existing file could not be opened: never "not found".
int openFailure(const std::string& path) {
    if (::access(path.c_str(), R_OK) != 0)
        return errno == EACCES || errno == EPERM ? AccessDenied : SystemError;
    return SystemError;
}

}  // namespace

namespace {

// Blank text, zero numbers over a whole record image.
void blankImage(const FileDeclaration& declaration, unsigned char* image) {
    std::fill(image, image + declaration.recordLength, 0);
    for (const FieldDeclaration& f : declaration.fields) {
        if (!inRecord(f) || f.type == FieldType::Group || f.over >= 0) continue;
        unsigned char* p = image + f.offset;
        const std::uint32_t elements = elementCount(f), width = f.size / elements;
        for (std::uint32_t e = 0; e < elements; ++e, p += width) {
            if (f.type == FieldType::String) std::memset(p, ' ', width);
            if (f.type == FieldType::Decimal || f.type == FieldType::PDecimal) packScaled(p, width, 0);
        }
    }
}

}  // namespace

KeyedFile::KeyedFile(const FileDeclaration& declaration) : declaration_(declaration) {
    std::string table = singleTable;
    const std::string declared(declaration_.physicalName);
    if (const auto cut = declared.find(tableSeparator); cut != std::string::npos)
        table = declared.substr(cut + tableSeparator.size());
    layout_ = sharedLayout(declaration_, table, layoutProblem_, &blank_);
    buffer_ = blank_;
    blobs_.resize(declaration_.fields.size());
}

KeyedFile::~KeyedFile() {
    close();
}

void KeyedFile::clearRecord() {
    std::copy(blank_.begin(), blank_.end(), buffer_.begin());
    for (auto& b : blobs_) b.clear();
}

std::string& KeyedFile::blob(int field) {
    return blobs_.at(field);
}

std::string KeyedFile::name() const {
    return currentName(declaration_);
}

int KeyedFile::resolve(bool forCreate) {
    std::string n = name();
    tableName_.clear();
    resolvedRegularFile_ = false;
    if (const auto cut = n.find(tableSeparator); cut != std::string::npos) {
        tableName_ = n.substr(cut + tableSeparator.size());
        n = n.substr(0, cut);
        if (tableName_.empty()) return InvalidFileName;
    }
    // A NAME variable may name another table than the declaration's literal did.
    const std::string table = tableName_.empty() ? singleTable : tableName_;
    if (layoutProblem_.empty() && layout_->table() != sqlName(table)) {
        layout_ = sharedLayout(declaration_, table, layoutProblem_);
        if (!layoutProblem_.empty()) return InvalidFileName;
    }
    if (n.empty()) return InvalidFileName;
    if (inMemory()) {
        databasePath_ = "memory:" + n;
        return NoError;
    }
    // What the lookups learnt of the path they give spares asking again.
    std::filesystem::path path;
    std::filesystem::file_status status;
    // Mostly a name without its extension, of a file spelled as on disk: one
    // look finds it, without taking its path apart.
    if (const auto slash = n.find_last_of("/\\");
        n.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) {
        if (std::string given; lookUpAsGiven(n + ".tps", given, status)) {
            databasePath_ = std::move(given);
            resolvedRegularFile_ = std::filesystem::is_regular_file(status);
            return NoError;
        }
    }
    std::optional<std::filesystem::path> tpsLookedUp;
    std::string slashed = n;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (!std::filesystem::path(slashed).has_extension()) {
        // Names come without the extension: the file with it, spelled as
        // given, is found without reading through the folder for the name
        // alone (which no file carries).
        std::filesystem::path withTps = lookUpPath(n + ".tps", status);
        std::error_code e;
        if (status.type() == std::filesystem::file_type::none) status = std::filesystem::status(withTps, e);
        if (std::filesystem::exists(status))
            path = std::move(withTps);
        else
            tpsLookedUp = std::move(withTps);
    }
    if (path.empty()) path = lookUpPath(n, status);
    if (!path.has_extension()) {
        std::filesystem::path withTps = path;
        withTps += ".tps";
        std::error_code e;
        status = std::filesystem::status(withTps, e);
        if (!std::filesystem::exists(status)) {
            // an existing ".TPS" / ".Tps" spelling wins over the code's
            withTps = tpsLookedUp ? *tpsLookedUp : lookUpPath(n + ".tps");
            status = {};
        }
        path = withTps;
    }
    std::error_code e;
    if (!std::filesystem::exists(status) && !std::filesystem::is_directory(path.parent_path(), e))
        return forCreate ? PathNotFound : FileNotFound;
    databasePath_ = path.string();
    // Read by open at once, before anything can change the file.
    resolvedRegularFile_ = std::filesystem::is_regular_file(status);
    return NoError;
}

int KeyedFile::open(std::uint8_t mode) {
    if (isOpen()) return fail(FileAlreadyOpen);
    statements_.clear();
    seekStatements_.clear();
    if (!layoutProblem_.empty()) return fail(InvalidStructure);
    if (int rc = resolve(false)) return fail(rc);
    if (inMemory()) {
        // Memory tables belong to the process: no file, no sharing modes.
        connection_ = Connection::inMemory(databasePath_);
        mode_ = mode;
        if (int rc = validate(FileLook{})) {
            connection_.reset();
            return fail(rc == InvalidStructure ? FileNotFound : rc);
        }
        set(-1);
        currentRid_ = notDuplicateOf_ = 0;
        return ok();
    }
    std::error_code e;
    if (!resolvedRegularFile_ && !std::filesystem::is_regular_file(databasePath_, e))
        return fail(FileNotFound);
    int shared = NoError;
    waitFor(recoverWait_, [&] {
        shared = shareLock_.acquire(databasePath_ + "-lock", mode);
        return shared != AccessDenied;
    });
    if (shared) return fail(shared);
    int sqliteError = SQLITE_OK;
    FileLook look;
    connection_ = Connection::forCurrentThread(databasePath_, sqliteError, &look);
    if (!connection_) {
        shareLock_.release();
        return fail(openFailure(databasePath_));
    }
    if (!connection_->inTransaction()) connection_->setLockWait(statementWait);
    mode_ = mode;
    if (int rc = validate(look)) {
        connection_.reset();
        shareLock_.release();
        return fail(rc);
    }
    order_ = -1;
    anchor_ = Anchor::Start;
    cache_.clear();
    cacheNext_ = 0;
    currentRid_ = 0;
    return ok();
}

int KeyedFile::validate(const FileLook& look) {
    Connection& c = *connection_;
    const std::string table = tableName_.empty() ? singleTable : tableName_;
    // The checks below read the file under one shared lock, taken at their
    // first statement instead of at each: in the caller's read pass, which
    // keeps it for the reads after them, else in one of their own, let go
    // when they are done. A wait for the folder's locks below lets it go
    // again (waitFor does).
    std::optional<ReadPass> checks;
    if (!inMemory()) {
        checks.emplace();
        detail::holdForPass(connection_);
    }
    // A connection whose file has not changed since the checks below found
    // it sound for this table and layout is not checked again: SQLite's data
    // version of the file, read under the shared lock taken above, moves
    // with every change of it. Only a transaction a writer may have left
    // behind in the folder meanwhile is looked for again.
    const auto dataVersion = [&c](unsigned& version) {
        return sqlite3_txn_state(c.db(), "main") != SQLITE_TXN_NONE &&
               sqlite3_file_control(c.db(), "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
    };
    unsigned versionBefore = 0;
    const bool versioned = !inMemory() && dataVersion(versionBefore);
    if (versioned) {
        std::erase_if(c.checked,
                      [&](const Connection::Checked& k) { return k.dataVersion != versionBefore; });
        for (const Connection::Checked& k : c.checked) {
            if (k.layout != layout_ || k.table != table) continue;
            if (!c.inTransaction() && c.folderLock)
                return checkDatabase(c, *c.folderLock, std::max(recoverWait_, statementWait));
            return NoError;
        }
    }
    const int rc = [&]() -> int {
        // A file this process found defined as declared is known again by its
        // birth and schema cookie: its definitions are not read again. The look
        // that chose the connection saw the file the connection reads.
        FileBirth birth = look.birth;
        const bool known = !inMemory() && (look.looked ? look.born : birthOf(databasePath_, birth));
        const std::string checkedKey = known ? databasePath_ + '\0' + table : std::string();
        int cookie = 0;
        bool checked = false;
        if (known) {
            if (sqlite3_stmt* version = c.statement("PRAGMA schema_version")) {
                if (sqlite3_step(version) == SQLITE_ROW) {
                    cookie = sqlite3_column_int(version, 0);
                    checked = schemaChecked(checkedKey, birth, cookie, *layout_);
                }
                sqlite3_reset(version);
            }
        }
        if (!inMemory()) {
            if (!checked)
                if (const int rc = checkSchema()) return rc;
            if (!c.inTransaction() && c.folderLock)
                if (const int rc = checkDatabase(c, *c.folderLock, std::max(recoverWait_, statementWait)))
                    return rc;
        }
        sqlite3_stmt* s = c.statement("SELECT layout, keys FROM kovantra_tables WHERE name = ?1");
        if (!s) {
            const int code = sqlite3_errcode(c.db());
            return code == SQLITE_ERROR ? InvalidStructure
                                        : driverError(code);  // no meta table: not our file
        }
        // Read as every other read is: one that sees a multi-file commit under
        // way (or a committer dead halfway) reads again under the folder's
        // reader lock, which recovers the folder first.
        // The row's texts are compared where SQLite holds them, not copied.
        const auto sameText = [s](int column, const std::string& expected) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
            return text && std::string_view(
                               text, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) == expected;
        };
        int found = SQLITE_OK;
        bool layoutSame = false, keysSame = false;
        if (const int rc = consistentRead(connection_, [&] {
                bindText(s, 1, table);
                found = sqlite3_step(s);
                if (found == SQLITE_ROW) {
                    layoutSame = sameText(0, layout_->layoutSignature());
                    keysSame = sameText(1, layout_->keySignature());
                }
                sqlite3_reset(s);
                return NoError;
            }))
            return rc;
        if (found != SQLITE_ROW)
            return found == SQLITE_DONE ? (tableName_.empty() ? InvalidStructure : FileNotFound)
                                        : driverError(found);
        if (!layoutSame) return InvalidStructure;
        if (!keysSame) return KeysNeedRebuild;
        if (checked) return NoError;
        // The table must be declared exactly as we make it; each key's index
        // too (one dropped, added or changed behind our back needs the keys built).
        sqlite3_stmt* defined = c.statement("SELECT type, name, sql FROM sqlite_schema WHERE tbl_name = ?1");
        if (!defined) return InvalidStructure;
        bindText(defined, 1, table);
        const auto indexes = layout_->createIndexSql();
        std::size_t matched = 0;
        bool tableOk = false, indexesOk = true;
        int rc;
        while ((rc = sqlite3_step(defined)) == SQLITE_ROW) {
            const auto column = [&](int i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(defined, i));
                return std::string(text ? text : "");
            };
            const std::string type = column(0), sql = column(2);
            if (type == "table") {
                tableOk = sql == layout_->createTableSql();
            } else if (type == "index") {
                if (sql.empty()) continue;  // SQLite's own index of a primary key or unique column
                if (std::find(indexes.begin(), indexes.end(), sql) != indexes.end())
                    ++matched;
                else
                    indexesOk = false;
            }
        }
        sqlite3_reset(defined);
        if (rc != SQLITE_DONE) return driverError(rc);
        if (!tableOk) return InvalidStructure;
        if (!indexesOk || matched != indexes.size()) return KeysNeedRebuild;
        if (known) noteSchemaChecked(checkedKey, birth, cookie, *layout_);
        return NoError;
    }();
    // Noted only where the file stayed as it was all through the checks.
    unsigned versionAfter = 0;
    if (rc == NoError && versioned && dataVersion(versionAfter) && versionAfter == versionBefore &&
        c.checked.size() < 8)
        c.checked.push_back({table, layout_, versionAfter});
    return rc;
}

int KeyedFile::checkSchema() {
    // Our two tables exactly as made, and no trigger or view anywhere: a
    // trigger would run on every write, a view could stand in for a table.
    Connection& c = *connection_;
    sqlite3_stmt* s = c.statement(
        "SELECT type, name, sql FROM sqlite_schema WHERE type IN ('trigger', 'view') OR "
        "name IN ('kovantra_tables', 'kovantra_txn')");
    if (!s) {
        const int code = sqlite3_errcode(c.db());
        return code == SQLITE_ERROR || code == SQLITE_NOTADB ? InvalidStructure : openFailure(databasePath_);
    }
    int found = 0, rc;
    bool ok = true;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
        const std::string sql = text ? text : "";
        if (type != "table" || (name == "kovantra_tables" ? sql != tablesSql : sql != txnSql))
            ok = false;
        else
            ++found;
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        const int code = rc & 0xFF;
        return code == SQLITE_NOTADB                             ? InvalidStructure
               : code == SQLITE_CANTOPEN || code == SQLITE_IOERR ? openFailure(databasePath_)
                                                                 : driverError(rc);
    }
    // A file made before the transaction table existed has only the first.
    return ok && found >= 1 ? NoError : InvalidStructure;
}

int KeyedFile::create() {
    if (isOpen()) return fail(FileAlreadyOpen);
    if (!layoutProblem_.empty()) return fail(InvalidStructure);
    if (int rc = resolve(true)) return fail(rc);
    ShareLock guard;
    std::unique_ptr<Connection> own;
    Connection* c = nullptr;
    // A file of one table is replaced as a whole, whatever it held: the new
    // one is made beside it and takes its name only once it is complete, so
    // a create that fails halfway (a full disk, no descriptor left) leaves
    // the old file as it was.
    std::string building;
    auto failCreate = [&](int code) {
        own.reset();
        if (!building.empty()) {
            std::error_code e;
            std::filesystem::remove(building, e);
            std::filesystem::remove(building + "-journal", e);
        }
        return fail(code);
    };
    auto fileFailure = [](int error) {
        return error == EACCES || error == EPERM || error == EROFS ? AccessDenied
               : error == ENOSPC || error == EDQUOT                ? DiskFull
                                                                   : SystemError;
    };
    if (inMemory()) {
        c = Connection::inMemory(databasePath_).get();
    } else {
        if (int rc = guard.acquire(databasePath_ + "-lock", open_mode::readWrite | open_mode::denyAll))
            return fail(rc);
        struct stat st {};
        const bool exists = ::lstat(databasePath_.c_str(), &st) == 0;
        // A file that is there but cannot be opened (another user's) is
        // never replaced: that would erase what it holds.
        if (exists) {
            const int probe =
                S_ISREG(st.st_mode) ? ::open(databasePath_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW) : -1;
            if (probe < 0) return fail(S_ISREG(st.st_mode) ? fileFailure(errno) : AccessDenied);
            ::close(probe);
        }
        std::string target = databasePath_;
        if (tableName_.empty()) {
            building = target = databasePath_ + "-new";
            std::error_code e;
            std::filesystem::remove(building, e);
            std::filesystem::remove(building + "-journal", e);
        }
        if (!exists || tableName_.empty()) {
            // Made here so it gets the folder's group and modes; SQLite gives its
            // own journal the same.
            const std::filesystem::path folder = std::filesystem::path(databasePath_).parent_path();
            const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                  folderFileMode(folder));
            if (fd < 0) return failCreate(fileFailure(errno));
            adoptFolderOwnership(fd, folder);
            ::close(fd);
        }
        int sqliteError = SQLITE_OK;
        own = Connection::openPrivate(target, sqliteError, true, true);
        if (!own) return failCreate(openFailure(target));
        c = own.get();
    }
    const std::string table = tableName_.empty() ? singleTable : tableName_;
    std::string sql = std::string("BEGIN IMMEDIATE;") + metaSchema + "DROP TABLE IF EXISTS " +
                      sqlName(table) + ";" + layout_->createTableSql() + ";";
    for (const std::string& index : layout_->createIndexSql()) sql += index + ";";
    if (int rc = c->exec(sql.c_str())) {
        c->exec("ROLLBACK");
        return failCreate(rc == SQLITE_ERROR ? InvalidStructure : driverError(rc));
    }
    sqlite3_stmt* s =
        c->statement("INSERT OR REPLACE INTO kovantra_tables (name, layout, keys) VALUES (?1, ?2, ?3)");
    bindText(s, 1, table);
    bindText(s, 2, layout_->layoutSignature());
    bindText(s, 3, layout_->keySignature());
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE || (rc = c->exec("COMMIT")) != SQLITE_OK) {
        c->exec("ROLLBACK");
        return failCreate(driverError(rc) ? driverError(rc) : SystemError);
    }
    if (!building.empty()) {
        own.reset();
        // The old file's rollback journal must not meet the new file.
        std::error_code e;
        std::filesystem::remove(databasePath_ + "-journal", e);
        if (::rename(building.c_str(), databasePath_.c_str()) != 0) return failCreate(fileFailure(errno));
    }
    return ok();
}

int KeyedFile::close() {
    if (!isOpen()) return fail(FileNotOpen);
    while (connection_->streamDepth > 0) flush();
    rewritten::forget(this);
    statements_.clear();
    seekStatements_.clear();
    connection_.reset();
    shareLock_.release();
    cache_.clear();
    spare_.clear();
    moved_.clear();
    currentRid_ = 0;
    return ok();
}

int KeyedFile::remove() {
    if (isOpen()) return fail(AccessDenied);
    if (int rc = resolve(false)) return fail(rc);
    ShareLock guard;
    if (int rc = guard.acquire(databasePath_ + "-lock", open_mode::readWrite | open_mode::denyAll))
        return fail(rc);
    std::error_code e;
    if (!std::filesystem::exists(databasePath_, e)) {
        guard.releaseAndRemove();
        return fail(FileNotFound);
    }
    if (tableName_.empty()) {
        if (!std::filesystem::remove(databasePath_, e)) return fail(SystemError);
        std::filesystem::remove(databasePath_ + "-journal", e);
        guard.releaseAndRemove();
        return ok();
    }
    int sqliteError = SQLITE_OK;
    auto c = Connection::openPrivate(databasePath_, sqliteError);
    if (!c) return fail(driverError(sqliteError));
    sqlite3_stmt* s = c->statement("DELETE FROM kovantra_tables WHERE name = ?1");
    if (!s) return fail(InvalidStructure);
    bindText(s, 1, tableName_);
    c->exec("BEGIN IMMEDIATE");
    sqlite3_step(s);
    sqlite3_reset(s);
    const std::string drop = "DROP TABLE IF EXISTS " + sqlName(tableName_);
    if (c->exec(drop.c_str()) != SQLITE_OK || c->exec("COMMIT") != SQLITE_OK) {
        c->exec("ROLLBACK");
        return fail(SystemError);
    }
    return ok();
}

int KeyedFile::rename(const std::string& newName) {
    if (isOpen()) return fail(AccessDenied);
    if (int rc = resolve(false)) return fail(rc);
    if (!tableName_.empty()) return fail(NotSupported);
    ShareLock guard;
    if (int rc = guard.acquire(databasePath_ + "-lock", open_mode::readWrite | open_mode::denyAll))
        return fail(rc);
    std::filesystem::path target = lookUpPath(newName);
    if (!target.has_extension()) target += ".tps";
    std::error_code e;
    if (!std::filesystem::exists(databasePath_, e)) {
        guard.releaseAndRemove();
        return fail(FileNotFound);
    }
    // Renaming over a file someone has open would pull it from under them and
    // lose what they write next: refused, as the target's open refuses it.
    ShareLock targetGuard;
    if (!std::filesystem::exists(target, e) || !std::filesystem::equivalent(target, databasePath_, e))
        if (int rc =
                targetGuard.acquire(target.string() + "-lock", open_mode::readWrite | open_mode::denyAll))
            return fail(rc);
    std::filesystem::rename(databasePath_, target, e);
    if (e) {
        if (!std::filesystem::exists(target, e)) targetGuard.releaseAndRemove();
        return fail(AccessDenied);
    }
    guard.releaseAndRemove();
    return ok();
}

int KeyedFile::send(std::string_view command) {
    const auto eq = command.find('=');
    std::string key(command.substr(0, eq));
    for (char& ch : key) ch = rt::upperChar(ch);
    const std::string value = eq == std::string_view::npos ? "" : std::string(command.substr(eq + 1));
    if (key == "RECOVER") {
        recoverWait_ = std::chrono::seconds(std::atol(value.c_str()));
        return ok();
    }
    // Quick scans and full builds need nothing different of an SQLite file.
    if (key == "QUICKSCAN" || key == "FULLBUILD") return ok();
    return fail(NotSupported);
}

long KeyedFile::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    sqlite3_stmt* s = cached(Count, [&] { return "SELECT count(*) FROM " + layout_->table(); });
    if (!s) return fail(InvalidStructure), -1;
    long n = -1;
    const int rc = consistentRead(connection_, [&] {
        const int step = sqlite3_step(s);
        n = step == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(s, 0)) : -1;
        sqlite3_reset(s);
        return step == SQLITE_ROW ? NoError : driverError(step) ? driverError(step) : SystemError;
    });
    if (rc) return fail(rc), -1;
    ok();
    return n;
}

int KeyedFile::writeAllowed() {
    if (!isOpen()) return fail(FileNotOpen);
    if ((mode_ & 0x0F) == open_mode::readOnly) return fail(AccessDenied);
    return NoError;
}

int KeyedFile::stepWrite(sqlite3_stmt* s) {
    if (!s) return fail(driverError(sqlite3_errcode(connection_->db())));
    WriteHold hold(connection_.get());
    if (hold.error()) {
        sqlite3_reset(s);
        return fail(hold.error());
    }
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) return fail(driverError(rc));
    connection_->noteWrite();
    return NoError;
}

int KeyedFile::empty() {
    if (int rc = writeAllowed()) return rc;
    if (!shareLock_.exclusive() && !inMemory()) return fail(AccessDenied);
    if (int rc = stepWrite(connection_->statement("DELETE FROM " + layout_->table()))) return rc;
    currentRid_ = 0;
    return ok();
}

int KeyedFile::build() {
    return build(-1);
}

int KeyedFile::build(int key) {
    if (!layoutProblem_.empty()) return fail(InvalidStructure);
    std::unique_ptr<Connection> own;
    ShareLock guard;
    Connection* c = connection_.get();
    if (!c) {
        if (int rc = resolve(false)) return fail(rc);
        if (int rc = guard.acquire(databasePath_ + "-lock", open_mode::readWrite | open_mode::denyAll))
            return fail(rc);
        int sqliteError = SQLITE_OK;
        own = Connection::openPrivate(databasePath_, sqliteError);
        if (!own) return fail(driverError(sqliteError));
        c = own.get();
    }
    if (key >= static_cast<int>(layout_->keys().size())) return fail(NotSupported);
    const bool begun = !c->inTransaction();
    if (begun && c->exec("BEGIN IMMEDIATE") != SQLITE_OK) return fail(AccessDenied);
    // Indexes of this table not declared (or declared differently) go; the
    // declared ones are made anew, so the stored definition always matches.
    std::string sql;
    sqlite3_stmt* s = c->statement(
        "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    if (!s) {
        if (begun) c->exec("ROLLBACK");
        return fail(InvalidStructure);
    }
    bindText(s, 1, tableName_.empty() ? singleTable : tableName_);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const std::string index = sqlName(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        if (key < 0 || index == layout_->keys()[key].index) sql += "DROP INDEX " + index + ";";
    }
    sqlite3_reset(s);
    int rc = c->exec(sql.c_str());
    const auto creates = layout_->createIndexSql();
    for (std::size_t k = 0; k < creates.size() && rc == SQLITE_OK; ++k) {
        if (key >= 0 && static_cast<int>(k) != key) continue;
        if (buildProgress_)
            buildProgress_(static_cast<int>(k * 100 / creates.size()), declaration_.keys[k].label);
        rc = c->exec(creates[k].c_str());
    }
    if (rc == SQLITE_OK) {
        sqlite3_stmt* u = c->statement("UPDATE kovantra_tables SET keys = ?1 WHERE name = ?2");
        bindText(u, 1, layout_->keySignature());
        bindText(u, 2, tableName_.empty() ? singleTable : tableName_);
        rc = sqlite3_step(u) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(c->db());
        sqlite3_reset(u);
    }
    if (rc != SQLITE_OK) {
        if (begun) c->exec("ROLLBACK");
        return fail(driverError(rc));
    }
    if (begun && (rc = c->exec("COMMIT")) != SQLITE_OK) return fail(driverError(rc));
    c->noteWrite();
    if (buildProgress_) buildProgress_(100, "");
    return ok();
}

// ---- reading -----------------------------------------------------------------

std::string KeyedFile::selectList() const {
    std::string list = "rid, ver, " + layout_->columnList();
    for (const std::string& b : layout_->blobColumns()) list += ", " + b;
    return list;
}

std::string KeyedFile::orderSql(bool forward) const {
    const char* up = forward ? " ASC" : " DESC";
    const char* down = forward ? " DESC" : " ASC";
    if (order_ < 0) return std::string("rid") + up;
    const KeyPlan& k = layout_->keys()[order_];
    std::string sql;
    for (std::size_t j = 0; j < k.terms.size(); ++j) sql += k.terms[j] + (k.descending[j] ? down : up) + ", ";
    return sql + "rid" + up;
}

// A read on from a position asks for the records after the anchor one level
// at a time, deepest first: level L keeps the first L key components equal to
// the anchor's and moves past it on component L + 1 (at level n, past the
// anchor's row id). Each level is equalities plus one inequality on a single
// indexed column, which SQLite always answers by searching the key's index. A
// row value "(a COLLATE KVNOCASE, rid) > (?, ?)" or an OR of such terms would
// say the same in one statement, but the planner matches neither a collated
// row value nor mixed directions to the index and scans the whole file.
// Parameters: ?1..?n the anchor's key values, ?n+1 its row id, ?n+2 the
// limit, ?n+3.. the range's values.
std::string KeyedFile::seekSql(bool forward, std::size_t level, int blankSide) const {
    // Built once per shape and open, but of a hundred-odd column names: in
    // one string, without a temporary for each term.
    const std::vector<std::string> noTerms;
    const std::vector<std::string>& terms = order_ >= 0 ? layout_->keys()[order_].terms : noTerms;
    std::string sql = "SELECT rid, ver, ";
    sql.reserve(layout_->columnList().size() + 512);
    if (readColumns_ < 0) {
        sql += layout_->columnList();
        for (const std::string& b : layout_->blobColumns()) sql.append(", ").append(b);
    } else {
        const auto& wanted = columnSets_[static_cast<std::size_t>(readColumns_)].columns;
        for (std::size_t j = 0; j < wanted.size(); ++j)
            sql.append(j ? ", " : "").append(layout_->columns()[wanted[j]].name);
    }
    sql.append(" FROM ").append(layout_->table());
    bool first = true;
    const auto where = [&]() -> std::string& {
        sql += first ? " WHERE " : " AND ";
        first = false;
        return sql;
    };
    const auto parameter = [&](std::size_t number) -> std::string& {
        return sql.append(std::to_string(number));
    };
    if (order_ >= 0 && !layout_->keys()[order_].emptyFilter.empty())
        where() += layout_->keys()[order_].emptyFilter;
    if (anchor_ != Anchor::Start) {
        for (std::size_t j = 0; j < level && j < terms.size(); ++j) {
            where().append(terms[j]).append(" = ?");
            parameter(j + 1);
        }
        const bool inclusive = anchor_ != Anchor::Record;
        if (anchor_ == Anchor::Values && level == anchorDepth_) {
            // The values' own level: every record holding them, in key order.
        } else if (level < terms.size()) {
            const bool greater = forward != layout_->keys()[order_].descending[level];
            where().append(terms[level]).append(greater ? " > ?" : " < ?");
            parameter(level + 1);
        } else if (anchor_ != Anchor::Values) {
            where().append("rid").append(forward ? (inclusive ? " >= ?" : " > ?")
                                                 : (inclusive ? " <= ?" : " < ?"));
            parameter(terms.size() + 1);
        }
    }
    // A range: the leading components equal to the values given when it was set.
    for (std::size_t j = 0; j < rangeComponents_; ++j) {
        where().append(terms[j]).append(" = ?");
        parameter(terms.size() + 3 + j);
    }
    // One side of the blanks of the component after the range (see blankSkipComponent).
    if (blankSide != 0)
        where().append(terms[rangeComponents_]).append(blankSide < 0 ? " < ''" : " > ''");
    // A view's condition: its constants follow the range's values.
    if (condition_) {
        std::string condition;
        int first = static_cast<int>(terms.size() + 3 + rangeComponents_);
        conditionSql(*condition_, condition, first);
        where().append("(").append(condition).append(")");
    }
    // Every component equal on a unique key is one record at most; the planner
    // does not know that of a partial index and would sort it.
    const bool oneRecord =
        anchor_ != Anchor::Start && level == terms.size() && order_ >= 0 && layout_->keys()[order_].unique;
    if (!oneRecord) sql.append(" ORDER BY ").append(orderSql(forward));
    sql.append(" LIMIT ?");
    return parameter(terms.size() + 2);
}

namespace {

// Whether `condition` passes no record whose `field` is blank.
bool wantsNotBlank(const FieldCondition& condition, int field) {
    if (condition.kind == FieldCondition::Kind::And)
        return std::any_of(condition.operands.begin(), condition.operands.end(),
                           [field](const FieldCondition& c) { return wantsNotBlank(c, field); });
    return condition.kind == FieldCondition::Kind::Compare && condition.field == field &&
           condition.op == FieldCondition::Op::NotEqual && condition.isText && rt::clip(condition.text).empty();
}

}  // namespace

// A read from the start whose condition passes no record with the order's
// component after the range blank need not step over the blank ones. A text
// column holds its value clipped, so under the key's collation (trailing
// blanks not significant) the blank values are exactly those equal to '',
// and they lie together in the key's index: after the values that sort below
// '' (a control character before any other non-blank) and before the rest.
// Two searches, one each side of '', read in key order every record the
// condition can pass and no blank one. Returns that component, or -1.
int KeyedFile::blankSkipComponent() const {
    if (anchor_ != Anchor::Start || !condition_ || order_ < 0) return -1;
    const KeyPlan& key = layout_->keys()[static_cast<std::size_t>(order_)];
    if (rangeComponents_ >= key.columns.size()) return -1;
    const std::string& term = key.terms[rangeComponents_];
    if (!term.ends_with(" COLLATE KVNOCASE") && !term.ends_with(" COLLATE KVTEXT")) return -1;
    const Column& c = layout_->columns()[static_cast<std::size_t>(key.columns[rangeComponents_])];
    if (!c.text() || conditionColumn(c.field) != key.columns[rangeComponents_]) return -1;
    return wantsNotBlank(*condition_, c.field) ? static_cast<int>(rangeComponents_) : -1;
}

sqlite3_stmt* KeyedFile::seekStatement(bool forward, std::size_t level, int blankSide) {
    const SeekShape shape{order_,
                          forward,
                          level,
                          static_cast<int>(anchor_),
                          anchor_ == Anchor::Values && level == anchorDepth_,
                          rangeComponents_,
                          condition_.get(),
                          blankSide,
                          readColumns_};
    // A shape's statement refers to the same parameters at every use, and
    // fetchStatement binds each of them anew.
    for (const auto& [known, statement] : seekStatements_)
        if (known == shape) {
            sqlite3_reset(statement);
            return statement;
        }
    sqlite3_stmt* s = connection_->statement(seekSql(forward, level, blankSide));
    if (s) seekStatements_.emplace_back(shape, s);
    return s;
}

int KeyedFile::conditionColumn(int field) const {
    int found = -1;
    const auto& columns = layout_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field != field) continue;
        if (found >= 0) return -1;  // an array: several columns
        found = static_cast<int>(i);
    }
    return found;
}

bool KeyedFile::comparable(const FieldCondition& comparison) const {
    if (comparison.kind != FieldCondition::Kind::Compare || !layout_->table().size()) return false;
    const int column = conditionColumn(comparison.field);
    if (column < 0) return false;
    const Column& c = layout_->columns()[static_cast<std::size_t>(column)];
    if (declaration_.fields[static_cast<std::size_t>(c.field)].over >= 0) return false;
    switch (c.type) {
        case FieldType::Byte:
        case FieldType::Short:
        case FieldType::UShort:
        case FieldType::Long:
        case FieldType::ULong:
        case FieldType::Date:
        case FieldType::Time:
            if (comparison.op == FieldCondition::Op::Match || comparison.op == FieldCondition::Op::NoMatch)
                return comparison.isText;
            return !comparison.isText && comparison.op != FieldCondition::Op::Contains;
        case FieldType::String:
            if (comparison.op == FieldCondition::Op::Match || comparison.op == FieldCondition::Op::NoMatch)
                return comparison.isText;
            // A constant ending in a blank could meet the record's padding, which the column does not hold.
            if (comparison.op == FieldCondition::Op::Contains)
                return comparison.isText && !comparison.text.empty() && comparison.text.back() != ' ';
            return comparison.isText && (comparison.op == FieldCondition::Op::Equal ||
                                         comparison.op == FieldCondition::Op::NotEqual);
        default:
            return false;
    }
}

int KeyedFile::setCondition(std::shared_ptr<const FieldCondition> condition) {
    if (condition) {
        std::vector<const FieldCondition*> pending{condition.get()};
        while (!pending.empty()) {
            const FieldCondition* c = pending.back();
            pending.pop_back();
            if (c->kind == FieldCondition::Kind::Compare) {
                if (!comparable(*c)) return fail(NotSupported);
            } else {
                if (c->operands.size() < 2) return fail(NotSupported);
                for (const FieldCondition& operand : c->operands) pending.push_back(&operand);
            }
        }
    }
    condition_ = std::move(condition);
    seekStatements_.clear();
    return ok();
}

void KeyedFile::conditionSql(const FieldCondition& condition, std::string& sql, int& parameter) const {
    if (condition.kind != FieldCondition::Kind::Compare) {
        const char* joiner = condition.kind == FieldCondition::Kind::And ? " AND " : " OR ";
        sql += "(";
        for (std::size_t i = 0; i < condition.operands.size(); ++i) {
            if (i) sql += joiner;
            conditionSql(condition.operands[i], sql, parameter);
        }
        sql += ")";
        return;
    }
    static const char* const ops[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
    const Column& c = layout_->columns()[static_cast<std::size_t>(conditionColumn(condition.field))];
    if (condition.op == FieldCondition::Op::Contains) {
        sql += "kvcontains(" + c.name + ", ?" + std::to_string(parameter++) + ", " + std::to_string(c.width) + ")";
        return;
    }
    if (condition.op == FieldCondition::Op::Match || condition.op == FieldCondition::Op::NoMatch) {
        sql += std::string(condition.op == FieldCondition::Op::NoMatch ? "NOT " : "") + "kvmatch(" + c.name + ", ?" +
               std::to_string(parameter++) + ", " + std::to_string(c.type == FieldType::String ? c.width : -1) +
               ", " + (condition.upper ? "1" : "0") + ")";
        return;
    }
    // Byte for byte, whatever collation the column's keys use. The "+" keeps
    // the planner on the order's own index: searching another key's index
    // for the condition and sorting what it finds costs far more on a large
    // file than testing the records in order until a page is full.
    sql += "+" + c.name + (condition.isText ? " COLLATE BINARY" : "") + ops[static_cast<int>(condition.op)] +
           "?" + std::to_string(parameter++);
}

void KeyedFile::bindCondition(sqlite3_stmt* s, const FieldCondition& condition, int& parameter) const {
    if (condition.kind != FieldCondition::Kind::Compare) {
        for (const FieldCondition& operand : condition.operands) bindCondition(s, operand, parameter);
        return;
    }
    if (condition.op == FieldCondition::Op::Contains || condition.op == FieldCondition::Op::Match ||
        condition.op == FieldCondition::Op::NoMatch)
        sqlite3_bind_blob(s, parameter++, condition.text.data(), static_cast<int>(condition.text.size()),
                          SQLITE_TRANSIENT);
    else if (condition.isText)
        bindText(s, parameter++, rt::toUtf8(rt::clip(condition.text)));
    else
        sqlite3_bind_int64(s, parameter++, condition.number);
}

void KeyedFile::bindKey(sqlite3_stmt* s, int& index, const KeyPlan& key, const unsigned char* image) {
    for (int col : key.columns) layout_->bind(s, index++, layout_->columns()[col], image);
}

int KeyedFile::loadRow(sqlite3_stmt* s, Row& row, int columnSet) {
    row.rid = sqlite3_column_int64(s, 0);
    row.ver = sqlite3_column_int64(s, 1);
    if (columnSet >= 0) {
        // A narrow walk's record: its columns over a clean record.
        row.image = blank_;
        const auto& wanted = columnSets_[static_cast<std::size_t>(columnSet)].columns;
        for (std::size_t j = 0; j < wanted.size(); ++j)
            layout_->read(s, static_cast<int>(j) + 2, layout_->columns()[wanted[j]], row.image.data());
        row.blobs.assign(layout_->blobColumns().size(), std::string());
        row.narrow = true;
        return NoError;
    }
    row.narrow = false;
    // Bytes outside every column keep the buffer's; where the columns cover
    // the record the image is written whole below.
    if (layout_->readCoversRecord())
        row.image.resize(buffer_.size());
    else
        row.image.assign(buffer_.begin(), buffer_.end());
    const auto& columns = layout_->columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        layout_->read(s, static_cast<int>(i) + 2, columns[i], row.image.data());
    row.blobs.clear();
    for (std::size_t b = 0; b < layout_->blobColumns().size(); ++b) {
        const int col = static_cast<int>(columns.size() + 2 + b);
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s, col));
        row.blobs.emplace_back(data ? data : "", sqlite3_column_bytes(s, col));
    }
    return NoError;
}

void KeyedFile::takeRow(Row& row) {
    std::memcpy(buffer_.data(), row.image.data(), buffer_.size());
    for (std::size_t b = 0; b < layout_->blobFields().size(); ++b)
        blobs_[layout_->blobFields()[b]] = row.blobs[b];
    if (row.narrow) {
        // Not a record to write back (see setRange with fields).
        currentRid_ = notDuplicateOf_ = 0;
        watchNext_ = false;
        return;
    }
    currentRid_ = notDuplicateOf_ = row.rid;
    currentVer_ = row.ver;
    storedImage_ = row.image;
    storedGeneration_ = connection_->generation();
    watched_ = watchNext_;
    watchNext_ = false;
}

// The rows of a batch read go back to a pool, so the next batch reuses their
// record images instead of allocating one per row.
void KeyedFile::dropCache() {
    for (Row& row : cache_) spare_.push_back(std::move(row));
    cache_.clear();
}

int KeyedFile::fetchBatch(bool forward) {
    const int rc = consistentRead(connection_, [&] { return fetchRows(forward); });
    if (rc) {
        dropCache();
        return rc;
    }
    cacheDone_ = static_cast<int>(cache_.size()) < batch_;
    batch_ = std::min(batch_ * 4, 256);
    return NoError;
}

// Runs one statement of a batch (seekSql's parameters) and adds its rows to the cache.
int KeyedFile::fetchStatement(sqlite3_stmt* s, std::size_t terms) {
    if (!s) {
        dropCache();
        const int code = driverError(sqlite3_errcode(connection_->db()));
        return code == SystemError ? InvalidStructure : code;
    }
    int index = 1;
    if (anchor_ != Anchor::Start) {
        if (order_ >= 0) bindKey(s, index, layout_->keys()[order_], anchorImage_.data());
        if (anchor_ != Anchor::Values) sqlite3_bind_int64(s, static_cast<int>(terms) + 1, anchorRid_);
    }
    sqlite3_bind_int(s, static_cast<int>(terms) + 2, batch_ - static_cast<int>(cache_.size()));
    for (std::size_t j = 0; j < rangeComponents_; ++j) {
        const Column& c = layout_->columns()[layout_->keys()[order_].columns[j]];
        layout_->bind(s, static_cast<int>(terms + 3 + j), c, rangeImage_.data());
    }
    if (condition_) {
        int parameter = static_cast<int>(terms + 3 + rangeComponents_);
        bindCondition(s, *condition_, parameter);
    }
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (spare_.empty()) {
            cache_.emplace_back();
        } else {
            cache_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        loadRow(s, cache_.back(), readColumns_);
    }
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
        dropCache();
        return driverError(rc);
    }
    return NoError;
}

int KeyedFile::fetchRows(bool forward) {
    dropCache();
    cacheNext_ = 0;
    const std::size_t terms = order_ >= 0 ? layout_->keys()[order_].columns.size() : 0;
    // Deepest level first: its records come first in the order (see seekSql).
    const std::size_t deepest = anchor_ == Anchor::Start ? 0 : anchor_ == Anchor::Values ? anchorDepth_ : terms;
    // Whether the anchor holds the range's own value in the order's component `level`.
    const auto sameComponent = [&](std::size_t level) {
        const Column& c = layout_->columns()[layout_->keys()[order_].columns[level]];
        return anchorImage_.size() >= c.offset + c.width && rangeImage_.size() >= c.offset + c.width &&
               std::memcmp(anchorImage_.data() + c.offset, rangeImage_.data() + c.offset, c.width) == 0;
    };
    // From the start, past the blanks the condition refuses: the side below
    // '' comes first where the index runs upwards in the reading's direction.
    if (const int skipped = blankSkipComponent(); skipped >= 0) {
        const bool belowFirst = forward != layout_->keys()[static_cast<std::size_t>(order_)].descending[skipped];
        for (const int side : {belowFirst ? -1 : 1, belowFirst ? 1 : -1}) {
            if (static_cast<int>(cache_.size()) >= batch_) break;
            if (const int rc = fetchStatement(seekStatement(forward, 0, side), terms); rc != NoError) return rc;
        }
        return NoError;
    }
    for (std::size_t level = deepest + 1; level-- > 0 && static_cast<int>(cache_.size()) < batch_;) {
        // Every component equal to the record last read, on a unique key: as
        // long as nothing was written since that record was read, no other
        // record holds its key, so the statement would find nothing.
        if (level == terms && order_ >= 0 && anchor_ == Anchor::Record && unchangedSinceBatch_ &&
            layout_->keys()[order_].unique)
            continue;
        // A level inside the range asks for that component beyond the
        // anchor's value while the range holds it to the same value: no
        // record can answer, so the statement is not run (a range walk
        // otherwise ends with one such empty statement a component).
        if (level < rangeComponents_ && anchor_ != Anchor::Start &&
            !(anchor_ == Anchor::Values && level == anchorDepth_) && sameComponent(level))
            continue;
        if (const int rc = fetchStatement(seekStatement(forward, level), terms); rc != NoError) return rc;
    }
    return NoError;
}

// How many rows already read a file keeps in front of its next batch.
constexpr std::size_t kRowsKept = 256;
// The first batch of a walk over a range. A range's statement ends with the
// range, so a larger limit reads no record past it; a walk over a few records
// (a calving's calves, an animal's phase records) then ends on the batch
// that was not filled instead of on statements that find nothing.
constexpr int kFirstRangeBatch = 16;

int KeyedFile::read(bool forward) {
    if (!isOpen()) return fail(FileNotOpen);
    if (forward != lastForward_) {
        dropCache();
        cacheNext_ = 0;
        cacheDone_ = false;
        lastForward_ = forward;
    }
    for (;;) {
        const std::uint64_t stamp = connection_->changeStamp();
        const bool current = stamp == cacheStamp_ && cacheCondition_ == condition_ &&
                             (cacheNext_ < cache_.size() || cacheDone_);
        if (!current || cacheNext_ >= cache_.size()) {
            if (current && cacheDone_ && !cache_.empty()) return fail(NoRecord);
            // The last rows read stay in front of the next batch when it goes
            // on from them: a view that reads a page of rows ahead comes back
            // to the first of them (see reset).
            std::vector<Row> kept;
            if (stamp == cacheStamp_ && cacheCondition_ == condition_ && anchor_ == Anchor::Record &&
                !cache_.empty() && cacheNext_ >= cache_.size()) {
                const auto from =
                    cache_.end() - static_cast<std::ptrdiff_t>(std::min(cache_.size(), kRowsKept));
                kept.assign(std::make_move_iterator(from), std::make_move_iterator(cache_.end()));
                cache_.erase(from, cache_.end());
            }
            // A write since the batch was read: whoever reads and rewrites
            // record by record would otherwise read a full batch anew for
            // each, so the next batch is of the one record wanted (each
            // batch after it four times the one before). A walk that has
            // read nothing yet has no batch of its own to go by: it starts as
            // set, a walk over a range larger.
            const bool walking = anchor_ == Anchor::Record || anchor_ == Anchor::RecordInclusive;
            if (!walking && rangeComponents_ > 0)
                batch_ = std::max(batch_, kFirstRangeBatch);
            else if (stamp != cacheStamp_ && walking)
                batch_ = 1;
            unchangedSinceBatch_ = stamp == cacheStamp_ && cacheCondition_ == condition_;
            if (int rc = fetchBatch(forward)) return fail(rc);
            cacheStamp_ = stamp;
            cacheCondition_ = condition_;
            if (cache_.empty()) return fail(NoRecord);
            if (!kept.empty()) {
                cache_.insert(cache_.begin(), std::make_move_iterator(kept.begin()),
                              std::make_move_iterator(kept.end()));
                cacheNext_ = kept.size();
            }
        }
        Row& row = cache_[cacheNext_++];
        anchor_ = Anchor::Record;
        anchorRid_ = row.rid;
        const bool skip = moved_.count(row.rid) != 0;
        if (!skip) takeRow(row);
        // The row stays whole in the batch: a reset back to it reads on from the batch (see reset).
        anchorImage_ = row.image;
        if (skip) continue;
        return ok();
    }
}

int KeyedFile::set(int key) {
    if (key >= static_cast<int>(layout_->keys().size())) return fail(NotSupported);
    order_ = key < 0 ? -1 : key;
    rangeComponents_ = 0;
    readColumns_ = -1;
    anchor_ = Anchor::Start;
    dropCache();
    cacheNext_ = 0;
    cacheDone_ = false;
    batch_ = 4;
    moved_.clear();
    return ok();
}

int KeyedFile::setFromRecord(int key) {
    if (key < 0) return set(key);
    return setFromRecord(key, static_cast<int>(layout_->keys().size() > static_cast<std::size_t>(key)
                                                   ? layout_->keys()[key].terms.size()
                                                   : 0));
}

int KeyedFile::setFromRecord(int key, int components) {
    if (key < 0) return set(key);
    if (int rc = set(key)) return rc;
    anchor_ = Anchor::Values;
    anchorDepth_ = std::min(static_cast<std::size_t>(std::max(components, 0)), layout_->keys()[key].terms.size());
    anchorImage_.assign(buffer_.begin(), buffer_.end());
    return ok();
}

int KeyedFile::setRange(int key, int components) {
    if (key < 0 || key >= static_cast<int>(layout_->keys().size()) || components < 0 ||
        components > static_cast<int>(layout_->keys()[key].columns.size()))
        return fail(NotSupported);
    set(key);
    rangeComponents_ = static_cast<std::size_t>(components);
    rangeImage_.assign(buffer_.begin(), buffer_.end());
    return ok();
}

int KeyedFile::setRange(int key, int components, const std::vector<int>& fields) {
    if (int rc = setRange(key, components)) return rc;
    for (int f : fields)
        if (f < 0 || static_cast<std::size_t>(f) >= declaration_.fields.size()) return fail(NotSupported);
    std::size_t set = 0;
    while (set < columnSets_.size() && !(columnSets_[set].key == key && columnSets_[set].fields == fields)) ++set;
    if (set == columnSets_.size()) {
        bool whole = false;
        std::vector<std::size_t> columns = wantedColumns(key, fields, whole);
        if (whole) return ok();
        columnSets_.push_back({key, fields, std::move(columns)});
    }
    readColumns_ = static_cast<int>(set);
    return ok();
}

int KeyedFile::next() {
    return read(true);
}
int KeyedFile::previous() {
    return read(false);
}

namespace {

// What a read of one record answers for SQLite's step: found, not found, or
// the driver's error.
int oneRowResult(int step) {
    return step == SQLITE_ROW    ? NoError
           : step == SQLITE_DONE ? RecordNotFound
           : driverError(step)   ? driverError(step)
                                 : SystemError;
}

}  // namespace

int KeyedFile::takeOne(sqlite3_stmt* s) {
    Row row;
    const int rc = consistentRead(connection_, [&] {
        const int step = sqlite3_step(s);
        if (step == SQLITE_ROW) loadRow(s, row);
        sqlite3_reset(s);
        return oneRowResult(step);
    });
    if (rc) return fail(rc);
    takeRow(row);
    return ok();
}

sqlite3_stmt* KeyedFile::cached(int slot, const std::function<std::string()>& sql) {
    if (statements_.size() <= static_cast<std::size_t>(slot)) statements_.resize(slot + 1, nullptr);
    sqlite3_stmt*& s = statements_[slot];
    if (!s) return s = connection_->statement(sql());
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
}

std::string KeyedFile::firstOfKey(const KeyPlan& k) const {
    std::string sql = " FROM " + layout_->table() + " WHERE ";
    for (std::size_t j = 0; j < k.terms.size(); ++j)
        sql += (j ? " AND " : "") + k.terms[j] + " = ?" + std::to_string(j + 1);
    if (!k.emptyFilter.empty()) sql += " AND " + k.emptyFilter;
    // Of equal keys the first added; a unique key has one record at most,
    // which the planner does not know of a collated or partial index and
    // would sort.
    return sql + (k.unique ? " LIMIT 1" : " ORDER BY rid LIMIT 1");
}

int KeyedFile::get(int key) {
    if (!isOpen()) return fail(FileNotOpen);
    if (key < 0 || key >= static_cast<int>(layout_->keys().size())) return fail(NotSupported);
    const KeyPlan& k = layout_->keys()[key];
    sqlite3_stmt* s = cached(FirstGet + key, [&] { return "SELECT " + selectList() + firstOfKey(k); });
    if (!s) return fail(InvalidStructure);
    int index = 1;
    bindKey(s, index, k, buffer_.data());
    return takeOne(s);
}

int KeyedFile::getFields(int key, const std::vector<int>& fields) {
    if (!isOpen()) return fail(FileNotOpen);
    if (key < 0 || key >= static_cast<int>(layout_->keys().size())) return fail(NotSupported);
    const auto& declared = declaration_.fields;
    for (int f : fields)
        if (f < 0 || static_cast<std::size_t>(f) >= declared.size()) return fail(NotSupported);
    std::size_t shape = 0;
    while (shape < fieldGets_.size() && !(fieldGets_[shape].key == key && fieldGets_[shape].fields == fields))
        ++shape;
    const KeyPlan& k = layout_->keys()[key];
    const auto& columns = layout_->columns();
    if (shape == fieldGets_.size()) {
        FieldGet made{key, fields, {}, false};
        made.columns = wantedColumns(key, fields, made.whole);
        fieldGets_.push_back(std::move(made));
    }
    const FieldGet& get = fieldGets_[shape];
    if (get.whole) return this->get(key);
    sqlite3_stmt* s = cached(FirstGet + static_cast<int>(layout_->keys().size() + shape), [&] {
        std::string sql = "SELECT ";
        for (std::size_t j = 0; j < get.columns.size(); ++j) sql += (j ? ", " : "") + columns[get.columns[j]].name;
        return sql + firstOfKey(k);
    });
    if (!s) return fail(InvalidStructure);
    int index = 1;
    bindKey(s, index, k, buffer_.data());
    const int rc = consistentRead(connection_, [&] {
        const int step = sqlite3_step(s);
        if (step == SQLITE_ROW) {
            fieldImage_ = blank_;
            for (std::size_t j = 0; j < get.columns.size(); ++j)
                layout_->read(s, static_cast<int>(j), columns[get.columns[j]], fieldImage_.data());
        }
        sqlite3_reset(s);
        return oneRowResult(step);
    });
    if (rc) return fail(rc);
    std::memcpy(buffer_.data(), fieldImage_.data(), buffer_.size());
    for (auto& b : blobs_) b.clear();
    currentRid_ = notDuplicateOf_ = 0;
    return ok();
}

// The selection of scan and assign checked: the key, the range and the
// condition (as setCondition checks it, without keeping it).
int KeyedFile::checkSelection(int key, int rangeComponents, const FieldCondition* condition) {
    if (!isOpen()) return fail(FileNotOpen);
    if (key < 0 || key >= static_cast<int>(layout_->keys().size()) || rangeComponents < 0 ||
        rangeComponents > static_cast<int>(layout_->keys()[key].columns.size()))
        return fail(NotSupported);
    if (condition) {
        const auto kept = condition_;
        const int rc = setCondition(std::make_shared<const FieldCondition>(*condition));
        condition_ = kept;
        if (rc) return rc;
    }
    return NoError;
}

// " WHERE ..." of that selection (empty for every record), its parameters
// numbered from `parameter` on.
std::string KeyedFile::selectionSql(int key, int rangeComponents, const FieldCondition* condition,
                                    int& parameter) const {
    const KeyPlan& k = layout_->keys()[key];
    std::vector<std::string> where;
    if (!k.emptyFilter.empty()) where.push_back(k.emptyFilter);
    for (int j = 0; j < rangeComponents; ++j)
        where.push_back(k.terms[static_cast<std::size_t>(j)] + " = ?" + std::to_string(parameter++));
    if (condition) {
        std::string text;
        conditionSql(*condition, text, parameter);
        where.push_back("(" + text + ")");
    }
    std::string sql;
    for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
    return sql;
}

void KeyedFile::bindSelection(sqlite3_stmt* s, int& index, int key, const unsigned char* rangeImage,
                              int rangeComponents, const FieldCondition* condition) const {
    const KeyPlan& k = layout_->keys()[key];
    for (int j = 0; j < rangeComponents; ++j)
        layout_->bind(s, index++, layout_->columns()[static_cast<std::size_t>(k.columns[static_cast<std::size_t>(j)])],
                     rangeImage);
    if (condition) bindCondition(s, *condition, index);
}

int KeyedFile::scan(int key, const unsigned char* rangeImage, int rangeComponents,
                    const FieldCondition* condition, const std::vector<int>& fields,
                    const std::function<void(const unsigned char* image)>& each) {
    if (int rc = checkSelection(key, rangeComponents, condition)) return rc;
    const auto& columns = layout_->columns();
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::find(fields.begin(), fields.end(), columns[i].field) != fields.end()) read.push_back(i);
    std::string sql = "SELECT ";
    for (std::size_t j = 0; j < read.size(); ++j) sql += (j ? ", " : "") + columns[read[j]].name;
    if (read.empty()) sql += "rid";
    int parameter = 1;
    sql += " FROM " + layout_->table() + selectionSql(key, rangeComponents, condition, parameter);
    sqlite3_stmt* s = connection_->statement(sql);
    if (!s) return fail(InvalidStructure);
    int index = 1;
    bindSelection(s, index, key, rangeImage, rangeComponents, condition);
    ReadHold hold(connection_.get());
    if (hold.error()) return fail(hold.error());
    const std::vector<unsigned char>& blank = blank_;
    std::vector<unsigned char> image;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        image = blank;
        for (std::size_t j = 0; j < read.size(); ++j)
            layout_->read(s, static_cast<int>(j), columns[read[j]], image.data());
        each(image.data());
    }
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc == SQLITE_DONE ? ok() : fail(driverError(rc));
}

int KeyedFile::scanInFileOrder(
    const std::vector<int>& fields,
    const std::function<void(const unsigned char* image, const std::string& position)>& each) {
    if (!isOpen()) return fail(FileNotOpen);
    const auto& columns = layout_->columns();
    std::vector<std::size_t> read;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (std::find(fields.begin(), fields.end(), columns[i].field) != fields.end()) read.push_back(i);
    std::string sql = "SELECT rid";
    for (std::size_t j : read) sql += ", " + columns[j].name;
    sql += " FROM " + layout_->table() + " ORDER BY rid";
    sqlite3_stmt* s = connection_->statement(sql);
    if (!s) return fail(InvalidStructure);
    ReadHold hold(connection_.get());
    if (hold.error()) return fail(hold.error());
    const std::vector<unsigned char>& blank = blank_;
    std::vector<unsigned char> image;
    // A position in file order: no order (0), then the row id (see position()).
    std::string position(1 + sizeof(std::int64_t), '\0');
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        image = blank;
        for (std::size_t j = 0; j < read.size(); ++j)
            layout_->read(s, static_cast<int>(j + 1), columns[read[j]], image.data());
        const std::int64_t rid = sqlite3_column_int64(s, 0);
        std::memcpy(position.data() + 1, &rid, sizeof rid);
        each(image.data(), position);
    }
    sqlite3_reset(s);
    return rc == SQLITE_DONE ? ok() : fail(driverError(rc));
}

// One UPDATE over the selection scan reads: each record's version is raised
// as a rewrite raises it, so another station holding one of them sees it changed.
int KeyedFile::assign(int key, const unsigned char* rangeImage, int rangeComponents,
                      const FieldCondition* condition, const std::vector<int>& fields,
                      const unsigned char* valuesImage, long& changed) {
    changed = 0;
    if (int rc = checkSelection(key, rangeComponents, condition)) return rc;
    if (int rc = writeAllowed()) return rc;
    std::vector<int> set;
    for (int field : fields) {
        const int column = conditionColumn(field);
        if (column < 0 || declaration_.fields[static_cast<std::size_t>(field)].over >= 0) return fail(NotSupported);
        set.push_back(column);
    }
    const auto& columns = layout_->columns();
    std::string sql = "UPDATE " + layout_->table() + " SET ver = ver + 1";
    int parameter = 1;
    for (int column : set) sql += ", " + columns[static_cast<std::size_t>(column)].name + " = ?" + std::to_string(parameter++);
    sql += selectionSql(key, rangeComponents, condition, parameter);
    sqlite3_stmt* s = connection_->statement(sql);
    if (!s) return fail(InvalidStructure);
    int index = 1;
    for (int column : set) layout_->bind(s, index++, columns[static_cast<std::size_t>(column)], valuesImage);
    bindSelection(s, index, key, rangeImage, rangeComponents, condition);
    // The table's columns the statement sets: the version and the fields'.
    std::vector<int> written{versionColumn};
    for (int column : set) written.push_back(firstRecordColumn + column);
    const detail::UndoColumns told(connection_->db(), written);
    if (int rc = stepWrite(s)) return rc;
    changed = static_cast<long>(sqlite3_changes(connection_->db()));
    return ok();
}

// ---- writing -----------------------------------------------------------------

namespace {

// Up to this many changed columns, put() writes just those.
constexpr std::size_t kFewColumns = 8;

// Binds a record's columns to parameters 1..n and its blobs after them, as
// the insert and the update statements both list them. The record is this
// open's buffer, which nothing changes before the statement has run, and
// every use of the statement binds all of it first: its text is not copied.
void bindRecord(sqlite3_stmt* s, const RecordLayout& layout, const unsigned char* record,
                const std::vector<std::string>& blobs) {
    const auto& columns = layout.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        layout.bind(s, static_cast<int>(i) + 1, columns[i], record, true);
    for (std::size_t b = 0; b < layout.blobFields().size(); ++b) {
        const std::string& data = blobs[layout.blobFields()[b]];
        sqlite3_bind_blob(s, static_cast<int>(columns.size() + b + 1), data.data(), static_cast<int>(data.size()),
                          SQLITE_TRANSIENT);
    }
}

// bindRecord for a statement whose parameters were last bound by bindRecord
// from the same record at the same place, when it held `bound`: a reset keeps
// a statement's parameters, so only the columns whose bytes changed since are
// bound again (text of the others is still bound where it lies, unchanged).
// The blobs, bound as copies, are bound again.
void bindChangedColumns(sqlite3_stmt* s, const RecordLayout& layout, const unsigned char* record,
                        const unsigned char* bound, const std::vector<std::string>& blobs) {
    const auto& columns = layout.columns();
    // The record is compared eight bytes at a time; a column with a byte
    // changed is bound again, and the comparison goes on after it.
    const std::uint32_t length = layout.recordLength();
    std::uint32_t at = 0;
    while (at < length) {
        if (at + 8 <= length) {
            std::uint64_t now, then;
            std::memcpy(&now, record + at, 8);
            std::memcpy(&then, bound + at, 8);
            if (now == then) {
                at += 8;
                continue;
            }
        }
        const int column = record[at] != bound[at] ? layout.columnAt(at) : -1;
        if (column < 0) {
            ++at;
            continue;
        }
        const Column& c = columns[static_cast<std::size_t>(column)];
        layout.bind(s, column + 1, c, record, true);
        at = std::max(at + 1, c.offset + c.width);
    }
    for (std::size_t b = 0; b < layout.blobFields().size(); ++b) {
        const std::string& data = blobs[layout.blobFields()[b]];
        sqlite3_bind_blob(s, static_cast<int>(columns.size() + b + 1), data.data(), static_cast<int>(data.size()),
                          SQLITE_TRANSIENT);
    }
}

}  // namespace


int KeyedFile::add() {
    if (int rc = writeAllowed()) return rc;
    // The statement made at an earlier add of this open still holds that
    // record's parameters, unless another file of the connection added with
    // it since; one made now holds none.
    const bool made = statements_.size() > Insert && statements_[Insert];
    sqlite3_stmt* s = made ? statements_[Insert] : cached(Insert, [&] {
        std::string sql = "INSERT INTO " + layout_->table() + " (" + layout_->columnList();
        for (const std::string& b : layout_->blobColumns()) sql += ", " + b;
        sql += ") VALUES (" + layout_->placeholders();
        for (std::size_t b = 0; b < layout_->blobColumns().size(); ++b) sql += ", ?";
        return sql + ")";
    });
    if (!s) return fail(InvalidStructure);
    if (made && insertBound_.size() == buffer_.size() && connection_->lastBinder(s) == this)
        bindChangedColumns(s, *layout_, buffer_.data(), insertBound_.data(), blobs_);
    else
        bindRecord(s, *layout_, buffer_.data(), blobs_);
    insertBound_ = buffer_;
    connection_->setLastBinder(s, this);
    if (int rc = stepWrite(s)) {
        notDuplicateOf_ = 0;  // the buffer is a new record: every stored one counts as a duplicate
        return rc;
    }
    currentRid_ = notDuplicateOf_ = sqlite3_last_insert_rowid(connection_->db());
    currentVer_ = 1;
    storedImage_ = buffer_;
    storedGeneration_ = connection_->generation();
    return ok();
}

bool KeyedFile::orderKeyChanged(const unsigned char* before) const {
    if (order_ < 0) return false;
    for (const KeyComponent& kc : declaration_.keys[order_].components) {
        const FieldDeclaration& f = declaration_.fields[kc.field];
        if (std::memcmp(before + f.offset, buffer_.data() + f.offset, f.size) != 0) return true;
    }
    return false;
}

int KeyedFile::put() {
    if (int rc = writeAllowed()) return rc;
    if (currentRid_ == 0) return fail(NoRecord);
    const auto& columns = layout_->columns();
    // Only the columns that differ from the row as this open last read or
    // wrote it are written, so SQLite rewrites only the indexes over them (a
    // number changed by a cascade touches one or two of an animal's 33 keys,
    // not all). When this process wrote, committed or rolled back on the
    // file since, or many columns changed, the whole record is written.
    std::vector<std::size_t> changed;
    const bool known = storedImage_.size() == buffer_.size() && storedGeneration_ == connection_->generation();
    if (known)
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (std::memcmp(buffer_.data() + columns[i].offset, storedImage_.data() + columns[i].offset,
                            columns[i].width) != 0)
                changed.push_back(i);
    const bool whole = !known || changed.size() > kFewColumns;
    sqlite3_stmt* s = nullptr;
    int param = 0;
    if (whole) {
        param = static_cast<int>(columns.size() + layout_->blobColumns().size());
        s = cached(watched_ ? UpdateWatched : Update, [&] {
            std::string sql = "UPDATE " + layout_->table() + " SET ver = ver + 1, " + layout_->assignments();
            int blob = static_cast<int>(columns.size());
            for (const std::string& b : layout_->blobColumns()) sql += ", " + b + " = ?" + std::to_string(++blob);
            sql += " WHERE rid = ?" + std::to_string(param + 1);
            if (watched_) sql += " AND ver = ?" + std::to_string(param + 2);
            return sql;
        });
        if (!s) return fail(InvalidStructure);
        bindRecord(s, *layout_, buffer_.data(), blobs_);
    } else {
        std::string sql = "UPDATE " + layout_->table() + " SET ver = ver + 1";
        for (std::size_t i : changed) sql += ", " + columns[i].name + " = ?" + std::to_string(++param);
        for (const std::string& b : layout_->blobColumns()) sql += ", " + b + " = ?" + std::to_string(++param);
        sql += " WHERE rid = ?" + std::to_string(param + 1);
        if (watched_) sql += " AND ver = ?" + std::to_string(param + 2);
        s = connection_->statement(sql);
        if (!s) return fail(InvalidStructure);
        int at = 0;
        for (std::size_t i : changed) layout_->bind(s, ++at, columns[i], buffer_.data());
        for (std::size_t b = 0; b < layout_->blobFields().size(); ++b) {
            const std::string& data = blobs_[layout_->blobFields()[b]];
            sqlite3_bind_blob(s, ++at, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        }
    }
    sqlite3_bind_int64(s, param + 1, currentRid_);
    if (watched_) sqlite3_bind_int64(s, param + 2, currentVer_);
    // A write of a few columns sets only those and the version (and the blobs).
    std::vector<int> written;
    if (!whole) {
        written.push_back(versionColumn);
        for (std::size_t i : changed) written.push_back(firstRecordColumn + static_cast<int>(i));
        for (std::size_t b = 0; b < layout_->blobFields().size(); ++b)
            written.push_back(firstRecordColumn + static_cast<int>(columns.size() + b));
    }
    std::optional<detail::UndoColumns> told;
    if (!whole) told.emplace(connection_->db(), written);
    if (int rc = stepWrite(s)) return rc;
    if (sqlite3_changes(connection_->db()) == 0) {
        if (!watched_) return fail(NoRecord);
        sqlite3_stmt* e =
            cached(Exists, [&] { return "SELECT 1 FROM " + layout_->table() + " WHERE rid = ?1"; });
        sqlite3_bind_int64(e, 1, currentRid_);
        const bool exists = sqlite3_step(e) == SQLITE_ROW;
        sqlite3_reset(e);
        return fail(exists ? ChangedByOther : NoRecord);
    }
    // Should the transaction roll back, the row's version goes back: so does ours.
    if (connection_->inTransaction())
        rewritten::note(*connection_, this, currentRid_, currentVer_,
                        [](void* open, std::int64_t rid, std::int64_t version) {
                            auto& file = *static_cast<KeyedFile*>(open);
                            if (file.currentRid_ == rid) file.currentVer_ = version;
                        });
    ++currentVer_;
    storedImage_ = buffer_;
    storedGeneration_ = connection_->generation();
    if (anchor_ == Anchor::Record && anchorRid_ == currentRid_ && orderKeyChanged(anchorImage_.data()))
        moved_.insert(currentRid_);
    return ok();
}

int KeyedFile::erase() {
    if (int rc = writeAllowed()) return rc;
    if (currentRid_ == 0) return fail(NoRecord);
    sqlite3_stmt* s =
        cached(DeleteByRid, [&] { return "DELETE FROM " + layout_->table() + " WHERE rid = ?1"; });
    if (!s) return fail(InvalidStructure);
    sqlite3_bind_int64(s, 1, currentRid_);
    if (int rc = stepWrite(s)) return rc;
    const bool gone = sqlite3_changes(connection_->db()) > 0;
    currentRid_ = notDuplicateOf_ = 0;
    return gone ? ok() : fail(NoRecord);
}

int KeyedFile::eraseAll() {
    if (int rc = writeAllowed()) return rc;
    if (int rc = stepWrite(connection_->statement("DELETE FROM " + layout_->table()))) return rc;
    currentRid_ = notDuplicateOf_ = 0;
    return ok();
}

bool KeyedFile::duplicate(int key) {
    if (!isOpen()) return fail(FileNotOpen), false;
    ReadHold hold(connection_.get());
    if (hold.error()) return fail(hold.error()), false;
    ok();
    for (std::size_t kIndex = 0; kIndex < layout_->keys().size(); ++kIndex) {
        const KeyPlan& k = layout_->keys()[kIndex];
        if ((key >= 0 && static_cast<int>(kIndex) != key) || !k.unique) continue;
        if (!k.emptyFilter.empty() && std::all_of(k.columns.begin(), k.columns.end(), [&](int c) {
                return layout_->empty(layout_->columns()[c], buffer_.data());
            }))
            continue;
        std::string sql = "SELECT 1 FROM " + layout_->table() + " WHERE ";
        for (std::size_t j = 0; j < k.terms.size(); ++j)
            sql += k.terms[j] + " = ?" + std::to_string(j + 1) + " AND ";
        sql += "rid <> ?" + std::to_string(k.terms.size() + 1) + " LIMIT 1";
        sqlite3_stmt* s = connection_->statement(sql);
        if (!s) return fail(InvalidStructure), false;
        int index = 1;
        bindKey(s, index, k, buffer_.data());
        sqlite3_bind_int64(s, index, notDuplicateOf_);
        const bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_reset(s);
        if (found) return true;
    }
    return false;
}

int KeyedFile::stream() {
    if (int rc = writeAllowed()) return rc;
    // Inside a transaction the stream only counts: the transaction commits.
    Connection& c = *connection_;
    if (c.streamDepth++ == 0 && !c.inTransaction()) {
        if (c.folderLock) {
            if (const int rc = c.folderLock->beginWrite(c.lockWait())) {
                c.streamDepth = 0;
                return fail(rc);
            }
            c.streamHoldsFolder = true;
        }
        if (c.exec("BEGIN IMMEDIATE") != SQLITE_OK) {
            c.streamDepth = 0;
            if (c.streamHoldsFolder) c.folderLock->endWrite();
            c.streamHoldsFolder = false;
            return fail(AccessDenied);
        }
    }
    return ok();
}

int KeyedFile::flush() {
    if (!isOpen()) return fail(FileNotOpen);
    if (connection_->streamDepth <= 0) return ok();
    Connection& c = *connection_;
    if (--c.streamDepth > 0) return ok();
    int rc = SQLITE_OK;
    if (c.inTransaction() && !c.enlisted) {
        rc = c.exec("COMMIT");
        if (rc != SQLITE_OK) c.exec("ROLLBACK");  // a stream's writes are all or none
        rewritten::settle(c, rc != SQLITE_OK);
    }
    if (c.streamHoldsFolder && !c.enlisted) {
        c.folderLock->endWrite();
        c.streamHoldsFolder = false;
    }
    return rc == SQLITE_OK ? ok() : fail(driverError(rc));
}

// ---- positions ---------------------------------------------------------------

std::string KeyedFile::position() const {
    std::string out(1, static_cast<char>(order_ + 1));
    out.append(reinterpret_cast<const char*>(&anchorRid_), sizeof anchorRid_);
    if (order_ >= 0 && anchorImage_.size() == buffer_.size())
        for (const KeyComponent& kc : declaration_.keys[order_].components) {
            const FieldDeclaration& f = declaration_.fields[kc.field];
            out.append(reinterpret_cast<const char*>(anchorImage_.data() + f.offset), f.size);
        }
    return out;
}

int KeyedFile::reset(const std::string& position) {
    if (position.size() < 1 + sizeof(std::int64_t)) return fail(RecordNotFound);
    const int order = static_cast<unsigned char>(position[0]) - 1;
    if (order >= static_cast<int>(layout_->keys().size())) return fail(RecordNotFound);
    std::int64_t rid;
    std::memcpy(&rid, position.data() + 1, sizeof rid);
    // Back to a record of the batch in hand, in the same order: reading goes
    // on from the batch, as current as a new read would be (read checks that
    // nothing was written since), instead of reading it again from the first
    // small batch. A view that reads ahead comes back to a row it has read
    // for every page of rows.
    std::size_t inBatch = cache_.size();
    if (order == order_)
        for (std::size_t i = 0; i < cache_.size(); ++i)
            if (cache_[i].rid == rid) {
                inBatch = i;
                break;
            }
    if (inBatch < cache_.size()) {
        cacheNext_ = inBatch;
        moved_.clear();
    } else {
        const std::size_t range =
            order == order_ ? rangeComponents_ : 0;  // a view's range holds across resets
        set(order);
        rangeComponents_ = range;
    }
    anchorRid_ = rid;
    anchorImage_.assign(buffer_.begin(), buffer_.end());
    std::size_t at = 1 + sizeof anchorRid_;
    if (order >= 0)
        for (const KeyComponent& kc : declaration_.keys[order].components) {
            const FieldDeclaration& f = declaration_.fields[kc.field];
            if (at + f.size > position.size()) return fail(RecordNotFound);
            std::memcpy(anchorImage_.data() + f.offset, position.data() + at, f.size);
            at += f.size;
        }
    anchor_ = Anchor::RecordInclusive;
    return ok();
}

int KeyedFile::getByPosition(const std::string& position) {
    if (!isOpen()) return fail(FileNotOpen);
    if (position.size() < 1 + sizeof(std::int64_t)) return fail(RecordNotFound);
    std::int64_t rid;
    std::memcpy(&rid, position.data() + 1, sizeof rid);
    sqlite3_stmt* s = cached(SelectByRid, [&] {
        return "SELECT " + selectList() + " FROM " + layout_->table() + " WHERE rid = ?1";
    });
    if (!s) return fail(InvalidStructure);
    sqlite3_bind_int64(s, 1, rid);
    return takeOne(s);
}

namespace {

// A read of chosen fields from the start of a key's order: its statement
// text and the columns it reads, made once per table and shape (a list
// opens its first page with the same read every time its window opens).
struct FirstFieldsRead {
    std::shared_ptr<const RecordLayout> layout;  // kept, so no other layout takes its place
    int key;
    bool forward;
    int rangeComponents;
    std::vector<int> fields;
    std::string sql;
    std::vector<std::size_t> columns;
    int limit;  // the parameter of the count
};
std::mutex firstFieldsMutex;
std::vector<std::shared_ptr<const FirstFieldsRead>> firstFieldsReads;

}  // namespace

int KeyedFile::firstFields(
    int key, bool forward, const unsigned char* rangeImage, int rangeComponents,
    const FieldCondition* condition, const std::vector<int>& fields, int count,
    const std::function<void(const unsigned char* image, const std::string& position)>& each) {
    if (int rc = checkSelection(key, rangeComponents, condition)) return rc;
    const auto& declared = declaration_.fields;
    for (int f : fields)
        if (f < 0 || static_cast<std::size_t>(f) >= declared.size() ||
            !inRecord(declared[static_cast<std::size_t>(f)]))
            return fail(NotSupported);
    if (count <= 0) return ok();
    const auto& components = declaration_.keys[static_cast<std::size_t>(key)].components;
    const auto& columns = layout_->columns();
    std::shared_ptr<const FirstFieldsRead> plan;
    if (!condition) {
        std::lock_guard lock(firstFieldsMutex);
        for (const auto& known : firstFieldsReads)
            if (known->layout == layout_ && known->key == key && known->forward == forward &&
                known->rangeComponents == rangeComponents && known->fields == fields) {
                plan = known;
                break;
            }
    }
    if (!plan) {
        const KeyPlan& k = layout_->keys()[static_cast<std::size_t>(key)];
        auto made = std::make_shared<FirstFieldsRead>();
        made->layout = layout_;
        made->key = key;
        made->forward = forward;
        made->rangeComponents = rangeComponents;
        made->fields = fields;
        // The named fields' columns and the key's, and those of the key's
        // fields (a position carries the key's values).
        std::vector<int> named = fields;
        for (const KeyComponent& kc : components)
            if (inRecord(declared[kc.field])) named.push_back(kc.field);
        bool whole = false;  // every field named is in the record
        made->columns = wantedColumns(key, named, whole);
        std::string& sql = made->sql;
        sql = "SELECT rid";
        for (std::size_t j : made->columns) sql.append(", ").append(columns[j].name);
        int parameter = 1;
        sql.append(" FROM ").append(layout_->table());
        sql += selectionSql(key, rangeComponents, condition, parameter);
        const char* up = forward ? " ASC" : " DESC";
        const char* down = forward ? " DESC" : " ASC";
        sql += " ORDER BY ";
        for (std::size_t j = 0; j < k.terms.size(); ++j)
            sql.append(k.terms[j]).append(k.descending[j] ? down : up).append(", ");
        sql.append("rid").append(up).append(" LIMIT ?").append(std::to_string(parameter));
        made->limit = parameter;
        plan = made;
        if (!condition) {
            std::lock_guard lock(firstFieldsMutex);
            firstFieldsReads.push_back(plan);
        }
    }
    const std::vector<std::size_t>& read = plan->columns;
    sqlite3_stmt* s = connection_->statement(plan->sql);
    if (!s) return fail(InvalidStructure);
    int index = 1;
    bindSelection(s, index, key, rangeImage, rangeComponents, condition);
    sqlite3_bind_int(s, plan->limit, count);
    std::vector<std::pair<std::int64_t, std::vector<unsigned char>>> found;
    const int rc = consistentRead(connection_, [&] {
        found.clear();
        int step;
        while ((step = sqlite3_step(s)) == SQLITE_ROW) {
            auto& [rid, image] = found.emplace_back(sqlite3_column_int64(s, 0), blank_);
            (void)rid;
            for (std::size_t j = 0; j < read.size(); ++j)
                layout_->read(s, static_cast<int>(j + 1), columns[read[j]], image.data());
        }
        sqlite3_reset(s);
        return step == SQLITE_DONE ? NoError : driverError(step) ? driverError(step) : SystemError;
    });
    sqlite3_clear_bindings(s);
    if (rc) return fail(rc);
    // As position() gives it: the order, the row id, the key's values.
    std::string position;
    for (const auto& [rid, image] : found) {
        position.assign(1, static_cast<char>(key + 1));
        position.append(reinterpret_cast<const char*>(&rid), sizeof rid);
        for (const KeyComponent& kc : components) {
            const FieldDeclaration& f = declared[kc.field];
            position.append(reinterpret_cast<const char*>(image.data() + f.offset), f.size);
        }
        each(image.data(), position);
    }
    return ok();
}

std::uint64_t KeyedFile::changeStamp() {
    return connection_ ? connection_->changeStamp() : 0;
}

std::vector<std::size_t> KeyedFile::wantedColumns(int key, const std::vector<int>& fields, bool& whole) const {
    // Every column holding bytes of a named field, and the key's columns.
    const KeyPlan& k = layout_->keys()[static_cast<std::size_t>(key)];
    const auto& columns = layout_->columns();
    std::vector<std::size_t> wanted;
    whole = false;
    for (int f : fields)
        whole = whole || !inRecord(declaration_.fields[static_cast<std::size_t>(f)]);
    if (whole) return wanted;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        bool in = std::find(k.columns.begin(), k.columns.end(), static_cast<int>(i)) != k.columns.end();
        for (int f : fields) {
            const FieldDeclaration& field = declaration_.fields[static_cast<std::size_t>(f)];
            in = in || (c.offset < field.offset + field.size && field.offset < c.offset + c.width);
        }
        if (in) wanted.push_back(i);
    }
    return wanted;
}

}  // namespace storage
