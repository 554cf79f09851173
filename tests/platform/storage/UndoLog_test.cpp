// The undo of one database's part in a transaction, as recovery applies it:
// an update keeps the old values of only the columns it changed, and the
// undo puts back exactly the rows found, whatever mix of updates, deletes
// and inserts the transaction made; undos of whole rows, as journals were
// written before, apply as ever.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/storage/Journal.h"
#include "platform/storage/UndoColumns.h"

namespace {

// A table shaped as the files' own: row id, version, then the fields.
class UndoLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        exec(
            "CREATE TABLE records (rid INTEGER PRIMARY KEY, ver INTEGER, code TEXT UNIQUE, name TEXT, mass "
            "REAL,"
            " note BLOB)");
        exec("INSERT INTO records VALUES (1, 1, 'A', 'Anna', 250.5, x'0102')");
        exec("INSERT INTO records VALUES (2, 1, 'B', 'Bella', NULL, NULL)");
        exec("INSERT INTO records VALUES (3, 1, 'C', '" + std::string(500, 'c') + "', 300, x'03')");
        found_ = dump();
    }
    void TearDown() override { sqlite3_close(db_); }
    void exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    std::string dump() {
        std::string out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT rid, ver, code, name, mass, hex(note) FROM records ORDER BY rid", -1,
                           &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 6; ++i) {
                const auto* text = sqlite3_column_text(s, i);
                out += text ? reinterpret_cast<const char*>(text) : "<null>";
                out += i < 5 ? "|" : "\n";
            }
        }
        sqlite3_finalize(s);
        return out;
    }
    // Runs `work` under the log and gives its undo.
    std::string logged(const std::vector<std::string>& work) {
        storage::UndoLog log;
        log.attach(db_);
        exec("BEGIN");
        for (const std::string& sql : work) exec(sql);
        exec("COMMIT");
        log.detach(db_);
        EXPECT_FALSE(log.failed());
        return log.serialize();
    }
    void undo(const std::string& undo) {
        exec("BEGIN");
        std::string problem;
        ASSERT_EQ(storage::applyUndo(db_, undo, problem), 0) << problem;
        exec("COMMIT");
    }

    sqlite3* db_ = nullptr;
    std::string found_;
};

TEST_F(UndoLogTest, EveryMixOfChangesIsUndoneToTheRowsFound) {
    const std::vector<std::vector<std::string>> cases = {
        {"UPDATE records SET ver = ver + 1, name = 'Ann' WHERE rid = 1"},
        // the same row changed twice, another column the second time
        {"UPDATE records SET ver = ver + 1, name = 'Ann' WHERE rid = 1",
         "UPDATE records SET ver = ver + 1, mass = 7, name = 'An' WHERE rid = 1"},
        // changed, then deleted: it comes back whole
        {"UPDATE records SET ver = ver + 1, mass = 1 WHERE rid = 3", "DELETE FROM records WHERE rid = 3"},
        // a unique code moved from one row to another
        {"UPDATE records SET ver = ver + 1, code = 'X' WHERE rid = 1",
         "UPDATE records SET ver = ver + 1, code = 'A' WHERE rid = 2"},
        // deleted and its row id taken again; a new row; a NULL given a value and back
        {"DELETE FROM records WHERE rid = 2", "INSERT INTO records VALUES (2, 9, 'Z', 'Zed', 1, NULL)",
         "INSERT INTO records VALUES (4, 1, 'D', 'Dot', 2, NULL)",
         "UPDATE records SET ver = ver + 1, note = x'05', mass = NULL WHERE rid = 1",
         "UPDATE records SET ver = ver + 1, note = x'0102' WHERE rid = 1"},
    };
    for (const auto& work : cases) {
        SCOPED_TRACE(work.front());
        undo(logged(work));
        EXPECT_EQ(dump(), found_);
    }
}

// A writer that names the columns its statement sets has them looked at
// alone; the undo puts back the rows found all the same.
TEST_F(UndoLogTest, TheColumnsAWriterNamesAreUndoneAsAnyOthers) {
    struct Step {
        std::string sql;
        std::vector<int> columns;  // named by the writer; none: every column compared
    };
    const std::vector<std::vector<Step>> cases = {
        {{"UPDATE records SET ver = ver + 1, name = 'Ann' WHERE rid = 1", {1, 3}}},
        // named out of the table's order, one of them unchanged
        {{"UPDATE records SET ver = ver + 1, note = x'05', mass = 250.5 WHERE rid = 1", {1, 5, 4}}},
        // the same row again by a writer naming other columns, then by one naming none
        {{"UPDATE records SET ver = ver + 1, name = 'Ann' WHERE rid = 1", {1, 3}},
         {"UPDATE records SET ver = ver + 1, mass = 7 WHERE rid = 1", {1, 4}},
         {"UPDATE records SET ver = ver + 1, code = 'Q' WHERE rid = 1", {}}},
        // many rows by one statement, then one of them deleted: it comes back whole
        {{"UPDATE records SET ver = ver + 1, code = code || '2' WHERE rid <= 3", {1, 2}},
         {"DELETE FROM records WHERE rid = 3", {}}},
    };
    for (const auto& work : cases) {
        SCOPED_TRACE(work.front().sql);
        storage::UndoLog log;
        log.attach(db_);
        exec("BEGIN");
        for (const Step& step : work) {
            if (step.columns.empty()) {
                exec(step.sql);
            } else {
                const storage::detail::UndoColumns told(db_, step.columns);
                exec(step.sql);
            }
        }
        exec("COMMIT");
        log.detach(db_);
        ASSERT_FALSE(log.failed());
        undo(log.serialize());
        EXPECT_EQ(dump(), found_);
    }
}

TEST_F(UndoLogTest, AnUpdateOfOneColumnJournalsThatColumnOnly) {
    const std::string one = logged({"UPDATE records SET ver = ver + 1, mass = 1 WHERE rid = 3"});
    undo(one);
    const std::string gone = logged({"DELETE FROM records WHERE rid = 3"});
    exec("INSERT INTO records VALUES (3, 1, 'C', '" + std::string(500, 'c') + "', 300, x'03')");
    EXPECT_LT(one.size() + 400, gone.size());  // the 500-byte name is not in the update's undo
}

// An undo of whole rows (the only kind journals held before) applies as it
// always did; a row of changed columns naming a column twice or one past the
// table is refused before anything is applied.
TEST_F(UndoLogTest, WholeRowUndosApplyAndMalformedChangedRowsAreRefused) {
    auto u32 = [](std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u64 = [](std::string& out, std::uint64_t v) { out.append(reinterpret_cast<const char*>(&v), 8); };
    auto integer = [&](std::string& out, std::int64_t v) {
        out += '\1';
        u64(out, static_cast<std::uint64_t>(v));
    };
    auto text = [&](std::string& out, const std::string& v) {
        out += '\3';
        u32(out, static_cast<std::uint32_t>(v.size()));
        out += v;
    };
    auto head = [&](std::string& out) {
        u32(out, 1);
        u32(out, 7);
        out += "records";
        u32(out, 6);
        u32(out, 1);
    };
    exec("UPDATE records SET ver = 5, name = 'Changed' WHERE rid = 2");
    std::string whole;
    head(whole);
    whole += '\3';  // existed, exists now
    u64(whole, 2);
    u64(whole, 5);
    integer(whole, 2), integer(whole, 1), text(whole, "B"), text(whole, "Bella");
    whole += '\5', whole += '\5';
    undo(whole);
    EXPECT_EQ(dump(), found_);

    for (const std::uint16_t second : {std::uint16_t{3}, std::uint16_t{6}}) {
        std::string bad;
        head(bad);
        bad += '\7';  // existed, exists now, changed columns
        u64(bad, 2);
        u64(bad, 1);
        bad += static_cast<char>(second == 3 ? 0x18 : 0x48);  // two columns held: 3 and 4, or 3 and 6
        const std::uint16_t columns[] = {3, second};
        for (std::uint16_t c : columns) {
            bad.append(reinterpret_cast<const char*>(&c), 2);
            text(bad, "Nope");
        }
        std::string problem;
        exec("BEGIN");
        EXPECT_NE(storage::applyUndo(db_, bad, problem), 0) << second;
        exec("ROLLBACK");
        EXPECT_EQ(dump(), found_);
    }
}

}  // namespace
