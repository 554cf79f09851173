// The work tools' bulk runs over the generated herd of 50,000 animals and 20
// seasons, through the headless host as a user starts them, each beside a
// floor: plain SQLite statements doing the same reads and writes on an
// identical copy of the files, in the same run, the ratio printed at the end.
// - SeasonStamp: CalvingSeasonResults opened, its stamping of every phase
//   record (and left-herd phase record) with its animal's birth group;
// - CheckIntegrity: "&Start" over the five files, 200 orphan cycles purged
//   (the floor reads the same candidates: the records with a blank code or
//   a zero number);
// - GroupTreatment: EditGroupVeterinary for the whole herd (one treatment for
//   each live animal, in the calving it was in that day);
// - CalculateIndexes: the largest birth group, weaning phase;
// - WriteDelete: 500 animals of one paddock booked as departed;
// - Completed: the results of a 150-bull growth test with 20 weigh days;
// - WeighDaySave: that group's last weigh day saved from its form;
// - BuildHistoricalNumber: the rebuild to one number per animal over a copy of
//   the herd made back into an older release's data (every sire of a calf
//   moved to the old sires file under his number, every second departed
//   animal only a left-herd row, the herd animals without history code or
//   code split, a few records in the old phase file): 433 sires renumbered
//   with every reference re-pointed, 21,956 animals made from their rows,
//   5,674 herd animals split.
// The first pages and the pedigree on highlight are in pages_bench.cpp.
//
// Run of 17 December 2026 (nice -n 10 on the shared 8-core machine, load
// average 19-21; seconds a run, wall / CPU; target <= 2x the floor):
//
//   case                                     system          floor           ratio
//   SeasonStamp, 12,705 + 106,446 records    4.97 / 4.17     3.24 / 2.71     1.53
//   CheckIntegrity, 5 files                  0.086 / 0.051   0.066 / 0.034   1.32  (was 8.9)
//   GroupTreatment, 5,754 animals            1.057 / 0.827   0.427 / 0.265   2.5   (was 3.7; missed)
//   CalculateIndexes, 2,533 animals          0.284 / 0.254   0.147 / 0.118   1.93  (was 6.2)
//   WriteDelete, 500 animals                 0.163 / 0.078   0.138 / 0.039   1.18
//   Completed, 150 bulls x 20 days           0.038 / 0.018   0.112 / 0.083   0.34
//   WeighDaySave, 150 bulls                  0.092 / 0.056   0.196 / 0.107   0.47
//
// Run of 17 December 2026, 20:40 (the same machine, load average 19-21):
//
//   GroupTreatment, 5,754 animals            0.234 / 0.186   0.393 / 0.290   0.60  (was 2.5-4.0)
//   BuildHistoricalNumber, 50,000 animals    19.5 / 13.0     22.5 / 18.6     0.87
//
// GroupTreatment looked up each animal's calvings on its own (a query per
// animal); it now reads the calvings once for the run, and the 5,754
// treatments are added in the run's one transaction as before.
//
// CheckIntegrity read every record of the five files through the file
// manager to delete the few without a code or number: SQLite now tests the
// blank code or zero number first (a condition on the file's reads), so only
// those are read. CalculateIndexes read each calf's dam twice and looked the
// dam-age band up anew for every calf: the dam is read once and a band once
// per breed, sex and age in a run. GroupTreatment reads only the animals born
// before the date and still in the herd where no tags are cleared on the
// way.
// A second run of the whole set gave the same ratios within noise of the
// load (integrity 1.3-1.8, group treatment 2.5-4.0).
//
// The generated herd's largest birth group has 2,533 animals, so the index
// case is of that group. The season stamping finds every code as it should
// be (the generated herd's records carry their animals' groups), so it and
// its floor only read: a phase record and its animal (or left-herd row) each.
//
// First pages (ms a page, wall; CPU within 0.1 ms of it unless given):
//
//   window                  1k            10k           100k          floor (1k / 10k / 100k)
//   CycleRecords            1.30          1.14          1.48          0.41 / 0.42 / 0.47
//   CalvingRecords          1.56          2.35 (1.52)   1.87 (1.47)   0.75 / 0.67 / 0.62
//   AnimalVeterinary        0.58 (0.38)   0.87 (0.67)   0.61          0.06 / 0.17 / 0.10
//   BrowsePhaseCD           0.19          0.20          0.21          0.03 / 0.03 / 0.03
//   ReGroup                 2.55 (1.67)   2.90 (1.99)   1.80          0.23 / 0.25 / 0.27
//   Generations             0.43          0.63          0.70          0.03 / 0.03 / 0.23
//   CalvingSeasonResults    4.74 (3.94)   3.03          2.74          0.63 / 0.84 / 0.83
//   pedigree on highlight   22.6 (3.3)    10.6 (2.9)    11.3 (3.4)    12.5 / 17.2 / 19.9 (CPU 2.2-2.3)
//
// Every first page is within 5 ms and flat. A pedigree built on highlight
// takes 3 ms of CPU; its wall time is the work file's commit reaching the
// disk, as the floor's does.
//
//   build/bench/worktools/bench_worktools
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
#include "bench/worktools/WorkHerd.h"
#include "dictionary/AnimalRules.h"
#include "dictionary/Codes.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowEvents.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/login/LoginKit.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/StraightWrite.h"
#include "tests/platform/login/ScriptedUi.h"
#include "worktools/Vlk06.h"

namespace {

using namespace dict;
using herd::SqliteFloor;

// Both herds, Herd and OldHerd, ask sharedHerd for this same size, so their cases start from the
// same generated data.
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
// The bull, weigh day and departure counts go to prepareWorkHerd. The orphan count drives the loop
// in Herd that adds cycle records, so a change here changes what CheckIntegrity and its floor have
// to purge.
constexpr int kTestBulls = 150, kWeighDays = 20, kDeparting = 500, kOrphans = 200;
// Every date in the cases hangs on this day: the clock is fixed to it at login, the orphan cycles
// count back from it, and the treatments and departures are booked on it, in the system's run and
// in the floor's.
const std::int32_t kLastDay = rt::dayNumber(2025, 12, 31);

// Both stand at namespace scope and so outlive the two herds, which are built inside functions on
// first use. The copies are handed the message host, and the login kit keeps being given the
// address of the scripted user interface.
rt::ScriptedMessageHost scripted;
login::testing::ScriptedUi loginUi;

// Declared ahead because Herd's constructor calls it before its definition further down.
void logIn(const std::filesystem::path& store);

// The two copies of the herd that all cases but the rebuild share. The order of the members
// matters: facts comes first because the lambda given to copies assigns it and may run while
// copies is being built, and floor comes last because it opens the folder copies.floor. Changes
// made by one case stay for the cases after it.
struct Herd {
    worktoolsbench::WorkHerdFacts facts;
    herd::HerdCopies copies{"worktools", herd::sharedHerd(kAnimals, kYears), scripted, [this] {
        facts = worktoolsbench::prepareWorkHerd(1000, kTestBulls, kWeighDays, kLastDay, kDeparting);
        Access::ZTA10().UseFile();
        for (int orphan = 0; orphan < kOrphans; ++orphan) {
            // The buffer is cleared before each insert so that nothing but the cycle date is
            // filled in. The animal number stays at zero, which is what the floor's walk over
            // ZTA10 selects for purging.
            Access::ZTA10().ClearBuffer();
            // One day further back for each record: the first orphan is dated 31 December 2025 and
            // the last, number 199, falls on 15 June 2025.
            A10().CYCLEDATE = kLastDay - orphan;
            Access::ZTA10().Insert();
        }
    }};
    SqliteFloor floor{copies.floor};
    // The body runs after the members are built, so the folder copies.root is known by the time
    // the store is placed in it.
    Herd() { logIn(copies.root); }
};

// The first user, logged in once a process (its store beside the first copies made).
void logIn(const std::filesystem::path& store) {
    // Both herds' constructors come through here. The second call returns at once, so the login
    // and its store stay with whichever herd was built first.
    static bool done = false;
    if (done) return;
    done = true;
    // The clock is set before the login and before a window opens, so that what the system takes
    // for today is the generated herd's last day and not the machine's date.
    rt::fixNow(kLastDay);
    login::Setup setup;
    setup.appName = "Kovantra v3";
    setup.storeDir = store;
    // The login happens before the timed loops start, so the lowest password cost shortens the
    // set-up without touching a measured time.
    setup.passwordCost = login::PasswordCost::minimum();
    login::kit().configure(setup);
    login::kit().setUi(&loginUi);
    login::kit().openStore();
    const login::NewUser boss{"boss", "boss", login::Secret("boss-pass-1"), login::Secret("boss-pass-1"),
                              true};
    login::kit().createFirstUser(boss);
    // The pair has to be queued before login is called, since the scripted user interface answers
    // with what is waiting in this list, and it must match the user created just above.
    loginUi.credentials.push_back(login::testing::Typed{"boss", "boss-pass-1"});
    login::kit().login("bench");
}

// Builds the herd on the first call and hands out the same one afterwards. The current folder and
// the program's file names are process-wide and oldHerd sets them too, so they are set again on
// every call; a case must come through here before it opens a window.
Herd& herdCopies() {
    static Herd h;
    rt::setCurrentFolder(h.copies.managed);
    herd::nameProgramFiles();
    // Set after nameProgramFiles so that this path is the one that stands for W50 whatever names
    // were given before it.
    names::W50 = (h.copies.managed / "ZtW50").string();
    return h;
}

// Each pair names a run and its floor. The strings must equal those the cases give to herd::Timed
// or ManualTime, or a time is recorded under a name that no pair looks up.
herd::Ratios printRatiosAtExit{{"season stamp", "season stamp floor"},
                               {"integrity", "integrity floor"},
                               {"group treatment", "group treatment floor"},
                               {"indexes", "indexes floor"},
                               {"write delete", "write delete floor"},
                               {"completed", "completed floor"},
                               {"weigh day", "weigh day floor"},
                               {"rebuild", "rebuild floor"}};

// SQLite gives 0 for a NULL column here, so a missing number and a zero number look the same to
// the floors.
std::int64_t number(sqlite3_stmt* s, int column) {
    return sqlite3_column_int64(s, column);
}
// A NULL column comes back as a null pointer and is turned into an empty string. The text is
// copied because SQLite's pointer holds no longer than the next step or reset of the statement.
std::string text(sqlite3_stmt* s, int column) {
    const unsigned char* t = sqlite3_column_text(s, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Times the part of the run `timed` covers as the iteration's time.
class ManualTime {
  public:
    // For a case whose set-up and measured part sit in one started procedure, where the loop's own
    // pause and resume would not separate them. The name is the one the ratios are looked up by.
    ManualTime(benchmark::State& state, const char* name) : state_(state), timed_(name) {}
    ~ManualTime() {
        // The destructor's body runs before the members go, so the iteration time is taken first
        // and timed_ ends just after it. The benchmark must be registered with UseManualTime for
        // this figure to be the one reported.
        state_.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
    }

  private:
    benchmark::State& state_;
    herd::Timed timed_;
    // Declared after timed_ and therefore started after it, so the two clocks cover the same work
    // but for the few instructions between them.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The row (1 first) of the record `found` admits among the file's records
// in `key` order, as a drop list lists them.
template <class Found>
int rowOf(int file, const char* key, Found found) {
    // The file is used through its shared record buffer. The buffer is cleared and the order set
    // before the first TryNext, so the walk starts at the front of the key and not at a position
    // an earlier reader left.
    FileAccessClass& f = access(file);
    f.UseFile();
    f.ClearBuffer();
    // The key must be the one the drop list is sorted by: the row number means nothing in another
    // order, and the pick would then land on a different record.
    f.SetOrder(shared::keyIndex(key));
    // TryNext returning 0 means a record was read into the buffer, and found() takes no argument
    // because it looks at that buffer. If the third record in key order matches, the answer is 3.
    for (int row = 1; f.TryNext() == 0; ++row)
        if (found()) return row;
    // Rows count from 1, so 0 can stand for no match.
    return 0;
}

// ---- CalvingSeasonResults' stamping -----------------------------------------------------

void BM_SeasonStamp(benchmark::State& state) {
    herdCopies();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        {
            // The inner braces end this timer before the window is closed. The stamping happens
            // while the window opens, so starting it is the whole of the measured work.
            herd::Timed timed("season stamp");
            host.start(vlk06::CalvingSeasonResults);
        }
        // Closing the window and letting the host settle is kept out of the benchmark's own clock.
        // It still has to happen in each iteration, so that the next start opens a new window and
        // stamps again.
        state.PauseTiming();
        host.close(host.top());
        host.settle();
        state.ResumeTiming();
    }
    // Comes after the loop, so dropping the file managers falls in no measured iteration.
    KillFileManagers();
}
BENCHMARK(BM_SeasonStamp)->Iterations(3)->Unit(benchmark::kMillisecond);

// Walks both phase files as one pattern: read each record, read its animal's or left-herd row's
// group, and write the record where the two differ. The statements are prepared before the loop,
// so preparing them is not in the time.
void BM_SeasonStamp_Floor(benchmark::State& state) {
    SqliteFloor& f = herdCopies().floor;
    auto* records = f.sql(file::ZTP10, "SELECT rid, ANIMALNUMBER, GROUPCODE FROM records ORDER BY ANIMALNUMBER, "
                                       "PHASENUMBER, rid");
    // The test for a number other than zero means that a phase record without an animal number
    // finds no owner, and so keeps the group code it has.
    auto* animal = f.sql(file::ZTC10, "SELECT GROUPCODE FROM records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    // Raises ver along with the stamped column, as the floors' other updates do, so the floor pays
    // for writing that column too.
    auto* stamp = f.sql(file::ZTP10, "UPDATE records SET GROUPCODE = ?2, ver = ver + 1 WHERE rid = ?1");
    auto* left = f.sql(file::ZTP11, "SELECT rid, ANIMALNUMBER, GROUPCODE FROM records ORDER BY ANIMALNUMBER, "
                                    "PHASENUMBER, rid");
    auto* departure = f.sql(file::ZTC90, "SELECT GROUPCODE FROM records WHERE ANIMALNUMBER = ?1");
    auto* stampLeft = f.sql(file::ZTP11, "UPDATE records SET GROUPCODE = ?2, ver = ver + 1 WHERE rid = ?1");
    for (auto _ : state) {
        herd::Timed timed("season stamp floor");
        // Each file is a database of its own with its own transaction, so both are opened and
        // committed by name. Without them every update would be a transaction and a commit by
        // itself.
        f.exec(file::ZTP10, "BEGIN");
        f.exec(file::ZTP11, "BEGIN");
        // The same steps serve both files: rows are the phase records, owner finds the group by
        // animal number, and write stamps by rid. The changes are gathered first and written after
        // the walk has ended, because SQLite leaves it open whether a running SELECT sees rows
        // updated under it.
        auto walk = [](sqlite3_stmt* rows, sqlite3_stmt* owner, sqlite3_stmt* write) {
            struct Change {
                std::int64_t rid;
                std::string group;
            };
            std::vector<Change> changes;
            SqliteFloor::rows(rows, [&](sqlite3_stmt* s) {
                const std::string now = text(s, 2);
                // The owner is looked up for each record, although records of one animal follow
                // each other. When no owner is found the inner function is not called, and the
                // record is left as it is.
                SqliteFloor::rows(owner, [&](sqlite3_stmt* o) {
                    if (text(o, 0) != now) changes.push_back({number(s, 0), text(o, 0)});
                }, number(s, 1));
            });
            for (const Change& c : changes) SqliteFloor::run(write, c.rid, c.group);
        };
        walk(records, animal, stamp);
        walk(left, departure, stampLeft);
        f.exec(file::ZTP11, "COMMIT");
        f.exec(file::ZTP10, "COMMIT");
    }
}
BENCHMARK(BM_SeasonStamp_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- CheckIntegrity ---------------------------------------------------------------------

void BM_CheckIntegrity(benchmark::State& state) {
    herdCopies();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        // Opening the window is set-up. The clocks resume just before the press, and the timer
        // lasts to the end of the iteration, so it covers the run the button starts and nothing
        // else.
        state.PauseTiming();
        host.start(vlk06::CheckIntegrity);
        classlib::Window& w = host.top();
        state.ResumeTiming();
        herd::Timed timed("integrity");
        host.press(w, "?Start");
    }
    KillFileManagers();
}
// One iteration, because the orphans are put in once, when the herd is prepared. A second run
// would find none left and time a different piece of work.
BENCHMARK(BM_CheckIntegrity)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CheckIntegrity_Floor(benchmark::State& state) {
    SqliteFloor& f = herdCopies().floor;
    // The plus before the column keeps SQLite from using an index for that test, so the table is
    // read through in rid order and the blank codes are picked out on the way.
    auto* animals = f.sql(file::ZTC10, "SELECT rid, ANIMALNUMBER, ANIMALCODE FROM records WHERE +ANIMALCODE = '' "
                                       "ORDER BY rid");
    // These three only ask whether there is a record at all, hence the constant and the LIMIT 1: a
    // blank animal with cycles, calvings or phase records is to be kept.
    auto* ownCycle = f.sql(file::ZTA10, "SELECT 1 FROM records WHERE ANIMALNUMBER = ?1 LIMIT 1");
    auto* ownCalving = f.sql(file::ZTC15, "SELECT 1 FROM records WHERE ANIMALNUMBER = ?1 LIMIT 1");
    auto* ownPhase = f.sql(file::ZTP10, "SELECT 1 FROM records WHERE ANIMALNUMBER = ?1 LIMIT 1");
    // One entry for each remaining file with the condition that makes a record go. The second
    // column is the constant 1, so each candidate the condition admits is deleted. A calving goes
    // when either of its two numbers is zero.
    struct Walk {
        int file;
        const char* select;
    } walks[] = {{file::ZTA10, "SELECT rid, 1 FROM records WHERE +ANIMALNUMBER = 0 ORDER BY rid"},
                 {file::ZTP10, "SELECT rid, 1 FROM records WHERE +ANIMALNUMBER = 0 ORDER BY rid"},
                 {file::ZTC15, "SELECT rid, 1 FROM records WHERE (+ANIMALNUMBER = 0 OR +CALVINGNUMBER = 0) ORDER BY rid"},
                 {file::ZTC16, "SELECT rid, 1 FROM records WHERE +CALVINGNUMBER = 0 ORDER BY rid"}};
    long purged = 0;
    for (auto _ : state) {
        herd::Timed timed("integrity floor");
        for (int file : {file::ZTC10, file::ZTA10, file::ZTP10, file::ZTC15, file::ZTC16}) f.exec(file, "BEGIN");
        // The one place that deletes, so the purged counter covers all five files.
        auto erase = [&](int file, std::int64_t rid) {
            SqliteFloor::run(f.sql(file, "DELETE FROM records WHERE rid = ?1"), rid);
            ++purged;
        };
        std::vector<std::int64_t> gone;
        // Animals come before the other files. An animal with blank code and number zero is
        // compared with cycles that also have number zero, and while the orphans are still there
        // it counts as having cycles and stays; with the walks run first the result could differ.
        SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            if (!text(s, 2).empty()) return;
            bool own = false;
            // Stops asking once one of the three files has a record, so an animal with a cycle
            // costs one lookup and an animal with nothing costs three.
            for (auto* q : {ownCycle, ownCalving, ownPhase})
                if (!own) SqliteFloor::rows(q, [&](sqlite3_stmt*) { own = true; }, number(s, 1));
            if (!own) gone.push_back(number(s, 0));
        });
        // The rids are gathered first and deleted after the SELECT is finished, here and in the
        // walks below, so no row is removed from under a running read.
        for (std::int64_t rid : gone) erase(file::ZTC10, rid);
        for (const Walk& walk : walks) {
            gone.clear();
            SqliteFloor::rows(f.sql(walk.file, walk.select), [&](sqlite3_stmt* s) {
                if (number(s, 1) != 0) gone.push_back(number(s, 0));
            });
            for (std::int64_t rid : gone) erase(walk.file, rid);
        }
        for (int file : {file::ZTC10, file::ZTA10, file::ZTP10, file::ZTC15, file::ZTC16}) f.exec(file, "COMMIT");
    }
    state.counters["purged"] = static_cast<double>(purged);
}
BENCHMARK(BM_CheckIntegrity_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- EditGroupVeterinary, the whole herd ------------------------------------------------

void BM_GroupTreatment(benchmark::State& state) {
    Herd& h = herdCopies();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        // The first animal is read into the record buffer in the same started procedure that then
        // opens the window, so that EditGroupVeterinary finds a current animal there.
        host.start([] {
            Access::ZTC10().UseFile();
            Access::ZTC10().ClearBuffer();
            Access::ZTC10().SetOrder(-1);
            Access::ZTC10().TryNext();
            vlk06::EditGroupVeterinary();
        });
        classlib::Window& w = host.top();
        // The form takes text as a user would type it, so the day number is first turned into a
        // date in the entry's picture.
        host.type(w, "?LOC:DATE", rt::format(kLastDay, "@d17"));
        host.type(w, "?LOC:TREATMENTCODE", h.facts.treatmentCode);
        // The floor counts on this quantity: it doubles the unit cost and writes 2.0 into QTY.
        // Change them together.
        host.type(w, "?LOC:QTY", "2");
        host.press(w, "?LOC:WHICHTYPE:1");
        // The filled-in form is ready at this point, so only the press of OK and the run behind it
        // are measured.
        state.ResumeTiming();
        herd::Timed timed("group treatment");
        host.press(w, "?OK");
    }
    KillFileManagers();
}
// Each run adds a further treatment for every animal it takes, so a repeat would work on a larger
// file; one iteration keeps both sides at the same starting point.
BENCHMARK(BM_GroupTreatment)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GroupTreatment_Floor(benchmark::State& state) {
    Herd& h = herdCopies();
    SqliteFloor& f = h.floor;
    // KVNOCASE is not one of SQLite's own collations. Statements that name it can be prepared only
    // on a connection where it has been registered, which is why the floors go through
    // SqliteFloor.
    auto* unit = f.sql(file::ZTV11, "SELECT UNITCOST FROM records WHERE TREATMENTCODE = ?1 COLLATE KVNOCASE");
    // The plus signs keep SQLite from choosing an index on birth date or breeding status, which
    // leaves the animal code free to give the order. Animals without a code are left out.
    auto* animals = f.sql(file::ZTC10, "SELECT ANIMALNUMBER, DATEOFBIRTH, BREEDINGSTATUS FROM records WHERE "
                                       "ANIMALCODE <> '' AND +DATEOFBIRTH < ?1 AND +BREEDINGSTATUS <> 9 ORDER BY "
                                       "ANIMALCODE COLLATE KVNOCASE, rid");
    // Picks the calving with the highest lactation number among those on or before the date. All
    // candidates have the same animal number, so naming it in the ORDER BY changes no result and
    // only spells out the key's order.
    auto* calving = f.sql(file::ZTC15, "SELECT LACTNUMBER FROM records WHERE ANIMALNUMBER = ?1 AND CALVINGDATE <= ?2 "
                                       "ORDER BY ANIMALNUMBER DESC, LACTNUMBER DESC LIMIT 1");
    auto* insert = f.sql(file::ZTV20, "INSERT INTO records (ANIMALNUMBER, LACTATIONNUMBER, VETERINARYDATE, "
                                      "TREATMENTCODE, QTY, COST) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    long treated = 0;
    for (auto _ : state) {
        herd::Timed timed("group treatment floor");
        // Worked out once for the run, as every animal gets the same treatment and quantity. A
        // unit cost of 3.50 gives 7.00, and a code that is not found leaves 0.
        double cost = 0;
        SqliteFloor::rows(unit, [&](sqlite3_stmt* s) { cost = 2 * sqlite3_column_double(s, 0); },
                          h.facts.treatmentCode);
        f.exec(file::ZTV20, "BEGIN");
        f.exec(file::ZTC10, "BEGIN");
        // The inserts can run inside this read because they go to another file: the walk is over
        // ZTC10 and the new rows land in ZTV20.
        SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            // An animal must be born strictly before the treatment date and not have status 9.
            // This states the WHERE clause's two tests again.
            if (number(s, 1) >= kLastDay || number(s, 2) == 9) return;
            // Stays 0 for an animal that has not calved by the date, and the treatment is then
            // written with lactation number 0.
            std::int64_t lactation = 0;
            SqliteFloor::rows(calving, [&](sqlite3_stmt* c) { lactation = number(c, 0); }, number(s, 0), kLastDay);
            SqliteFloor::run(insert, number(s, 0), lactation, kLastDay, h.facts.treatmentCode, 2.0, cost);
            ++treated;
        }, kLastDay);
        f.exec(file::ZTC10, "COMMIT");
        f.exec(file::ZTV20, "COMMIT");
    }
    state.counters["treated"] = static_cast<double>(treated);
}
BENCHMARK(BM_GroupTreatment_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- CalculateIndexes, the largest birth group ------------------------------------------

constexpr int kChosenPhase = 2;

void BM_CalculateIndexes(benchmark::State& state) {
    Herd& h = herdCopies();
    // The drop lists are picked by row, so the rows of the wanted group and phase are found once,
    // before the loop. The stored code is clipped first because the facts hold it without trailing
    // blanks.
    const int groupRow = rowOf(file::ZTG10, "G10:GROUPCODEKEY", [&h] { return G10().GROUPCODE.clipped() == h.facts.largestGroup; });
    const int phaseRow = rowOf(file::ZKS40, "CS40:DESCRIPTIONKEY", [] { return CS40().PHASENUMBER == kChosenPhase; });
    classlib::HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start(vlk06::CalculateIndexes);
        classlib::Window& w = host.top();
        // Picking is what a user does before OK and stays outside the timed part; what is measured
        // is the calculation itself.
        host.pick(w, "?LOC:GROUPCODE", groupRow);
        host.pick(w, "?LOC:DESCRIPTION", phaseRow);
        state.ResumeTiming();
        herd::Timed timed("indexes");
        host.press(w, "?OK");
    }
    state.counters["animals"] = h.facts.largestGroupSize;
    KillFileManagers();
}
BENCHMARK(BM_CalculateIndexes)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CalculateIndexes_Floor(benchmark::State& state) {
    Herd& h = herdCopies();
    SqliteFloor& f = h.floor;
    // Read in the order of the group code and then the history code. The second test leaves out
    // animals whose group code is blank.
    auto* animals = f.sql(file::ZTC10, "SELECT ANIMALNUMBER, INDEXGROUP, HERDCODE, SEX, DAMCODE, BREEDCODE, "
                                       "BIRTHMASS, DATEOFBIRTH, BIRTHDAMMASS FROM records WHERE GROUPCODE = ?1 COLLATE "
                                       "KVNOCASE AND GROUPCODE <> '' ORDER BY GROUPCODE COLLATE KVNOCASE, "
                                       "HISTORYANIMALCODE COLLATE KVNOCASE, rid");
    // Looks the dam up by her code, as a calf's record holds no number for her. The number found
    // is written into the calf's phase records as DAMNUMBER.
    auto* dam = f.sql(file::ZTC10, "SELECT ANIMALNUMBER, BREEDCODE, DATEOFBIRTH FROM records WHERE ANIMALCODE = ?1 "
                                   "COLLATE KVNOCASE AND ANIMALCODE <> ''");
    // The floor reads this row for the cost of the read and works without its values, which is why
    // the update below writes a correction factor of 0.
    auto* factor = f.sql(file::ZTB12, "SELECT * FROM records WHERE BREEDCODE = ?1 COLLATE KVNOCASE LIMIT 1");
    auto* days = f.sql("ZkS40", "SELECT MEASUREDAYS FROM records WHERE PHASENUMBER = ?1");
    // The order by phase number is needed by the loop below: each gain is measured from the phase
    // before it, and the walk stops at the chosen phase.
    auto* records = f.sql(file::ZTP10, "SELECT rid, PHASENUMBER, MASS, MASSDAYS, RECORDDATE, DAMMASS FROM records "
                                       "WHERE ANIMALNUMBER = ?1 ORDER BY ANIMALNUMBER, PHASENUMBER, rid");
    // Changes corrected values, dam number and sex, while the calculation starts from MASS,
    // MASSDAYS and the dates. A second iteration therefore arrives at the same figures as the
    // first.
    auto* write = f.sql(file::ZTP10, "UPDATE records SET CORRECTEDMASS = ?2, CORRECTEDADG = ?3, CORRECTEDADA = ?4, "
                                     "CORRECTIONFACTOR = 0, DAMNUMBER = ?5, SEX = ?6, ver = ver + 1 WHERE rid = ?1");
    auto* index = f.sql(file::ZTP10, "UPDATE records SET PHASEINDEX = ?2, COWEFFICIENCY = ?3, ver = ver + 1 "
                                     "WHERE rid = ?1");
    for (auto _ : state) {
        herd::Timed timed("indexes floor");
        f.exec(file::ZTP10, "BEGIN");
        struct Chosen {
            std::int64_t rid, mass, group, damMass;
        };
        std::vector<Chosen> chosen;
        // Holds for each key the sum of the corrected masses and the number of animals, from which
        // the second pass takes the mean.
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> groups;
        std::vector<std::int64_t> numbers;
        struct Animal {
            std::int64_t number, sex, birthMass, born, damMass;
            std::string key, damCode, breed;
        };
        std::vector<Animal> list;
        SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            const std::string ig = text(s, 1);
            // An index group of two different letters is passed over: "AB" is skipped, while "AA"
            // and a single "A" are kept.
            if (ig.size() == 2 && ig[0] != ig[1]) return;
            // The key joins index group, herd code and sex, for example "AA|H1|2", so that an
            // animal is compared with others of the same three. The bars keep neighbouring values
            // from running together.
            list.push_back({number(s, 0), number(s, 3), number(s, 6), number(s, 7), number(s, 8),
                            ig + "|" + text(s, 2) + "|" + std::to_string(number(s, 3)), text(s, 4), text(s, 5)});
        }, h.facts.largestGroup);
        for (const Animal& a : list) {
            // Stays 0 when the dam's code is blank or no animal has it.
            std::int64_t damNumber = 0;
            SqliteFloor::rows(dam, [&](sqlite3_stmt* s) { damNumber = number(s, 0); }, a.damCode);
            SqliteFloor::rows(factor, [](sqlite3_stmt*) {}, a.breed);
            // Birth stands in for the phase before the first one, so the first record's daily gain
            // runs from birth mass and birth date.
            std::int64_t previousMass = a.birthMass, previousDate = a.born;
            struct Row {
                std::int64_t rid, phase, mass, massDays, date, damMass;
            };
            // The animal's records are copied out before they are updated, since the updates go to
            // the very table this SELECT reads.
            std::vector<Row> rows;
            SqliteFloor::rows(records, [&](sqlite3_stmt* s) {
                rows.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3), number(s, 4), number(s, 5)});
            }, a.number);
            for (const Row& r : rows) {
                std::int64_t measure = 0;
                SqliteFloor::rows(days, [&](sqlite3_stmt* s) { measure = number(s, 0); }, r.phase);
                // Brings the gain since birth to the phase's standard number of days, in whole
                // numbers. Birth mass 36, mass 216 at 200 days and a standard of 205 days give 180
                // * 205 / 200 = 184 after cutting the fraction, and 220 with birth mass added.
                // Without mass days the birth mass is used, which also avoids dividing by zero.
                const std::int64_t cm =
                    r.massDays == 0 ? a.birthMass : (r.mass - a.birthMass) * measure / r.massDays + a.birthMass;
                // Gain a day since the record before, by the corrected mass: from 36 to 220 over
                // 200 days is 0.92. Two records on one date give 0 in place of a division by zero.
                const double adg = r.date == previousDate ? 0.0 : double(cm - previousMass) / double(r.date - previousDate);
                // Corrected mass over age in days, with birth mass included: 220 at 200 days is
                // 1.1.
                const double ada = r.date == a.born ? 0.0 : double(cm) / double(r.date - a.born);
                SqliteFloor::run(write, r.rid, cm, adg, ada, damNumber, a.sex);
                // The chosen phase ends the animal's walk. Its mass goes into the group's sum, and
                // later phases are neither read further nor rewritten. The dam's mass on the
                // animal's own record comes first, and the one on the phase record serves where
                // that is zero.
                if (r.phase == kChosenPhase) {
                    auto& g = groups[a.key];
                    g.first += cm;
                    ++g.second;
                    chosen.push_back({r.rid, cm, 0, a.damMass != 0 ? a.damMass : r.damMass});
                    break;
                }
                previousMass = cm;
                previousDate = r.date;
            }
            numbers.push_back(a.number);
        }
        std::size_t next = 0;
        for (const Animal& a : list) {
            // The records are read a second time for the cost of the read alone, so the rows are
            // passed to an empty function.
            SqliteFloor::rows(records, [](sqlite3_stmt*) {}, a.number);
            if (next < chosen.size()) {
                const auto& g = groups[a.key];
                const Chosen& c = chosen[next++];
                // The mass as a percentage of the mean of g, multiplied before dividing so that
                // whole numbers suffice. With 50 animals summing to 10,000 the mean is 200, and a
                // mass of 220 gives 220 * 100 * 50 / 10,000 = 110.
                const std::int64_t pi = g.first == 0 ? 0 : c.mass * 100 * g.second / g.first;
                // Calf mass over the dam's mass to the power 0.75, times 100, with the fraction
                // cut. A calf of 220 from a dam of 500 gives 220 / 105.7 * 100, which is stored as
                // 208. A dam mass of zero gives 0.
                const double ce = c.damMass == 0 ? 0.0 : std::trunc(c.mass / std::pow(double(c.damMass), 0.75) * 100.0);
                SqliteFloor::run(index, c.rid, pi, static_cast<std::int64_t>(ce));
            }
        }
        f.exec(file::ZTP10, "COMMIT");
        state.counters["animals"] = static_cast<double>(list.size());
    }
}
BENCHMARK(BM_CalculateIndexes_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- WriteDelete of 500 animals ---------------------------------------------------------

void BM_WriteDelete(benchmark::State& state) {
    Herd& h = herdCopies();
    classlib::HeadlessHost host;
    for (auto _ : state) {
        // Filling the work file and running WriteDelete share one started procedure. The manual
        // timer is made after the file is filled and closed, so the set-up is not counted although
        // it happens inside the loop.
        host.start([&h, &state] {
            FileAccessClass& rows = Access::ZTW50();
            rows.Open();
            for (const auto& [animal, code] : h.facts.inPaddock) {
                rows.ClearBuffer();
                W50().ANIMALNUMBER = animal;
                W50().ANIMALCODE = code;
                W50().BIRTHDATE = kLastDay;
                // The code, mass, price and remark written here appear again as fixed values in
                // the floor's statements and sums. They have to stay equal for the two runs to
                // book the same departures.
                W50().LEFTHERDCODE = "S";
                W50().MASS = 420;
                W50().SOLDPRICE = 9000;
                W50().DESCRIPTION = "Sold at the autumn sale";
                rows.Insert();
            }
            rows.Close();
            // Lives to the end of the lambda, so it covers WriteDelete alone and has set the
            // iteration's time before the loop goes round.
            ManualTime timed(state, "write delete");
            vlk06::WriteDelete();
        });
        host.settle();
    }
    state.counters["animals"] = static_cast<double>(h.facts.inPaddock.size());
    KillFileManagers();
}
// UseManualTime makes the benchmark report the time ManualTime sets. One iteration, because the
// animals have left the herd after the first.
BENCHMARK(BM_WriteDelete)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteDelete_Floor(benchmark::State& state) {
    Herd& h = herdCopies();
    SqliteFloor& f = h.floor;
    auto* byCode = f.sql(file::ZTC10, "SELECT PADDOCKCODE FROM records WHERE ANIMALCODE = ?1 COLLATE KVNOCASE AND "
                                      "ANIMALCODE <> ''");
    // The latest stay in the paddock that began on or before the day of departure; that is the one
    // to which the animals leaving are added.
    auto* stay = f.sql(file::ZTP61, "SELECT rid FROM records WHERE PADDOCKCODE = ?1 COLLATE KVNOCASE AND DATEIN <= ?2 "
                                    "ORDER BY PADDOCKCODE COLLATE KVNOCASE DESC, DATEIN DESC LIMIT 1");
    auto* closeStay = f.sql(file::ZTP61, "UPDATE records SET DATEOUT = ?2, ANIMALSOUT = ANIMALSOUT + ?3, MASSOUT = "
                                         "MASSOUT + ?4, ver = ver + 1 WHERE rid = ?1");
    auto* byNumber = f.sql(file::ZTC10, "SELECT rid, ANIMALCODE, DATEOFBIRTH, SEX, ANIMALCLASS, GROUPCODE FROM "
                                        "records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    // The status, price and remark are written into the statement, since they are the same for
    // every animal; the parameters carry what differs.
    auto* departure = f.sql(file::ZTC90, "INSERT INTO records (ANIMALNUMBER, ANIMALCODE, ANIMALCODENUMBER, DATEOFBIRTH, "
                                         "SEX, LEFTHERDCODE, LEFTHERDDATE, SOLDPRICE, REMARKS, GROUPCODE) VALUES "
                                         "(?1, ?2, ?3, ?4, ?5, 'S', ?6, 9000, 'Sold at the autumn sale', ?7)");
    auto* depart = f.sql(file::ZTC10, "UPDATE records SET BREEDINGSTATUS = 9, ANIMALCLASS = ?2, BREEDINGGROUP = '', "
                                      "PADDOCKCODE = '', ver = ver + 1 WHERE rid = ?1");
    for (auto _ : state) {
        herd::Timed timed("write delete floor");
        for (int file : {file::ZTC90, file::ZTC10, file::ZTP61}) f.exec(file, "BEGIN");
        // For each paddock the number of animals leaving and their total mass, so a paddock's stay
        // is updated once and not once an animal.
        std::map<std::string, std::pair<std::int64_t, std::int64_t>> exits;
        auto sorted = h.facts.inPaddock;
        // A sorted copy, so that the lookups by code run through the key in order. The list in the
        // facts keeps its own order for the second pass.
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        for (const auto& [animal, code] : sorted)
            SqliteFloor::rows(byCode, [&](sqlite3_stmt* s) {
                // Each animal found adds 1 and 420. When all 500 stand in one paddock, that
                // paddock ends with 500 animals and a mass of 210,000.
                auto& exit = exits[text(s, 0)];
                ++exit.first;
                exit.second += 420;
            }, code);
        for (const auto& [paddock, exit] : exits) {
            // Animals without a paddock are collected under the blank code and have no stay to
            // update. A paddock with no stay by that day leaves rid at 0 and is passed over as
            // well.
            if (paddock.empty()) continue;
            std::int64_t rid = 0;
            SqliteFloor::rows(stay, [&](sqlite3_stmt* s) { rid = number(s, 0); }, paddock, kLastDay);
            if (rid) SqliteFloor::run(closeStay, rid, kLastDay, exit.first, exit.second);
        }
        // This pass must come after the paddocks are counted, because the update of the animal
        // blanks its paddock code and the first pass reads it.
        for (const auto& [animal, code] : h.facts.inPaddock)
            SqliteFloor::rows(byNumber, [&](sqlite3_stmt* s) {
                std::int64_t digits = 0;
                // Joins the digits of the code and ignores everything else: "AB 12-034" becomes
                // 12034. The limit, the largest unsigned 32-bit number, is applied after each
                // digit, so even a very long code cannot overflow the 64-bit value.
                for (char c : text(s, 1))
                    if (c >= '0' && c <= '9') digits = std::min<std::int64_t>(digits * 10 + (c - '0'), 4294967295);
                SqliteFloor::run(departure, animal, text(s, 1), digits, number(s, 2), number(s, 3), kLastDay, text(s, 5));
                // Departure is marked by status 9 and by adding 1000 to the animal's class, so
                // class 3 becomes 1003.
                SqliteFloor::run(depart, number(s, 0), number(s, 4) + 1000);
            }, animal);
        for (int file : {file::ZTC90, file::ZTC10, file::ZTP61}) f.exec(file, "COMMIT");
    }
}
BENCHMARK(BM_WriteDelete_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Completed and a weigh day of the 150-bull growth test ------------------------------

void BM_Completed(benchmark::State& state) {
    herdCopies();
    classlib::HeadlessHost host;
    // The window is opened once for all iterations. Each one only presses the button again, with
    // the same group highlighted.
    host.start(vlk06::BrowsePhaseCD);
    classlib::Window& w = host.top();
    host.scroll(w, "?Browse:1", classlib::Event::ScrollTop);  // group "T1", the bulls' group
    for (auto _ : state) {
        herd::Timed timed("completed");
        host.press(w, "?TestCompleted");
    }
    host.close(w);
    host.settle();
    KillFileManagers();
}
BENCHMARK(BM_Completed)->Iterations(3)->Unit(benchmark::kMillisecond);

// Completed's reads and writes: the weighings of the group by bull and
// date with the bull and its take-on day, each result read and written, the
// results read again for the means and written with indexes and ranks.
void BM_Completed_Floor(benchmark::State& state) {
    // Three iterations do not write in quite the same way: a bull without a result gets one added,
    // and from the second iteration on that result is there and is changed instead.
    SqliteFloor& f = herdCopies().floor;
    auto* weighings = f.sql(file::ZTP52, "SELECT ANIMALNUMBER, WEIGHDATE, WEIGHT, TDNUMB, ACTHEIGHT, ACTLENGTH, "
                                         "ACTSCROTUM FROM records WHERE TGNUMB = 1 ORDER BY TGNUMB, ANIMALNUMBER, "
                                         "WEIGHDATE, rid");
    auto* bull = f.sql(file::ZTC10, "SELECT BIRTHMASS, DATEOFBIRTH FROM records WHERE ANIMALNUMBER = ?1 AND "
                                    "ANIMALNUMBER <> 0");
    auto* day = f.sql(file::ZTP51, "SELECT WEIGHSEQ FROM records WHERE TDNUMB = ?1");
    auto* result = f.sql(file::ZTP53, "SELECT rid FROM records WHERE TGNUMB = 1 AND ANIMALNUMBER = ?1");
    auto* add = f.sql(file::ZTP53, "INSERT INTO records (TGNUMB, ANIMALNUMBER, BIRTHMASS, AGEDAYS, ADG, ADA) VALUES "
                                   "(1, ?1, ?2, ?3, ?4, ?5)");
    auto* change = f.sql(file::ZTP53, "UPDATE records SET BIRTHMASS = ?2, AGEDAYS = ?3, ADG = ?4, ADA = ?5, ver = ver "
                                      "+ 1 WHERE rid = ?1");
    auto* results = f.sql(file::ZTP53, "SELECT rid, AGEDAYS, ADG, ADA, BIRTHMASS FROM records WHERE TGNUMB = 1 ORDER BY "
                                       "TGNUMB, ANIMALNUMBER, rid");
    auto* ranked = f.sql(file::ZTP53, "UPDATE records SET ADGINDEX = ?2, ADAINDEX = ?3, ADGRANKING = ?4, ADARANKING = "
                                      "?4, KLEIBERRATIO = ?5, ver = ver + 1 WHERE rid = ?1");
    for (auto _ : state) {
        herd::Timed timed("completed floor");
        f.exec(file::ZTP53, "BEGIN");
        // One bull's first and last weighing, filled while the weighings go by; the days between
        // are not kept.
        struct Bull {
            std::int64_t animal = 0, start = 0, last = 0, firstDate = 0, lastDate = 0;
        };
        std::vector<Bull> bulls;
        SqliteFloor::rows(weighings, [&](sqlite3_stmt* s) {
            // A new bull begins where the animal number changes. This rests on the SELECT's order
            // by animal and then by date; in another order a bull would be split and his first and
            // last weights would be wrong.
            if (bulls.empty() || bulls.back().animal != number(s, 0)) {
                bulls.push_back({number(s, 0), number(s, 2), 0, number(s, 1), 0});
                SqliteFloor::rows(bull, [](sqlite3_stmt*) {}, number(s, 0));
            }
            // Read for each weighing for the cost of the read; its result does not enter the
            // figures.
            SqliteFloor::rows(day, [](sqlite3_stmt*) {}, number(s, 3));
            // Overwritten at every weighing, so the values left at the end are those of the latest
            // date.
            bulls.back().last = number(s, 2);
            bulls.back().lastDate = number(s, 1);
        });
        for (const Bull& b : bulls) {
            std::int64_t rid = 0;
            SqliteFloor::rows(result, [&](sqlite3_stmt* s) { rid = number(s, 0); }, b.animal);
            // Gain in thousandths of the weight's unit a day: from 240 to 436 over 140 days is
            // 196,000 / 140 = 1,400. A bull weighed on a single date has no days between and gets
            // 0.
            const std::int64_t days = b.lastDate - b.firstDate, adg = days ? (b.last - b.start) * 1000 / days : 0;
            // Birth mass, age and ADA are written as fixed values, because the floor is there for
            // the reads and writes; the gain is worked out since the ranking below needs it.
            if (rid) SqliteFloor::run(change, rid, 35, 400, adg, 1000);
            else SqliteFloor::run(add, b.animal, 35, 400, adg, 1000);
        }
        // The first results are committed before they are read again, so the floor pays for two
        // commits on this file.
        f.exec(file::ZTP53, "COMMIT");
        f.exec(file::ZTP53, "BEGIN");
        std::vector<std::pair<std::int64_t, std::int64_t>> rows;
        std::int64_t total = 0;
        SqliteFloor::rows(results, [&](sqlite3_stmt* s) {
            rows.emplace_back(number(s, 0), number(s, 2));
            total += number(s, 2);
        });
        const std::int64_t mean = rows.empty() ? 0 : total / static_cast<std::int64_t>(rows.size());
        // Sorts positions and leaves rows in place. The sort is stable, so bulls with equal gains
        // keep the order of their animal numbers, and each still gets a rank of his own.
        std::vector<std::size_t> order(rows.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].second > rows[b].second; });
        for (std::size_t rank = 0; rank < order.size(); ++rank) {
            const auto& [rid, adg] = rows[order[rank]];
            // The index is the gain as a percentage of the mean: 1,400 against a mean of 1,250
            // gives 112. Ranks start at 1. The last value divides the gain by 400 to the power
            // 0.75, about 89.4, which makes 15.65 of a gain of 1,400.
            SqliteFloor::run(ranked, rid, mean ? adg * 100 / mean : 0, 100, static_cast<std::int64_t>(rank + 1),
                             adg / std::pow(400.0, 0.75));
        }
        f.exec(file::ZTP53, "COMMIT");
    }
}
BENCHMARK(BM_Completed_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WeighDaySave(benchmark::State& state) {
    herdCopies();
    classlib::HeadlessHost host;
    // The group has to be in the P50 buffer before the window opens, as PhaseCDMassRecordings is
    // started without an argument that says which group to show.
    host.start([] {
        Access::ZTP50().UseFile();
        Access::ZTP50().ClearBuffer();
        P50().TGNUMB = 1;
        Access::ZTP50().TryFetch(shared::keyIndex("P50:TGNUMBKEY"));
        vlk06::PhaseCDMassRecordings();
    });
    classlib::Window& w = host.top();
    for (auto _ : state) {
        state.PauseTiming();
        // The list is brought to its end first, and the number of rows shown is then the row of
        // the last weigh day, as rows count from 1.
        host.scroll(w, "?List", classlib::Event::ScrollBottom);
        host.pick(w, "?List", static_cast<int>(host.rows(w, "?List").size()));
        host.press(w, "?Change");
        // The change form is a window of its own and is found by its title. Everything up to here
        // is set-up; only the press of OK, which saves the form, is measured.
        classlib::Window& form = host.window("Edit Phase Weighings");
        state.ResumeTiming();
        herd::Timed timed("weigh day");
        host.press(form, "?OK");
    }
    host.close(w);
    host.settle();
    KillFileManagers();
}
BENCHMARK(BM_WeighDaySave)->Iterations(3)->Unit(benchmark::kMillisecond);

// The day's weighings rewritten with their gains since each bull's weighing
// before, the day's count, and the group's averages from each bull's take-on
// and last weighing.
void BM_WeighDaySave_Floor(benchmark::State& state) {
    SqliteFloor& f = herdCopies().floor;
    // The latest date wins, and the highest rid where a group has two weigh days on one date.
    auto* lastDay = f.sql(file::ZTP51, "SELECT rid, TDNUMB, WEIGHDATE FROM records WHERE TGNUMB = 1 ORDER BY TGNUMB, "
                                       "WEIGHDATE DESC, rid DESC LIMIT 1");
    auto* dayRows = f.sql(file::ZTP52, "SELECT rid, ANIMALNUMBER, WEIGHT FROM records WHERE TDNUMB = ?1 ORDER BY "
                                       "TDNUMB, ANIMALNUMBER, rid");
    // The bull's nearest weighing strictly before the given date, so the weighing being saved
    // cannot be taken as its own predecessor.
    auto* before = f.sql(file::ZTP52, "SELECT WEIGHDATE, WEIGHT FROM records WHERE TGNUMB = 1 AND ANIMALNUMBER = ?1 AND "
                                      "WEIGHDATE < ?2 ORDER BY TGNUMB DESC, ANIMALNUMBER DESC, WEIGHDATE DESC LIMIT 1");
    auto* weighing = f.sql(file::ZTP52, "UPDATE records SET WEIGHT = ?2, ADG = ?3, ver = ver + 1 WHERE rid = ?1");
    auto* count = f.sql(file::ZTP51, "UPDATE records SET NOWEIGHED = ?2, ver = ver + 1 WHERE rid = ?1");
    auto* bulls = f.sql(file::ZTC10, "SELECT ANIMALNUMBER, BIRTHMASS, DATEOFBIRTH FROM records WHERE TGNUMB = 1 ORDER BY "
                                     "TGNUMB, rid");
    auto* firstLast = f.sql(file::ZTP52, "SELECT WEIGHDATE, WEIGHT FROM records WHERE TGNUMB = 1 AND ANIMALNUMBER = ?1 "
                                         "ORDER BY TGNUMB, ANIMALNUMBER, WEIGHDATE, rid");
    auto* group = f.sql(file::ZTP50, "UPDATE records SET AVGAGE = ?1, AVGADG = ?2, AVGADA = ?3, CONTEMP = ?4, ver = ver "
                                     "+ 1 WHERE TGNUMB = 1");
    for (auto _ : state) {
        herd::Timed timed("weigh day floor");
        for (int file : {file::ZTP51, file::ZTP52, file::ZTP50}) f.exec(file, "BEGIN");
        // These stay 0 when the group has no weigh day; the statements that follow then match no
        // rows of a day.
        std::int64_t dayRid = 0, dayNumber = 0, date = 0;
        SqliteFloor::rows(lastDay, [&](sqlite3_stmt* s) {
            dayRid = number(s, 0);
            dayNumber = number(s, 1);
            date = number(s, 2);
        });
        struct Row {
            std::int64_t rid, animal, weight;
        };
        std::vector<Row> rows;
        SqliteFloor::rows(dayRows, [&](sqlite3_stmt* s) { rows.push_back({number(s, 0), number(s, 1), number(s, 2)}); },
                          dayNumber);
        for (const Row& r : rows) {
            // A bull with no earlier weighing keeps a gain of 0. Otherwise the gain a day is taken
            // times 1,000 in whole numbers: 436 after 422 a week before is 14,000 / 7 = 2,000.
            std::int64_t adg = 0;
            SqliteFloor::rows(before, [&](sqlite3_stmt* s) {
                adg = date == number(s, 0) ? 0 : (r.weight - number(s, 1)) * 1000 / (date - number(s, 0));
            }, r.animal, date);
            SqliteFloor::run(weighing, r.rid, r.weight, adg);
        }
        // The count is taken from the rows just read, not added to the old one, so saving the day
        // again leaves it the same.
        SqliteFloor::run(count, dayRid, static_cast<std::int64_t>(rows.size()));
        std::int64_t n = 0, ages = 0, gains = 0, sinceBirth = 0;
        std::vector<std::array<std::int64_t, 3>> group_bulls;
        SqliteFloor::rows(bulls, [&](sqlite3_stmt* s) { group_bulls.push_back({number(s, 0), number(s, 1), number(s, 2)}); });
        for (const auto& [animal, birthMass, born] : group_bulls) {
            // The weighings come by date, so the first row sets the take-on values and the last
            // row leaves the latest ones; weighed counts the rows.
            std::int64_t firstDate = 0, first = 0, lastDate = 0, last = 0, weighed = 0;
            SqliteFloor::rows(firstLast, [&](sqlite3_stmt* s) {
                if (weighed++ == 0) {
                    firstDate = number(s, 0);
                    first = number(s, 1);
                }
                lastDate = number(s, 0);
                last = number(s, 1);
            }, animal);
            // One weighing gives no gain, so such a bull counts neither in the sums nor in n, the
            // number the averages are divided by.
            if (weighed < 2) continue;
            ++n;
            const std::int64_t age = lastDate - born;
            ages += age;
            // Half the divisor is added before dividing, which rounds a gain to the nearest whole
            // number: 100 in 150 days is (100,000 + 75) / 150 = 667, where plain division would
            // give 666.
            gains += lastDate == firstDate ? 0 : ((last - first) * 1000 + (lastDate - firstDate) / 2) / (lastDate - firstDate);
            sinceBirth += age == 0 ? 0 : ((last - birthMass) * 1000 + age / 2) / age;
        }
        // With no bull weighed twice the averages are written as 0. The number of bulls counted is
        // stored beside them.
        SqliteFloor::run(group, n ? ages / n : 0, n ? gains / n : 0, n ? sinceBirth / n : 0, n);
        for (int file : {file::ZTP51, file::ZTP52, file::ZTP50}) f.exec(file, "COMMIT");
    }
}
BENCHMARK(BM_WeighDaySave_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- BuildHistoricalNumber over the herd as an older release kept it ---------------------

struct OldHerd {
    // A second set of copies under a folder name of its own, so that turning the herd back into
    // old data and rebuilding it leaves the files of the other cases alone. The members follow the
    // same order as in Herd, for the same reasons.
    worktoolsbench::OldModelFacts facts;
    herd::HerdCopies copies{"worktools-old", herd::sharedHerd(kAnimals, kYears), scripted,
                            [this] { facts = worktoolsbench::prepareOldModel(); }};
    SqliteFloor floor{copies.floor};
    OldHerd() { logIn(copies.root); }
};

OldHerd& oldHerd() {
    // Turns the current folder and the file names to the old herd's copies. They stay that way
    // until herdCopies is called again.
    static OldHerd h;
    rt::setCurrentFolder(h.copies.managed);
    herd::nameProgramFiles();
    return h;
}

// Gives both runs the same counters. The figures are what the preparation put into the old data,
// not a count of what a run changed.
void rebuildCounters(benchmark::State& state, const worktoolsbench::OldModelFacts& facts) {
    state.counters["sires"] = facts.sires;
    state.counters["departed only"] = facts.departedOnly;
    state.counters["herd animals"] = facts.herdAnimals;
}

void BM_BuildHistoricalNumber(benchmark::State& state) {
    OldHerd& h = oldHerd();
    classlib::HeadlessHost host;
    // Starts at a value the rebuild does not hand back as completed, so a procedure that never ran
    // to its end is caught by the check after the loop.
    int response = -1;
    for (auto _ : state) {
        herd::Timed timed("rebuild");
        host.start([&response] {
            // Cleared first so that the rebuild does not see a request left by an earlier window.
            // The response is read directly after the call, inside the same procedure, before
            // anything else can set it.
            classlib::GlobalRequest() = 0;
            vlk06::BuildHistoricalNumber();
            response = classlib::GlobalResponse();
        });
        host.settle();
    }
    rebuildCounters(state, h.facts);
    // A rebuild that stopped early would look fast. Marking the run as failed keeps its time from
    // being taken for a result.
    if (response != classlib::RequestCompleted) state.SkipWithError("the rebuild did not complete");
    KillFileManagers();
}
BENCHMARK(BM_BuildHistoricalNumber)->Iterations(1)->Unit(benchmark::kMillisecond);

// The rebuild's copies, passes and references as plain statements: the six
// changed files copied, then the same reads, adds, rewrites and deletes in
// the same three transactions, and the old phase file removed.
void BM_BuildHistoricalNumber_Floor(benchmark::State& state) {
    OldHerd& h = oldHerd();
    SqliteFloor& f = h.floor;
    using dict::animal_class::historicalBreedingBull;
    using dict::breeding_status::historical;
    // The lambda animal reads these columns by position, so this statement and byCode must keep
    // the same first four. Only byCode adds the rid, as a fifth.
    auto* byNumber = f.sql(file::ZTC10,
                           "SELECT ANIMALNUMBER, ANIMALCODE, BREEDINGSTATUS, SIRENUMBER FROM records "
                           "WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    auto* byCode = f.sql(file::ZTC10,
                         "SELECT ANIMALNUMBER, ANIMALCODE, BREEDINGSTATUS, SIRENUMBER, rid FROM records "
                         "WHERE ANIMALCODE = ?1 COLLATE KVNOCASE AND ANIMALCODE <> ''");
    auto* byRegistration = f.sql(file::ZTC10,
                                 "SELECT ANIMALNUMBER FROM records WHERE REGISTRATIONNUMBER = ?1 "
                                 "COLLATE KVNOCASE AND REGISTRATIONNUMBER <> '' LIMIT 1");
    auto* highest = f.sql(file::ZTC10, "SELECT ANIMALNUMBER FROM records ORDER BY ANIMALNUMBER DESC LIMIT 1");
    // The list is read by position in pass 1 and again in pass 3, so a change to the columns has
    // to be made in both places.
    auto* animals = f.sql(file::ZTC10,
                          "SELECT rid, ANIMALNUMBER, ANIMALCODE, BREEDINGSTATUS, ANIMALCLASS, SEX, "
                          "HISTORYANIMALCODE, ANIMALCODETEXT, ANIMALCODENUMBER FROM records ORDER BY rid");
    auto* erase = f.sql(file::ZTC10, "DELETE FROM records WHERE rid = ?1");
    auto* fromDeparture =
        f.sql(file::ZTC10,
              "INSERT INTO records (ANIMALNUMBER, ANIMALCODE, ANIMALCODENUMBER, NAME, HERDCODE, "
              "BREEDCODE, DATEOFBIRTH, SEX, SIRENUMBER, DAMCODE, REGISTRATIONNUMBER, GROUPCODE, "
              "BIRTHMASS, MRIDNUMBER, BREEDINGSTATUS, ANIMALCLASS) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
              "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, 9, ?15)");
    auto* built = f.sql(file::ZTC10,
                        "UPDATE records SET HISTORYANIMALCODE = ?2, ANIMALCODETEXT = ?3, "
                        "ANIMALCODENUMBER = ?4, ANIMALCLASS = ?5, ver = ver + 1 WHERE rid = ?1");
    auto* addSire = f.sql(file::ZTC10,
                          "INSERT INTO records (ANIMALNUMBER, ANIMALCODE, HISTORYANIMALCODE, "
                          "ANIMALCODETEXT, ANIMALCODENUMBER, NAME, REGISTRATIONNUMBER, DATEOFBIRTH, "
                          "DAMCODE, BREEDCODE, SEX, REGCLASS, BREEDINGSTATUS, ANIMALCLASS) VALUES (?1, "
                          "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 2, ?11, ?12, ?13)");
    auto* addPaternal = f.sql(file::ZTC10,
                              "INSERT INTO records (ANIMALNUMBER, ANIMALCODE, NAME, SEX, BREEDINGSTATUS, "
                              "ANIMALCLASS) VALUES (?1, ?2, ?3, 2, 9, ?4)");
    auto* sireOf = f.sql(file::ZTC10, "UPDATE records SET SIRENUMBER = ?2, ver = ver + 1 WHERE rid = ?1");
    auto* rows = f.sql(file::ZTC90,
                       "SELECT rid, ANIMALNUMBER, ANIMALCODE, ANIMALCODENUMBER, REGISTRATIONNUMBER, "
                       "NAME, HERDCODE, BREEDCODE, DATEOFBIRTH, SEX, SIRENUMBER, DAMCODE, GROUPCODE, "
                       "BIRTHMASS, MRIDNUMBER FROM records ORDER BY rid");
    auto* dropRow = f.sql(file::ZTC90, "DELETE FROM records WHERE rid = ?1");
    auto* moveRow = f.sql(file::ZTC90,
                          "UPDATE records SET ANIMALNUMBER = ?2, ANIMALCODE = ?3, ANIMALCODENUMBER = ?4, "
                          "ver = ver + 1 WHERE rid = ?1");
    // Inside this benchmark the name stands for the statement and hides the function rowOf further
    // up.
    auto* rowOf = f.sql(file::ZTC90, "SELECT 1 FROM records WHERE ANIMALNUMBER = ?1 LIMIT 1");
    auto* addRow = f.sql(file::ZTC90,
                         "INSERT INTO records (ANIMALNUMBER, ANIMALCODE, ANIMALCODENUMBER) VALUES (?1, "
                         "?2, ?3)");
    auto* sires = f.sql(file::ZTS10,
                        "SELECT SIRENUMBER, SIRECODE, NAME, REGISTRATIONNUMBER, DATEOFBIRTH, BREEDCODE, "
                        "SIRESDAMCODE, ISHISTORICAL, SIRESSIRECODE, SIRESSIRENAME FROM records ORDER BY "
                        "rid");
    struct Found {
        bool found = false;
        std::int64_t number = 0, status = 0, sire = 0, rid = 0;
        std::string code;
    };
    // Runs either lookup and returns the animal as a value, with found false when no row came. The
    // rid is filled in only when the statement has a fifth column, and is 0 otherwise.
    auto animal = [](sqlite3_stmt* query, auto value) {
        Found a;
        SqliteFloor::rows(
            query,
            [&a](sqlite3_stmt* s) {
                a = {true,
                     number(s, 0),
                     number(s, 2),
                     number(s, 3),
                     sqlite3_column_count(s) > 4 ? number(s, 4) : 0,
                     text(s, 1)};
            },
            value);
        return a;
    };
    // Adds a left-herd row only where the animal number has none, so passes 3, 4 and 5 can all
    // call it without making a second row for one animal.
    auto departureFor = [&](std::int64_t animalNumber, const std::string& code) {
        bool has = false;
        SqliteFloor::rows(
            rowOf, [&has](sqlite3_stmt*) { has = true; }, animalNumber);
        if (!has) SqliteFloor::run(addRow, animalNumber, code, dict::codeDigitsNumber(code));
    };
    // One above the highest animal number, or 1 in an empty file. The number is read afresh and
    // not reserved, so the caller must insert the animal before asking again, or the same number
    // is given out twice.
    auto nextNumber = [&] {
        std::int64_t next = 1;
        SqliteFloor::rows(highest, [&next](sqlite3_stmt* s) { next = number(s, 0) + 1; });
        return next;
    };
    // Passes 1 to 3 change animals and left-herd rows only, in two transactions over the first
    // list. The last transaction also covers the files whose sire numbers are re-pointed.
    const std::vector<int> first{file::ZTC10, file::ZTC90},
        last{file::ZTC10, file::ZTC90, file::ZTA10, file::ZTA11, file::ZTC15};
    auto begin = [&f](const std::vector<int>& files) {
        for (int file : files) f.exec(file, "BEGIN");
    };
    auto commit = [&f](const std::vector<int>& files) {
        for (int file : files) f.exec(file, "COMMIT");
    };
    for (auto _ : state) {
        herd::Timed timed("rebuild floor");
        // The copies are made before the first transaction opens, so they hold the data as it was
        // before the rebuild. The copying is part of the measured time.
        const std::filesystem::path copy = h.copies.floor / "Upgrade backup";
        std::filesystem::create_directories(copy);
        for (int file : {file::ZTC10, file::ZTC90, file::ZTA10, file::ZTA11, file::ZTC15, file::ZTP11}) {
            const std::string name = std::string(dict::fileAt(file).declaration->physicalName) + ".tps";
            // copy_file throws when the target is already there, so this floor can run once on a
            // set of copies, which fits its single iteration.
            std::filesystem::copy_file(h.copies.floor / name, copy / name);
        }

        // Passes 1 and 2: animals without code, history code or sex go; every
        // left-herd row belongs to an animal under its number and code.
        begin(first);
        std::vector<std::int64_t> gone;
        struct Animal {
            std::int64_t rid, number, status, animalClass, sex, codeNumber;
            std::string code, history, codeText;
        };
        std::vector<Animal> list;
        SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            list.push_back({number(s, 0), number(s, 1), number(s, 3), number(s, 4), number(s, 5),
                            number(s, 8), text(s, 2), text(s, 6), text(s, 7)});
        });
        // All three must be missing for an animal to go; a blank code with a sex or a history code
        // keeps it. The list is complete before the first delete.
        for (const Animal& a : list)
            if (a.code.empty() && a.history.empty() && a.sex == 0) SqliteFloor::run(erase, a.rid);
        struct Row {
            std::int64_t rid, number, codeNumber, born, sex, sire, birthMass, tag;
            std::string code, registration, name, herdCode, breed, dam, group;
        };
        std::vector<Row> departures;
        SqliteFloor::rows(rows, [&](sqlite3_stmt* s) {
            departures.push_back({number(s, 0), number(s, 1), number(s, 3), number(s, 8), number(s, 9),
                                  number(s, 10), number(s, 13), number(s, 14), text(s, 2), text(s, 4),
                                  text(s, 5), text(s, 6), text(s, 7), text(s, 11), text(s, 12)});
        });
        // The row's number is tried first and its code second. What is found decides whether the
        // row is kept, moved to the animal's number and code, dropped, or turned into an animal.
        for (Row& r : departures) {
            Found a = animal(byNumber, r.number);
            if (!a.found) {
                a = animal(byCode, r.code);
                // The number is unknown but the code belongs to an animal still in the herd, so
                // the row does not describe a departure of that animal and is deleted.
                if (a.found && a.status != historical) {
                    SqliteFloor::run(dropRow, r.rid);
                    continue;
                }
                if (!a.found) {
                    // A registration number that another animal already has is blanked before the
                    // insert, so two animals do not end up with the same one.
                    if (!r.registration.empty()) {
                        bool taken = false;
                        SqliteFloor::rows(
                            byRegistration, [&taken](sqlite3_stmt*) { taken = true; }, r.registration);
                        if (taken) r.registration.clear();
                    }
                    SqliteFloor::run(fromDeparture, r.number, r.code, r.codeNumber, r.name, r.herdCode,
                                     r.breed, r.born, r.sex, r.sire, r.dam, r.registration, r.group,
                                     r.birthMass, r.tag != 0 ? std::to_string(r.tag) : std::string(),
                                     r.sex == dict::sex::female ? dict::animal_class::historicalCow
                                                                : historicalBreedingBull);
                    // Describes the animal just inserted without reading it back, so the
                    // comparison below treats it like one that was found.
                    a = {true, r.number, historical, r.sire, 0, r.code};
                }
            }
            const std::int64_t digits = dict::codeDigitsNumber(a.code);
            // Written only where something differs. If a row has number 70 and code B12, and the
            // departed animal B12 has number 45, the row is moved to 45.
            if (a.number != r.number || a.code != r.code || digits != r.codeNumber)
                SqliteFloor::run(moveRow, r.rid, a.number, a.code, digits);
        }
        commit(first);

        // Pass 3: herd animals get their history code and split, departed ones
        // a left-herd row; a class by sex where none.
        begin(first);
        // Read again because pass 2 has added animals and pass 1 has removed some.
        list.clear();
        SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            list.push_back({number(s, 0), number(s, 1), number(s, 3), number(s, 4), number(s, 5),
                            number(s, 8), text(s, 2), text(s, 6), text(s, 7)});
        });
        for (const Animal& a : list) {
            Animal now = a;
            // An animal in the herd takes its present code as history code, with the letters and
            // the number of the code kept apart.
            if (a.status != historical) {
                now.history = a.code;
                const dict::AnimalCodeParts parts = dict::splitAnimalCode(a.code);
                now.codeText = parts.letters;
                now.codeNumber = parts.number;
            } else if (a.animalClass == dict::animal_class::recipient ||
                       a.animalClass == dict::animal_class::nonHerd) {
                continue;
            } else {
                // Other departed animals lose the split of their code but keep the history code
                // they have, and are given a left-herd row if they lack one.
                now.codeText.clear();
                now.codeNumber = 0;
                departureFor(a.number, a.code);
            }
            // Works on sex alone: female becomes a breeding cow, and everything else, an unset sex
            // included, an ox.
            if (now.animalClass == 0)
                now.animalClass =
                    a.sex == dict::sex::female ? dict::animal_class::breedingCow : dict::animal_class::ox;
            // Compares with the values read, so an animal that is already right costs no write.
            if (now.history != a.history || now.codeText != a.codeText || now.codeNumber != a.codeNumber ||
                now.animalClass != a.animalClass)
                SqliteFloor::run(built, a.rid, now.history, now.codeText, now.codeNumber, now.animalClass);
        }
        commit(first);

        // Passes 4 and 5: the old sires become animals under new numbers and
        // every reference is re-pointed once; every sire's own sire is an animal.
        begin(last);
        struct Sire {
            std::int64_t number, born, historic;
            std::string code, name, registration, breed, dam, sireCode, sireName;
        };
        std::vector<Sire> old;
        SqliteFloor::rows(sires, [&](sqlite3_stmt* s) {
            old.push_back({number(s, 0), number(s, 4), number(s, 7), text(s, 1), text(s, 2), text(s, 3),
                           text(s, 5), text(s, 6), text(s, 8), text(s, 9)});
        });
        // From the old sire number to the new animal number, filled for the sires added here and
        // used to re-point the references.
        std::map<std::int64_t, std::int64_t> renumbered;
        for (const Sire& s : old) {
            // A sire whose code already belongs to an animal is not added a second time and gets
            // no entry in renumbered.
            if (animal(byCode, s.code).found) continue;
            const std::int64_t next = nextNumber();
            std::string registration = s.registration.substr(0, 15);
            bool taken = false;
            // Done for the cost of the lookup; next is one above the highest number, so no animal
            // has it yet.
            animal(byNumber, next);
            SqliteFloor::rows(
                byRegistration, [&taken](sqlite3_stmt*) { taken = true; }, registration);
            // Has to come before the insert, since the registration class written there depends on
            // whether a number is left.
            if (taken) registration.clear();
            const dict::AnimalCodeParts parts = dict::splitAnimalCode(s.code);
            // A historical sire is added as departed: blank history code, no split, the historical
            // status and class, and a left-herd row. Any other sire comes in as a breeding bull of
            // the herd with his code split.
            const bool gone = s.historic != 0;
            SqliteFloor::run(addSire, next, s.code, gone ? std::string() : s.code,
                             gone ? std::string() : parts.letters, gone ? 0 : parts.number,
                             s.name.substr(0, 25), registration, s.born, s.dam, s.breed,
                             registration.empty() ? 3 : 1, gone ? historical : 0,
                             gone ? historicalBreedingBull : dict::animal_class::breedingBull);
            if (gone) departureFor(next, s.code);
            renumbered[s.number] = next;
        }
        for (int file : {file::ZTC10, file::ZTC15, file::ZTA10, file::ZTA11}) {
            auto* holders = f.sql(file, "SELECT rid FROM records WHERE SIRENUMBER = ?1");
            auto* repoint = f.sql(file, "UPDATE records SET SIRENUMBER = ?2, ver = ver + 1 WHERE rid = ?1");
            // The pairs are collected for all sires before anything is written, because a new
            // number can equal another sire's old one. With 7 becoming 900 and 900 becoming 901,
            // writing at once would move the first sire's calves on to 901 as well.
            std::vector<std::pair<std::int64_t, std::int64_t>> found;
            for (const auto& [was, now] : renumbered)
                SqliteFloor::rows(
                    holders, [&, now = now](sqlite3_stmt* s) { found.emplace_back(number(s, 0), now); }, was);
            for (const auto& [rid, now] : found) SqliteFloor::run(repoint, rid, now);
        }
        // Runs after all old sires are in, so a sire's own sire that was himself in the old file
        // is found by code and not made a second time. One made here is likewise found for the
        // next bull that names him.
        for (const Sire& s : old) {
            if (s.sireCode.empty()) continue;
            std::int64_t paternal = 0;
            if (const Found p = animal(byCode, s.sireCode); p.found) {
                paternal = p.number;
            } else {
                // A sire known only by code and name gets an animal of his own, marked as
                // departed, with the name cut to 25 characters and a left-herd row to go with it.
                paternal = nextNumber();
                SqliteFloor::run(addPaternal, paternal, s.sireCode, s.sireName.substr(0, 25),
                                 historicalBreedingBull);
                departureFor(paternal, s.sireCode);
            }
            // Looked up by code and not through renumbered, so the sires that were already animals
            // get their own sire set too. The write is skipped where it would change nothing.
            const Found bull = animal(byCode, s.code);
            if (bull.found && bull.sire != paternal) SqliteFloor::run(sireOf, bull.rid, paternal);
        }
        commit(last);
        // Removed after the last commit, so the old phase file goes only once the rebuilt data is
        // written; the copy made at the start remains in the backup folder.
        std::filesystem::remove(h.copies.floor /
                                (std::string(dict::fileAt(file::ZTP11).declaration->physicalName) + ".tps"));
    }
    rebuildCounters(state, h.facts);
}
BENCHMARK(BM_BuildHistoricalNumber_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
