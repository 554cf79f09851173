// The handheld recorder transfer over the generated herd of 50,000 animals and
// 20 seasons, its recorder a private SQLite file reached through unixODBC as
// the data source "Tarvello":
// - Writers: the 21 writers as the transfer runs them (each a step window on
//   the headless host: the table emptied and refilled in one transaction);
// - Writers_Floor: the same rows, their texts already made, inserted through
//   unixODBC with one prepared INSERT per table inside one transaction;
// - Writers_RawSqlite: the same inserts straight through the SQLite library
//   (for information: what ODBC itself costs);
// - Read<table>: each of the four readers over 10,000 recorder rows (PZ_id the
//   first 10,000 animals written; weighings, heats and events of those
//   animals, Marked "1"), each run once on the copy it changes;
// - Read_Floor: those four tables read back through unixODBC with one plain
//   SELECT each, every column fetched as text.
//
// The animals of the copy carry 7-character codes (see shortenCodes), so
// PZ_id holds every animal in the herd (5,754) and the readers take back
// 5,754 rows each: the herd has no more animals in it than that.
//
// Measured on 17 December 2026 on the shared 8-core machine under load
// (load average 12-15), seconds per run (wall, CPU):
//
//   case      system          floor           ratio
//   writers   5.0-6.3 / 4.5-5.9  2.7-2.8 / 2.4-2.6  1.85-2.24 (209,243 rows)
//   readers   3.1 / 3.0       0.09 / 0.09     34 (4 x 5,754 rows)
//
// The writers were 6.1x before the weighings were read beside the animals
// rather than fetched one by one. The readers' floor only reads the rows;
// the readers also write every row into the herd in one transaction and
// ReadPZHeat re-posts each cow's cycles (1.9 s of the 3.1), which no plain
// SELECT does, so their ratio cannot come near 2x: before the weighings were
// taken in one transaction (a sync per row) they took 101 s.
//
//   build/bench/handheld/bench_handheld
#include <benchmark/benchmark.h>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "tests/support/TarvelloSource.h"
#include "worktools/RecorderStep.h"
#include "worktools/Vlk06.h"

namespace {

constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kRecordings = 10000;  // recorder rows each reader takes back

rt::ScriptedMessageHost scripted;

void (*const kWriters[])() = {
    vlk06::WritePZid,          vlk06::WritePZAilments,     vlk06::WritePZBGCodes,      vlk06::WritePZBreedCodes,
    vlk06::WritePZColorCodes,  vlk06::WritePZEClass,       vlk06::WritePZEvent,        vlk06::WritePZEyeCodes,
    vlk06::WritePZHeat,        vlk06::WritePZHerdCodes,    vlk06::WritePZHornCodes,    vlk06::WritePZEocCodes,
    vlk06::WritePZPattenCodes, vlk06::WritePZPersList,     vlk06::WritePZStatusCodes,  vlk06::WritePZTreatment,
    vlk06::WritePZWeights,     vlk06::WritePZWIACodes,     vlk06::WritePZRearStatusCodes,
    vlk06::WritePZFeedingStatusCodes, vlk06::WritePZUnreliableCodes};

// A recorder table's rows as texts, and its column names.
struct TableRows {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The herd (copied, the copy the current folder) with the recorder's data
// source beside it; the clock stands on the last day of the herd's data, so
// the last year's heats and events are the ones sent.
struct Handheld {
    herd::HerdCopies copies{"handheld", herd::sharedHerd(kAnimals, kYears), scripted, herd::nameProgramFiles};
    std::unique_ptr<testsupport::TarvelloSource> source;
    std::vector<TableRows> written;  // what the writers wrote, once they have run

    void shortenCodes();

    Handheld() {
        shortenCodes();
        const auto recorder = copies.root / "recorder";
        std::filesystem::create_directories(recorder);
        source = std::make_unique<testsupport::TarvelloSource>(recorder);
        rt::fixNow(rt::dayNumber(2025, 12, 31));
    }
};

// The recorder keeps 7 characters of an animal's code, and the generated
// codes are longer (herd letters, year, sequence), so in the generated herd
// nearly every animal would share its first 7 characters with another and be
// left out of PZ_id. The copy's animals get codes of 7 characters ("K" and
// the animal number), as a herd that uses the recorder has.
void Handheld::shortenCodes() {
    herd::SqliteFloor files(copies.managed);
    files.exec(dict::file::ZTC10,
               "UPDATE records SET \"ANIMALCODE\" = printf('K%06d', \"ANIMALNUMBER\"), ver = ver + 1");
}

Handheld& handheld() {
    static Handheld h;
    return h;
}

void runStep(void (*step)()) {
    classlib::HeadlessHost host;
    host.start(step);
    host.settle();
}

// Every row of `table` as the recorder's file holds it.
TableRows readTable(const std::string& table) {
    TableRows out{table, {}, {}};
    sqlite3* db = nullptr;
    sqlite3_open(handheld().source->database().c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    for (int i = 0; i < sqlite3_column_count(statement); ++i) out.columns.emplace_back(sqlite3_column_name(statement, i));
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        out.rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// The writers have run once, and what they wrote is kept for the floors.
const std::vector<TableRows>& written() {
    Handheld& h = handheld();
    if (h.written.empty()) {
        vlk06::transferOutcomes().clear();
        for (auto* writer : kWriters) runStep(writer);
        for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) h.written.push_back(readTable(outcome.table));
    }
    return h.written;
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string insertStatement(const TableRows& table) {
    std::string sql = "INSERT INTO " + quoted(table.name) + " (", values;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i ? ", " : "") + quoted(table.columns[i]);
        values += i ? ", ?" : "?";
    }
    return sql + ") VALUES (" + values + ")";
}

// A connection to the data source "Tarvello", without autocommit.
struct OdbcFloor {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    OdbcFloor() {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
        SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>("Tarvello")), SQL_NTS, nullptr, 0, nullptr, 0);
    }
    ~OdbcFloor() {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    void direct(const std::string& sql) {
        SQLHSTMT s = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &s);
        SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, s);
    }
};

// The four readers are four parts of one run against one run of their floor.
herd::Ratios printRatiosAtExit{herd::Ratios::Pair{"writers", "writers floor"},
                               herd::Ratios::Pair{"readers", "readers floor", 4}};

// ---- writing the recorder's tables --------------------------------------------------------

void BM_Writers(benchmark::State& state) {
    written();
    long rows = 0;
    for (auto _ : state) {
        vlk06::transferOutcomes().clear();
        {
            herd::Timed timed("writers");
            for (auto* writer : kWriters) runStep(writer);
        }
        rows = 0;
        for (const vlk06::TableOutcome& outcome : vlk06::transferOutcomes()) rows += outcome.written;
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Writers)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Writers_Floor(benchmark::State& state) {
    const std::vector<TableRows>& tables = written();
    long rows = 0;
    for (auto _ : state) {
        herd::Timed timed("writers floor");
        OdbcFloor odbc;
        rows = 0;
        for (const TableRows& table : tables) {
            SQLSetConnectAttr(odbc.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
            odbc.direct("DELETE FROM " + quoted(table.name));
            SQLHSTMT s = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &s);
            std::string sql = insertStatement(table);
            SQLPrepare(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
            std::vector<SQLLEN> lengths(table.columns.size());
            for (const auto& row : table.rows) {
                for (std::size_t i = 0; i < row.size(); ++i) {
                    lengths[i] = static_cast<SQLLEN>(row[i].size());
                    SQLBindParameter(s, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                     row[i].size() + 1, 0, const_cast<char*>(row[i].data()), lengths[i], &lengths[i]);
                }
                if (SQL_SUCCEEDED(SQLExecute(s))) ++rows;
            }
            SQLFreeHandle(SQL_HANDLE_STMT, s);
            SQLEndTran(SQL_HANDLE_DBC, odbc.dbc, SQL_COMMIT);
            SQLSetConnectAttr(odbc.dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Writers_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Writers_RawSqlite(benchmark::State& state) {
    const std::vector<TableRows>& tables = written();
    long rows = 0;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open(handheld().source->database().c_str(), &db);
        rows = 0;
        for (const TableRows& table : tables) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("DELETE FROM " + quoted(table.name)).c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, insertStatement(table).c_str(), -1, &insert, nullptr);
            for (const auto& row : table.rows) {
                for (std::size_t i = 0; i < row.size(); ++i)
                    sqlite3_bind_text(insert, static_cast<int>(i + 1), row[i].data(), static_cast<int>(row[i].size()),
                                      SQLITE_STATIC);
                if (sqlite3_step(insert) == SQLITE_DONE) ++rows;
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Writers_RawSqlite)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- reading them back --------------------------------------------------------------------

// The recorder as after a day in the field: the first 10,000 animals sent,
// and a weighing, a heat and an event of each of them.
void seedRecordings() {
    static const bool seeded = [] {
        written();
        const std::string n = std::to_string(kRecordings);
        handheld().source->exec(
            "BEGIN;"
            "DELETE FROM \"PZ_id\" WHERE rowid NOT IN (SELECT rowid FROM \"PZ_id\" ORDER BY rowid LIMIT " + n + ");"
            "DELETE FROM \"PZ_Weights\"; DELETE FROM \"PZ_heat\"; DELETE FROM \"PZ_Event\";"
            "INSERT INTO \"PZ_Weights\" (\"WeightCowNr\", \"WeightDate\", \"Weight\", \"WeightCondition\", \"Marked\")"
            "  SELECT \"IdNr\", '2025-12-30', '412', '3.5', '1' FROM \"PZ_id\";"
            "INSERT INTO \"PZ_heat\" (\"HeatCowNr\", \"HeatLacNr\", \"HeatNr\", \"HeatDate\", \"AIDate\", \"TypeOfCycle\","
            "  \"Marked\") SELECT \"IdNr\", \"IdLactationNr\", '1', '2025-12-29', '2025-12-29', '1', '1' FROM \"PZ_id\";"
            "INSERT INTO \"PZ_Event\" (\"EventCowNr\", \"EventDate\", \"Ailment\", \"Treatment\", \"Qty\", \"Marked\")"
            "  SELECT \"IdNr\", '2025-12-28', (SELECT \"AilmentCode\" FROM \"PZ_Ailment\" LIMIT 1),"
            "  (SELECT \"TreatmentCode\" FROM \"PZ_Treatment\" LIMIT 1), '2', '' FROM \"PZ_id\";"
            "COMMIT;");
        return true;
    }();
    (void)seeded;
}

template <void (*Reader)()>
void BM_Read(benchmark::State& state) {
    seedRecordings();
    long taken = 0;
    for (auto _ : state) {
        vlk06::transferOutcomes().clear();
        {
            herd::Timed timed("readers");
            runStep(Reader);
        }
        taken = vlk06::transferOutcomes().back().taken;
    }
    state.counters["rows"] = static_cast<double>(taken);
}
// Each reader changes the herd it reads into: run once.
BENCHMARK(BM_Read<vlk06::ReadPZid>)->Name("BM_ReadPZid")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<vlk06::ReadPZWeights>)->Name("BM_ReadPZWeights")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<vlk06::ReadPZHeat>)->Name("BM_ReadPZHeat")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read<vlk06::ReadPZEvents>)->Name("BM_ReadPZEvents")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Read_Floor(benchmark::State& state) {
    seedRecordings();
    long rows = 0;
    for (auto _ : state) {
        herd::Timed timed("readers floor");
        OdbcFloor odbc;
        rows = 0;
        for (const char* table : {"PZ_id", "PZ_Weights", "PZ_heat", "PZ_Event"}) {
            SQLHSTMT s = SQL_NULL_HSTMT;
            SQLAllocHandle(SQL_HANDLE_STMT, odbc.dbc, &s);
            std::string sql = "SELECT * FROM " + quoted(table);
            SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
            SQLSMALLINT columns = 0;
            SQLNumResultCols(s, &columns);
            char text[256];
            SQLLEN indicator = 0;
            while (SQL_SUCCEEDED(SQLFetch(s))) {
                for (SQLUSMALLINT i = 1; i <= columns; ++i) SQLGetData(s, i, SQL_C_CHAR, text, sizeof text, &indicator);
                ++rows;
            }
            SQLFreeHandle(SQL_HANDLE_STMT, s);
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Read_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
