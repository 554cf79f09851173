// The code tables, breeds and parent pickers on the generated herd, through
// the headless host as a user works them, each beside a floor: plain SQLite
// doing the same reads and writes over an identical copy of the files in the
// same run.
//
//   build/bench/lookups/bench_lookups
//
// - SelectAllSires and SelectMaternalDam: the window opened as a picker until
//   its first page shows (the sex key's range, W worked out per row), at 1k,
//   10k and 100k animals. Floor: the same page as one statement. The pickers
//   read a copy of the herd of their own in which departed animals were
//   recalled (as the historical list's Recall does) until 30 % of the animals
//   are departed, the pickers' case; the generated herd leaves 61 % (1k),
//   78 % (10k) and 88 % (100k) departed, which the tables at the end measured.
//   18 December 2026, morning (Release; CPU ms, median of 5 runs of 20), the
//   same cases on either herd, one after the other:
//
//     case                           herd      1k     10k    100k   floor (each size)  load
//     SelectAllSires, first page     30 %      0.13   0.13   0.12   0.02               13.9-14.6
//                                    as made   0.11   0.21   0.23   —                  8.9
//     SelectMaternalDam, first page  30 %      0.13   0.13   0.12   0.02
//                                    as made   0.11   0.19   0.24   —
//     SelectAllSires, opened         30 %      1.61   1.47   1.24   —
//                                    as made   1.11   2.05   2.77   —
//     SelectMaternalDam, opened      30 %      1.47   1.26   1.31   —
//                                    as made   1.13   2.11   1.33   —
//
//   "30 %": the pickers' herd; "as made": the generated herd (61 / 78 / 88 %
//   departed). Within 5 ms and flat on both; the floor's figures are of the
//   30 % herd.
// - PerformanceTesting: the window opened (code order) and the switch to the
//   birth-group order, each first page with the sire's code joined and the
//   highlighted animal's phase records. Floor: the same two statements.
// - A breed code changed in EditBreeds (from the breed list) and carried into
//   the animals, calvings, types, bands and the other files that name it; a
//   colour code changed in place in Colours and carried into animals and
//   calves (half of each coloured for the run). 50k animals. Floor: the same
//   UPDATEs in one transaction.
// - ViewOneCalvings and ViewOneProgeny opened for the cow with the most
//   calvings of the 50k herd (of those, the one whose calves have the most
//   phase records): the work rows built and the first pages. Floor, each
//   window's own: the same reads (a calf's number by its code in the herd,
//   and for the calvings also among the departed, with the departed phase
//   records where there are no herd ones; for the progeny the sire's code,
//   the phases' measure days and the averages, written on the cow only when
//   they changed), the same work rows written into files of the work files'
//   own schema (every column and key; the thread's copies the system makes),
//   each file in one transaction of its own under the journal settings the
//   system gives them, and the same first pages with their joins. Measured
//   two ways: as the program opens them, on the thread of the list that calls
//   them (OnCaller: one caller thread with the cow in its animal buffer calls
//   the window again after each close, each opening timed from the call until
//   the window waits for the user); and, the older measure, each opening on a
//   new thread of its own that opens the animal file and fetches the cow first
//   (the thread's start and that fetch counted too).
// - EditAilmentCoupling over 2,000 treatments: opened from the ailment list
//   (the marks of the last OK reset), and its OK with 50 marked treatments.
//   Floor: the same mark reset, and the same coupling checks and inserts, each
//   in one transaction.
//
// Numbers (Release, the shared 8-core machine under load; median of 3 runs):
//   see the table at the end of this file.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "bench/herd/RecallDeparted.h"
#include "codetables/Vlk02.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"
#include "platform/storage/Declaration.h"

namespace {

using namespace dict;
using classlib::HeadlessHost;
using classlib::Window;
namespace Key = classlib::Key;

rt::ScriptedMessageHost scripted;
constexpr std::uint32_t kWriteHerd = 50000;
constexpr int kPage = 12;  // the rows a list shows

int yearsFor(std::uint32_t animals) {
    return animals <= 1000 ? 5 : animals <= 10000 ? 10 : 20;
}

// A file's name in the folder; the program folder's code files are named as
// useFolder names them.
std::string physical(int file) {
    const storage::FileDeclaration& declared = *fileAt(file).declaration;
    return std::string(declared.physicalName.empty() ? declared.managerLabel : declared.physicalName) + ".tps";
}

// The fields of a phase record the history windows copy into their work rows.
constexpr const char* kPhaseColumns =
    "ANIMALNUMBER, SIRENUMBER, PHASENUMBER, RECORDDATE, MASS, MASSDAYS, CORRECTEDMASS, CORRECTEDADG, CORRECTEDADA, "
    "CORRECTIONFACTOR, PHASEINDEX, OFFICIALINDEX";

// Plain SQLite over one folder: `main` is the animal file, every other file
// attached under its label, so one transaction can span them. Given the names
// of a thread's two work files in the folder, it also writes work rows there:
// each through a connection of its own with the journal settings the system
// gives a thread's work files, so that each commits alone as the system's do
// (one transaction over both would add a super-journal the system never
// writes). The lists over the work rows read through the w51 connection, with
// w50 and the files they join attached to it.
class Floor {
  public:
    explicit Floor(const std::filesystem::path& folder, const std::array<std::string, 2>& workFiles = {}) {
        int error = 0;
        db_ = storage::Connection::openPrivate((folder / physical(file::ZTC10)).string(), error);
        for (int f : {file::ZTC10S, file::ZTC15, file::ZTC16, file::ZTC90, file::ZTP10, file::ZTP11, file::ZKS40, file::ZTB10,
                      file::ZTB11, file::ZTB12, file::ZTB15, file::ZTB16, file::ZTB17, file::ZTB22, file::ZTR10,
                      file::ZTS10, file::ZTC50, file::ZTV10, file::ZTV11, file::ZTV12})
            if (f != file::ZTC10S && std::filesystem::exists(folder / physical(f)))
                exec("ATTACH DATABASE '" + (folder / physical(f)).string() + "' AS " +
                     std::string(fileAt(f).declaration->label));
        // The history windows' work rows, in files of the work files' own
        // schema (every column, every key).
        if (workFiles[0].empty()) return;
        for (int w = 0; w < 2; ++w) {
            work_[w] = storage::Connection::openPrivate((folder / workFiles[w]).string(), error);
            exec(*work_[w], "PRAGMA journal_mode=TRUNCATE; PRAGMA synchronous=OFF");
        }
        exec(*work_[1], "ATTACH DATABASE '" + (folder / workFiles[0]).string() + "' AS w50");
        for (int f : {file::ZKS40, file::ZTC90})
            exec(*work_[1], "ATTACH DATABASE '" + (folder / physical(f)).string() + "' AS " +
                                std::string(fileAt(f).declaration->label));
    }
    void exec(const std::string& sql) { exec(*db_, sql); }
    sqlite3_stmt* sql(const std::string& text) { return db_->statement(text); }
    // The connection of work file w50 (0) or w51 (1).
    storage::Connection& work(int w) { return *work_[w]; }
    static void exec(storage::Connection& db, const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db.db(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            std::fprintf(stderr, "floor: %s\n%s\n", message ? message : "?", sql.c_str());
            std::exit(1);
        }
    }
    // Steps to the end; the number of rows.
    static int rows(sqlite3_stmt* s) {
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++n;
        sqlite3_reset(s);
        return n;
    }
    std::int64_t number(const std::string& query) {
        sqlite3_stmt* s = sql(query);
        const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
        sqlite3_reset(s);
        return n;
    }

  private:
    std::unique_ptr<storage::Connection> db_;
    std::array<std::unique_ptr<storage::Connection>, 2> work_;
};

// Makes `folder` the data set the windows work in, with the program folder's
// code files beside it and the work files of this thread there.
void useFolder(const std::filesystem::path& folder) {
    rt::setCurrentFolder(folder);
    for (auto [name, file] : {std::pair{&GLO::CS03, "ZkS03"}, std::pair{&GLO::CS05, "ZkS05"},
                              std::pair{&GLO::CS06, "ZkS06"}, std::pair{&GLO::CS17, "ZkS17"},
                              std::pair{&GLO::CS21, "ZkS21"}, std::pair{&GLO::CS40, "ZkS40"},
                              std::pair{&GLO::CS41, "ZkS41"}, std::pair{&GLO::CS50, "ZkS50"},
                              std::pair{&GLO::CS70, "ZkS70"}, std::pair{&GLO::QOP, "ZtQ03"},
                              std::pair{&GLO::QQUAL, "ZtQ04"}})
        *name = (folder / file).string();
    names::W50 = (folder / "ZtW50").string();
    names::W51 = (folder / "ZtW51").string();
}

// Two copies of the generated herd per size: one the windows work on, one the
// floor works on. The writing cases' extras (colours on half the animals and
// calves, 2,000 treatments) are added to the first and copied to the second.
// With `thirtyDeparted`, the pickers' herd: departed animals recalled until 30 %
// of the animals are departed (the generated herd leaves 61-88 %), before the
// floor's copy is made.
struct HerdCopy {
    std::filesystem::path managed, floor;
    std::array<std::string, 2> workFiles;  // the names of a thread's copies of ZTW50 and ZTW51
    double departed = 0;  // the share of the animals departed
};

const HerdCopy& herdOf(std::uint32_t animals, bool thirtyDeparted = false) {
    static std::map<std::pair<std::uint32_t, bool>, HerdCopy> copies;
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kovantra-lookups-bench-" + std::to_string(::getpid()));
    static const struct Cleanup {
        ~Cleanup() { std::filesystem::remove_all(root); }
    } cleanup;
    HerdCopy& copy = copies[{animals, thirtyDeparted}];
    if (!copy.managed.empty()) return copy;
    rt::setProgramEndHandler([](int code) {
        for (const auto& shown : scripted.shown())
            std::fprintf(stderr, "%s: %s\n", shown.box.caption.c_str(), shown.box.text.c_str());
        std::exit(code);
    });
    rt::setMessageHost(&scripted);
    const std::string name = std::to_string(animals) + (thirtyDeparted ? "-30" : "");
    copy.managed = root / name / "managed";
    copy.floor = root / name / "floor";
    std::filesystem::create_directories(copy.managed.parent_path());
    std::filesystem::copy(herd::sharedHerd(animals, yearsFor(animals)), copy.managed);
    useFolder(copy.managed);
    // Every file the windows open exists before the floor's copy is made.
    for (int f : {file::ZTB10, file::ZTC50, file::ZTV10, file::ZTV11, file::ZTC10}) {
        relate(f).SetOpenRelated();
        relate(f).Open();
    }
    for (int f : {file::ZKS40, file::ZTW50, file::ZTW51}) access(f).UseFile();
    for (int w : {0, 1})
        copy.workFiles[w] =
            std::filesystem::path(access(w == 0 ? file::ZTW50 : file::ZTW51).File()->databasePath()).filename();
    if (thirtyDeparted) copy.departed = herd::recallDeparted(0.30);
    if (animals == kWriteHerd && !thirtyDeparted) {
        Access::ZTC50().ClearBuffer();
        C50().COLOURCODE = "RD";
        C50().DESCRIPTION = "Red";
        Access::ZTC50().Insert();
        static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        Access::ZTV11().File()->stream();
        for (int i = 0; i < 1996; ++i) {
            Access::ZTV11().ClearBuffer();
            V11().TREATMENTCODE = std::string{digits[i / 1296], digits[i / 36 % 36], digits[i % 36]};
            V11().TREATMENTDESCRIPTION = "Treatment " + std::to_string(i);
            V11().PACKSIZE = 10;
            V11().PACKCOST = 100;
            Access::ZTV11().Insert();
        }
        Access::ZTV11().File()->flush();
    }
    for (int f : {file::ZTC10, file::ZTV11, file::ZTV10, file::ZTC50, file::ZTB10}) relate(f).Close();
    KillFileManagers();
    if (animals == kWriteHerd && !thirtyDeparted) {
        Floor f(copy.managed);  // the colours written straight, before anything else opens the files
        f.exec("UPDATE main.records SET COLOURCODE = 'RD' WHERE ANIMALNUMBER % 2 = 0");
        f.exec("UPDATE ZTC16.records SET COLOURCODE = 'RD' WHERE rowid % 2 = 0");
    }
    std::filesystem::copy(copy.managed, copy.floor);
    return copy;
}

Floor& floorOf(std::uint32_t animals, bool thirtyDeparted = false) {
    static std::map<std::pair<std::uint32_t, bool>, std::unique_ptr<Floor>> floors;
    auto& f = floors[{animals, thirtyDeparted}];
    if (!f) {
        const HerdCopy& copy = herdOf(animals, thirtyDeparted);
        f = std::make_unique<Floor>(copy.floor, copy.workFiles);
    }
    return *f;
}

void sizes(benchmark::internal::Benchmark* b, long members) {
    for (long animals : {1000L, 10000L, 100000L})
        for (long member = 0; member < members; ++member) b->Args({animals, member});
    b->ArgNames({"animals", "member"})->Unit(benchmark::kMillisecond);
}

// ---- the sire and dam pickers -----------------------------------------------------------

struct Picker {
    void (*procedure)();
    const char* title;
    int sex;
};
const Picker kPickers[] = {{vlks1::SelectAllSires, "Select a Sire", 2},
                           {vlks1::SelectMaternalDam, "Select a Maternal Dam", 1}};

// member 0/1: the picker's first page read anew (Ctrl+Home from its last row);
// member 2/3: the same picker opened until its first page shows.
void BM_PickerFirstPage(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const Picker& picker = kPickers[state.range(1) % 2];
    const bool opening = state.range(1) >= 2;
    useFolder(herdOf(animals, true).managed);
    HeadlessHost host;
    auto open = [&] {
        host.start([&picker] {
            classlib::GlobalRequest() = classlib::SelectRecord;
            picker.procedure();
        });
        return &host.window(picker.title);
    };
    Window* w = opening ? nullptr : open();
    for (auto _ : state) {
        if (opening) {
            w = open();
            state.PauseTiming();
            host.press(*w, "?Close");
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            host.key(*w, Key::CtrlEnd);
            state.ResumeTiming();
            host.key(*w, Key::CtrlHome);
        }
    }
    if (!opening) {
        state.counters["rows"] = static_cast<double>(host.rows(*w, "?Browse:1").size());
        host.press(*w, "?Close");
    }
    KillFileManagers();
}

void BM_PickerFirstPage_Floor(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    Floor& f = floorOf(animals, true);
    sqlite3_stmt* s = f.sql(
        "SELECT ANIMALCODE, NAME, BREEDINGSTATUS, HERDCODE, BREEDCODE, DATEOFBIRTH, ANIMALNUMBER, SEX, "
        "ANIMALCODETEXT, ANIMALCODENUMBER, HISTORYANIMALCODE, ANIMALCLASS, SIRENUMBER, DAMCODE, DAMNAME "
        "FROM records WHERE SEX = ?1 AND (SEX <> 0 OR ANIMALCODE <> '') "
        "ORDER BY SEX, ANIMALCODE COLLATE KVNOCASE LIMIT ?2");
    sqlite3_bind_int(s, 1, kPickers[state.range(1) % 2].sex);
    sqlite3_bind_int(s, 2, kPage);
    for (auto _ : state) {
        int departed = 0;
        while (sqlite3_step(s) == SQLITE_ROW) departed += sqlite3_column_int(s, 2) > 8;  // W
        sqlite3_reset(s);
        benchmark::DoNotOptimize(departed);
    }
    state.counters["departed%"] =
        100.0 * static_cast<double>(f.number("SELECT count(*) FROM records WHERE BREEDINGSTATUS > 8")) /
        static_cast<double>(f.number("SELECT count(*) FROM records"));
}

BENCHMARK(BM_PickerFirstPage)->Apply([](auto* b) { sizes(b, 4); })->Iterations(20);
BENCHMARK(BM_PickerFirstPage_Floor)->Apply([](auto* b) { sizes(b, 2); });

// ---- performance testing ----------------------------------------------------------------

// member 0: the window opened in code order; 1: the switch to the birth-group order.
void BM_PerformanceTestingFirstPage(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    useFolder(herdOf(animals).managed);
    HeadlessHost host;
    if (state.range(1) == 1) {
        host.start([] { vlk02::PerformanceTesting(); });
        Window& w = host.window("Performance Testing");
        for (auto _ : state) {
            state.PauseTiming();
            host.tab(w, "?CurrentTab", 1);
            state.ResumeTiming();
            host.tab(w, "?CurrentTab", 2);
        }
        host.press(w, "?Close");
    } else {
        for (auto _ : state) {
            host.start([] { vlk02::PerformanceTesting(); });
            state.PauseTiming();
            host.press(host.window("Performance Testing"), "?Close");
            state.ResumeTiming();
        }
    }
    KillFileManagers();
}

void BM_PerformanceTestingFirstPage_Floor(benchmark::State& state) {
    Floor& f = floorOf(static_cast<std::uint32_t>(state.range(0)));
    // The key's order and, for an optional key, its condition.
    const std::string order =
        state.range(1) == 1 ? "WHERE (a.GROUPCODE <> '' OR a.HISTORYANIMALCODE <> '') ORDER BY a.GROUPCODE COLLATE "
                              "KVNOCASE, a.HISTORYANIMALCODE COLLATE KVNOCASE"
                            : "WHERE a.ANIMALCODE <> '' ORDER BY a.ANIMALCODE COLLATE KVNOCASE";
    sqlite3_stmt* page = f.sql(
        "SELECT a.ANIMALNUMBER, a.ANIMALCODE, a.NAME, a.DATEOFBIRTH, a.SEX, a.BIRTHMASS, a.GROUPCODE, "
        "a.INDEXGROUP, s.ANIMALCODE FROM (SELECT * FROM records a " +
        order + " LIMIT ?1) a LEFT JOIN records s ON s.ANIMALNUMBER = a.SIRENUMBER AND s.ANIMALNUMBER <> 0");
    sqlite3_bind_int(page, 1, kPage);
    sqlite3_stmt* phases = f.sql(
        "SELECT p.*, c.DESCRIPTION, c.MEASUREDAYS, b.CORRECTIONFACTOR FROM ZTP10.records p "
        "LEFT JOIN ZKS40.records c ON c.PHASENUMBER = p.PHASENUMBER "
        "LEFT JOIN ZTB12.records b ON b.MONTHAGE = p.MONTHAGE "
        "WHERE p.ANIMALNUMBER = ?1 ORDER BY p.PHASENUMBER LIMIT ?2");
    sqlite3_bind_int(phases, 2, kPage);
    for (auto _ : state) {
        std::int64_t first = -1;
        while (sqlite3_step(page) == SQLITE_ROW)
            if (first < 0) first = sqlite3_column_int64(page, 0);
        sqlite3_reset(page);
        sqlite3_bind_int64(phases, 1, first);
        benchmark::DoNotOptimize(Floor::rows(phases));
    }
}

BENCHMARK(BM_PerformanceTestingFirstPage)->Apply([](auto* b) { sizes(b, 2); })->Iterations(10);
BENCHMARK(BM_PerformanceTestingFirstPage_Floor)->Apply([](auto* b) { sizes(b, 2); });

// ---- code changes carried into the herd ---------------------------------------------------

const char* const kBreedCodes[] = {"BON", "BNX"};  // changed there and back
const char* const kColourCodes[] = {"RD", "DR"};

void BM_BreedCodeChange(benchmark::State& state) {
    useFolder(herdOf(kWriteHerd).managed);
    HeadlessHost host;
    host.start([] { vlks1::Breeds(); });
    Window& breeds = host.window("Breed Files");
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.pick(breeds, "?Browse:1", 3);  // AFR, ANG, BON (BNX), SIM
        host.press(breeds, "?Change");
        Window& form = host.window("Edit Breeds");
        host.type(form, "?B10:BREEDCODE", kBreedCodes[++turn % 2]);
        state.ResumeTiming();
        host.press(form, "?OK");
        if (host.isOpen("Edit Breeds")) state.SkipWithError("the breed was not saved");
    }
    host.press(breeds, "?Close");
    KillFileManagers();
}

void BM_BreedCodeChange_Floor(benchmark::State& state) {
    Floor& f = floorOf(kWriteHerd);
    std::vector<sqlite3_stmt*> updates;
    for (const char* label : {"ZTB10", "ZTB22", "ZTR10", "ZTB17", "ZTS10", "ZTB16", "ZTB15", "ZTB12", "ZTB11",
                              "main", "ZTC15"})
        updates.push_back(f.sql(std::string("UPDATE ") + label +
                                ".records SET BREEDCODE = ?2 WHERE BREEDCODE = ?1 COLLATE KVNOCASE AND BREEDCODE <> ''"));
    int turn = 0;
    std::int64_t changed = 0;
    for (auto _ : state) {
        ++turn;
        f.exec("BEGIN IMMEDIATE");
        for (sqlite3_stmt* s : updates) {
            sqlite3_bind_text(s, 1, kBreedCodes[(turn + 1) % 2], -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, kBreedCodes[turn % 2], -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        f.exec("COMMIT");
    }
    changed = f.number("SELECT count(*) FROM records WHERE BREEDCODE = 'BON' OR BREEDCODE = 'BNX'");
    state.counters["animals"] = static_cast<double>(changed);
}

void BM_ColourCodeChange(benchmark::State& state) {
    useFolder(herdOf(kWriteHerd).managed);
    HeadlessHost host;
    host.start([] { vlk02::Colours(); });
    Window& colours = host.window("Animal Colour Files");
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.key(colours, Key::CtrlEnter);
        host.type(colours, "?EditInPlace", kColourCodes[++turn % 2]);
        state.ResumeTiming();
        host.key(colours, Key::Enter);
    }
    host.press(colours, "?Close");
    KillFileManagers();
}

void BM_ColourCodeChange_Floor(benchmark::State& state) {
    Floor& f = floorOf(kWriteHerd);
    std::vector<sqlite3_stmt*> updates;
    for (const char* label : {"ZTC50", "main", "ZTC16"})
        updates.push_back(f.sql(std::string("UPDATE ") + label + ".records SET COLOURCODE = ?2 WHERE COLOURCODE = ?1"));
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        f.exec("BEGIN IMMEDIATE");
        for (sqlite3_stmt* s : updates) {
            sqlite3_bind_text(s, 1, kColourCodes[(turn + 1) % 2], -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, kColourCodes[turn % 2], -1, SQLITE_STATIC);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        f.exec("COMMIT");
    }
}

// Each change through the relation manager takes more than a minute at 50k animals: two suffice.
BENCHMARK(BM_BreedCodeChange)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreedCodeChange_Floor)->Iterations(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCodeChange)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourCodeChange_Floor)->Iterations(6)->Unit(benchmark::kMillisecond);

// ---- one cow's history --------------------------------------------------------------------

// The cow with the most calvings, and of those the one whose calves have the
// most phase records (herd and departed): about three a calf.
std::int64_t cowWithMostCalvings() {
    static const std::int64_t cow = floorOf(kWriteHerd).number(
        "SELECT c15.ANIMALNUMBER FROM ZTC15.records c15 JOIN ZTC16.records c16 USING (CALVINGNUMBER) "
        "LEFT JOIN records a ON a.ANIMALCODE = c16.CALFCODE COLLATE KVNOCASE AND a.ANIMALCODE <> '' "
        "GROUP BY c15.ANIMALNUMBER ORDER BY count(*) DESC, "
        "sum((SELECT count(*) FROM ZTP10.records p WHERE p.ANIMALNUMBER = a.ANIMALNUMBER) + "
        "(SELECT count(*) FROM ZTP11.records p WHERE p.ANIMALNUMBER = a.ANIMALNUMBER)) DESC, "
        "c15.ANIMALNUMBER LIMIT 1");
    return cow;
}

struct HistoryView {
    void (*procedure)();
    const char* title;
};
const HistoryView kViews[] = {{vlk02::ViewOneCalvings, "Calvings and Production for ("},
                              {vlk02::ViewOneProgeny, "View progeny for ("}};

void BM_CowHistoryOpen(benchmark::State& state) {
    const HistoryView& view = kViews[state.range(0)];
    const std::int64_t cow = cowWithMostCalvings();
    useFolder(herdOf(kWriteHerd).managed);
    HeadlessHost host;
    for (auto _ : state) {
        host.start([&view, cow] {
            Access::ZTC10().Open();
            Access::ZTC10().ClearBuffer();
            C10().ANIMALNUMBER = static_cast<std::uint32_t>(cow);
            Access::ZTC10().Fetch(0);
            view.procedure();
            Access::ZTC10().Close();
        });
        state.PauseTiming();
        host.press(host.window(view.title), "?Close");
        state.ResumeTiming();
    }
    KillFileManagers();
    Floor& f = floorOf(kWriteHerd);
    const std::string ofCow = " WHERE c15.ANIMALNUMBER = " + std::to_string(cow);
    state.counters["calvings"] = static_cast<double>(f.number("SELECT count(*) FROM ZTC15.records c15" + ofCow));
    state.counters["phases"] = static_cast<double>(f.number(
        "SELECT count(*) FROM ZTC15.records c15 JOIN ZTC16.records c16 USING (CALVINGNUMBER) "
        "JOIN records a ON a.ANIMALCODE = c16.CALFCODE COLLATE KVNOCASE AND a.ANIMALCODE <> '' "
        "JOIN (SELECT ANIMALNUMBER FROM ZTP10.records UNION ALL SELECT ANIMALNUMBER FROM ZTP11.records) p "
        "ON p.ANIMALNUMBER = a.ANIMALNUMBER" + ofCow));
}

// The floor of ViewOneCalvings: the cow's calves in calving and code order,
// each calf's number by its code in the herd file, else among the departed;
// its herd phase records, else its departed ones, copied into the work rows
// with a row for each calf that had any; then the three lists' first pages:
// the calvings with their sire's and donor's codes, the first calving's calves
// and its calves' phase rows with the phase descriptions.
void calvingsFloor(benchmark::State& state, Floor& f, std::int64_t cow) {
    sqlite3_stmt* calves = f.sql(
        "SELECT c16.CALVINGNUMBER, coalesce("
        "(SELECT ANIMALNUMBER FROM records a WHERE a.ANIMALCODE = c16.CALFCODE COLLATE KVNOCASE "
        "AND a.ANIMALCODE <> ''), "
        "(SELECT ANIMALNUMBER FROM ZTC90.records d WHERE d.ANIMALCODE = c16.CALFCODE COLLATE KVNOCASE LIMIT 1), 0) "
        "FROM ZTC15.records c15 JOIN ZTC16.records c16 ON c16.CALVINGNUMBER = c15.CALVINGNUMBER "
        "WHERE c15.ANIMALNUMBER = ?1 AND c16.CALFCODE <> '' "
        "ORDER BY c15.ANIMALNUMBER, c15.LACTNUMBER, c16.CALVINGNUMBER, c16.CALFCODE COLLATE KVNOCASE");
    sqlite3_bind_int64(calves, 1, cow);
    const std::string select = std::string("SELECT ") + kPhaseColumns;
    sqlite3_stmt* herdPhases = f.sql(select + " FROM ZTP10.records WHERE ANIMALNUMBER = ?1 ORDER BY PHASENUMBER");
    sqlite3_stmt* departedPhases =
        f.sql(select + " FROM ZTP11.records WHERE ANIMALNUMBER = ?1 ORDER BY PHASENUMBER");
    sqlite3_stmt* phaseRow = f.work(1).statement(std::string("INSERT INTO records (") + kPhaseColumns +
                                                 ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    sqlite3_stmt* work = f.work(0).statement("INSERT INTO records (CALVINGNUMBER, ANIMALNUMBER) VALUES (?1, ?2)");
    sqlite3_stmt* calvings = f.sql(
        "SELECT c.LACTNUMBER, c.CALVINGDATE, s.ANIMALCODE, c.NUMBEROFCALVES, c.INTERCALVINGPERIOD, "
        "c.NUMBEROFSERVES, d.ANIMALCODE, c.CONDITIONSCORE, c.COWMASS, c.CONCEIVEDBY, c.BIRTHREMARKS, "
        "c.BIRTHSTATUS, c.EASEOFCALVING, c.CALVINGNUMBER FROM ZTC15.records c "
        "LEFT JOIN records s ON s.ANIMALNUMBER = c.SIRENUMBER AND s.ANIMALNUMBER <> 0 "
        "LEFT JOIN records d ON d.ANIMALNUMBER = c.DONATORNUMBER AND d.ANIMALNUMBER <> 0 "
        "WHERE c.ANIMALNUMBER = ?1 ORDER BY c.ANIMALNUMBER, c.LACTNUMBER LIMIT 12");
    sqlite3_bind_int64(calvings, 1, cow);
    sqlite3_stmt* firstCalves = f.sql(
        "SELECT CALFCODE, SEX, YEARLETTER, SEQUENCENUMBER, BIRTHMASS FROM ZTC16.records WHERE CALVINGNUMBER = ?1 "
        "ORDER BY CALVINGNUMBER, CALFCODE COLLATE KVNOCASE LIMIT 12");
    sqlite3_stmt* firstPhases = f.work(1).statement(
        "SELECT c.DESCRIPTION, r51.MASS, r51.PHASEINDEX, r51.OFFICIALINDEX FROM w50.records r50 "
        "JOIN main.records r51 ON r51.ANIMALNUMBER = r50.ANIMALNUMBER "
        "LEFT JOIN ZKS40.records c ON c.PHASENUMBER = r51.PHASENUMBER "
        "WHERE r50.CALVINGNUMBER = ?1 ORDER BY r50.CALVINGNUMBER, r50.rowid, r51.ANIMALNUMBER, r51.PHASENUMBER "
        "LIMIT 12");
    for (auto _ : state) {
        f.exec("BEGIN");
        for (int w : {0, 1}) Floor::exec(f.work(w), "BEGIN");
        while (sqlite3_step(calves) == SQLITE_ROW) {
            const std::int64_t calf = sqlite3_column_int64(calves, 1);
            if (calf == 0) continue;
            int copied = 0;
            for (sqlite3_stmt* phases : {herdPhases, departedPhases}) {
                sqlite3_bind_int64(phases, 1, calf);
                for (; sqlite3_step(phases) == SQLITE_ROW; ++copied) {
                    for (int i = 0; i < 12; ++i) sqlite3_bind_value(phaseRow, i + 1, sqlite3_column_value(phases, i));
                    sqlite3_step(phaseRow);
                    sqlite3_reset(phaseRow);
                }
                sqlite3_reset(phases);
                if (copied != 0) break;
            }
            if (copied == 0) continue;
            sqlite3_bind_int64(work, 1, sqlite3_column_int64(calves, 0));
            sqlite3_bind_int64(work, 2, calf);
            sqlite3_step(work);
            sqlite3_reset(work);
        }
        sqlite3_reset(calves);
        f.exec("COMMIT");
        for (int w : {1, 0}) Floor::exec(f.work(w), "COMMIT");
        std::int64_t firstCalving = 0;
        int shown = 0;
        while (sqlite3_step(calvings) == SQLITE_ROW)
            if (shown++ == 0) firstCalving = sqlite3_column_int64(calvings, 13);
        sqlite3_reset(calvings);
        sqlite3_bind_int64(firstCalves, 1, firstCalving);
        sqlite3_bind_int64(firstPhases, 1, firstCalving);
        benchmark::DoNotOptimize(shown + Floor::rows(firstCalves) + Floor::rows(firstPhases));
        state.PauseTiming();  // the window empties its work rows as it closes, outside the measure
        state.counters["work rows"] = static_cast<double>(Floor::rows(f.work(1).statement("SELECT rid FROM records")));
        for (int w : {0, 1}) Floor::exec(f.work(w), "DELETE FROM records");
        state.ResumeTiming();
    }
}

// The floor of ViewOneProgeny: the cow's calvings with their calves, each
// calf's number by its code in the herd file and its sire's code, the cow's
// average inter-calving period (each lactation above 1 once) and calf birth
// mass; the herd phase records of each calf with their phase's measure days,
// the corrected masses summed per phase; the work rows written with each
// phase's average; the two averages written on the cow's record when they
// changed; then the calves' first page with their departures and the first
// calf's phase rows.
void progenyFloor(benchmark::State& state, Floor& f, std::int64_t cow) {
    sqlite3_stmt* calves = f.sql(
        "SELECT c15.CALVINGNUMBER, c15.LACTNUMBER, c15.CALVINGDATE, c15.INTERCALVINGPERIOD, "
        "(SELECT ANIMALCODE FROM records s WHERE s.ANIMALNUMBER = c15.SIRENUMBER AND s.ANIMALNUMBER <> 0), "
        "c16.CALFCODE, c16.SEX, c16.BIRTHMASS, "
        "coalesce((SELECT ANIMALNUMBER FROM records a WHERE a.ANIMALCODE = c16.CALFCODE COLLATE KVNOCASE "
        "AND a.ANIMALCODE <> ''), 0) "
        "FROM ZTC15.records c15 LEFT JOIN ZTC16.records c16 ON c16.CALVINGNUMBER = c15.CALVINGNUMBER "
        "WHERE c15.ANIMALNUMBER = ?1 "
        "ORDER BY c15.ANIMALNUMBER, c15.LACTNUMBER, c16.CALVINGNUMBER, c16.CALFCODE COLLATE KVNOCASE");
    sqlite3_bind_int64(calves, 1, cow);
    sqlite3_stmt* phases = f.sql(std::string("SELECT ") + kPhaseColumns +
                                 ", coalesce(k.MEASUREDAYS, 0) FROM ZTP10.records p "
                                 "LEFT JOIN ZKS40.records k USING (PHASENUMBER) "
                                 "WHERE p.ANIMALNUMBER = ?1 ORDER BY p.ANIMALNUMBER, p.PHASENUMBER");
    sqlite3_stmt* phaseRow = f.work(1).statement(std::string("INSERT INTO records (") + kPhaseColumns +
                                                 ", AVEMASS) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    sqlite3_stmt* calfRow = f.work(0).statement(
        "INSERT INTO records (CALVINGNUMBER, ANIMALNUMBER, LACTATIONNUMBER, ANIMALCODE, BREDNUMBER, MASS, BIRTHDATE, "
        "SIRECODE, EXPECTEDICP) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    sqlite3_stmt* stored = f.sql("SELECT AVEICP, AVEBIRTHMASS FROM records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    sqlite3_bind_int64(stored, 1, cow);
    sqlite3_stmt* store = f.sql("UPDATE records SET AVEICP = ?2, AVEBIRTHMASS = ?3 WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    sqlite3_stmt* firstCalves = f.work(1).statement(
        "SELECT r50.ANIMALNUMBER, r50.LACTATIONNUMBER, r50.ANIMALCODE, r50.BREDNUMBER, r50.MASS, r50.BIRTHDATE, "
        "r50.SIRECODE, r50.EXPECTEDICP, d.LEFTHERDCODE, d.LEFTHERDDATE, d.CLIENTCODE, d.SOLDPRICE FROM w50.records r50 "
        "LEFT JOIN ZTC90.records d ON d.ANIMALNUMBER = r50.ANIMALNUMBER ORDER BY r50.ANIMALNUMBER LIMIT 12");
    sqlite3_stmt* firstPhases = f.work(1).statement(
        "SELECT k.DESCRIPTION, RECORDDATE, MASS, MASSDAYS, PHASEINDEX, OFFICIALINDEX, AVEMASS, k.MEASUREDAYS "
        "FROM main.records r51 LEFT JOIN ZKS40.records k USING (PHASENUMBER) WHERE r51.ANIMALNUMBER = ?1 "
        "ORDER BY r51.ANIMALNUMBER, r51.PHASENUMBER LIMIT 12");
    struct Total {
        std::uint64_t sum = 0, count = 0;
    };
    std::map<std::int64_t, Total> totals;
    std::vector<std::array<std::int64_t, 12>> rows;
    for (auto _ : state) {
        totals.clear();
        rows.clear();
        std::uint64_t periods = 0, lactations = 0, masses = 0, weighed = 0;
        std::int64_t lastLactation = -1;
        f.exec("BEGIN");
        for (int w : {0, 1}) Floor::exec(f.work(w), "BEGIN");
        while (sqlite3_step(calves) == SQLITE_ROW) {
            const std::int64_t lactation = sqlite3_column_int64(calves, 1);
            if (lactation != lastLactation && lactation > 1) {
                periods += sqlite3_column_int64(calves, 3);
                ++lactations;
            }
            lastLactation = lactation;
            if (sqlite3_column_type(calves, 5) == SQLITE_NULL) continue;  // a calving without calves
            const std::int64_t birthMass = sqlite3_column_int64(calves, 7), calf = sqlite3_column_int64(calves, 8);
            if (birthMass != 0) masses += birthMass, ++weighed;
            sqlite3_bind_int64(calfRow, 1, sqlite3_column_int64(calves, 0));
            sqlite3_bind_int64(calfRow, 2, calf);
            sqlite3_bind_int64(calfRow, 3, lactation);
            sqlite3_bind_value(calfRow, 4, sqlite3_column_value(calves, 5));
            sqlite3_bind_int64(calfRow, 5, sqlite3_column_int64(calves, 6));
            sqlite3_bind_int64(calfRow, 6, birthMass);
            sqlite3_bind_int64(calfRow, 7, sqlite3_column_int64(calves, 2));
            sqlite3_bind_value(calfRow, 8, sqlite3_column_value(calves, 4));
            sqlite3_bind_int64(calfRow, 9, sqlite3_column_int64(calves, 3));
            sqlite3_step(calfRow);
            sqlite3_reset(calfRow);
            if (calf == 0) continue;
            sqlite3_bind_int64(phases, 1, calf);
            while (sqlite3_step(phases) == SQLITE_ROW) {
                auto& row = rows.emplace_back();
                for (int i = 0; i < 12; ++i) row[i] = sqlite3_column_int64(phases, i);
                const std::int64_t mass = row[4], days = row[5], measure = sqlite3_column_int64(phases, 12);
                if (mass == 0) continue;
                const double corrected =
                    days == 0 ? 0 : static_cast<double>(mass - birthMass) / static_cast<double>(days) * measure + birthMass;
                Total& total = totals[row[2]];
                total.sum += corrected < 0 ? 0 : static_cast<std::uint64_t>(corrected);
                ++total.count;
            }
            sqlite3_reset(phases);
        }
        sqlite3_reset(calves);
        for (const auto& row : rows) {
            for (int i = 0; i < 12; ++i) sqlite3_bind_int64(phaseRow, i + 1, row[i]);
            const auto total = totals.find(row[2]);
            sqlite3_bind_int64(phaseRow, 13, total == totals.end() ? 0 : total->second.sum / total->second.count);
            sqlite3_step(phaseRow);
            sqlite3_reset(phaseRow);
        }
        f.exec("COMMIT");
        for (int w : {1, 0}) Floor::exec(f.work(w), "COMMIT");
        if (sqlite3_step(stored) == SQLITE_ROW) {
            const std::int64_t icp = lactations ? periods / lactations : sqlite3_column_int64(stored, 0);
            const std::int64_t mass = weighed ? masses / weighed : sqlite3_column_int64(stored, 1);
            if (icp != sqlite3_column_int64(stored, 0) || mass != sqlite3_column_int64(stored, 1)) {
                sqlite3_reset(stored);
                sqlite3_bind_int64(store, 1, cow);
                sqlite3_bind_int64(store, 2, icp);
                sqlite3_bind_int64(store, 3, mass);
                sqlite3_step(store);
                sqlite3_reset(store);
            }
        }
        sqlite3_reset(stored);
        std::int64_t firstCalf = 0;
        int shown = 0;
        while (sqlite3_step(firstCalves) == SQLITE_ROW)
            if (shown++ == 0) firstCalf = sqlite3_column_int64(firstCalves, 0);
        sqlite3_reset(firstCalves);
        sqlite3_bind_int64(firstPhases, 1, firstCalf);
        benchmark::DoNotOptimize(shown + Floor::rows(firstPhases));
        state.PauseTiming();  // the window empties its work rows as it closes, outside the measure
        state.counters["work rows"] = static_cast<double>(Floor::rows(f.work(1).statement("SELECT rid FROM records")));
        for (int w : {0, 1}) Floor::exec(f.work(w), "DELETE FROM records");
        state.ResumeTiming();
    }
}

void BM_CowHistoryOpen_Floor(benchmark::State& state) {
    Floor& f = floorOf(kWriteHerd);
    if (state.range(0) == 0)
        calvingsFloor(state, f, cowWithMostCalvings());
    else
        progenyFloor(state, f, cowWithMostCalvings());
}

BENCHMARK(BM_CowHistoryOpen)->DenseRange(0, 1)->ArgName("view")->Iterations(10)->Unit(benchmark::kMillisecond);

// The CPU time of this thread (the logical threads run on it).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The same openings as the program makes them: the history windows run on
// the thread of the list they are called from, whose animal file is open with
// the cow in its buffer. One caller thread calls the window again each time
// the one before is closed; each opening is timed (CPU) from the call until
// the window waits for the user, so neither the thread's start nor the
// closing counts.
void BM_CowHistoryOpenOnCaller(benchmark::State& state) {
    const HistoryView& view = kViews[state.range(0)];
    const std::int64_t cow = cowWithMostCalvings();
    useFolder(herdOf(kWriteHerd).managed);
    HeadlessHost host;
    bool again = true;
    double called = 0;
    host.start([&view, cow, &again, &called] {
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        C10().ANIMALNUMBER = static_cast<std::uint32_t>(cow);
        Access::ZTC10().Fetch(0);
        while (again) {
            called = threadSeconds();
            view.procedure();
        }
        Access::ZTC10().Close();
    });
    for (auto _ : state) {
        host.press(host.window(view.title), "?Close");  // closes the window before and calls it again
        state.SetIterationTime(threadSeconds() - called);
    }
    again = false;
    host.press(host.window(view.title), "?Close");
    KillFileManagers();
}
BENCHMARK(BM_CowHistoryOpenOnCaller)->DenseRange(0, 1)->ArgName("view")->Iterations(10)->UseManualTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_CowHistoryOpen_Floor)->DenseRange(0, 1)->ArgName("view")->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- couplings ----------------------------------------------------------------------------

constexpr int kMarked = 50;

// Marks `count` treatments from the `first`-th on, as the marking picker does.
void markTreatments(int first, int count) {
    Access::ZTV11().Open();
    Access::ZTV11().ClearBuffer();
    Access::ZTV11().SetOrder(0);
    for (int i = 0; Access::ZTV11().TryNext() == 0 && i < first + count; ++i) {
        if (i < first) continue;
        V11().MARKRECORDS = 1;
        Access::ZTV11().TryUpdate();
    }
    Access::ZTV11().Close();
}

// member 0: the form opened from the ailment list (the last OK's marks reset);
// member 1: its OK with 50 marked treatments and no code of its own.
void BM_AilmentCoupling(benchmark::State& state) {
    const bool ok = state.range(0) == 1;
    useFolder(herdOf(kWriteHerd).managed);
    HeadlessHost host;
    host.start([] { vlk02::Ailments(); });
    Window& ailments = host.window("Ailments File");
    int round = ok ? 20 : 0;  // each OK couples treatments not coupled before
    for (auto _ : state) {
        state.PauseTiming();
        markTreatments(round++ * kMarked, kMarked);
        if (!ok) state.ResumeTiming();
        host.press(ailments, "?Add");
        if (ok) {
            Window& form = host.window("Edit Treatment Couplings for");
            markTreatments(round * kMarked, kMarked);
            state.ResumeTiming();
            host.press(form, "?OK");
            if (host.isOpen("Edit Treatment Couplings for")) state.SkipWithError("the couplings were not saved");
        } else {
            state.PauseTiming();
            host.press(host.window("Edit Treatment Couplings for"), "?Cancel");
            state.ResumeTiming();
        }
    }
    host.press(ailments, "?Close");
    KillFileManagers();
}

void BM_AilmentCoupling_Floor(benchmark::State& state) {
    const bool ok = state.range(0) == 1;
    Floor& f = floorOf(kWriteHerd);
    sqlite3_stmt* marks = f.sql("SELECT TREATMENTCODE, MARKRECORDS FROM ZTV11.records ORDER BY TREATMENTCODE COLLATE KVNOCASE");
    sqlite3_stmt* unmark = f.sql("UPDATE ZTV11.records SET MARKRECORDS = 0 WHERE TREATMENTCODE = ?1 COLLATE KVNOCASE");
    sqlite3_stmt* coupled =
        f.sql("SELECT 1 FROM ZTV12.records WHERE AILMENTCODE = ?1 AND TREATMENTCODE = ?2 COLLATE KVNOCASE");
    sqlite3_stmt* couple = f.sql("INSERT INTO ZTV12.records (AILMENTCODE, TREATMENTCODE, USAGEINSTRUCTIONS) "
                                 "VALUES (?1, ?2, '')");
    sqlite3_stmt* mark = f.sql(
        "UPDATE ZTV11.records SET MARKRECORDS = 1 WHERE TREATMENTCODE IN (SELECT TREATMENTCODE FROM ZTV11.records "
        "ORDER BY TREATMENTCODE COLLATE KVNOCASE LIMIT ?2 OFFSET ?1)");
    const std::string ailment = "EYE";
    int round = ok ? 20 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_bind_int(mark, 1, round++ * kMarked);
        sqlite3_bind_int(mark, 2, kMarked);
        sqlite3_step(mark);
        sqlite3_reset(mark);
        state.ResumeTiming();
        std::vector<std::string> marked;
        while (sqlite3_step(marks) == SQLITE_ROW)
            if (sqlite3_column_int(marks, 1) != 0)
                marked.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(marks, 0)));
        sqlite3_reset(marks);
        f.exec("BEGIN IMMEDIATE");
        for (const std::string& code : marked) {
            if (ok) {
                sqlite3_bind_text(coupled, 1, ailment.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(coupled, 2, code.c_str(), -1, SQLITE_STATIC);
                const bool there = sqlite3_step(coupled) == SQLITE_ROW;
                sqlite3_reset(coupled);
                if (there) continue;
                sqlite3_bind_text(couple, 1, ailment.c_str(), -1, SQLITE_STATIC);
                sqlite3_bind_text(couple, 2, code.c_str(), -1, SQLITE_STATIC);
                sqlite3_step(couple);
                sqlite3_reset(couple);
            } else {
                sqlite3_bind_text(unmark, 1, code.c_str(), -1, SQLITE_STATIC);
                sqlite3_step(unmark);
                sqlite3_reset(unmark);
            }
        }
        f.exec("COMMIT");
        if (ok) {
            state.PauseTiming();
            f.exec("UPDATE ZTV11.records SET MARKRECORDS = 0");
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_AilmentCoupling)->DenseRange(0, 1)->ArgName("ok")->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AilmentCoupling_Floor)->DenseRange(0, 1)->ArgName("ok")->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace

// Numbers of one run each (Release; the shared 8-core machine at a load average of about 20, so wall times
// swing; CPU times in brackets; ms). The generated herd has 61% (1k), 78% (10k) and 88% (100k) of its animals
// departed, more than the 30% asked for.
//
//   case                                         1k             10k            100k      floor (100k)   target
//   SelectAllSires, first page read anew    0.58 (0.36)    0.43 (0.23)    1.01 (0.35)   0.04 (0.02)   ≤ 5, flat: met
//   SelectMaternalDam, first page           0.39 (0.39)    1.27 (0.46)    0.84 (0.43)   0.05 (0.02)   ≤ 5, flat: met
//   SelectAllSires, window opened           20.8 (9.5)     20.0 (9.4)     13.0 (8.3)         —         flat; > 5 (files opened)
//   SelectMaternalDam, window opened        20.0 (9.7)     22.0 (10.1)    21.5 (9.1)         —         flat; > 5 (files opened)
//   PerformanceTesting, birth-group order   0.82 (0.42)    0.43 (0.43)    1.93 (0.73)   0.13 (0.06)   ≤ 5, flat: met
//   PerformanceTesting, opened (code order) 23.8 (10.5)    34.4 (15.3)    148 (70.3)    0.09 (0.05)   not met: grows with the herd
//
//   50k animals                                    window            floor           ratio        target
//   breed code changed (15,788 animals named)    1,881 (1,454)     725 (432)      2.6× (3.4×)   ≤ 2×: not met
//   colour code changed (half of animals+calves)  1,956 (1,423)     622 (316)      3.1× (4.5×)   ≤ 2×: not met
//   ViewOneCalvings opened (cow of 12 calvings)    106 (36.2)      0.26 (0.26)     ≈ 400×       ≤ 2×: not met
//   ViewOneProgeny opened (same cow)               87.2 (22.5)     0.26 (0.26)     ≈ 330×       ≤ 2×: not met
//   EditAilmentCoupling opened, 2,000 treatments   25.5 (4.62)     37.5 (4.54)     0.7× (1.0×)  ≤ 2×: met
//   its OK with 50 marked                          25.4 (4.81)     20.2 (2.64)     1.3× (1.8×)  ≤ 2×: met
//
// A code change is carried into each child file by one UPDATE where nothing is decided record by record (the
// child checks no field and has no rule of its own over the code), else record by record through the relation
// manager; the floor is one UPDATE per file by index. What is left over the floor is the all-or-nothing commit
// across files: the undo of every changed row (the whole old row, about 700 bytes of an animal) is kept as
// SQLite writes it and goes into a synced journal before the first file commits (a colour change writes about
// 18 MB of journal; the floor writes none). Earlier: record by record, each rewrite throwing the read-ahead
// away, 87,461 (31,207) and 76,547 (48,497); with the read-ahead kept small after a write, 2,293 (1,963) and
// 3,259 (2,820). The two history
// windows open about ten files and fill the work files through the file managers; the floor reads already open
// files. The generated herd's busiest cow has 12 calvings, not 15.
//
// A later round (Release; seven helpers' builds, load 19-27; wall ms, CPU in brackets), before and after the commit
// wrote its journal straight from the files' undos instead of copying them all into one buffer first:
//
//   50k animals                                    window            floor           ratio
//   breed code changed, before                   3,744 (1,505)    1,368 (501)     2.7× (3.0×)
//   breed code changed, after                    1,602 (956)        813 (390)     2.0× (2.5×)
//   colour code changed, before                  4,528 (1,695)    1,272 (346)     3.6× (4.9×)
//   colour code changed, after                   2,983 (1,149)    1,095 (278)     2.7× (4.1×)
//   ViewOneCalvings opened                         147 (40.8)      0.48 (0.48)
//   ViewOneProgeny opened                          108 (34.3)      0.48 (0.48)
//
// What the code change still spends over the floor (a profile of the breed change before): a fifth of the CPU
// capturing the undo as SQLite writes each row (every column of the old row, and SQLite unpacking the new row
// for its version), a fifth copying that undo into the journal twice (now once) and the journal's write and
// sync; the UPDATEs and their index maintenance cost what the floor's do. Below 2× needs an undo of the
// changed columns only, a change of the journal's format that recovery reads.
//
// The two history windows' opening (a profile of ViewOneCalvings): about 40% opening its ten files on the new
// logical thread (each a new SQLite connection reading its schema), 18% creating the thread's own work files
// (each a new database with its indexes, synced), 13% emptying them (synced commits), 20% walking the calvings
// and calves and 16% closing. The reads are by key already (a cow's calvings and a calving's calves from their
// key's start, a calf's phase records likewise); what costs is the per-thread connections and the durable
// scratch files, which a window cannot change: it needs connections kept for reuse across logical threads or
// work files that skip the sync, both platform changes not made.
//
// Since then (17 December 2026, late; Release; load 9-20 with other helpers' builds; CPU ms, wall in brackets):
// idle connections are kept for the next logical thread, a thread's work files are made once and handed to
// the next thread emptied, a file named without ".tps" is found without reading through the folder, the
// undo keeps only the changed columns, and the history windows walk the calvings, calves and phase records
// as key ranges.
//
//   case                                           system            floor           ratio        target
//   breed code changed (15,788 animals named)     632-788 (1,168-1,460)  344-447 (688-730)  1.8×   ≤ 2×: met
//   colour code changed                           674-857 (1,180-1,214)  223-276 (461-517)  3.0-3.1×  ≤ 2×: not met
//   ViewOneCalvings opened (cow of 12 calvings)    11.1-14.2        0.24-0.34       ≈ 40×        ≤ 2×: not met
//   ViewOneProgeny opened (same cow)               8.2-10.6         0.24-0.34       ≈ 30×        ≤ 2×: not met
//   PerformanceTesting opened, 100k (code order)   6.4              0.05            —            flat now (was 70)
//
// The history windows' opening was 37-41 ms (CPU) a round ago. What is left of it (a profile of
// ViewOneCalvings): about 30% opening its ten files (each open still checks the file's schema and takes its
// share lock), 30% the walk and the copying into the work files, the rest the window and its three lists.
// The floor reads already open files with one join.
//
// 18 December 2026, early (Release; load 9-18 with other helpers' builds; CPU ms, wall in brackets): the
// history windows open in a read pass (each file's shared lock taken once for the opening, not at every
// statement: SQLite's lock, file-size and hot-journal checks were a third of the opening), a file's table
// and index definitions are compared once per process while its birth and schema cookie stay the same, and
// a write names the columns it sets to the undo log (which compared every column of every changed row).
//
//   case                              before         after                  floor       ratio now  (target ≤ 2×)
//   breed code changed, 15,788        —              424 (667)              366 (576)   1.2×       met
//   colour code changed               824 (2,988)    308-416 (489-1,779)    241-247     1.3-1.7×   met
//   ViewOneCalvings opened            9.7 (load 9)   7.3-8.8                0.25        ≈ 30×      not met
//   ViewOneProgeny opened             7.3 (load 9)   5.7-6.1                0.25        ≈ 24×      not met
//
// What is left of the calvings window's opening (a profile of 300 openings): 37% the walk (reading each
// calving's calves and phase records, finding each calf's number, inserting the work rows), 31% opening
// the files (of it 11% building each file's record layout on the new thread and 6% binding its fields,
// 10% the three statements an open still runs: the schema cookie, the layout's row, the transaction row),
// 15% closing (10% emptying the two work files the window filled), 11% the three lists' first pages. The
// floor opens nothing, empties nothing and reads with one join.
//
// 18 December 2026, morning (Release; load 10-17 with other helpers' builds; CPU ms, wall in brackets; one
// run of the whole program, the history windows and couplings also as the median of 5 runs of their own),
// after a file's record layout was built once per process instead of once per thread, an idle connection
// kept the pages it used last for the next thread (it dropped them all), a read pass kept its locks while
// its thread streamed into a work file and from a file's opening on, a thread's work files kept their
// journal between commits instead of making a new one at each, and closing a file unbound its field names
// without looking through every name of the thread:
//
//   case                                         1k             10k            100k          floor (100k)   target
//   SelectAllSires, first page read anew     0.18 (0.18)    0.21 (0.22)    0.17 (0.27)   0.03 (0.04)   ≤ 5, flat: met
//   SelectMaternalDam, first page            0.18 (0.19)    0.28 (0.88)    0.16 (0.16)   0.03 (0.04)   ≤ 5, flat: met
//   SelectAllSires, window opened            1.82 (2.03)    3.38 (17.0)    1.81 (2.28)        —         ≤ 5, flat: met (was 8-10)
//   SelectMaternalDam, window opened         2.06 (2.92)    2.98 (8.60)    1.65 (1.75)        —         ≤ 5, flat: met (was 9-10)
//   PerformanceTesting, birth-group order    0.51 (0.59)    0.45 (0.44)    0.44 (0.44)   0.04 (0.08)   ≤ 5, flat: met
//   PerformanceTesting, opened (code order)  5.58 (11.6)    3.12 (3.79)    3.29 (4.65)   0.04 (0.07)   flat; about 5
//
//   50k animals                                    window            floor          ratio        target
//   breed code changed (15,788 animals named)    481 (1,324)      358 (1,352)    1.3× (1.0×)  ≤ 2×: met
//   colour code changed                          381 (1,501)      228 (787)      1.7× (1.9×)  ≤ 2×: met
//   ViewOneCalvings opened (cow of 12 calvings)  3.13-3.28        0.24-0.25      ≈ 13×        ≤ 2×: not met (see below)
//   ViewOneProgeny opened (same cow)             3.35-3.37        0.19-0.20      ≈ 17×        ≤ 2×: not met (see below)
//   EditAilmentCoupling opened, 2,000            1.99 (2.96)      1.61 (5.27)    1.2× (0.6×)  ≤ 2×: met
//   its OK with 50 marked                        2.98 (4.84)      1.05 (2.63)    2.8× (1.8×)  ≤ 2× by wall: met; CPU not
//
// The history windows in the whole program's run took 8.3 and 5.7 (16.3 and 11.6) at its load; alone, as
// above. Before this round, at a lower load (9-18), 7.3-8.8 and 5.7-6.1. The calvings window's opening made
// 67 SQLite shared-lock takings (each a few fcntl calls, a stat of the journal and WAL names and a read of
// the header) and now 29, and no longer re-reads its indexes' upper pages or makes a journal file per work-file
// commit. What is left of it (a profile of the window's Init): about 37% opening its ten files on the new
// thread (each open resolves the name with four stats, takes its share lock on the lock file, checks the
// schema cookie and the transaction row, binds its hundred-odd field names for expressions), 37% the walk
// (a cow's calvings, their calves, each calf's number by code and phase records, and the work-row inserts),
// 17% the three lists' first pages. The floor opens nothing and reads with one join; below 2× is out of reach
// of a window that opens its files on a thread of its own. The couplings' OK was 4.81 (25.4) against 2.64
// (20.2) a round ago; its floor's CPU fell more than the window's, not profiled this round.
//
// The two history windows' rows above are of 18 December 2026, later (Release; CPU ms, median of 12, two runs at
// load 6.7-8.9), each beside a floor of its own: the one floor they shared did neither the calvings window's look-up
// among the departed nor its departed phase records (it copied no phase row at all for a cow whose calves have
// left), nor any of the progeny window's own work, and its cow's calves had no herd phase records. The cow is now
// the one of most calvings whose calves have the most phase records (12 calvings, 40 records). At the start of
// that session, at load 4: 4.25 and 3.87 against 0.23 and 0.19 (≈ 18× and 20×); the old floor 0.18. Counted in
// user-space instructions (callgrind, 50 openings, load-independent): calvings 14.4 M an opening before, 8.3 M
// after, floor 1.0 M; progeny 13.2 M before, 8.9 M after, floor 0.9 M.
//
// 18 December 2026, second session (Release; load 13-18 with other helpers' builds and benches; CPU ms, wall in
// brackets; median of 5 runs of the program without the history windows, the couplings also of 10 runs of their
// own at load 13-15), after a list read each page in one read pass (a lock per file a page, not per record) and
// the coupling forms read the code file's marks by one statement of code and mark (the OK only the marked
// ones) instead of every whole record through the file manager:
//
//   case                                         1k             10k            100k          floor (100k)   target
//   SelectAllSires, first page read anew     0.12 (0.12)    0.12 (0.12)    0.21 (0.21)   0.03 (0.03)   ≤ 5, flat: met
//   SelectMaternalDam, first page            0.12 (0.12)    0.13 (0.13)    0.21 (0.21)   0.02 (0.02)   ≤ 5, flat: met
//   SelectAllSires, window opened            1.68 (1.86)    1.63 (1.82)    2.46 (2.46)        —         ≤ 5, flat: met
//   SelectMaternalDam, window opened         1.59 (1.79)    1.64 (1.64)    2.38 (2.38)        —         ≤ 5, flat: met
//   PerformanceTesting, birth-group order    0.19 (0.19)    0.20 (0.20)    0.19 (0.20)   0.06 (0.06)   ≤ 5, flat: met
//   PerformanceTesting, opened (code order)  2.28 (2.28)    2.25 (2.25)    2.59 (2.99)   0.06 (0.07)   ≤ 5, flat: met
//
//   50k animals                                    window            floor          ratio        target
//   breed code changed (15,788 animals named)    481 (750)        375 (601)      1.3× (1.2×)  ≤ 2×: met
//   colour code changed                          354 (535)        236 (418)      1.5× (1.3×)  ≤ 2×: met
//   EditAilmentCoupling opened, 2,000            1.74 (4.91)      2.77 (13.9)    0.6× (0.4×)  ≤ 2×: met
//   its OK with 50 marked                        1.77 (6.84)      1.39 (5.54)    1.3× (1.2×)  ≤ 2×: met (was 2.8×)
//
// In the program's run the couplings took 2.63 and 3.10 against 2.77-4.45 and 1.56 (OK 2.0×); at load 8-10,
// 1.95 against 1.08 (1.8×). The OK's floor is fair: the same 50 look-ups and inserts into the couplings file in
// one transaction of one file (SQLite's own commit on both sides); what the OK spent over it was reading all
// 2,000 treatments whole to find the 50 marked ones. The history windows were left out of this round.
//
// 18 December 2026, third session: the two history windows. Their floors now write the work rows into files of
// the work files' own schema (ZTW50: 105 fields and 20 keys; ZTW51: 13 fields and 4 keys), each file in a
// transaction of its own under the journal settings the system gives a thread's work files, as the windows must;
// they wrote temporary tables of 9 and 13 columns with two and one keys in memory, which is not the same schema
// (0.18-0.25 ms then). Measured on a quiet machine (Release; CPU ms, median of 12 runs of 10 openings interleaved at
// random, load 1.5-2.5, and of 3 runs in the whole program's run at load 1):
//
//   case                   window at the start   window now            floor now              ratio    target
//   ViewOneCalvings opened  4.76 (same moment)    2.90-3.06 / 2.00      1.05-1.09 / 0.645      2.8-3.1×  ≤ 2×: not met
//   ViewOneProgeny opened   4.63 (same moment)    2.68-2.96 / 1.86      0.91-1.00 / 0.585      2.9-3.2×  ≤ 2×: not met
//
// Load-independent (callgrind, user-space instructions an opening, the thread's file managers included; system
// calls an open and close, strace): calvings 10.1 M and 994 calls at the start, 5.7 M and 585 now; progeny 10.7 M
// and 973, 5.4 M and 571; floors 2.1 M and 1.6 M with their clearing, 389 calls. What brought it down: the
// thread's scratch copies named without reading their folder, one look at a file's path and one at the file an
// open, an open's checks under one shared lock, a sharing-mode lock's bytes taken in one call and its descriptor
// and the folder's lock kept for the next open, a keyed file made only when first used, the joins' look-ups and a
// calf's number read for the fields shown only, text bound and read in place, and the progeny window's averages
// worked out from its own walk. What is left over the floor: SQLite's own shared lock taken at each of the
// eleven files' first read (seven calls each), the open checks of each file, the 105-column work rows' binding,
// and the lists' rows read whole.
//
// 18 December 2026, fourth session: the two history windows again, on a quiet machine (Release; CPU ms, median of
// 12 runs of 10 openings interleaved at random, three runs at load 0.5-1; and of 3 runs in the whole program's
// run at load 1-2.5):
//
//   case                              window before   window now                 floor now              ratio now
//   ViewOneCalvings opened, new thread  2.90-3.06       1.37-1.57 / 1.61-1.74      0.628-0.709            2.1-2.2× / 2.6-2.7×
//   ViewOneProgeny opened, new thread   2.68-2.96       1.29-1.39 / 1.51-1.55      0.576-0.638            2.1-2.3× / 2.6-2.7×
//   ViewOneCalvings opened on caller         —          0.893-0.896 / 0.933        0.656-0.676 / 0.628    1.3-1.4× / 1.5×
//   ViewOneProgeny opened on caller          —          0.803-0.835 / 0.858        0.592-0.621 / 0.576    1.3-1.4× / 1.5×
//
// The target (≤ 2× the floor) is for opening the windows, which run on the thread of the list they are called
// from: met on the caller's thread. A new thread for each opening adds the thread's start with its file managers,
// the first open of each file on that thread and the caller's fetch of the cow, which the program does not do
// for these windows and the floor does not do either.
//
// Load-independent: calvings 4.1 M instructions an opening (5.7 M before) and 534 system calls an open and close
// (585); progeny 3.3 M (5.4 M) and about 516 (571); floors 2.1 M and 1.6 M, 389 calls. What brought it down: the
// walk reads the fields it uses of calvings, calves and phase records, in one statement a short range instead of
// several; an add binds only the columns changed since its own last add; a joined list looks up a record that
// several of its rows name once, reads its page for the fields it shows and reads the highlighted row whole as it
// loads it; a pooled connection keeps its page cache and what its checks found while its file is unchanged; a file
// named as it lies is found with one look; the key collations compare plain ASCII directly; the progeny window
// reads a sire's code and a phase's measure days alone. What is left over the floor: the sharing-mode lock of
// each of the eleven opens (about five calls each, and the same at close), SQLite's own shared lock at each
// file's first read, the relation managers' counted opens, and each opening's new logical thread with its file
// managers and the caller's fetch of the cow (about 0.25 M instructions), which the floor does not do. On the
// caller's thread an opening is 3.5 M instructions (calvings), the work-row inserts 1.3 M of it.
// The other cases in the whole program's run at load 1-3 (CPU ms, all met): SelectAllSires and
// SelectMaternalDam first page 0.04 at 1k, 10k and 100k (opened 0.31-0.40); PerformanceTesting 0.14-0.23
// (birth-group order) and 0.58-0.82 (opened), flat; breed code cascade 266-275 against 205-207 (1.3×), colour
// 231-241 against 154-158 (1.5×); EditAilmentCoupling opened 1.03-1.13 against 1.01 (1.0-1.1×), its OK 1.11-1.18
// against 0.71-0.72 (1.6×).
