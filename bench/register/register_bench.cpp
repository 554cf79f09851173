// The animal list and the animal form on the generated herd, through the
// headless host as a user works them, each beside a floor: plain SQLite doing
// the same reads and writes over the same files in the same run.
//
//   build/bench/register/bench_register
//
// - Animals, per tab and herd size: the first page of the tab's order with
//   its five joined files (the switch to the tab, read anew), and the head
//   count pass that follows once the page is shown. Floor: the same page as
//   one statement with its joins, and the same counts as one statement.
//   The tabs' ranges are those a user gets: the highlighted animal's sire and
//   birth group, the first herd and breed of their pickers, breeding cows on
//   the class tab, bulls on the sex tab. The first pages read a copy of the
//   herd of their own in which departed animals were recalled (as the
//   historical list's Recall does) until 30 % of the animals are departed,
//   the list's case; the generated herd leaves 61 % (1k) to 88 % (100k)
//   departed, which every round up to the seventh measured.
// - EditAnimals: OK on a changed animal born in the herd (its name changed;
//   the save with its rules and the rewrite of its calving and calf), and OK
//   on a new animal. The form is opened outside the measured time. Floor: the
//   same writes in one transaction.
//
// - NonHerdAnimals: Delete on the list (both questions Yes) of a cow with her
//   calvings, calves, cycles, weighings, phase records, treatments, notes and
//   classifications, the cascade over every related file. Floor: the same
//   deletes as plain statements, all or nothing by hand (FloorJournal).
// - AnimalGraphs: the window opened (its one pass over every animal and the
//   three graphs set) and closed. Floor: the six counted fields of every
//   animal read by plain SQLite and counted in plain C++; the counts must match.
//
// Numbers of one run each (Release; the shared 8-core machine at a load of
// about 20, so every figure is high and noisy; wall ms):
//
//   case                                    system    floor    ratio
//   Animals first page, 1k,  tabs 1-12      0.7-36    0.1-5    (target: <= 5 ms, flat)
//   Animals first page, 10k, tabs 1-12      6-40      0.1-49
//   NonHerdAnimals delete (10k herd)        179       159      1.1
//   AnimalGraphs, 10k animals               12.7      5.7      2.2
//   AnimalGraphs, 100k animals              85.5      70.2     1.2
//
// A second round (Release; the machine shared by seven builds, load about 6;
// wall ms):
//
//   case                                    system    floor    ratio
//   EditAnimals OK, changed animal          17.5      8.8      2.0   (target <= 2)
//   EditAnimals OK, new animal              9.5       6.2      1.5
//   QuickIntake, 100 calves                 848       1355     0.6
//   Head count, 50k, tabs 1 / 4 / 11        10.2/5.2/28.3  10.3/8.7/8.8  1.0/0.6/3.2
//   Head count, 100k, tabs 1 / 4 / 11       21.1/9.6/61.6  21.1/18.9/18.7  1.0/0.5/3.3
//   UpdateCalvingSeasonResults (50k herd)   116       45       2.6
//
// A third round (Release; the machine shared by eight helpers' builds, load
// 12-19; CPU ms, since the wall times of the writes were mostly waits on a
// busy disk), after the sex and class tabs' head counts read the file
// straight through, and UpdateCalvingSeasonResults reads the group's animals
// and their departures in one lean pass each:
//
//   case                                    system    floor    ratio
//   Head count, 50k, tabs 1 / 4 / 10 / 11   11.6/5.5/14.9/21.6  18.3/15.7/17.7/12.8  0.6/0.4/0.8/1.7
//   Head count, 100k, tabs 1 / 4 / 10 / 11  34.1/13.8/32.4/40.8 31.4/31.3/31.3/22.1  1.1/0.4/1.0/1.8
//   EditAnimals OK, changed animal          22.9      11.6     2.0   (target <= 2)
//   EditAnimals OK, new animal              13.2      6.3      2.1
//   QuickIntake, 100 calves                 1234      1581     0.8
//   UpdateCalvingSeasonResults (50k herd)   72.5      50.4     1.4   (was 2.6-3.6)
//
// What bounds the animal form's change save (a profile of this case): of
// the OK and the form's closing, about a third is the relation manager
// opening and checking every file of the animal file's relation group for
// the write (some fifteen files the form itself does not read), a third the
// multi-file commit with its journal, and a fifth closing that group again;
// the floor has its files open and commits one file set. It stayed at the 2x
// line until the write enlisted only the files its rules change (the
// fourth round).
//
// A fourth round (Release; seven helpers' builds, load 20-27; CPU ms, wall
// ms in brackets), before and after a change through the relation manager
// stopped enlisting (opening and locking) every file its rules could reach
// and took in only the files whose linking values it changes: the name
// change enlists the animal file alone (besides the calving and calf files
// the form itself writes).
//
//   case                                    system          floor          ratio
//   EditAnimals OK, changed animal, before  30.3 (144)      11.9 (83.6)    2.5 (1.7)
//   EditAnimals OK, changed animal, after   19.3 (107)      12.4 (80.3)    1.6 (1.3)   (target <= 2: met)
//   EditAnimals OK, new animal, before      12.5 (61.0)     6.3 (31.9)     2.0 (1.9)
//   EditAnimals OK, new animal, after       11.3 (47.6)     6.2 (22.2)     1.8 (2.1)
//
// A fifth round (17 December 2026, late; Release; load 9-14 with other
// helpers' builds; CPU ms, wall in brackets), after idle connections went to
// the next logical thread, a thread's work files were kept for the next one
// and a file named without ".tps" was found without reading the folder:
//
//   case                                    system          floor          ratio
//   Animals first page, 1k, tabs 1-12       0.8-5.0 (0.9-12.3)   —          (target: <= 5 ms, flat)
//   Animals first page, 10k, tabs 1-12      0.6-5.4 (2.9-14.2)   —
//   Animals first page, 50k, tabs 1-12      0.5-13.0 (2.1-15.9)  —
//   Animals first page, 100k, tabs 1-12     0.6-14.8 (0.6-20.4)  —
//   Head count, 50k, tabs 1 / 4 / 10 / 11   16.6/9.8/23.9/20.4   16.2/14.7/15.3/14.5   1.0/0.7/1.6/1.4
//   Head count, 100k, tabs 1 / 4 / 10 / 11  34.5/18.4/44.8/39.8  33.8/30.9/33.6/28.9   1.0/0.6/1.3/1.4
//   EditAnimals OK, changed animal          13.1 (20.0)     6.8 (12.8)     1.9 (1.6)   (target <= 2)
//   EditAnimals OK, new animal              11.0 (17.5)     4.7 (8.5)      2.4 (2.1)
//   NonHerdAnimals delete                   18.8 (44.3)     21.4 (49.1)    0.9
//   UpdateCalvingSeasonResults (50k herd)   59.7            45.1           1.3
//   QuickIntake, 100 calves                 633 (1,803)     969 (1,833)    0.7
//   AnimalGraphs, 10k / 100k animals        11.5 / 74.5     7.1 / 62.1     1.6 / 1.2
//
// The first pages at 50k and 100k above 5 ms are the tabs whose order's
// filter passes over departed animals (2, 4, 7), as the floor's do; the new
// animal's save moved with the load (1.8 a round ago) and was not profiled.
//
// A sixth round (18 December 2026, early; Release; load 15-17 with other
// helpers' builds; CPU ms, wall in brackets), after a write named the columns
// it sets to the undo log and an insert whose number is given on insert
// wrote the record once (it was added to take the number, then written again
// unchanged: two synced commits, half of the new animal's save):
//
//   case                                    system          floor          ratio
//   Animals first page, 1k, tabs 1-12       0.4-4.6              —          (target: <= 5 ms, flat)
//   Animals first page, 10k, tabs 1-12      0.6-4.3              —
//   Animals first page, 50k, tabs 1-12      0.3-11.1             —
//   Animals first page, 100k, tabs 1-12     0.6-17.2             —
//   Head count, 50k, tabs 1 / 4 / 10 / 11   16.6/7.2/15.2/15.8   16.5/15.0/16.5/14.2   1.0/0.5/0.9/1.1
//   Head count, 100k, tabs 1 / 4 / 10 / 11  31.2/15.4/46.5/38.2  34.5/32.2/35.9/29.8   0.9/0.5/1.3/1.3
//   EditAnimals OK, changed animal          11.2-18.7 (52-63)  6.7-10.5 (40-57)  1.7-1.8 (target <= 2)
//   EditAnimals OK, new animal, before      11.3 (35.2)     5.0 (17.6)     2.3
//   EditAnimals OK, new animal, after       6.4 (16.4)      4.5 (19.4)     1.4
//   NonHerdAnimals delete                   34.7 (206)      34.7 (199)     1.0
//   UpdateCalvingSeasonResults (50k herd)   90.4            68.4           1.3
//   QuickIntake, 100 calves                 1,119 (6,725)   1,291 (6,409)  0.9
//   AnimalGraphs, 10k / 100k animals        10.6 / 69.8     6.0 / 65.2     1.8 / 1.1
//
// The first pages above 5 ms are again the 50k and 100k tabs whose order's
// filter passes over departed animals (2, 4, 7), at a load twice the last
// round's.
//
// A seventh round (18 December 2026, morning; Release; load 10-17 with other
// helpers' builds; CPU ms, wall in brackets; one run of the program), on the
// herd that now has breeding groups, user marks, feeding statuses and
// breeding values, after the storage layer stopped rebuilding each file's
// record layout per thread, idle connections kept their last pages and a
// thread's work files kept their journal between commits:
//
//   case                                    system          floor          ratio
//   Animals first page, 1k, tabs 1-12       0.27-3.96 (0.62-6.0)   0.08-1.08   (target: <= 5 ms, flat)
//   Animals first page, 10k, tabs 1-12      0.31-3.76 (1.68-18.1)  0.07-30.2
//   Animals first page, 50k, tabs 1-12      0.39-8.64 (0.40-31.0)  0.09-196
//   Animals first page, 100k, tabs 1-12     0.39-13.8 (0.89-22.0)  0.07-419
//   Head count, 50k, tabs 1 / 4 / 10 / 11   12.5/7.3/13.5/13.3   9.9/9.0/10.5/12.0     1.3/0.8/1.3/1.1
//   Head count, 100k, tabs 1 / 4 / 10 / 11  26.0/10.7/29.7/24.9  23.6/20.1/21.7/18.4   1.1/0.5/1.4/1.4
//   EditAnimals OK, changed animal          11.7 (36.3)     7.7 (39.5)     1.5 (0.9)   (target <= 2: met)
//   EditAnimals OK, new animal              8.6 (29.4)      5.0 (20.9)     1.7 (1.4)   (met)
//   NonHerdAnimals delete                   23.3 (117)      24.4 (125)     1.0 (0.9)   (met)
//   UpdateCalvingSeasonResults (50k herd)   56.9 (94.1)     45.8 (71.2)    1.2 (1.3)   (met)
//   QuickIntake, 100 calves                 742 (3,916)     1,044 (4,900)  0.7 (0.8)   (met)
//   AnimalGraphs, 10k / 100k animals        9.1 / 62.1      6.5 / 67.4     1.4 / 0.9   (met)
//
// Every first page at 1k and 10k is within 5 ms; at 50k and 100k so are all
// but the Name, Herd and Breeding Group tabs (2, 4, 7: 7.2-13.8), whose
// order's filter passes over the departed animals first, as in the rounds
// before. The floor's first pages are given as measured (up to hundreds of
// milliseconds at 50k and 100k, not looked into): the target of a first page
// is the absolute 5 ms.
//
// On a quiet machine the first page took 3-4 ms in every tab at 1k and 10k
// (the Herd, Breed and Breeding Group tabs took 0.1-1 s at 10k until the
// order's filter went to the animal file instead of the joined rows, and the
// Electronic# tab 145 ms at 1k until an optional key's "not blank" did too).
// The animal form's cases stopped at the sex picker until the bench's herd
// copies got the program folder's seeded codes.
//
// An eighth round (18 December 2026, second session; Release; load 13-18 with
// other helpers' builds and benches; CPU ms, wall in brackets; median of 5
// runs, the cases after the animal form of 4, since the prepared non-herd
// animals last four runs), after a read from the start of a key whose filter
// refuses a blank in the key's next component searched the index on each side
// of the blanks instead of stepping over them (the departed animals of the
// Herd, Breeding Group, Sire, Breed and Birth Group tabs), a list read each
// page in one read pass (a lock per file a page, not per record), and a new
// tab read its order once from the start instead of first filling a page
// around the highlighted row:
//
//   case                                    system               floor                 ratio
//   Animals first page, 1k, tabs 1-12       0.03-0.39            0.10-1.61             (target: <= 5 ms, flat)
//   Animals first page, 10k, tabs 1-12      0.05-0.64            0.08-26.9
//   Animals first page, 50k, tabs 1-12      0.22-1.46; tab 2 5.39   0.08-152
//   Animals first page, 100k, tabs 1-12     0.18-1.23; tab 2 5.45   0.07-299
//   Head count, 50k, tabs 1 / 4 / 10 / 11   10.8/5.1/14.1/12.6   10.6/14.0/15.5/12.0   1.0/0.4/0.9/1.1
//   Head count, 100k, tabs 1 / 4 / 10 / 11  22.6/10.4/27.8/25.2  26.2/21.6/22.9/26.4   0.9/0.5/1.2/1.0
//   EditAnimals OK, changed animal          13.2 (69.7)     7.8 (46.5)     1.7 (1.5)   (target <= 2: met)
//   EditAnimals OK, new animal              7.6 (20.4)      5.4 (19.2)     1.4 (1.1)   (met)
//   NonHerdAnimals delete                   26.3 (142)      30.0 (174)     0.9 (0.8)   (met)
//   UpdateCalvingSeasonResults (50k herd)   79.8 (93.8)     62.6 (62.8)    1.3 (1.5)   (met)
//   QuickIntake, 100 calves                 1,068 (7,787)   1,355 (8,551)  0.8 (0.9)   (met)
//   AnimalGraphs, 10k / 100k animals        8.1 / 86.9      6.5 / 66.5     1.2 / 1.3   (met; 8 runs of their own,
//                                                                                      load 13-15; 2.1 / 1.4 at 10k /
//                                                                                      100k in the whole program's run)
//
// The Herd and Breeding Group tabs at 50k and 100k went from 4.7-10.1 to 0.9-1.5, every other tab but the
// Name tab from 3-4 to 0.2-1.5. The Name tab (2) is the one left over 5 ms at 50k and 100k (5.4-5.5 here,
// 3.4 and 7.0 in runs of its own at load 7-8): its key holds the name alone, so each departed animal before
// the first page's twelfth listed one costs SQLite a read of its table row to test the history code (1,234
// rows at 50k, 1,782 at 100k in the generated herd); only an index over the names of the animals with a
// history code would pass over them, which no declared key gives. The generated herd has 88% of its animals
// departed (the case asks for 30%), which is what makes that pass long.
//
// A ninth round (18 December 2026, morning, later; Release; load 11.7-17.4 with
// other helpers' builds; CPU ms, median of 5 runs of 20 switches), the first
// pages on the herd with 30 % of its animals departed (the list's case), and
// for the record the same pages on the generated herd as it is (61-88 %
// departed, as in every round before), run one after the other (at 50k and
// 100k the ranges leave out the Name tab, given on a line of its own):
//
//   Animals first page, tabs 1-12          30 % departed     as generated      floor (30 %), before / after
//     1k                                   0.04-0.52         0.04-0.57         0.07-1.85  / 0.08-0.16
//     10k                                  0.11-1.26         0.06-0.90         0.09-49.0  / 0.07-0.25
//     50k                                  0.14-0.97         0.12-1.00         0.06-182   / 0.07-0.79
//       Name tab (2)                       0.94              3.39              175        / 0.12
//     100k                                 0.15-1.14         0.14-1.54         0.07-345   / 0.09-2.86
//       Name tab (2)                       0.80              5.26              254        / 0.10
//
// Every first page is within 5 ms at 30 % departed, flat from 1k to 100k
// (the lowest figure of each row is the Bolus tab, 9, which lists nothing:
// the generated herd has no bolus numbers). On the generated herd the Name
// tab still grows (3.4 and 5.3 ms): its key holds the name alone, so each
// departed animal before the twelfth listed one costs a read of its record
// to test its history code, about seven reads a listed row at 88 %, not one
// in two at 30 %.
//
// The floor's first pages grew with the herd in every round before (up to
// hundreds of milliseconds): its sire join, a LEFT JOIN whose "<> 0" SQLite
// does not take as the condition of the animal number's partial index,
// scanned the animal file for every listed row, and the class, sex and
// birth-group tabs sorted every matching animal (a partial index is read
// only by a query naming its condition; the birth group was compared
// without the key's collation). "After": the sire looked up by a
// subquery, the key's condition named, the birth group compared as the key
// does; the same twelve rows (load 2.0-6.8). The Breeding Group tab (7)
// is the floor's highest at 100k (2.86): SQLite steps over the departed
// animals with a blank breeding group, which the list's read skips.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "bench/herd/RecallDeparted.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/SharedCodeSeeds.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"
#include "register/Vlk04.h"
#include "shared/StraightWrite.h"

namespace {

using namespace dict;
using classlib::HeadlessHost;
using classlib::Window;

rt::ScriptedMessageHost scripted;

int yearsFor(std::uint32_t animals) {
    return animals <= 1000 ? 5 : animals <= 10000 ? 10 : 20;
}

// A copy of the generated herd per size (and per `copy`, where a benchmark
// needs one of its own), so the benchmarks' writes never reach the herd
// other benchmarks read.
const std::filesystem::path& herdOf(std::uint32_t animals, const std::string& copy = "") {
    static std::map<std::string, std::filesystem::path> copies;
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kovantra-register-bench-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(root); }
    } cleanup;
    auto& path = copies[std::to_string(animals) + copy];
    if (path.empty()) {
        rt::setProgramEndHandler([](int code) {
            for (const auto& shown : scripted.shown())
                std::fprintf(stderr, "%s: %s\n", shown.box.caption.c_str(), shown.box.text.c_str());
            std::exit(code);
        });
        rt::setMessageHost(&scripted);
        path = root / (std::to_string(animals) + copy);
        std::filesystem::create_directories(root);
        std::filesystem::copy(herd::sharedHerd(animals, yearsFor(animals)), path);
        // Every file the list joins exists (a small herd may have no breeding
        // groups yet), as the program makes them at their first use.
        rt::setCurrentFolder(path);
        for (int f : {file::ZTG11, file::ZTG10, file::ZTB10, file::ZTH10, file::ZTC15, file::ZTC16, file::ZTA10,
                      file::ZTC90})
            access(f).UseFile();
        KillFileManagers();
        // The shared codes a new program folder gets (sexes, types and the
        // like), so the form's checks find them instead of asking for a pick.
        dict::seedProgramFolder(path);
    }
    // The program folder's code files the form reads, kept beside the herd.
    for (auto [name, file] : {std::pair{&dict::GLO::CS02, "ZkS02"}, std::pair{&dict::GLO::CS03, "ZkS03"},
                              std::pair{&dict::GLO::CS05, "ZkS05"}, std::pair{&dict::GLO::CS13, "ZkS13"},
                              std::pair{&dict::GLO::CS17, "ZkS17"}, std::pair{&dict::GLO::CS21, "ZkS21"},
                              std::pair{&dict::GLO::CS40, "ZkS40"}, std::pair{&dict::GLO::CS41, "ZkS41"},
                              std::pair{&dict::GLO::CS50, "ZkS50"}, std::pair{&dict::GLO::CS70, "ZkS70"},
                              std::pair{&dict::GLO::QOP, "ZtQ03"}, std::pair{&dict::GLO::QQUAL, "ZtQ04"}})
        *name = (path / file).string();
    // The thread's own work file of the animal card hand-over.
    dict::names::W50 = (path / "ZtW50").string();
    return path;
}

// The herd of the list's first pages: a copy of its own in which departed
// animals were recalled until 30 % of the animals are departed (with
// non-herd animals and recipients as generated), the list's case; the
// generated herd leaves 61-88 % departed. System and floor read this copy.
constexpr const char* kThirtyDeparted = "-30";

const std::filesystem::path& thirtyDepartedHerd(std::uint32_t animals) {
    static std::map<std::uint32_t, double> prepared;
    const std::filesystem::path& path = herdOf(animals, kThirtyDeparted);
    if (!prepared.contains(animals)) {
        rt::setCurrentFolder(path);
        prepared[animals] = herd::recallDeparted(0.30);
        KillFileManagers();
    }
    return path;
}

std::string fileOf(std::uint32_t animals, int file, const std::string& copy = "") {
    const std::filesystem::path& folder = copy == kThirtyDeparted ? thirtyDepartedHerd(animals) : herdOf(animals, copy);
    return (folder / (std::string(fileAt(file).declaration->physicalName) + ".tps")).string();
}

// Plain SQLite over one herd: the animal file with the joined files attached.
struct Floor {
    std::unique_ptr<storage::Connection> db;
    explicit Floor(std::uint32_t animals, const std::string& copy = "") {
        int error = 0;
        db = storage::Connection::openPrivate(fileOf(animals, file::ZTC10, copy), error);
        const std::pair<int, const char*> attached[] = {{file::ZTG11, "g11"}, {file::ZTG10, "g10"},
                                                        {file::ZTB10, "b10"}, {file::ZTH10, "h10"},
                                                        {file::ZTC15, "c15"}, {file::ZTC16, "c16"},
                                                        {file::ZTA10, "a10"}, {file::ZTC90, "c90"}};
        for (const auto& [f, name] : attached)
            exec("ATTACH DATABASE '" + fileOf(animals, f, copy) + "' AS " + name);
    }
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db->db(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n%s\n", message ? message : "?", sql.c_str());
            sqlite3_free(message);
            std::exit(1);
        }
    }
    sqlite3_stmt* sql(const std::string& text) { return db->statement(text); }
    std::string text(const std::string& query) {
        sqlite3_stmt* s = sql(query);
        std::string out;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_reset(s);
        return out;
    }
};

Floor& floorOf(std::uint32_t animals, const std::string& copy = "") {
    static std::map<std::string, std::unique_ptr<Floor>> floors;
    auto& f = floors[std::to_string(animals) + copy];
    if (!f) f = std::make_unique<Floor>(animals, copy);
    return *f;
}

// ---- Animals ----------------------------------------------------------------------------

constexpr const char* kHistory = "HISTORYANIMALCODE <> ''";

// Per tab: the key's order and the rows it lists (the key's own condition,
// the tab's range and its filter at opening), in the floor's words.
struct TabQuery {
    const char* order;
    std::string where;
};

// The condition of the tab's key as its index declares it, for the floor's
// first page: the rows are the same (the tab's range implies it), but SQLite
// reads a partial index only for a query that names its condition, and
// without it sorts every matching row for the twelve first.
const char* indexCondition(int tab) {
    switch (tab) {
        case 4: return "HERDCODE <> '' OR HISTORYANIMALCODE <> ''";
        case 5: return "BREEDCODE <> '' OR HISTORYANIMALCODE <> ''";
        case 6: return "GROUPCODE <> '' OR HISTORYANIMALCODE <> ''";
        case 10: return "ANIMALCLASS <> 0 OR ANIMALCODE <> ''";
        case 11: return "SEX <> 0 OR ANIMALCODE <> ''";
        default: return nullptr;
    }
}

TabQuery tabQuery(Floor& f, int tab) {
    const std::string first = "(SELECT %s FROM records WHERE " + std::string(kHistory) +
                              " ORDER BY HISTORYANIMALCODE COLLATE KVNOCASE LIMIT 1)";
    auto firstOf = [&](const char* field) {
        std::string q = first;
        q.replace(q.find("%s"), 2, field);
        return q;
    };
    auto quoted = [](const std::string& s) { return "'" + s + "'"; };
    switch (tab) {
        case 1:
            return {"HISTORYANIMALCODE COLLATE KVNOCASE", kHistory};
        case 2:
            return {"NAME COLLATE KVNOCASE", kHistory};
        case 3:
            return {"SIRENUMBER, HISTORYANIMALCODE COLLATE KVNOCASE",
                    std::string(kHistory) + " AND SIRENUMBER = " + firstOf("SIRENUMBER")};
        case 4:
            return {"HERDCODE COLLATE KVNOCASE, HISTORYANIMALCODE COLLATE KVNOCASE",
                    std::string(kHistory) + " AND HERDCODE = " +
                        quoted(f.text("SELECT HERDCODE FROM h10.records ORDER BY HERDCODE COLLATE KVNOCASE "
                                      "LIMIT 1"))};
        case 5:
            return {"BREEDCODE COLLATE KVNOCASE, HISTORYANIMALCODE COLLATE KVNOCASE",
                    std::string(kHistory) + " AND BREEDCODE = " +
                        quoted(f.text("SELECT BREEDCODE FROM b10.records ORDER BY BREEDCODE COLLATE KVNOCASE "
                                      "LIMIT 1"))};
        case 6:
            return {"GROUPCODE COLLATE KVNOCASE, HISTORYANIMALCODE COLLATE KVNOCASE",
                    std::string(kHistory) + " AND GROUPCODE COLLATE KVNOCASE = " + firstOf("GROUPCODE")};
        case 7:
            return {"BREEDINGGROUP COLLATE KVNOCASE, HISTORYANIMALCODE COLLATE KVNOCASE",
                    std::string(kHistory) + " AND BREEDINGGROUP = ''"};
        case 8:
            return {"REGISTRATIONNUMBER COLLATE KVNOCASE", "REGISTRATIONNUMBER <> ''"};
        case 9:
            return {"BOLUSNUMBER COLLATE KVNOCASE", "BOLUSNUMBER <> ''"};
        case 10:
            return {"ANIMALCLASS, ANIMALCODE COLLATE KVNOCASE", "ANIMALCLASS = 1"};
        case 11:
            return {"SEX, ANIMALCODE COLLATE KVNOCASE", "SEX = 2"};
        default:
            return {"ANIMALCODETEXT COLLATE KVNOCASE, ANIMALCODENUMBER",
                    "(ANIMALCODETEXT <> '' OR ANIMALCODENUMBER <> 0)"};
    }
}

// The list open on the herd, each tab's range set as a user sets it.
struct AnimalList {
    HeadlessHost host;
    Window* w = nullptr;
    explicit AnimalList(std::uint32_t animals, const std::string& copy = "") {
        rt::setCurrentFolder(copy == kThirtyDeparted ? thirtyDepartedHerd(animals) : herdOf(animals, copy));
        host.start([] { vlk04::Animals(); });
        w = &host.window("Animals Main File");
        counted();
        for (auto [tab, button] : {std::pair{4, "?SelectHerd"}, std::pair{5, "?SelectBreed"}}) {
            host.tab(*w, "?CurrentTab", tab);
            host.press(*w, button);
            host.press(host.top(), "?Select");
        }
        host.answerPopup(1);  // breeding cows
        host.press(*w, "?Females");
        host.answerPopup(6);  // all bulls
        host.press(*w, "?Males");
        host.tab(*w, "?CurrentTab", 1);
        counted();
    }
    ~AnimalList() {
        host.press(*w, "?Close");
        KillFileManagers();
    }
    // Lets the head count that follows a reset run.
    void counted() { host.advance(std::chrono::milliseconds(20)); }
    long count(const char* equate) { return std::atol(host.screen(*w, equate).c_str()); }
};

// Switches from a tab that puts the highlight on the herd's first animal
// (tab 1, or tab 2 when tab 1 is measured) to `tab`.
void toTab(AnimalList& list, int tab, bool timedCount, benchmark::State& state) {
    state.PauseTiming();
    list.host.tab(*list.w, "?CurrentTab", tab == 1 ? 2 : 1);
    list.counted();
    if (timedCount) list.host.tab(*list.w, "?CurrentTab", tab);
    state.ResumeTiming();
    if (timedCount)
        list.counted();
    else
        list.host.tab(*list.w, "?CurrentTab", tab);
}

void BM_AnimalsFirstPage(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    AnimalList list(animals, kThirtyDeparted);
    for (auto _ : state) toTab(list, tab, false, state);
    list.counted();
    state.counters["rows"] = static_cast<double>(list.host.rows(*list.w, "?Browse:1").size());
}

void BM_AnimalsHeadCount(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const int tab = static_cast<int>(state.range(1));
    AnimalList list(animals);
    for (auto _ : state) toTab(list, tab, true, state);
    // The floor's counts must be the list's.
    Floor& f = floorOf(animals);
    const TabQuery q = tabQuery(f, tab);
    sqlite3_stmt* s = f.sql(
        "SELECT total(SEX = 1 AND LACTATIONNUMBER > 0), total(SEX = 1 AND LACTATIONNUMBER = 0), "
        "total(SEX = 2 AND ?1 - DATEOFBIRTH >= 365), total(SEX = 2 AND ?1 - DATEOFBIRTH < 365) "
        "FROM records WHERE " +
        q.where + " AND BREEDINGSTATUS < 9");
    sqlite3_bind_int64(s, 1, rt::today());
    sqlite3_step(s);
    const char* equates[] = {"?LOC:Cows", "?LOC:Heifers", "?LOC:Sires", "?LOC:BullCalves"};
    for (int i = 0; i < 4; ++i)
        if (list.count(equates[i]) != static_cast<long>(sqlite3_column_double(s, i)))
            state.SkipWithError((std::string("the list counts otherwise: ") + equates[i]).c_str());
    sqlite3_reset(s);
    state.counters["cows"] = static_cast<double>(list.count("?LOC:Cows"));
}

void BM_AnimalsFirstPage_Floor(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    Floor& f = floorOf(animals, kThirtyDeparted);
    const int tab = static_cast<int>(state.range(1));
    TabQuery q = tabQuery(f, tab);
    if (const char* declared = indexCondition(tab)) q.where += std::string(" AND (") + declared + ")";
    sqlite3_stmt* s = f.sql(
        // The sire by a look-up of its own: as a LEFT JOIN's ON term, "<> 0" does not let
        // SQLite use the animal number's partial index, and each row scanned the file.
        "SELECT a.ANIMALCODE, a.NAME, "
        "(SELECT s.ANIMALCODE FROM records s WHERE s.ANIMALNUMBER = a.SIRENUMBER AND s.ANIMALNUMBER <> 0), "
        "a.DAMCODE, a.ISNOTES, a.HERDCODE, a.BREEDCODE, "
        "a.DATEOFBIRTH, a.SEX, a.FATALMARK, a.BREEDINGSTATUS, g10.GROUPCODE, g11.BREEDINGGROUP, "
        "a.REJECTIONCODE, a.MRIDNUMBER, a.REGISTRATIONNUMBER, b10.BREEDCODE, h10.HERDCODE "
        "FROM (SELECT * FROM records WHERE " +
        q.where + " ORDER BY " + q.order +
        " LIMIT 12) a "
        "LEFT JOIN g11.records g11 ON g11.BREEDINGGROUP = a.BREEDINGGROUP COLLATE KVNOCASE "
        "LEFT JOIN g10.records g10 ON g10.GROUPCODE = a.GROUPCODE COLLATE KVNOCASE "
        "LEFT JOIN b10.records b10 ON b10.BREEDCODE = a.BREEDCODE COLLATE KVNOCASE "
        "LEFT JOIN h10.records h10 ON h10.HERDCODE = a.HERDCODE COLLATE KVNOCASE");
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        sqlite3_reset(s);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
    state.counters["departed%"] =
        100.0 * std::atof(f.text("SELECT count(*) FROM records WHERE BREEDINGSTATUS = 9 AND ANIMALCLASS NOT IN (100, 101)").c_str()) /
        std::atof(f.text("SELECT count(*) FROM records").c_str());
}

void BM_AnimalsHeadCount_Floor(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    Floor& f = floorOf(animals);
    const TabQuery q = tabQuery(f, static_cast<int>(state.range(1)));
    sqlite3_stmt* s = f.sql(
        "SELECT total(SEX = 1 AND LACTATIONNUMBER > 0), total(SEX = 1 AND LACTATIONNUMBER = 0), "
        "total(SEX = 2 AND ?1 - DATEOFBIRTH >= 365), total(SEX = 2 AND ?1 - DATEOFBIRTH < 365) "
        "FROM records WHERE " +
        q.where + " AND BREEDINGSTATUS < 9");
    sqlite3_bind_int64(s, 1, rt::today());
    for (auto _ : state) {
        sqlite3_step(s);
        benchmark::DoNotOptimize(sqlite3_column_double(s, 0));
        sqlite3_reset(s);
    }
}

void animalsArgs(benchmark::internal::Benchmark* b) {
    for (long animals : {1000L, 10000L, 50000L, 100000L})
        for (long tab = 1; tab <= 12; ++tab) b->Args({animals, tab});
    b->ArgNames({"animals", "tab"})->Unit(benchmark::kMillisecond);
}
void headCountArgs(benchmark::internal::Benchmark* b) {
    for (long animals : {50000L, 100000L})
        for (long tab : {1L, 4L, 10L, 11L}) b->Args({animals, tab});
    b->ArgNames({"animals", "tab"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_AnimalsFirstPage)->Apply(animalsArgs)->Iterations(20);
BENCHMARK(BM_AnimalsFirstPage_Floor)->Apply(animalsArgs);
BENCHMARK(BM_AnimalsHeadCount)->Apply(headCountArgs)->Iterations(10);
BENCHMARK(BM_AnimalsHeadCount_Floor)->Apply(headCountArgs);

// ---- EditAnimals ----------------------------------------------------------------------

constexpr std::uint32_t kFormHerd = 10000;

// Animals born in the herd whose calf record names them and whose calving
// belongs to their dam: the change rewrites both.
std::vector<std::pair<std::uint32_t, std::int64_t>> calves(Floor& f, int wanted) {
    std::vector<std::pair<std::uint32_t, std::int64_t>> out;
    sqlite3_stmt* s = f.sql(
        "SELECT a.ANIMALNUMBER, c15.CALVINGNUMBER FROM records a "
        "JOIN c16.records c16 ON c16.CALFCODE = a.ANIMALCODE COLLATE KVNOCASE "
        "JOIN c15.records c15 ON c15.CALVINGNUMBER = c16.CALVINGNUMBER "
        "JOIN records d ON d.ANIMALCODE = a.DAMCODE COLLATE KVNOCASE AND d.ANIMALNUMBER = c15.ANIMALNUMBER "
        "ORDER BY a.ANIMALNUMBER LIMIT ?1");
    sqlite3_bind_int(s, 1, wanted);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(static_cast<std::uint32_t>(sqlite3_column_int64(s, 0)), sqlite3_column_int64(s, 1));
    sqlite3_reset(s);
    return out;
}

// Opens the form on a thread of its own and fills it in, outside the
// measured time, then measures its OK.
void formOk(benchmark::State& state, const std::function<std::function<void()>()>& open,
            const std::function<void(HeadlessHost&, Window&)>& fill) {
    rt::setCurrentFolder(herdOf(kFormHerd));
    HeadlessHost host;
    for (auto _ : state) {
        state.PauseTiming();
        host.start(open());
        Window& form = host.window("Update Animal File");
        fill(host, form);
        state.ResumeTiming();
        host.press(form, "?OK");
        if (host.isOpen("Update Animal File")) {
            // Named, so that a picker or message left over the form shows what stopped the save.
            const std::string over = host.top().title();
            state.SkipWithError(("the animal was not saved (" + over + ")").c_str());
            break;
        }
    }
    KillFileManagers();
}

void BM_EditAnimalsChange(benchmark::State& state) {
    const auto animals = calves(floorOf(kFormHerd), 400);
    std::size_t next = 0;
    formOk(
        state,
        [&] {
            const std::uint32_t number = animals[next++ % animals.size()].first;
            return std::function<void()>([number] {
                Access::ZTC10().Open();
                Access::ZTC10().ClearBuffer();
                C10().ANIMALNUMBER = number;
                Access::ZTC10().Fetch(0);
                classlib::GlobalRequest() = classlib::ChangeRecord;
                vlk04::EditAnimals();
                Access::ZTC10().Close();
            });
        },
        [&](HeadlessHost& host, Window& form) {
            host.type(form, "?C10:NAME", "Changed " + std::to_string(next));
        });
}

void BM_EditAnimalsChange_Floor(benchmark::State& state) {
    Floor& f = floorOf(kFormHerd);
    const auto animals = calves(f, 400);
    sqlite3_stmt* begin = f.sql("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = f.sql("COMMIT");
    sqlite3_stmt* animal = f.sql("UPDATE records SET NAME = ?1 WHERE ANIMALNUMBER = ?2");
    sqlite3_stmt* calving = f.sql(
        "UPDATE c15.records SET SIRENUMBER = (SELECT SIRENUMBER FROM main.records WHERE ANIMALNUMBER = ?2), "
        "CALVINGDATE = (SELECT DATEOFBIRTH FROM main.records WHERE ANIMALNUMBER = ?2) WHERE CALVINGNUMBER = "
        "?1");
    sqlite3_stmt* calf = f.sql(
        "UPDATE c16.records SET (CALFCODE, SEX, YEARLETTER, SEQUENCENUMBER, GROUPCODE, COLOURCODE, "
        "PATTERNCODE) = "
        "(SELECT ANIMALCODE, SEX, YEARLETTER, SEQUENCENUMBER, GROUPCODE, COLOURCODE, PATTERNCODE "
        "FROM main.records WHERE ANIMALNUMBER = ?2) WHERE CALVINGNUMBER = ?1");
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [number, calvingNumber] = animals[next++ % animals.size()];
        sqlite3_step(begin);
        sqlite3_reset(begin);
        const std::string name = "Floor " + std::to_string(next);
        sqlite3_bind_text(animal, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(animal, 2, number);
        sqlite3_step(animal);
        sqlite3_reset(animal);
        for (sqlite3_stmt* s : {calving, calf}) {
            sqlite3_bind_int64(s, 1, calvingNumber);
            sqlite3_bind_int64(s, 2, number);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
        sqlite3_reset(commit);
    }
}

void BM_EditAnimalsInsert(benchmark::State& state) {
    static int n = 0;
    formOk(
        state,
        [] {
            return std::function<void()>([] {
                classlib::GlobalRequest() = classlib::InsertRecord;
                vlk04::EditAnimals();
            });
        },
        [](HeadlessHost& host, Window& form) {
            host.type(form, "?C10:ANIMALCODE", "NEW" + std::to_string(++n));
            host.type(form, "?C10:SEX", "1");
            host.type(form, "?C10:ANIMALCLASS", "1");
        });
}

void BM_EditAnimalsInsert_Floor(benchmark::State& state) {
    Floor& f = floorOf(kFormHerd);
    // The form's record: a primed record with its code, parts, sex and class.
    std::string columns, values;
    {
        sqlite3_stmt* info = f.sql("SELECT name FROM pragma_table_info('records') WHERE name <> 'rid'");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            const std::string quoted = "\"" + name + "\"";
            std::string value = "CASE typeof(" + quoted +
                                ") WHEN 'text' THEN '' WHEN 'integer' THEN 0 WHEN "
                                "'real' THEN 0.0 ELSE " +
                                quoted + " END";
            if (name == "ANIMALNUMBER") value = "(SELECT max(ANIMALNUMBER) + 1 FROM records)";
            if (name == "ANIMALCODE" || name == "HISTORYANIMALCODE" || name == "NAME") value = "?1";
            if (name == "ANIMALCODETEXT") value = "'FLR'";
            if (name == "ANIMALCODENUMBER") value = "?2";
            if (name == "SEX" || name == "ANIMALCLASS") value = "1";
            columns += (columns.empty() ? "" : ", ") + quoted;
            values += (values.empty() ? "" : ", ") + value;
        }
        sqlite3_reset(info);
    }
    sqlite3_stmt* insert = f.sql("INSERT INTO records (" + columns + ") SELECT " + values +
                                 " FROM records WHERE rid = (SELECT min(rid) FROM records)");
    static int n = 0;
    for (auto _ : state) {
        const std::string code = "FLR" + std::to_string(++n);
        sqlite3_bind_text(insert, 1, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, n);
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
        sqlite3_reset(insert);
    }
}

BENCHMARK(BM_EditAnimalsChange)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAnimalsChange_Floor)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAnimalsInsert)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditAnimalsInsert_Floor)->Iterations(200)->Unit(benchmark::kMicrosecond);

// ---- NonHerdAnimals ---------------------------------------------------------------------

constexpr int kDeletes = 30;         // per run
constexpr int kNonHerdBatch = 120;   // made non-herd animals at a time: four runs' deletes

// Cows with calvings, calves, cycles, weighings, phase records, treatments,
// notes and classifications made non-herd animals, in a copy of the herd of
// their own and an identical copy for the floor; `numbers` in the list's
// order, each deleted once.
struct NonHerdHerd {
    std::filesystem::path managed, floor;
    std::vector<std::uint32_t> numbers;
    NonHerdHerd() {
        managed = herdOf(kFormHerd, "-nonherd");
        // Every file the rules touch exists, so neither side creates one while measured.
        rt::setCurrentFolder(managed);
        Relate::ZTC10().SetOpenRelated();
        Relate::ZTC10().Open();
        for (const auto& rel : relations())
            if (rel.parent == file::ZTC10 && !fileAt(rel.child).declaration->physicalName.empty())
                access(rel.child).UseFile();
        Relate::ZTC10().Close();
        KillFileManagers();
        floor = managed.parent_path() / (managed.filename().string() + "-floor");
        std::filesystem::copy(managed, floor);
    }

    // Makes sure `deleted + kDeletes` animals were made non-herd animals,
    // making the next batch when the run starting after `deleted` deletes
    // would run out. Called outside the measured time, with no window open
    // on the herd; a batch is made when the last one is used up, so the
    // list's order is the order of `numbers` on both sides.
    void preparedFor(std::size_t deleted) {
        if (deleted + kDeletes <= numbers.size()) return;
        std::string batch;
        {
            herd::SqliteFloor f(managed);
            sqlite3_stmt* s = f.sql(file::ZTC10,
                                    "SELECT ANIMALNUMBER FROM records WHERE SEX = 1 AND LACTATIONNUMBER >= 2 AND "
                                    "BREEDINGSTATUS < 9 AND ANIMALCLASS <> 101 ORDER BY ANIMALNUMBER LIMIT ?1");
            sqlite3_bind_int(s, 1, kNonHerdBatch);
            while (sqlite3_step(s) == SQLITE_ROW)
                batch += (batch.empty() ? "" : ", ") + std::to_string(sqlite3_column_int64(s, 0));
            sqlite3_reset(s);
        }
        if (batch.empty()) {
            std::fprintf(stderr, "NonHerdAnimals: no cows left to make non-herd animals\n");
            std::exit(1);
        }
        const std::string mark = "UPDATE records SET ANIMALCLASS = 101 WHERE ANIMALNUMBER IN (" + batch + ")";
        for (const auto& folder : {managed, floor}) herd::SqliteFloor(folder).exec(file::ZTC10, mark.c_str());
        herd::SqliteFloor f(managed);
        sqlite3_stmt* s = f.sql(file::ZTC10, "SELECT ANIMALNUMBER FROM records WHERE ANIMALNUMBER IN (" + batch +
                                                 ") ORDER BY ANIMALCODE COLLATE KVNOCASE, rid");
        while (sqlite3_step(s) == SQLITE_ROW) numbers.push_back(static_cast<std::uint32_t>(sqlite3_column_int64(s, 0)));
        sqlite3_reset(s);
    }
};

NonHerdHerd& nonHerd() {
    static NonHerdHerd h;
    return h;
}

// Delete on the non-herd list: both questions answered Yes, the animal and
// everything its rules cascade to removed, the list read again. Floor: the
// same deletes as plain statements, all or nothing over every file touched.
void BM_NonHerdAnimalsDelete(benchmark::State& state) {
    NonHerdHerd& h = nonHerd();
    static std::size_t deleted = 0;
    h.preparedFor(deleted);
    rt::setCurrentFolder(h.managed);
    HeadlessHost host;
    host.start([] { vlk04::NonHerdAnimals(); });
    Window& w = host.window("Non Herd Animals");
    scripted.clear();
    for (auto _ : state) {
        scripted.answer("Yes");
        scripted.answer("Yes");
        host.press(w, "?Delete");
    }
    // Only the two questions of each delete were asked: nothing refused, nothing failed.
    bool asked = scripted.pendingAnswers() == 0 && scripted.shown().size() == 2 * static_cast<std::size_t>(state.iterations());
    for (const auto& shown : scripted.shown()) asked = asked && shown.box.caption == "Confirm Delete";
    if (!asked) state.SkipWithError("an animal was not deleted");
    deleted += static_cast<std::size_t>(state.iterations());
    host.press(w, "?Close");
    KillFileManagers();
}

void BM_NonHerdAnimalsDelete_Floor(benchmark::State& state) {
    NonHerdHerd& h = nonHerd();
    static herd::SqliteFloor f(h.floor);
    static herd::FloorJournal journal(h.floor / "floor-delete.journal");
    static std::size_t next = 0;  // the same animals, in the same order
    h.preparedFor(next);
    for (auto _ : state) {
        sqlite3_stmt* s = f.sql(file::ZTC10, "SELECT ?1");
        sqlite3_bind_int64(s, 1, h.numbers.at(next++));
        sqlite3_step(s);
        sqlite3_value* number = sqlite3_value_dup(sqlite3_column_value(s, 0));
        sqlite3_reset(s);
        herd::deleteCascading(f, journal, file::ZTC10, {{"\"ANIMALNUMBER\"", number}});
        sqlite3_value_free(number);
        if (!journal.commit()) state.SkipWithError("commit failed");
    }
}

BENCHMARK(BM_NonHerdAnimalsDelete)->Iterations(kDeletes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NonHerdAnimalsDelete_Floor)->Iterations(kDeletes)->Unit(benchmark::kMillisecond);

// ---- UpdateCalvingSeasonResults -------------------------------------------------------------

constexpr std::uint32_t kSeasonHerd = 50000;

// The birth group with the most animals, as the group list holds it.
std::string largestGroup(Floor& f) {
    return f.text("SELECT GROUPCODE FROM records WHERE GROUPCODE <> '' GROUP BY GROUPCODE COLLATE KVNOCASE "
                  "ORDER BY count(*) DESC LIMIT 1");
}

// The season's four figures of the largest group counted over every cycle,
// the group's calvings and animals, and written into the group. Floor: the
// same reads and the same write as plain statements.
void BM_UpdateCalvingSeasonResults(benchmark::State& state) {
    Floor& f = floorOf(kSeasonHerd);
    const std::string group = largestGroup(f);
    rt::setCurrentFolder(herdOf(kSeasonHerd));
    HeadlessHost host;
    for (auto _ : state) {
        host.start([group] {
            Access::ZTG10().Open();
            Access::ZTG10().ClearBuffer();
            G10().GROUPCODE = group;
            Access::ZTG10().Fetch(shared::keyIndex("G10:GROUPCODEKEY"));
            Access::ZTG10().Close();
            vlk04::UpdateCalvingSeasonResults();  // counts, stores and closes by itself
        });
    }
    KillFileManagers();
    state.counters["births"] = std::atof(f.text("SELECT TOTALBIRTHS FROM g10.records WHERE GROUPCODE = '" + group +
                                                 "' COLLATE KVNOCASE").c_str());
}

void BM_UpdateCalvingSeasonResults_Floor(benchmark::State& state) {
    Floor& f = floorOf(kSeasonHerd);
    const std::string group = largestGroup(f);
    sqlite3_stmt* season = f.sql("SELECT STARTINGDATE, ENDINGDATE FROM g10.records WHERE GROUPCODE = ?1 COLLATE KVNOCASE");
    sqlite3_stmt* cycles =
        f.sql("SELECT TYPEOFCYCLE, INSEMINATIONDATE, BREEDINGOUTDATE, CYCLEDATE, CICRESULT FROM a10.records");
    sqlite3_stmt* births = f.sql("SELECT NUMBEROFCALVES FROM c15.records WHERE CALVINGDATE BETWEEN ?1 AND ?2");
    sqlite3_stmt* animals = f.sql(
        "SELECT a.BREEDINGSTATUS, a.DATEOFBIRTH, (SELECT LEFTHERDDATE FROM c90.records d WHERE d.ANIMALNUMBER = "
        "a.ANIMALNUMBER ORDER BY rid LIMIT 1) FROM records a WHERE a.GROUPCODE = ?1 COLLATE KVNOCASE");
    sqlite3_stmt* store = f.sql(
        "UPDATE g10.records SET TOTALSERVES = ?2, TOTALPREGNANT = ?3, TOTALBIRTHS = ?4, TOTALWEAN = ?5 "
        "WHERE GROUPCODE = ?1 COLLATE KVNOCASE");
    const std::int64_t gestation = 279;
    for (auto _ : state) {
        sqlite3_bind_text(season, 1, group.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(season);
        const std::int64_t start = sqlite3_column_int64(season, 0), end = sqlite3_column_int64(season, 1);
        sqlite3_reset(season);
        std::int64_t bred = 0, pregnant = 0, born = 0, wean = 0;
        while (sqlite3_step(cycles) == SQLITE_ROW) {
            const std::int64_t type = sqlite3_column_int64(cycles, 0), in = sqlite3_column_int64(cycles, 1);
            const std::int64_t out = sqlite3_column_int64(cycles, 2), date = sqlite3_column_int64(cycles, 3);
            if (type >= 1 && type <= 5) {
                if (in >= start - gestation && (out != 0 ? out : in) <= end - gestation) ++bred;
            } else if (type == 99 && date >= start && date <= end) {
                const std::string result = reinterpret_cast<const char*>(sqlite3_column_text(cycles, 4));
                if (result == "J" || result == "Y" || result == "j" || result == "y") ++pregnant;
            }
        }
        sqlite3_reset(cycles);
        sqlite3_bind_int64(births, 1, start);
        sqlite3_bind_int64(births, 2, end);
        while (sqlite3_step(births) == SQLITE_ROW) born += sqlite3_column_int64(births, 0);
        sqlite3_reset(births);
        sqlite3_bind_text(animals, 1, group.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(animals) == SQLITE_ROW)
            if (sqlite3_column_int64(animals, 0) != 9 ||
                (sqlite3_column_type(animals, 2) != SQLITE_NULL &&
                 sqlite3_column_int64(animals, 2) - sqlite3_column_int64(animals, 1) > 160))
                ++wean;
        sqlite3_reset(animals);
        sqlite3_bind_text(store, 1, group.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(store, 2, bred);
        sqlite3_bind_int64(store, 3, pregnant);
        sqlite3_bind_int64(store, 4, born);
        sqlite3_bind_int64(store, 5, wean);
        sqlite3_step(store);
        sqlite3_reset(store);
        state.counters["births"] = static_cast<double>(born);
    }
}

BENCHMARK(BM_UpdateCalvingSeasonResults)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateCalvingSeasonResults_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- QuickIntake ------------------------------------------------------------------------

constexpr int kIntake = 100;

// Cows of the herd to be the dams, with the calf number each one's next calf has.
std::vector<std::pair<std::string, int>> intakeDams(Floor& f) {
    std::vector<std::pair<std::string, int>> out;
    sqlite3_stmt* s = f.sql(
        "SELECT ANIMALCODE, LACTATIONNUMBER + 1 FROM records WHERE SEX = 1 AND ANIMALCLASS = 1 AND BREEDINGSTATUS < 9 "
        "AND ANIMALCODE <> '' ORDER BY ANIMALNUMBER LIMIT ?1");
    sqlite3_bind_int(s, 1, kIntake);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1));
    sqlite3_reset(s);
    return out;
}

// A season's 100 calves typed in one after another on the quick intake form,
// each with its dam and calf number (the animal, its dam's calving and the
// calf row written together), then the form closed (the dams' lactations
// brought up to date). Floor: the same inserts, one transaction per calf, and
// the dams' update.
void BM_QuickIntake(benchmark::State& state) {
    Floor& f = floorOf(kFormHerd);
    const auto dams = intakeDams(f);
    rt::setCurrentFolder(herdOf(kFormHerd));
    const std::string born = rt::format(rt::today() - 30, "@d17");
    static int season = 0;
    HeadlessHost host;
    for (auto _ : state) {
        ++season;
        host.start([] {
            classlib::GlobalRequest() = classlib::InsertRecord;
            vlk04::QuickIntake();
        });
        Window& w = host.window("Quick Take On of Animals");
        host.type(w, "?C10:SEX", "1");
        for (std::size_t i = 0; i < dams.size(); ++i) {
            host.type(w, "?C10:DAMCODE", dams[i].first);
            host.type(w, "?C10:ANIMALCODE", "Q" + std::to_string(season) + "-" + std::to_string(i));
            host.type(w, "?C10:DATEOFBIRTH", born);
            host.type(w, "?LOC:CALFNUMBER", std::to_string(dams[i].second));
            host.press(w, "?OK");
        }
        host.press(w, "?Cancel");
        if (host.isOpen("Quick Take On of Animals")) {
            state.SkipWithError("the form did not close");
            break;
        }
    }
    KillFileManagers();
    state.counters["calves"] = static_cast<double>(dams.size());
}

void BM_QuickIntake_Floor(benchmark::State& state) {
    Floor& f = floorOf(kFormHerd);
    const auto dams = intakeDams(f);
    // The form's record: a blank record with its code, parts, sex, class, dam, birth date and group.
    std::string columns, values;
    {
        sqlite3_stmt* info = f.sql("SELECT name FROM pragma_table_info('records') WHERE name <> 'rid'");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            const std::string quoted = "\"" + name + "\"";
            std::string value = "CASE typeof(" + quoted + ") WHEN 'text' THEN '' WHEN 'integer' THEN 0 WHEN "
                                "'real' THEN 0.0 ELSE " + quoted + " END";
            if (name == "ANIMALNUMBER") value = "(SELECT max(ANIMALNUMBER) + 1 FROM records)";
            if (name == "ANIMALCODE" || name == "HISTORYANIMALCODE") value = "?1";
            if (name == "DAMCODE") value = "?2";
            if (name == "DATEOFBIRTH") value = "?3";
            if (name == "SEX") value = "1";
            if (name == "ANIMALCLASS") value = "4";
            columns += (columns.empty() ? "" : ", ") + quoted;
            values += (values.empty() ? "" : ", ") + value;
        }
        sqlite3_reset(info);
    }
    sqlite3_stmt* begin = f.sql("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = f.sql("COMMIT");
    sqlite3_stmt* dam = f.sql("SELECT ANIMALNUMBER FROM records WHERE ANIMALCODE = ?1 COLLATE KVNOCASE");
    sqlite3_stmt* animal = f.sql("INSERT INTO records (" + columns + ") SELECT " + values +
                                 " FROM records WHERE rid = (SELECT min(rid) FROM records)");
    sqlite3_stmt* calving = f.sql(
        "INSERT INTO c15.records (CALVINGNUMBER, ANIMALNUMBER, LACTNUMBER, CALVINGDATE, NUMBEROFCALVES) "
        "VALUES ((SELECT ifnull(max(CALVINGNUMBER), 0) + 1 FROM c15.records), ?1, ?2, ?3, 1)");
    sqlite3_stmt* calf = f.sql("INSERT INTO c16.records (CALVINGNUMBER, CALFCODE, SEX) "
                               "VALUES ((SELECT max(CALVINGNUMBER) FROM c15.records), ?1, 1)");
    sqlite3_stmt* lactation = f.sql("UPDATE records SET LACTATIONNUMBER = ?2, LASTCALVINGDATE = ?3 "
                                    "WHERE ANIMALNUMBER = ?1 AND LACTATIONNUMBER < ?2");
    const std::int64_t birth = rt::today() - 30;
    static int season = 0;
    for (auto _ : state) {
        ++season;
        std::vector<std::pair<std::int64_t, int>> booked;
        for (std::size_t i = 0; i < dams.size(); ++i) {
            const std::string code = "F" + std::to_string(season) + "-" + std::to_string(i);
            sqlite3_bind_text(dam, 1, dams[i].first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(dam);
            const std::int64_t damNumber = sqlite3_column_int64(dam, 0);
            sqlite3_reset(dam);
            sqlite3_step(begin);
            sqlite3_reset(begin);
            sqlite3_bind_text(animal, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(animal, 2, dams[i].first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(animal, 3, birth);
            sqlite3_step(animal);
            sqlite3_reset(animal);
            sqlite3_bind_int64(calving, 1, damNumber);
            sqlite3_bind_int(calving, 2, dams[i].second);
            sqlite3_bind_int64(calving, 3, birth);
            sqlite3_step(calving);
            sqlite3_reset(calving);
            sqlite3_bind_text(calf, 1, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(calf);
            sqlite3_reset(calf);
            if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError("commit failed");
            sqlite3_reset(commit);
            booked.emplace_back(damNumber, dams[i].second);
        }
        sqlite3_step(begin);
        sqlite3_reset(begin);
        for (const auto& [number, calfNumber] : booked) {
            sqlite3_bind_int64(lactation, 1, number);
            sqlite3_bind_int(lactation, 2, calfNumber);
            sqlite3_bind_int64(lactation, 3, birth);
            sqlite3_step(lactation);
            sqlite3_reset(lactation);
        }
        sqlite3_step(commit);
        sqlite3_reset(commit);
    }
}

BENCHMARK(BM_QuickIntake)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickIntake_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- AnimalGraphs -----------------------------------------------------------------------

// The three graphs' counts: herd ratio (4), herd analysis (8), expected
// calvings of the nine months from this one (9), as the window opens.
using GraphCounts = std::array<double, 21>;

GraphCounts shownCounts(HeadlessHost& host, Window& w) {
    GraphCounts out{};
    std::size_t i = 0;
    for (const char* graph : {"?HerdRatio", "?HerdAnalysis", "?ExpectedCalvings"})
        for (const auto& point : host.graph(w, graph).points) out.at(i++) = point.second;
    return out;
}

// Plain SQLite reading the six fields counted of every animal, counted in plain C++.
GraphCounts floorCounts(std::uint32_t animals) {
    sqlite3_stmt* s = floorOf(animals).sql(
        "SELECT ANIMALCLASS, SEX, BREEDINGSTATUS, LACTATIONNUMBER, DATEOFBIRTH, EXPECTEDCALVINGDATE FROM records");
    const std::int64_t today = rt::today();
    const int thisMonth = rt::year(today) * 12 + rt::month(today);
    GraphCounts c{};
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int animalClass = sqlite3_column_int(s, 0), sex = sqlite3_column_int(s, 1),
                  status = sqlite3_column_int(s, 2), calvings = sqlite3_column_int(s, 3);
        const std::int64_t born = sqlite3_column_int64(s, 4), expected = sqlite3_column_int64(s, 5);
        if (animalClass != 101 && (sex == 1 || sex == 2) && status <= 9)
            ++c[static_cast<std::size_t>((sex - 1) * 2 + (status == 9))];
        if (sex != 1 || status == 9) continue;
        if (status == 1)
            ++c[4];
        else if (calvings > 0)
            ++c[5];
        if (calvings == 0)
            ++c[born == 0 || today - born > 365 ? 7 : 6];
        else
            ++c[static_cast<std::size_t>(7 + std::min(calvings, 4))];
        if (expected == 0) continue;
        const int ahead = rt::year(expected) * 12 + rt::month(expected) - thisMonth;
        if (ahead >= 0 && ahead < 9) ++c[static_cast<std::size_t>(12 + ahead)];
    }
    sqlite3_reset(s);
    return c;
}

// The window opened (its one pass over every animal, the graphs set) and closed.
void BM_AnimalGraphs(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    rt::setCurrentFolder(herdOf(animals));
    HeadlessHost host;
    GraphCounts shown{};
    for (auto _ : state) {
        host.start([] { vlk04::AnimalGraphs(); });
        Window& w = host.window("Herd Analysis");
        state.PauseTiming();
        shown = shownCounts(host, w);
        host.close(w);
        state.ResumeTiming();
    }
    KillFileManagers();
    // The floor's counts must be the window's.
    if (shown != floorCounts(animals)) state.SkipWithError("the graphs count otherwise");
}

void BM_AnimalGraphs_Floor(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(floorCounts(animals));
}

BENCHMARK(BM_AnimalGraphs)->Arg(10000)->Arg(100000)->ArgName("animals")->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimalGraphs_Floor)->Arg(10000)->Arg(100000)->ArgName("animals")->Unit(benchmark::kMillisecond);

}  // namespace
