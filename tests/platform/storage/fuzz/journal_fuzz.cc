// libFuzzer target: any bytes taken as a journal (and, apart from that, as
// one database's undo) must be refused or applied, never crash, hang or run
// away with memory. Applying happens inside a transaction that is rolled
// back, over a table shaped like a data file's. Named .cc so the unit-test
// program leaves it out.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Journal.h"

namespace {

sqlite3* database() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(
            d,
            "CREATE TABLE records (rid INTEGER PRIMARY KEY, ver INTEGER NOT NULL DEFAULT 1, \"NUMBER\" "
            "INTEGER, "
            "\"VALUE\" INTEGER, \"NOTE\" TEXT);"
            "CREATE UNIQUE INDEX \"CT:NUMBERKEY\" ON records (\"NUMBER\");"
            "INSERT INTO records VALUES (1, 1, 1, 10, 'one'), (2, 3, 2, 20, 'two'), (3, 1, 3, 30, x'00ff');",
            nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

void apply(std::string_view undo) {
    sqlite3* db = database();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    std::string problem;
    storage::applyUndo(db, undo, problem);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string id;
    std::vector<storage::JournalEntry> entries;
    if (storage::decodeJournal(bytes, id, entries)) {
        std::string folder;
        std::uint64_t sequence;
        storage::parseTransactionId(id, folder, sequence);
        for (const storage::JournalEntry& e : entries) apply(e.undo);
    }
    apply(bytes);
    storage::isJournalName(bytes);
    return 0;
}
