// Reading a file's stored signatures; see StoredLayout.h.
#include "platform/storage/StoredLayout.h"

#include <sqlite3.h>

#include <system_error>

namespace storage {

namespace {

// The name KeyedFile gives the one table of a single-table file.
constexpr std::string_view kSingleTable = "records";

struct Database {
    sqlite3* db = nullptr;
    ~Database() {
        if (db) sqlite3_close_v2(db);
    }
};

struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() {
        if (s) sqlite3_finalize(s);
    }
};

}  // namespace

StoredLayout storedLayout(const std::filesystem::path& database, std::string_view table) {
    StoredLayout result;
    std::error_code e;
    if (!std::filesystem::is_regular_file(database, e)) {
        result.found = StoredLayout::Found::Missing;
        return result;
    }
    Database d;
    int rc = sqlite3_open_v2(database.c_str(), &d.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc == SQLITE_OK) {
        // A writer of another process holds its lock only for the moment of a commit.
        sqlite3_busy_timeout(d.db, 5000);
        Statement st;
        rc = sqlite3_prepare_v2(d.db, "SELECT layout, keys FROM kovantra_tables WHERE name = ?1", -1, &st.s, nullptr);
        if (rc == SQLITE_OK) {
            const std::string_view name = table.empty() ? kSingleTable : table;
            sqlite3_bind_text(st.s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st.s);
            if (rc == SQLITE_ROW) {
                const auto text = [&](int i) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st.s, i));
                    return std::string(t ? t : "");
                };
                result.found = StoredLayout::Found::Layout;
                result.layout = text(0);
                result.keys = text(1);
                return result;
            }
            if (rc == SQLITE_DONE) {
                result.found = StoredLayout::Found::NoSuchTable;
                return result;
            }
        }
    }
    // No meta table, or not a database at all: not one of ours.
    const int code = rc & 0xFF;
    if (code == SQLITE_ERROR || code == SQLITE_NOTADB) {
        result.found = StoredLayout::Found::NotOurs;
        return result;
    }
    result.found = StoredLayout::Found::Unreadable;
    result.problem = d.db ? sqlite3_errmsg(d.db) : sqlite3_errstr(rc);
    return result;
}

}  // namespace storage
