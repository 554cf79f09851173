// The first pages of the work tools' record windows at 1k, 10k and 100k
// animals, through the headless host as a user pages them, each beside a
// floor: plain SQLite reading the same rows from the same files in the same
// run. A case scrolls the window's main list to its end (not timed) and back
// to its top: the first page read anew with what follows the highlighted row
// (the treatments and their cost total, a breeding group's cows with its
// statistics and the first cow's cycles, a pedigree, a birth group's ranked
// phase records).
//
// - CycleRecords: the cycles with the cow's and the bull's codes;
// - CalvingRecords: the calves, each with its calving, sire and dam;
// - AnimalVeterinary: the animals by code, the first one's treatments with
//   their three descriptions and the cost total of all of them;
// - BrowsePhaseCD: the growth-test groups;
// - ReGroup: the breeding groups, the first group's cows (200), its
//   statistics and the first cow's cycles of her lactation;
// - Generations: the animals by code and the first one's pedigree lines;
// - CalvingSeasonResults: the record list (the group list at the birth group
//   with the most records of the phase shown first): the records by index,
//   each with its animal, departure and sire (the stamping of its opening is
//   in bulk_bench.cpp).
// - GenerationsNextAnimal: the highlight moved one row down, so the next
//   animal's pedigree is built (fifteen lines written to the work file).
//
// The numbers are in bulk_bench.cpp's header.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "bench/worktools/WorkHerd.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using herd::SqliteFloor;

// This is created before the herds map inside pageHerd and so destroyed after it; pageHerd passes
// it to herd::sharedHerd when a herd size is first asked for.
rt::ScriptedMessageHost said;

// SQLite converts NULL to 0 here, so a missing animal or sire number looks the same as a stored
// zero, which the look-ups below treat as no animal.
std::int64_t number(sqlite3_stmt* s, int column) {
    return sqlite3_column_int64(s, column);
}
// SQLite hands back a null pointer for NULL, and building a std::string from null is undefined, so
// NULL becomes an empty string. The result is a copy because SQLite's buffer is only good until
// the statement is stepped or reset.
std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// One herd size with what its cases need: the copied files, the SQLite reader over the floor copy,
// and the place of the season results' group. The window cases run on copies->managed and the
// floor cases on copies->floor, so what a window writes does not reach the files the floor reads.
struct PageHerd {
    std::unique_ptr<herd::HerdCopies> copies;
    std::unique_ptr<SqliteFloor> floor;
    // The birth group with the most phase records of the phase the season
    // results show first, and its row in the group list.
    std::string seasonGroup;
    std::int64_t seasonPhase = 0;
    // Counted from 1, because findSeasonGroup adds one to the number of groups sorting before it.
    // BM_FirstPage moves down seasonRow - 1 times from the top.
    int seasonRow = 0;
};

void findSeasonGroup(PageHerd& h);

// Gives the herd of this size, building it on the first call and reusing it afterwards. Each call
// also points the program's global folder and file names at this herd, so a case has to call it
// before it starts a window, even when it ignores the result.
PageHerd& pageHerd(std::uint32_t animals) {
    // The map lives until the program ends, and std::map does not move its elements, so a
    // reference returned for one size stays valid when another size is added.
    static std::map<std::uint32_t, PageHerd> herds;
    PageHerd& h = herds[animals];
    // An empty copies pointer marks an entry that operator[] has just made. The build happens in
    // the first case that asks for this size, before its timed loop, so it is not part of the
    // measurement.
    if (!h.copies) {
        const int years = worktoolsbench::yearsFor(animals);
        h.copies = std::make_unique<herd::HerdCopies>(
            "worktools-pages-" + std::to_string(animals), herd::sharedHerd(animals, years), said,
            [] { worktoolsbench::prepareWorkHerd(200, 20, 5, rt::dayNumber(2025, 12, 31)); });
        h.floor = std::make_unique<SqliteFloor>(h.copies->floor);
        findSeasonGroup(h);
    }
    // These settings are process-wide and cases of different sizes follow one another, so they are
    // set again even for a herd already built. Left inside the block above, a return to the
    // 1,000-animal herd would still use the folder of the last one built.
    rt::setCurrentFolder(h.copies->managed);
    herd::nameProgramFiles();
    names::W50 = (h.copies->managed / "ZtW50").string();
    return h;
}

// Three queries, each resting on the one before: the phase whose description sorts first, the
// group with the most records of that phase, then that group's row. A query that finds nothing
// leaves its field at the default, so the order of the calls must stay.
void findSeasonGroup(PageHerd& h) {
    SqliteFloor& f = *h.floor;
    SqliteFloor::rows(f.sql("ZkS40", "SELECT PHASENUMBER FROM records ORDER BY DESCRIPTION COLLATE KVNOCASE, rid LIMIT 1"),
                      [&](sqlite3_stmt* s) { h.seasonPhase = number(s, 0); });
    SqliteFloor::rows(f.sql(file::ZTP10, "SELECT GROUPCODE FROM records WHERE PHASENUMBER = ?1 AND GROUPCODE <> '' "
                                         "GROUP BY GROUPCODE ORDER BY count(*) DESC LIMIT 1"),
                      [&](sqlite3_stmt* s) { h.seasonGroup = text(s, 0); }, h.seasonPhase);
    // The row is the count of codes sorting before the group, plus one: with three smaller codes
    // the group is on row 4. The comparison uses KVNOCASE, so codes differing only in case do not
    // count as smaller.
    SqliteFloor::rows(f.sql(file::ZTG10, "SELECT count(*) FROM records WHERE GROUPCODE < ?1 COLLATE KVNOCASE"),
                      [&](sqlite3_stmt* s) { h.seasonRow = static_cast<int>(number(s, 0)) + 1; }, h.seasonGroup);
}

// The values double as indexes into kWindows and as the second benchmark argument, so both lists
// must keep the same order. pageArgs runs from the first name to the last, and a page added after
// SeasonResults would be left out until that bound is changed.
enum Page { CycleRecords, CalvingRecords, AnimalVeterinary, BrowsePhaseCD, ReGroup, Generations, SeasonResults };

// The procedure that opens a window, and the field name of the list that is scrolled in it.
struct PageWindow {
    void (*procedure)();
    const char* list;
};
constexpr PageWindow kWindows[] = {{vlk06::CycleRecords, "?LIST"},     {vlk06::CalvingRecords, "?LIST"},
                                   {vlk06::AnimalVeterinary, "?LIST"}, {vlk06::BrowsePhaseCD, "?Browse:1"},
                                   {vlk06::ReGroup, "?List"},          {vlk06::Generations, "?List"},
                                   {vlk06::CalvingSeasonResults, "?LIST"}};

// Opens the window once and times only the scroll back to the top. Opening, positioning and
// closing stay outside the loop, so they do not enter the figures.
void BM_FirstPage(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const PageWindow& page = kWindows[state.range(1)];
    PageHerd& h = pageHerd(animals);
    classlib::HeadlessHost host;
    host.start(page.procedure);
    classlib::Window& w = host.top();
    const char* list = page.list;
    // Here the measured list depends on a second one, so the group list must first stand on the
    // chosen group. With seasonRow 4 the loop runs for rows 1, 2 and 3, and three moves down from
    // the top reach row 4. Only then does list change to the records.
    if (state.range(1) == SeasonResults) {
        // The ranked records of the group with the most of them.
        host.scroll(w, "?LIST", classlib::Event::ScrollTop);
        for (int row = 1; row < h.seasonRow; ++row) host.scroll(w, "?LIST", classlib::Event::ScrollDown);
        list = "?LIST:5";
    }
    for (auto _ : state) {
        // Without the trip to the end, the second and later iterations would ask for the top while
        // already there and would not read the first page anew. The pause keeps that trip out of
        // the time.
        state.PauseTiming();
        host.scroll(w, list, classlib::Event::ScrollBottom);
        state.ResumeTiming();
        host.scroll(w, list, classlib::Event::ScrollTop);
    }
    // This counts the rows the list holds after the last scroll, while the floor's counter of the
    // same name adds up rows from its look-ups too, so the two figures need not agree.
    state.counters["rows"] = static_cast<double>(host.rows(w, list).size());
    // The window is closed and the host settled before the file managers are dropped, as the next
    // case may use another herd's folder.
    host.close(w);
    host.settle();
    KillFileManagers();
}

// ---- the floors -------------------------------------------------------------------------

// An animal's code by number, as the joins and look-ups read it.
struct CodeLookUp {
    sqlite3_stmt* byNumber;
    explicit CodeLookUp(SqliteFloor& f)
        : byNumber(f.sql(file::ZTC10, "SELECT ANIMALCODE FROM records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0")) {}
    // Returns how many rows were found, so callers can add it straight to their total. Zero means
    // no animal and skips the query altogether, as for a cycle without a bull.
    int operator()(std::int64_t animal) const {
        int rows = 0;
        if (animal != 0) SqliteFloor::rows(byNumber, [&](sqlite3_stmt*) { ++rows; }, animal);
        return rows;
    }
};

// The fourteen ancestors of an animal: sire by number, dam by code, three generations.
int ancestors(SqliteFloor& f, std::int64_t sire, const std::string& dam, int depth) {
    // Each level looks up two parents and goes on from both, so depth 3 reaches at most 2 + 4 + 8
    // = 14 animals. The return value counts only those found; an unknown parent ends its branch,
    // since zero and an empty code are not looked up.
    if (depth == 0) return 0;
    auto* byNumber = f.sql(file::ZTC10,
                           "SELECT SIRENUMBER, DAMCODE, NAME FROM records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    auto* byCode = f.sql(file::ZTC10,
                         "SELECT SIRENUMBER, DAMCODE, NAME FROM records WHERE ANIMALCODE = ?1 COLLATE KVNOCASE AND "
                         "ANIMALCODE <> ''");
    int rows = 0;
    std::int64_t nextSire = 0;
    std::string nextDam;
    // Both look-ups deliver into the same two variables, which then become the arguments of the
    // next level. The recursion starts only after rows has returned, so a statement is not run
    // again from inside its own callback.
    auto take = [&](sqlite3_stmt* s) {
        nextSire = number(s, 0);
        nextDam = text(s, 1);
        ++rows;
    };
    if (sire != 0) {
        SqliteFloor::rows(byNumber, take, sire);
        rows += ancestors(f, nextSire, nextDam, depth - 1);
    }
    if (!dam.empty()) {
        // The sire's look-up may have filled these. If the dam's code has no record, take is not
        // called, and without the reset the sire's parents would be followed and counted a second
        // time as hers.
        nextSire = 0;
        nextDam.clear();
        SqliteFloor::rows(byCode, take, dam);
        rows += ancestors(f, nextSire, nextDam, depth - 1);
    }
    return rows;
}

// Reads what one window shows on its first page and returns the number of rows counted on the way.
// The list queries stop at 12 rows, and their sort keys end in rid, so records with equal keys
// come in a fixed order and each iteration reads the same ones.
int floorPage(PageHerd& h, Page page) {
    SqliteFloor& f = *h.floor;
    int rows = 0;
    CodeLookUp code(f);
    switch (page) {
        case CycleRecords: {
            auto* cycles = f.sql(file::ZTA10,
                                 "SELECT ANIMALNUMBER, SIRENUMBER, LACTNUMBER, CYCLEDATE, INSEMINATIONDATE, "
                                 "BREEDINGOUTDATE, CYCLEDAYS, BREEDINGNUMBER, TYPEOFCYCLE, OBSERVERCODE, "
                                 "INSEMINATORCODE, NUMBEROFSTRAWS, COWMASS, CONDITIONSCORE, BATCHNUMBER, VETERINARY, "
                                 "NUMBEROFEMBRYO FROM records ORDER BY ANIMALNUMBER, LACTNUMBER, CYCLEDATE, rid "
                                 "LIMIT 12");
            // Columns 0 and 1 are the cow and the bull. With one match per number, a cycle adds 3
            // rows, or 2 when it has no bull, so twelve cycles give at most 36.
            SqliteFloor::rows(cycles, [&](sqlite3_stmt* s) { rows += 1 + code(number(s, 0)) + code(number(s, 1)); });
            break;
        }
        case CalvingRecords: {
            auto* calves = f.sql(file::ZTC16,
                                 "SELECT CALVINGNUMBER, CALFCODE, SEX, BIRTHMASS, PRINTBIRTHNOTIFICATION, "
                                 "FORREGISTRATION, YEARLETTER, SEQUENCENUMBER, GROUPCODE, INDEXGROUP FROM records "
                                 "ORDER BY CALVINGNUMBER, CALFCODE COLLATE KVNOCASE, rid LIMIT 12");
            auto* calving = f.sql(file::ZTC15,
                                  "SELECT LACTNUMBER, CALVINGDATE, NUMBEROFCALVES, INTERCALVINGPERIOD, "
                                  "NUMBEROFSERVES, COWMASS, CONDITIONSCORE, BIRTHREMARKS, BIRTHSTATUS, EASEOFCALVING, "
                                  "SIRENUMBER, ANIMALNUMBER FROM records WHERE CALVINGNUMBER = ?1");
            // The look-ups run inside the callback while the outer query is still being stepped,
            // which works because calves, calving and code are separate statements. Columns 10 and
            // 11 of the calving are sire and dam; changing its SELECT list means changing these
            // indexes.
            SqliteFloor::rows(calves, [&](sqlite3_stmt* s) {
                ++rows;
                SqliteFloor::rows(
                    calving, [&](sqlite3_stmt* c) { rows += 1 + code(number(c, 10)) + code(number(c, 11)); },
                    number(s, 0));
            });
            break;
        }
        case AnimalVeterinary: {
            auto* animals = f.sql(file::ZTC10,
                                  "SELECT ANIMALNUMBER, ANIMALCODE, NAME FROM records WHERE HISTORYANIMALCODE <> '' "
                                  "ORDER BY HISTORYANIMALCODE COLLATE KVNOCASE, rid LIMIT 12");
            auto* treatments = f.sql(file::ZTV20,
                                     "SELECT LACTATIONNUMBER, VETERINARYDATE, AILMENTCODE, TREATMENTCODE, QTY, COST, "
                                     "CLASSCODE, REMARKS FROM records WHERE ANIMALNUMBER = ?1 ORDER BY ANIMALNUMBER, "
                                     "LACTATIONNUMBER, VETERINARYDATE, rid LIMIT 12");
            // The treatment list stops at 12 rows but the total covers all the animal's
            // treatments, so it takes a second query without a limit.
            auto* costs = f.sql(file::ZTV20, "SELECT COST FROM records WHERE ANIMALNUMBER = ?1");
            auto* ailment = f.sql(file::ZTV10, "SELECT AILMENTDESCRIPTION FROM records WHERE AILMENTCODE = ?1 COLLATE KVNOCASE");
            auto* treatment = f.sql(file::ZTV11, "SELECT TREATMENTDESCRIPTION FROM records WHERE TREATMENTCODE = ?1 COLLATE KVNOCASE");
            auto* classes = f.sql(file::ZTV15, "SELECT DESCRIPTION FROM records WHERE CLASSCODE = ?1 COLLATE KVNOCASE");
            // Minus one means no row seen yet, so only the first animal of the list is kept for
            // the queries that follow.
            std::int64_t first = -1;
            SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
                if (first < 0) first = number(s, 0);
                ++rows;
            });
            auto count = [&](sqlite3_stmt*) { ++rows; };
            SqliteFloor::rows(
                treatments,
                [&](sqlite3_stmt* s) {
                    ++rows;
                    SqliteFloor::rows(ailment, count, text(s, 2));
                    SqliteFloor::rows(treatment, count, text(s, 3));
                    SqliteFloor::rows(classes, count, text(s, 6));
                },
                first);
            double total = 0;
            SqliteFloor::rows(costs, [&](sqlite3_stmt* s) { total += sqlite3_column_double(s, 0); }, first);
            // The sum is not used otherwise, and this keeps the compiler from dropping the
            // additions from the timed work.
            benchmark::DoNotOptimize(total);
            break;
        }
        case BrowsePhaseCD: {
            auto* groups = f.sql(file::ZTP50,
                                 "SELECT TESTGROUP, TESTYEAR, TESTPHASE, ADPDATE, STRDATE, TERDATE, TESTLGTH, AVGAGE, "
                                 "AVGADG, TESTNUMB, TGNUMB, TCNUMB FROM records ORDER BY TESTGROUP COLLATE KVNOCASE, "
                                 "TESTYEAR, TESTPHASE COLLATE KVNOCASE, TESTNUMB, rid LIMIT 12");
            SqliteFloor::rows(groups, [&](sqlite3_stmt*) { ++rows; });
            break;
        }
        case ReGroup: {
            auto* groups = f.sql(file::ZTG11, "SELECT BREEDINGGROUP, DESCRIPTION FROM records ORDER BY BREEDINGGROUP "
                                              "COLLATE KVNOCASE, rid LIMIT 12");
            auto* cows = f.sql(file::ZTC10,
                               "SELECT ANIMALNUMBER, LACTATIONNUMBER, ANIMALCODE, NAME, DATEOFBIRTH, LASTCALVINGDATE, "
                               "EXPECTEDCALVINGDATE, BREEDINGSTATUS, LASTBREDDATE FROM records WHERE BREEDINGGROUP = ?1 "
                               "COLLATE KVNOCASE AND HISTORYANIMALCODE <> '' ORDER BY BREEDINGGROUP COLLATE KVNOCASE, "
                               "HISTORYANIMALCODE COLLATE KVNOCASE, rid LIMIT 12");
            // The statistics cover the whole group, so this query has neither the limit of 12 nor
            // the HISTORYANIMALCODE condition of the cow list.
            auto* statistics = f.sql(file::ZTC10,
                                     "SELECT BREEDINGSTATUS, LASTBREDNUMBER FROM records WHERE BREEDINGGROUP = ?1 "
                                     "COLLATE KVNOCASE");
            auto* cycles = f.sql(file::ZTA10,
                                 "SELECT CYCLEDATE, CYCLEDAYS, TYPEOFCYCLE, BREEDINGNUMBER, SIRENUMBER, CICRESULT, "
                                 "VETERINARY FROM records WHERE ANIMALNUMBER = ?1 AND LACTNUMBER = ?2 ORDER BY "
                                 "ANIMALNUMBER, LACTNUMBER, CYCLEDATE, rid LIMIT 12");
            std::string first;
            SqliteFloor::rows(groups, [&](sqlite3_stmt* s) {
                // An empty string means no group taken yet, so a group with a blank code at the
                // top is passed over for the next one that has a code.
                if (first.empty()) first = text(s, 0);
                ++rows;
            });
            std::int64_t cow = -1, lactation = 0;
            SqliteFloor::rows(
                cows,
                [&](sqlite3_stmt* s) {
                    if (cow < 0) {
                        cow = number(s, 0);
                        lactation = number(s, 1);
                    }
                    ++rows;
                },
                first);
            long inCalf = 0, services = 0;
            SqliteFloor::rows(
                statistics,
                [&](sqlite3_stmt* s) {
                    // Only cows with status 1 count, and their LASTBREDNUMBER is added up. Cows
                    // with status and number (1, 2), (0, 3) and (1, 1) give inCalf 2 and services
                    // 3.
                    if (number(s, 0) == 1) {
                        ++inCalf;
                        services += number(s, 1);
                    }
                },
                first);
            benchmark::DoNotOptimize(services);
            SqliteFloor::rows(cycles, [&](sqlite3_stmt* s) { rows += 1 + code(number(s, 4)); }, cow, lactation);
            break;
        }
        case Generations: {
            auto* animals = f.sql(file::ZTC10,
                                  "SELECT ANIMALNUMBER, SIRENUMBER, DAMCODE, NAME FROM records WHERE "
                                  "HISTORYANIMALCODE <> '' ORDER BY HISTORYANIMALCODE COLLATE KVNOCASE, rid LIMIT 12");
            // The start value is -1 and not 0, because 0 is a real answer here: the first animal
            // has no sire. With 0 as the mark, the next row would replace it and the pedigree
            // would belong to another animal.
            std::int64_t sire = -1;
            std::string dam;
            SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
                if (sire < 0) {
                    sire = number(s, 1);
                    dam = text(s, 2);
                }
                ++rows;
            });
            rows += ancestors(f, sire, dam, 3);
            break;
        }
        case SeasonResults: {
            auto* records = f.sql(file::ZTP10,
                                  "SELECT ANIMALNUMBER, PHASEINDEX, MASS, MASSDAYS FROM records WHERE GROUPCODE = ?1 "
                                  "COLLATE KVNOCASE AND GROUPCODE <> '' AND PHASENUMBER = ?2 ORDER BY GROUPCODE "
                                  "COLLATE KVNOCASE, PHASEINDEX DESC, rid LIMIT 12");
            auto* animal = f.sql(file::ZTC10, "SELECT ANIMALCODE, DAMCODE, SIRENUMBER, BIRTHMASS FROM records WHERE "
                                              "ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
            auto* departure = f.sql(file::ZTC90, "SELECT LEFTHERDCODE, LEFTHERDDATE, CLIENTCODE, SOLDPRICE FROM "
                                                 "records WHERE ANIMALNUMBER = ?1");
            SqliteFloor::rows(
                records,
                [&](sqlite3_stmt* s) {
                    ++rows;
                    // Set anew for each record, so one whose animal is not found looks up no sire
                    // instead of the previous record's. The animal's row serves only to give the
                    // sire number; the count takes in the record, its departure and the sire.
                    std::int64_t sire = 0;
                    SqliteFloor::rows(animal, [&](sqlite3_stmt* a) { sire = number(a, 2); }, number(s, 0));
                    SqliteFloor::rows(departure, [&](sqlite3_stmt*) { ++rows; }, number(s, 0));
                    rows += code(sire);
                },
                h.seasonGroup, h.seasonPhase);
            break;
        }
    }
    return rows;
}

void BM_FirstPage_Floor(benchmark::State& state) {
    PageHerd& h = pageHerd(static_cast<std::uint32_t>(state.range(0)));
    const auto page = static_cast<Page>(state.range(1));
    int rows = 0;
    // Each iteration repeats the whole page, and the counter keeps the count of the last one.
    for (auto _ : state) rows = floorPage(h, page);
    state.counters["rows"] = rows;
}

void pageArgs(benchmark::internal::Benchmark* b) {
    // Seven pages at three sizes make 21 cases. The sizes change fastest, so the cases of one
    // window stand together in the output.
    for (long page = CycleRecords; page <= SeasonResults; ++page)
        for (long animals : {1000L, 10000L, 100000L}) b->Args({animals, page});
    b->ArgNames({"animals", "window"})->Unit(benchmark::kMillisecond);
}
// The count is fixed because the library otherwise chooses it by the timed part alone, and the
// untimed scroll to the end could then make a run very long. The floor has no such untimed part
// and leaves the choice to the library.
BENCHMARK(BM_FirstPage)->Apply(pageArgs)->Iterations(20);
BENCHMARK(BM_FirstPage_Floor)->Apply(pageArgs);

// ---- a pedigree built on highlight ------------------------------------------------------

void BM_GenerationsNextAnimal(benchmark::State& state) {
    // Called for its effect on the current folder and file names; the window below opens its files
    // through them.
    pageHerd(static_cast<std::uint32_t>(state.range(0)));
    classlib::HeadlessHost host;
    host.start(vlk06::Generations);
    classlib::Window& w = host.top();
    // Nothing is reset between iterations, so each one lands on a new animal and the ten
    // iterations build ten different pedigrees.
    for (auto _ : state) host.scroll(w, "?List", classlib::Event::ScrollDown);
    host.close(w);
    host.settle();
    KillFileManagers();
}

// The next animal's ancestors read and its fifteen lines written in one commit.
void BM_GenerationsNextAnimal_Floor(benchmark::State& state) {
    PageHerd& h = pageHerd(static_cast<std::uint32_t>(state.range(0)));
    SqliteFloor& f = *h.floor;
    sqlite3* lines = nullptr;
    sqlite3_open((h.copies->floor / "pedigree-lines.db").c_str(), &lines);
    // The two indexes are kept up to date on each insert, so a line costs three tree updates and
    // not one. The IF NOT EXISTS clauses let a later run with the same herd copy use the table
    // already there.
    sqlite3_exec(lines,
                 "CREATE TABLE IF NOT EXISTS lines (animal INTEGER, code TEXT, line TEXT);"
                 "CREATE INDEX IF NOT EXISTS byAnimal ON lines (animal); CREATE INDEX IF NOT EXISTS byCode ON lines (code)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(lines, "INSERT INTO lines VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT ANIMALNUMBER, ANIMALCODE, SIRENUMBER, DAMCODE FROM records WHERE HISTORYANIMALCODE "
                          "<> '' ORDER BY HISTORYANIMALCODE COLLATE KVNOCASE, rid LIMIT 1 OFFSET ?1");
    // Offset 0 is the animal the window starts on, so the first move down corresponds to offset 1.
    // Ten iterations read offsets 1 to 10.
    long next = 1;
    for (auto _ : state) {
        // Declared inside the loop, so an offset past the last animal leaves zero and empty
        // strings and does not repeat the previous animal's ancestors.
        std::int64_t animal = 0, sire = 0;
        std::string code, dam;
        SqliteFloor::rows(
            animals,
            [&](sqlite3_stmt* s) {
                animal = number(s, 0);
                code = text(s, 1);
                sire = number(s, 2);
                dam = text(s, 3);
            },
            next++);
        ancestors(f, sire, dam, 3);
        // Outside a transaction SQLite commits each INSERT by itself, which would make fifteen
        // commits per animal and raise the floor well above one write of the whole pedigree.
        sqlite3_exec(lines, "BEGIN", nullptr, nullptr, nullptr);
        for (int line = 1; line <= 15; ++line) SqliteFloor::run(insert, animal, code, std::string(100, ' '));
        sqlite3_exec(lines, "COMMIT", nullptr, nullptr, nullptr);
    }
    // The statement has to go first: sqlite3_close refuses with SQLITE_BUSY while a prepared
    // statement is still open, and the connection would stay open.
    sqlite3_finalize(insert);
    sqlite3_close(lines);
}

// Both cases have the same fixed count, so window and floor go equally far down the animal list.
BENCHMARK(BM_GenerationsNextAnimal)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("animals")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerationsNextAnimal_Floor)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("animals")->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
