#include "platform/storage/Connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/MatchPattern.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Errors.h"
#include "platform/storage/FolderLock.h"
#include "platform/storage/LockWait.h"
#include "platform/storage/ReadPass.h"
#include "platform/storage/ScratchFiles.h"

namespace storage {
namespace {

// SQLite keeps statistics of its memory use (nobody here asks for them) and
// takes a process-wide mutex at every allocation and release to keep them;
// reading a wide record allocates for each of its text columns. Set as the
// library loads, before SQLite is first used; once SQLite is in use the
// call is refused and changes nothing.
const int memoryStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// Decodes the next UTF-8 character of s at i as a Windows-1252 byte (for
// comparison only; a character the code page lacks sorts after every other).
inline unsigned nextByte(const unsigned char* s, int n, int& i) {
    const unsigned char c = s[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t cp = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
    bool valid = length > 1 && i + length <= n;
    for (int k = 1; valid && k < length; ++k) {
        valid = (s[i + k] & 0xC0) == 0x80;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    i += valid ? length : 1;
    if (!valid) return 0x100u;
    const char mapped = rt::fromUnicode(cp);
    return mapped == '?' && cp != U'?' ? 0x100u : static_cast<unsigned char>(mapped);
}

// The runtime's Windows-1252 upper case of every byte, taken once: an index
// search compares a key a few dozen times, byte by byte.
const unsigned char* upperOfByte() {
    static const auto table = [] {
        std::array<unsigned char, 256> upper{};
        for (int c = 0; c < 256; ++c)
            upper[static_cast<std::size_t>(c)] = static_cast<unsigned char>(rt::upperChar(static_cast<char>(c)));
        return upper;
    }();
    return table.data();
}

// Byte order of the Windows-1252 texts with trailing blanks not significant,
// optionally over their upper-case forms.
template <bool NoCase>
int compareStored(void*, int na, const void* a, int nb, const void* b) {
    const auto* sa = static_cast<const unsigned char*>(a);
    const auto* sb = static_cast<const unsigned char*>(b);
    [[maybe_unused]] const unsigned char* upper = NoCase ? upperOfByte() : nullptr;
    int i = 0, j = 0;
    // Plain ASCII on both sides (most codes) is its own Windows-1252.
    while (i < na && j < nb && sa[i] < 0x80 && sb[j] < 0x80) {
        unsigned ca = sa[i++], cb = sb[j++];
        if constexpr (NoCase) {
            ca = upper[ca];
            cb = upper[cb];
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    while (i < na || j < nb) {
        unsigned ca = i < na ? nextByte(sa, na, i) : ' ';
        unsigned cb = j < nb ? nextByte(sb, nb, j) : ' ';
        if constexpr (NoCase) {
            if (ca < 0x100) ca = upper[ca];
            if (cb < 0x100) cb = upper[cb];
        }
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

// kvcontains(text, constant, width): whether the stored text, as a record
// of that width holds it (Windows-1252, cut to the width), upper-cased holds
// the constant (Windows-1252 bytes), exactly as Instring(constant,
// Upper(field)) finds it in the record; 1 or 0.
void containsUpper(sqlite3_context* context, int, sqlite3_value** values) {
    const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    std::string_view text(raw ? raw : "", raw ? static_cast<std::size_t>(sqlite3_value_bytes(values[0])) : 0);
    const auto* needle = static_cast<const char*>(sqlite3_value_blob(values[1]));
    const std::size_t needleLength = needle ? static_cast<std::size_t>(sqlite3_value_bytes(values[1])) : 0;
    const sqlite3_int64 width = sqlite3_value_int64(values[2]);
    thread_local std::string converted;
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        converted = rt::fromUtf8(text);
        text = converted;
    }
    if (width >= 0 && text.size() > static_cast<std::size_t>(width)) text = text.substr(0, static_cast<std::size_t>(width));
    int found = 0;
    for (std::size_t at = 0; needleLength && !found && at + needleLength <= text.size(); ++at) {
        std::size_t i = 0;
        while (i < needleLength && rt::upperChar(text[at + i]) == needle[i]) ++i;
        found = i == needleLength;
    }
    sqlite3_result_int(context, found);
}

// kvmatch(value, pattern, width, upper): whether the value as a record of
// that width shows it (a text in Windows-1252, cut to the width; a whole
// number in plain decimal, the text an expression makes of it), upper-cased
// when `upper` is not 0, fits the pattern (Windows-1252 bytes) by the very
// matcher MATCH uses; 1 or 0.
void matchesPattern(sqlite3_context* context, int, sqlite3_value** values) {
    thread_local std::string converted;
    std::string_view text;
    if (sqlite3_value_type(values[0]) == SQLITE_INTEGER) {
        converted = std::to_string(sqlite3_value_int64(values[0]));
        text = converted;
    } else {
        const auto* raw = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
        text = std::string_view(raw ? raw : "", raw ? static_cast<std::size_t>(sqlite3_value_bytes(values[0])) : 0);
        if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            converted = rt::fromUtf8(text);
            text = converted;
        }
        const sqlite3_int64 width = sqlite3_value_int64(values[2]);
        if (width >= 0 && text.size() > static_cast<std::size_t>(width))
            text = text.substr(0, static_cast<std::size_t>(width));
    }
    thread_local std::string upper;
    if (sqlite3_value_int(values[3])) {
        upper = rt::upper(text);
        text = upper;
    }
    const auto* pattern = static_cast<const char*>(sqlite3_value_blob(values[1]));
    const std::string_view patternText(pattern ? pattern : "",
                                       pattern ? static_cast<std::size_t>(sqlite3_value_bytes(values[1])) : 0);
    sqlite3_result_int(context, rt::matchPattern(text, patternText) ? 1 : 0);
}

// Plain decimal texts ("-1234567890123456789.25", kept as text when too long
// for an integer column) in the order of their values: sign, then the whole
// part's length and digits, then the fraction's digits. Anything but digits,
// a leading minus and the point is passed over, as when the text is packed.
struct DecimalText {
    bool negative = false;
    std::string whole, fraction;  // without leading / trailing zeros
    DecimalText(const unsigned char* s, int n) {
        bool afterPoint = false;
        for (int i = 0; i < n; ++i) {
            const char c = static_cast<char>(s[i]);
            if (c == '-' && whole.empty() && !afterPoint) negative = true;
            if (c == '.') afterPoint = true;
            if (c < '0' || c > '9') continue;
            if (afterPoint)
                fraction += c;
            else if (!whole.empty() || c != '0')
                whole += c;
        }
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        if (whole.empty() && fraction.empty()) negative = false;  // -0 is 0
    }
};

int compareDecimal(void*, int na, const void* a, int nb, const void* b) {
    const DecimalText x(static_cast<const unsigned char*>(a), na),
        y(static_cast<const unsigned char*>(b), nb);
    if (x.negative != y.negative) return x.negative ? -1 : 1;
    int magnitude = x.whole.size() != y.whole.size() ? (x.whole.size() < y.whole.size() ? -1 : 1)
                                                     : x.whole.compare(y.whole);
    if (magnitude == 0) magnitude = x.fraction.compare(y.fraction);
    magnitude = magnitude < 0 ? -1 : magnitude > 0 ? 1 : 0;
    return x.negative ? -magnitude : magnitude;
}

// The file a connection was opened on, to know it is still the file at its
// path (a file replaced or removed and made anew is another file).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
// When the file last changed, as the file system tells it: a connection
// that stood idle keeps its pages only if nothing wrote the file meanwhile.
// SQLite itself drops them when another connection has committed to the
// file, but not when the bytes were changed some other way (a copy over
// the file, damage).
struct FileStamp {
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    off_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
// One look at the file at `path`: which file it is, when it last changed
// and, where the file system keeps it, when it was born.
bool identify(const std::string& path, FileIdentity& id, FileStamp* stamp = nullptr,
              FileLook* look = nullptr) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
    id = {makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino};
    if (stamp)
        *stamp = {st.stx_mtime.tv_sec * 1'000'000'000LL + st.stx_mtime.tv_nsec,
                  st.stx_ctime.tv_sec * 1'000'000'000LL + st.stx_ctime.tv_nsec,
                  static_cast<off_t>(st.stx_size)};
    if (look) {
        look->looked = true;
        look->born = (st.stx_mask & STATX_BTIME) != 0;
        if (look->born) look->birth = {id.device, st.stx_ino, st.stx_btime.tv_sec, st.stx_btime.tv_nsec};
    }
    return true;
}

// A logical thread that opens a file another thread has just closed takes
// that thread's connection instead of opening a new one (which costs the
// opening and the reading of the file's schema). A connection is kept only
// while no one uses it and no transaction, stream or undo is pending on it,
// and is given to one thread at a time.
constexpr std::size_t idleLimit = 48;
// Idle connections keep their working page cache, so that the next thread
// to take one need not size it again; beyond these few, the oldest are
// shrunk to the idle size, which bounds what idle connections hold.
constexpr std::size_t idleWorkingLimit = 8;
// The page cache of a connection in use (SQLite's default), and of an idle one.
constexpr const char* workingCacheSql = "PRAGMA cache_size = -2000";
constexpr const char* idleCacheSql = "PRAGMA cache_size = 32";

struct Idle {
    Connection* connection;
    FileIdentity file;
    FileStamp stamp;  // as the connection went idle
    bool stamped = false;
};

struct Registry {
    std::mutex mutex;
    std::map<std::pair<rt::ThreadId, std::string>, std::weak_ptr<Connection>> open;
    std::list<std::pair<std::string, Idle>> idle;               // oldest first
    std::unordered_map<const Connection*, FileIdentity> files;  // of the connections that may be kept
    std::mutex generationMutex;
    std::map<std::string, std::shared_ptr<std::atomic<std::uint64_t>>> generations;
    std::mutex scratchMutex;
    std::set<std::string, std::less<>> scratch;
};
// Never destroyed: connections held by other static objects may be released
// after every static object of this file is gone.
Registry& registry() {
    static auto* r = new Registry();
    return *r;
}

bool isScratch(std::string_view path) {
    auto& r = registry();
    std::lock_guard lock(r.scratchMutex);
    if (r.scratch.empty()) return false;
    if (path.ends_with("-new")) path.remove_suffix(4);  // a file being made in full beside its name
    return r.scratch.contains(path);
}

}  // namespace

void markScratchFile(const std::string& path) {
    auto& r = registry();
    std::lock_guard lock(r.scratchMutex);
    r.scratch.insert(path);
    r.scratch.insert(path + ".tps");
}

void forgetScratchFile(const std::string& path) {
    auto& r = registry();
    std::lock_guard lock(r.scratchMutex);
    r.scratch.erase(path);
    r.scratch.erase(path + ".tps");
}

int Connection::openInto(Connection& c, const std::string& path, bool create, bool noFollow) {
    c.path_ = path;
    {
        auto& r = registry();
        std::lock_guard lock(r.generationMutex);
        auto& generation = r.generations[path];
        if (!generation) generation = std::make_shared<std::atomic<std::uint64_t>>(0);
        c.generation_ = generation;
    }
    const int follow = noFollow ? SQLITE_OPEN_NOFOLLOW : 0;
    int rc = sqlite3_open_v2(
        path.c_str(), &c.db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | follow | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
    if (!create && (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN)) {
        if (c.db_) sqlite3_close_v2(c.db_);
        c.db_ = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &c.db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | follow,
                             nullptr);
    }
    if (rc != SQLITE_OK) {
        if (c.db_) sqlite3_close_v2(c.db_);
        c.db_ = nullptr;
        return rc;
    }
    sqlite3_extended_result_codes(c.db_, 1);
    // A misspelt quoted name must fail, never turn into a text literal.
    sqlite3_db_config(c.db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(c.db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_create_collation(c.db_, "KVTEXT", SQLITE_UTF8, nullptr, &compareStored<false>);
    sqlite3_create_collation(c.db_, "KVNOCASE", SQLITE_UTF8, nullptr, &compareStored<true>);
    sqlite3_create_collation(c.db_, "KVDECIMAL", SQLITE_UTF8, nullptr, &compareDecimal);
    sqlite3_create_function_v2(c.db_, "kvcontains", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &containsUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(c.db_, "kvmatch", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               &matchesPattern, nullptr, nullptr, nullptr);
    sqlite3_busy_handler(c.db_, &Connection::busy, &c);
    // A thread's scratch file still rolls back through its journal; only the
    // syncs go, since a crash ends the thread that would read it. Its journal
    // is emptied after each commit instead of removed, so the next write
    // opens it again rather than making a new file (a file system makes one
    // slowly where many were just removed); it goes with the scratch file.
    // One being made in full beside its name keeps the usual journal, which
    // would otherwise stay behind under that name.
    const bool scratch = isScratch(path) && !path.ends_with("-new");
    sqlite3_exec(c.db_,
                 scratch ? "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=OFF;"
                         : isScratch(path) ? "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF;"
                                           : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
                 nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

std::shared_ptr<Connection> Connection::forCurrentThread(const std::string& path, int& sqliteError,
                                                         FileLook* look) {
    auto& r = registry();
    const auto key = std::make_pair(rt::ThreadContext::current().id(), path);
    {
        std::lock_guard lock(r.mutex);
        if (auto found = r.open[key].lock(); found && found->forkSeen_ == forkGeneration()) return found;
    }
    // When the last user lets go, a connection fit for another thread waits
    // among the idle ones; any other is closed.
    auto release = [](Connection* c) {
        auto& reg = registry();
        // A read left part way holds the file's shared lock: no idle
        // connection may keep writers out.
        if (c->db_)
            for (sqlite3_stmt* s = sqlite3_next_stmt(c->db_, nullptr); s; s = sqlite3_next_stmt(c->db_, s))
                if (sqlite3_stmt_busy(s)) sqlite3_reset(s);
        std::vector<Connection*> closing;
        FileIdentity file;
        FileStamp stamp;
        const bool stamped = c->db_ && identify(c->path_, file, &stamp);
        {
            std::lock_guard lock(reg.mutex);
            const auto known = reg.files.find(c);
            const bool keep = known != reg.files.end() && c->db_ && !c->inTransaction() &&
                              c->streamDepth == 0 && !c->streamHoldsFolder && !c->enlisted &&
                              c->undo.empty() && !c->undo.failed() && c->forkSeen_ == forkGeneration();
            if (keep) {
                c->folderLock.reset();
                for (auto it = reg.open.begin(); it != reg.open.end();)
                    it = it->second.expired() ? reg.open.erase(it) : std::next(it);
                reg.idle.emplace_back(c->path_, Idle{c, known->second, stamp, stamped && file == known->second});
                // An idle connection that has waited longest keeps only the
                // pages it used last (the upper levels of its tables and
                // indexes, which the next thread's first reads need again)
                // and lets the rest go.
                std::size_t working = 0;
                for (auto it = reg.idle.rbegin(); it != reg.idle.rend(); ++it)
                    if (it->second.connection->workingCache_ &&
                        it->second.connection->forkSeen_ == forkGeneration() && ++working > idleWorkingLimit)
                        it->second.connection->setCacheSize(false);
                while (reg.idle.size() > idleLimit) {
                    closing.push_back(reg.idle.front().second.connection);
                    reg.idle.pop_front();
                }
            } else {
                closing.push_back(c);
            }
        }
        for (Connection* gone : closing) {
            {
                std::lock_guard lock(reg.mutex);
                reg.files.erase(gone);
            }
            delete gone;
        }
    };
    // An idle connection to the same file, if it is still the file at the path.
    Connection* reused = nullptr;
    {
        std::unique_lock lock(r.mutex);
        for (auto it = r.idle.begin(); it != r.idle.end(); ++it) {
            if (it->first != path) continue;
            Idle idle = it->second;
            r.idle.erase(it);
            lock.unlock();
            FileIdentity now;
            FileStamp changed;
            const bool sameProcess = idle.connection->forkSeen_ == forkGeneration();
            if (sameProcess && identify(path, now, &changed, look) && now == idle.file) {
                reused = idle.connection;
                // Changed by something that may have gone behind SQLite's
                // back: its pages, and what the checks found, are not trusted.
                if (!idle.stamped || changed != idle.stamp) {
                    sqlite3_db_release_memory(reused->db_);
                    reused->checked.clear();
                }
            } else {
                {
                    std::lock_guard again(r.mutex);
                    r.files.erase(idle.connection);
                }
                // The parent's connection is not the child's to close (as
                // with any other connection it made before the fork).
                if (sameProcess) delete idle.connection;
            }
            break;
        }
    }
    std::shared_ptr<Connection> c;
    if (reused) {
        c = std::shared_ptr<Connection>(reused, release);
        c->setCacheSize(true);
        c->lockWait_ = std::chrono::milliseconds(1000);
        c->dataVersionSampled_ = {};  // other processes' commits are looked for at once
    } else {
        // Opened without the registry's lock: a connection that fails is
        // released here, and its release takes that lock.
        c = std::shared_ptr<Connection>(new Connection(), release);
        sqliteError = openInto(*c, path, false);
        if (sqliteError != SQLITE_OK) return nullptr;
        c->forkSeen_ = forkGeneration();
        FileIdentity file;
        if (identify(path, file, nullptr, look)) {
            std::lock_guard lock(r.mutex);
            r.files[c.get()] = file;
        }
    }
    // The folder of the (absolute) path, without taking the whole path apart.
    const std::size_t cut = path.rfind('/');
    const std::string folder = cut == std::string::npos ? std::filesystem::path(path).parent_path().string()
                               : cut == 0               ? std::string("/")
                                                        : path.substr(0, cut);
    c->folderLock = FolderLock::forCurrentThread(folder);
    std::lock_guard lock(r.mutex);
    // Only this logical thread opens connections under its own id.
    r.open[key] = c;
    return c;
}

std::unique_ptr<Connection> Connection::openPrivate(const std::string& path, int& sqliteError, bool create,
                                                    bool noFollow) {
    std::unique_ptr<Connection> c(new Connection());
    sqliteError = openInto(*c, path, create, noFollow);
    if (sqliteError != SQLITE_OK) return nullptr;
    return c;
}

std::shared_ptr<Connection> Connection::inMemory(const std::string& name) {
    static auto* memory =
        new std::map<std::string, std::shared_ptr<Connection>>();  // kept to the end of the process
    auto& c = (*memory)[name];
    if (!c) {
        c.reset(new Connection());
        openInto(*c, ":memory:", true);
        c->path_ = name;
    }
    return c;
}

Connection::~Connection() {
    if (db_) undo.detach(db_);
    if (streamHoldsFolder && folderLock) folderLock->endWrite();
    for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    if (dataVersion_) sqlite3_finalize(dataVersion_);
    for (sqlite3_stmt* s : cacheSize_) sqlite3_finalize(s);
    if (db_) {
        if (inTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db_);
    }
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto it = r.open.begin(); it != r.open.end();)
        it = it->second.expired() ? r.open.erase(it) : std::next(it);
}

const void* Connection::lastBinder(sqlite3_stmt* s) const {
    const auto it = binders_.find(s);
    return it == binders_.end() ? nullptr : it->second;
}

sqlite3_stmt* Connection::statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        binders_.erase(it->second);
        return it->second;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
        return nullptr;
    statements_.emplace(sql, s);
    return s;
}

void Connection::setCacheSize(bool working) {
    if (working == workingCache_) return;
    workingCache_ = working;
    // Prepared once: SQLite sizes the cache as it prepares the pragma and
    // prepares it again at each later run.
    sqlite3_stmt*& s = cacheSize_[working ? 1 : 0];
    if (!s)
        sqlite3_prepare_v3(db_, working ? workingCacheSql : idleCacheSql, -1, SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr);
    if (!s) {
        sqlite3_exec(db_, working ? workingCacheSql : idleCacheSql, nullptr, nullptr, nullptr);
        return;
    }
    sqlite3_step(s);
    sqlite3_reset(s);
}

int Connection::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

std::uint64_t Connection::changeStamp() {
    const std::uint64_t generation = *generation_;
    if (inTransaction()) return generation;  // no one else can write while we hold the write lock
    // Asking SQLite costs a lock and a read of the file header, so other
    // processes' commits are looked for at most every few milliseconds.
    const auto now = std::chrono::steady_clock::now();
    if (now - dataVersionSampled_ >= std::chrono::milliseconds(5)) {
        if (!dataVersion_) sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &dataVersion_, nullptr);
        if (dataVersion_ && sqlite3_step(dataVersion_) == SQLITE_ROW)
            dataVersionValue_ = static_cast<std::uint64_t>(sqlite3_column_int64(dataVersion_, 0));
        if (dataVersion_) sqlite3_reset(dataVersion_);
        dataVersionSampled_ = now;
    }
    return (dataVersionValue_ << 40) ^ generation;
}

int Connection::busy(void* self, int count) {
    auto& c = *static_cast<Connection*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) c.busySince_ = now;
    if (now - c.busySince_ >= c.lockWait_) return 0;
    detail::BusyWait waiting(&c);
    lockWaitPause();
    return 1;
}

int driverError(int sqliteCode) {
    switch (sqliteCode & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return NoError;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return AccessDenied;
        case SQLITE_CONSTRAINT:
            return DuplicateKey;
        case SQLITE_NOTADB:
            return InvalidStructure;
        case SQLITE_CORRUPT:
            return InvalidDataFile;
        case SQLITE_FULL:
            return DiskFull;
        // A file that exists and cannot be opened (the caller looked for it
        // first): never "not found", which would invite creating it anew.
        case SQLITE_CANTOPEN:
            return SystemError;
        case SQLITE_NOMEM:
            return TooManyOpenFiles;
        default:
            return SystemError;
    }
}

std::string sqlName(std::string_view name) {
    std::string out = "\"";
    out += name;
    out += '"';
    return out;
}

}  // namespace storage
