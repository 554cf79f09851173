// Two queries over the generated herd (50,000 animals, 20 seasons), each run
// by its runner and sorted by UpdateSort on the code column, on the headless
// host, beside its floor in the same run on an identical copy:
// - the format of eight columns (code, name, sex, date of birth, sire's and
//   dam's codes, weaning and yearling mass with a total) over the selection
//   "sex 2, born on or after 1 January 2015, name contains BERG" (the
//   generated names are Afrikaans place words: one in twelve holds "Berg"),
//   run by QueryMainDataFiles. Floor: plain SQLite selecting the bulls born
//   since 2015 (what SQL can say), plain C++ testing the name, one look-up
//   each for the sire's and dam's codes and the two phases' masses, and the
//   result rows inserted into a plain table in one transaction, with the two
//   totals rows the runner writes under the totalled yearling column. Both
//   count their data rows ("rows", the totals rows left out) and give the
//   yearling total ("total"), so a difference in either shows at a glance;
// - the treatments of 2020 with their ailments' descriptions (code, date,
//   ailment, description), run by QueryVetDataFiles. Floor: plain SQLite
//   selecting the treatments of 2020 in the animals' order, one look-up each
//   for the animal's code and the ailment's description, the rows inserted
//   likewise.
//
// Measured on 18 December 2026 on the 8-core machine shared with other
// builds, nice 10, medians of three runs of two (wall a run; CPU beside), on
// the herd with its feeding statuses and breeding values (at load 21, before
// they were added):
//
//                                        load 4-5            load 9-13                 load 21-22
//   QueryMainDataFiles + UpdateSort      80-84 ms (CPU 80-84)  108-123 ms (CPU 105-115)  139 ms (CPU 129)
//     1,051 rows, floor                  49-50 ms (CPU 47-48)  60-80 ms (CPU 56-62)      108 ms (CPU 64)
//   QueryVetDataFiles + UpdateSort       110-118 ms (CPU same) 140-164 ms (CPU 140-164)  180 ms (CPU 158)
//     2,637 rows, floor                  79-85 ms (CPU 77-82)  91-114 ms (CPU 89-102)    129 ms (CPU 98)
//
// so about 1.7 for the main query on a quiet machine (1.9 in CPU under load)
// and 1.4-1.5 for the veterinary one. Measured again later that day on the
// same herd at load 11-18 (nice 10, medians of three runs of two): the main
// query 148 ms (CPU 124) against its floor's 81 ms (CPU 63), ratio 1.8 (CPU
// 2.0); the veterinary one 159 ms (CPU 144) against 120 ms (CPU 101), ratio
// 1.3 (CPU 1.4). Under load one process in four ran the
// whole main query slower (168-195 ms, CPU likewise; the same profile, only
// longer: a busy core), 2.8 times its floor.
//
// The main query took 10.1 s (about 120 times its floor) while it tested the
// joined selection on every view row of all 50,000 animals; the selection's
// conditions on the animal's own fields now filter the animals first, SQLite
// tests the name ("Contains") itself, so only the 1,051 passing bulls are
// read whole (it read all 12,600 born since 2015: 2.75 times its floor at
// load 5), and each portion reads its files in a read pass (SQLite took and
// let go of each file's lock for every statement: a quarter of the run). What
// is left is each passing animal's sire, dam and phase records read with
// every field where the floor reads one (two fifths of the run), and the sort
// (a sixth). The veterinary selection names only the treatments: one read of
// them names the animals to walk (it walked every animal, 4.9 s); a selection
// whose treatments name more than half the animals walks them all in order,
// which is then cheaper (all treatments since 1900: 2.6 s walked, 3.4 s
// looked up one by one, load 15).
//
//   build/bench/queries/bench_queries
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/QueryCatalogueSeeds.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "queries/Queries.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;

rt::ScriptedMessageHost scripted;

struct Column {
    const char* description;
    const char* field;
    int total;
    int sort;
};
constexpr Column kMainColumns[] = {
    {"Animal code", "C10:ANIMALCODE", 0, 1},
    {"Name", "C10:NAME", 0, 0},
    {"Sex", "C10:SEX", 0, 0},
    {"Date of birth", "C10:DATEOFBIRTH", 0, 0},
    {"Sire code", "C10S:ANIMALCODE", 0, 0},
    {"Dam code", "C10DAM:ANIMALCODE", 0, 0},
    {"Mass weaning", "P10:MASS", 0, 0},
    {"Mass 12 months", "P10:MASS", 1, 0},
};
constexpr Column kVetColumns[] = {
    {"Animal code", "C10:ANIMALCODE", 0, 1},
    {"Veterinary date", "V20:VETERINARYDATE", 0, 0},
    {"Ailment", "V20:AILMENTCODE", 0, 0},
    {"Ailment description", "V10:AILMENTDESCRIPTION", 0, 0},
};
// The format and selection numbers of the two queries.
constexpr std::uint32_t kMain = 1, kVet = 2;

std::int32_t day(int year, int month, int dayOfMonth) {
    return static_cast<std::int32_t>(rt::dayNumber(year, month, dayOfMonth));
}

void writeFormat(std::uint32_t number, const char* description, std::span<const Column> columns) {
    Access::ZTQ10().Open();
    Access::ZTQ10().ClearBuffer();
    Q10().QUERYAUTONUMBER = number;
    Q10().QUERYDESCRIPTION = description;
    Access::ZTQ10().Insert();
    Access::ZTQ10().Close();
    Access::ZTQ11().Open();
    std::uint16_t n = 0;
    for (const Column& c : columns) {
        Access::ZTQ11().ClearBuffer();
        Q11().QUERYAUTONUMBER = number;
        Q11().DETAILNUMBER = ++n;
        Q11().FIELDDESCRIPTION = c.description;
        Q11().FIELDNAME = c.field;
        Q11().FIELDTYPE = "C";
        Q11().COLWIDTH = 40;
        Q11().TOTALFIELD = static_cast<std::uint8_t>(c.total);
        Q11().SORTFIELD = static_cast<std::uint8_t>(c.sort);
        Q11().SORTSEQUENCE = static_cast<std::int16_t>(c.sort);
        Access::ZTQ11().Insert();
    }
    Access::ZTQ11().Close();
}

void writeSelection(std::uint32_t number, const char* description, const std::vector<std::string>& lines) {
    Access::ZTQ15().Open();
    Access::ZTQ15().ClearBuffer();
    Q15().QUERYAUTONUMBER = number;
    Q15().QUERYDESCRIPTION = description;
    Access::ZTQ15().Insert();
    Access::ZTQ15().Close();
    Access::ZTQ16().Open();
    Access::ZTQ16().SetOrder(-1);
    std::uint32_t last = 0;
    Access::ZTQ16().ClearBuffer();
    while (Access::ZTQ16().TryNext() == 0) last = std::max(last, Q16().QUERIENUMBER);
    for (const std::string& line : lines) {
        Access::ZTQ16().ClearBuffer();
        Q16().QUERIENUMBER = ++last;
        Q16().QUERYAUTONUMBER = number;
        Q16().QUERYSYNTAX = line;
        Q16().FIELDQUALIFIER = "AND";
        Access::ZTQ16().Insert();
    }
    Access::ZTQ16().Close();
}

// The two queries, written once into the managed copy.
void writeQueries() {
    dict::seedQueryCatalogue(rt::currentFolder());
    GLO::QFILE = (rt::currentFolder() / "ZtQ01").string();
    GLO::QFIELD = (rt::currentFolder() / "ZtQ02").string();
    writeFormat(kMain, "Bench", kMainColumns);
    writeSelection(kMain, "Bulls since 2015",
                   {"C10:SEX= 2", "C10:DATEOFBIRTH>= " + std::to_string(day(2015, 1, 1)),
                    "(Instring('BERG',Upper(C10:NAME),1,1) <> 0 )"});
    writeFormat(kVet, "Treatments", kVetColumns);
    writeSelection(kVet, "Treated in 2020",
                   {"V20:VETERINARYDATE>= " + std::to_string(day(2020, 1, 1)),
                    "V20:VETERINARYDATE<= " + std::to_string(day(2020, 12, 31))});
}

struct Herd {
    herd::HerdCopies copies{"queries", herd::sharedHerd(kAnimals, kYears), scripted, [] {
        herd::nameProgramFiles();
        writeQueries();
    }};
};

Herd& herd() {
    static Herd h;
    return h;
}

// What a run leaves: its data rows (the totals rows left out) and the text of
// the second totals row's column 8 (the yearling mass's total; empty without one).
struct Result {
    long rows = 0;
    std::string total;
};

// One run of a query as the run window makes it: the runner, then UpdateSort
// on the code column.
Result runQuery(std::uint32_t query, void (*runner)()) {
    Result result;
    classlib::HeadlessHost host;
    bool done = false;
    host.start([&] {
        Relate::ZTQ10().Open();
        Relate::ZTQ15().Open();
        Relate::ZTQ17().Open();
        Relate::ZTQ01().Open();
        Q10().QUERYAUTONUMBER = query;
        Access::ZTQ10().TryFetch(0);
        Q15().QUERYAUTONUMBER = query;
        Access::ZTQ15().TryFetch(0);
        // The run window's sort options: the code column sorted.
        Access::ZTQ17().ClearBuffer();
        Q17().FIELDDESCRIPTION = "Animal code";
        Q17().FIELDNAME = "QM:QueryField1";
        Q17().SEQUENCE = 1;
        Q17().FIELDLENGTH = 14;
        Access::ZTQ17().Insert();
        runner();
        vlk06::UpdateSort();
        Relate::ZTQMAIN().Open();
        Access::ZTQMAIN().SetOrder(-1);
        Access::ZTQMAIN().ClearBuffer();
        while (Access::ZTQMAIN().TryNext() == 0) {
            if (QM().TOTALLINE == 0) ++result.rows;
            if (QM().ANIMALNUMBER == 9999999) result.total = rt::trim(QM().QUERYFIELD8.view());
        }
        vlk06::FcClearQMain();
        Relate::ZTQMAIN().Close();
        for (auto* relate : {&Relate::ZTQ01(), &Relate::ZTQ17(), &Relate::ZTQ15(), &Relate::ZTQ10()})
            relate->Close();
        done = true;
    });
    while (!done) host.advance(std::chrono::milliseconds(100));
    return result;
}

std::string text(sqlite3_stmt* s, int c) {
    const auto* t = sqlite3_column_text(s, c);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

void BM_QueryMainDataFiles(benchmark::State& state) {
    herd();
    Result result;
    for (auto _ : state) result = runQuery(kMain, vlk06::QueryMainDataFiles);
    state.counters["rows"] = static_cast<double>(result.rows);
    state.counters["total"] = std::stod("0" + result.total);
}
BENCHMARK(BM_QueryMainDataFiles)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_QueryMainDataFiles_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"NAME\", \"SEX\", \"DATEOFBIRTH\", \"SIRENUMBER\", "
                          "\"DAMCODE\" FROM records WHERE \"SEX\" = 2 AND \"DATEOFBIRTH\" >= ?1 AND \"ANIMALNUMBER\" <> 0 "
                          "ORDER BY \"ANIMALNUMBER\"");
    auto* byNumber = f.sql(file::ZTC10, "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND "
                                        "\"ANIMALNUMBER\" <> 0");
    auto* byCode = f.sql(file::ZTC10, "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE "
                                      "AND \"ANIMALCODE\" <> ''");
    auto* phase = f.sql(file::ZTP10, "SELECT \"MASS\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"PHASENUMBER\" = ?2");
    // The result table stands in the floor's copy of the animal file (a scratch file of
    // its own would first have to be made).
    sqlite3* scratch = f.db(file::ZTC10).db();
    sqlite3_exec(scratch, "CREATE TABLE IF NOT EXISTS rows (animal, code, name, sex, born, sire, dam, wean, year)",
                 nullptr, nullptr, nullptr);
    auto* clear = f.sql(file::ZTC10, "DELETE FROM rows");
    auto* add = f.sql(file::ZTC10, "INSERT INTO rows VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    long rows = 0;
    double total = 0;
    for (auto _ : state) {
        sqlite3_exec(scratch, "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        rows = 0;
        total = 0;
        herd::SqliteFloor::rows(
            animals,
            [&](sqlite3_stmt* s) {
                if (rt::upper(text(s, 2)).find("BERG") == std::string::npos) return;
                const std::int64_t number = sqlite3_column_int64(s, 0);
                std::string sire, dam, wean, year;
                herd::SqliteFloor::rows(byNumber, [&](sqlite3_stmt* r) { sire = text(r, 0); },
                                        sqlite3_column_int64(s, 5));
                herd::SqliteFloor::rows(byCode, [&](sqlite3_stmt* r) { dam = text(r, 0); }, text(s, 6));
                herd::SqliteFloor::rows(phase, [&](sqlite3_stmt* r) { wean = text(r, 0); }, number, 2);
                herd::SqliteFloor::rows(phase, [&](sqlite3_stmt* r) { year = text(r, 0); }, number, 3);
                herd::SqliteFloor::run(add, number, text(s, 1), text(s, 2), sqlite3_column_int64(s, 3),
                                       sqlite3_column_int64(s, 4), sire, dam, wean, year);
                total += std::atof(year.c_str());
                ++rows;
            },
            static_cast<std::int64_t>(day(2015, 1, 1)));
        // The two totals rows the runner writes under a totalled column.
        herd::SqliteFloor::run(add, 9999998, "", "", 0, 0, "", "", "", std::string(63, '*'));
        herd::SqliteFloor::run(add, 9999999, "", "", 0, 0, "", "", "", std::to_string(total));
        sqlite3_exec(scratch, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["total"] = total;
}
BENCHMARK(BM_QueryMainDataFiles_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_QueryVetDataFiles(benchmark::State& state) {
    herd();
    Result result;
    for (auto _ : state) result = runQuery(kVet, vlk06::QueryVetDataFiles);
    state.counters["rows"] = static_cast<double>(result.rows);
}
BENCHMARK(BM_QueryVetDataFiles)->Iterations(2)->Unit(benchmark::kMillisecond);

// Floor: plain SQLite selecting the treatments of 2020 in the animals' order,
// one look-up each for the animal's code and the ailment's description, and
// the rows inserted into a plain table in one transaction.
void BM_QueryVetDataFiles_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* treatments =
        f.sql(file::ZTV20,
              "SELECT \"ANIMALNUMBER\", \"VETERINARYDATE\", \"AILMENTCODE\" FROM records WHERE "
              "\"VETERINARYDATE\" >= ?1 AND \"VETERINARYDATE\" <= ?2 "
              "ORDER BY \"ANIMALNUMBER\", \"LACTATIONNUMBER\", \"VETERINARYDATE\"");
    auto* byNumber = f.sql(file::ZTC10,
                           "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND "
                           "\"ANIMALNUMBER\" <> 0");
    auto* ailment = f.sql(file::ZTV10,
                          "SELECT \"AILMENTDESCRIPTION\" FROM records WHERE \"AILMENTCODE\" = ?1 "
                          "COLLATE KVNOCASE");
    sqlite3* scratch = f.db(file::ZTV20).db();
    sqlite3_exec(scratch, "CREATE TABLE IF NOT EXISTS rows (animal, code, day, ailment, description)",
                 nullptr, nullptr, nullptr);
    auto* clear = f.sql(file::ZTV20, "DELETE FROM rows");
    auto* add = f.sql(file::ZTV20, "INSERT INTO rows VALUES (?1, ?2, ?3, ?4, ?5)");
    long rows = 0;
    for (auto _ : state) {
        sqlite3_exec(scratch, "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        rows = 0;
        herd::SqliteFloor::rows(
            treatments,
            [&](sqlite3_stmt* s) {
                const std::int64_t number = sqlite3_column_int64(s, 0);
                std::string code, description;
                herd::SqliteFloor::rows(
                    byNumber, [&](sqlite3_stmt* r) { code = text(r, 0); }, number);
                herd::SqliteFloor::rows(
                    ailment, [&](sqlite3_stmt* r) { description = text(r, 0); }, text(s, 2));
                herd::SqliteFloor::run(add, number, code, sqlite3_column_int64(s, 1), text(s, 2),
                                       description);
                ++rows;
            },
            static_cast<std::int64_t>(day(2020, 1, 1)), static_cast<std::int64_t>(day(2020, 12, 31)));
        sqlite3_exec(scratch, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_QueryVetDataFiles_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
