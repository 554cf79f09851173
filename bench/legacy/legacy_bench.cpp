// The older utility programs on the generated herd (50,000 animals over 20
// seasons), each beside a floor doing the same work plainly.
//
// The herd is exported as the earlier products' tables: as Tarn Holt's, the
// animal table with the phase weighings, the calvings (a row a calf, with
// its weighings) and the dams (pedigree, the last two heats or services,
// the pregnancy test); as Ve3's, the animal table (calves with their
// calving's codes, cows with their last calving and service) and the
// matings table (every service).
//
// - Staging: the deny-all locks on every data file of the set and the
//   durable copy into a staging folder, discarded again. Floor: the durable
//   copies alone (copy_file_range and fsync, file by file).
// - Tarn Holt animals: the animal table of a herd of 5,000 over 10 seasons
//   converted (animals, sires, departures, phase weighings) into an empty
//   set, once in one storage transaction as the conversion window runs a
//   step, once with every write committed on its own (the floor the
//   transaction is measured against).
// - Legconv: the export converted as the conversion window runs it: the
//   staging copy of an empty set, every step in its own transaction, then
//   the replace. Floor: the export's tables read with DbaseTable and the
//   rows the conversion writes (taken beforehand from one conversion)
//   inserted with plain SQLite prepared statements into files made with the
//   same tables and indexes, one transaction a file.
// - Rhcon: the Ve3 export converted through the conversion window on a
//   headless host: the staging as it opens, every pass on "&Start", the
//   replace. Floor: as Legconv's.
// - Merge: the herd merged into an empty set through the merge window on a
//   headless host: the staging, the FROM copies, the window's portions, the
//   replace. Floor: the herd's rows read with plain SQLite and inserted into
//   an empty folder under new numbers given in a C++ loop (sires by code,
//   animals in code order, calvings in turn; sire, dam, donor and calving
//   numbers translated), one transaction a file.
// - Merge into set: the same into a copy of a second herd of the same size
//   (seasons ending in 1980, so no animal code clashes). Floor: as Merge's,
//   into a copy of that herd, numbers following its own.
// - twsys backup and restore through its windows with kvzip: the tested
//   generation and the tested archive on drive B, then the first generation
//   restored. Floors: "zip -q" writing both archives, "unzip -q -o" of the
//   generation into a fresh folder. Their CPU ratios mean nothing: the zip
//   programs' own time is not counted on either side.
// Run by hand: build/bench/legacy/bench_legacy (about ten minutes). The
// ratios (wall, then CPU) are printed at the end, three runs each.
//
// One run (18 Dec 2026, 04:43-04:48, nice, on the shared 8-core machine at
// load 11-19, so wall times are inflated and the CPU ratios are the steadier;
// seconds a run, wall and CPU; the rows the floors write):
//   Legconv         9.547 /  7.738   floor 4.375 / 3.480   2.2x / 2.2x   171,030 rows
//   Rhcon          12.622 / 12.078   floor 3.924 / 3.470   3.2x / 3.5x   214,981 rows
//   Merge           8.954 /  7.348   floor 5.202 / 4.544   1.7x / 1.6x   330,940 rows
//   Merge into set  9.416 /  7.875   floor 5.938 / 5.507   1.6x / 1.4x   330,919 rows
// The two merges' rows are a later run (18 Dec 2026, 07:17-07:25, load 8-19;
// medians of five repetitions of three runs, interleaved at random with
// their floors: --benchmark_filter='^Merge' --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true). The merge now reads each
// FROM file of the animals' dependent records once in its key's order
// instead of once an animal, and the dam and donor numbers from one lean
// read a file; the code before, measured the same way just after (07:25-
// 07:36, load 17-19): Merge 11.435 / 8.830 s, floor 7.325 / 5.078 s, 1.6x /
// 1.7x; Merge into set 12.771 / 9.793 s, floor 5.144 / 4.287 s, 2.5x / 2.3x.
// By profile four fifths of the merge is now its adds (the floor inserts the
// same rows); what they cost beyond the floor's inserts is the storage
// layer's (the transaction's undo log of each add, the fields bound one by
// one).
// Rhcon's 12.1 s of CPU there is the run's noise: run alone twice beside the
// build before its last change (04:49-04:52, load 11-15) it took 9.8 s and
// 9.9 s of CPU (2.6x to 2.8x its floor of 3.5 to 3.8 s); at load 21-22
// (04:34-04:40) Legconv was 2.7x, Rhcon 2.5x, Merge 2.1x and Merge into set
// 1.8x of CPU. From the 02:49 run to these, Legconv went from 16.1 s to 7.7 s
// of CPU and Rhcon from 23.5 s to 9.8 s: the per-dam averages in three lean
// passes instead of a walk of every cow's calvings and calves; Rhcon's
// animals written once each (they were added bare and written twice more),
// a calf's dam found by the numbers the main pass keeps, the matings' cows
// and calvings read once, and each cow's calvings renumbered by date in one
// statement a date; Legconv's sires added only when new (each animal's sire
// on file was added again and refused), the calvings' dams and calves read
// once, each breed and group looked up once, the lactations and the code
// renumbering written in one statement a date or a code; the source tables'
// columns found through a table of their names; a dBase table's records
// counted without a seek a record. Every converted row is as before.
// What is left, by profile: Legconv's and Rhcon's own adds (the floor's
// inserts, with the same 33 animal indexes) are about half of their time;
// the rest is the animal records written again by the later passes (dam
// data, lactations, averages), reading the animal table twice (Rhcon's loops
// A and B) and the parents loop A adds bare being written whole by loop B.
// twsys was not run again (02:49 run below: backup 1.02x, restore 1.46x).
// After the per-dam averages wrote each changed dam in one statement and the
// classifications stopped looking up dams without scores (04:57-04:59, load
// 10-13): Legconv 7.553 / 6.593 s, floor 3.586 / 3.168 s, 2.1x / 2.1x;
// Rhcon 9.579 / 8.909 s, floor 5.562 / 5.114 s, 1.7x / 1.7x, though its
// floor took 3.5 to 3.8 s of CPU in the runs before: against those, 2.3x to
// 2.5x.
// This round's Legconv and Rhcon (HEAD, three repetitions of three runs,
// medians; seconds a run, wall / CPU):
//   07:48-07:52, load 7-14:
//   Legconv         6.988 / 5.883   floor 3.954 / 3.654   1.8x / 1.6x
//   Rhcon           8.932 / 8.146   floor 4.788 / 3.900   1.9x / 2.1x
//   07:53-07:57, load 13-17:
//   Legconv         7.805 / 6.369   floor 3.722 / 2.988   2.1x / 2.1x
//   Rhcon           7.312 / 6.280   floor 4.317 / 3.615   1.7x / 1.7x
//   08:13-08:18, load 2-7, five repetitions interleaved at random with the
//   floors (--benchmark_enable_random_interleaving=true), HEAD after
//   the source tables' column look-ups were remembered:
//   Legconv         4.736 / 4.504   floor 2.393 / 2.287   2.0x / 2.0x
//   Rhcon           5.542 / 5.374   floor 3.430 / 3.316   1.6x / 1.6x
// The floors alone vary by a third between repetitions at the higher loads,
// so one run's ratio swings between 1.6x and 2.1x; interleaving the cases
// at random, as in the last run, evens that out. Run side by side with the
// build before this round, both at once (07:38-07:46, load 13-17, CPU
// medians), Legconv took 6.12 s against 6.48 s and 7.01 s against 7.57 s,
// Rhcon 6.97 s against 8.77 s. What changed: Rhcon reads its animal and
// mating tables from their files once, adds a parent with one record of its
// own whole in loop A (loop B leaves it), adds each calving with its
// lactation number and period when the calving file starts empty (the
// renumbering writes only what differs) and takes the matings' cows from the
// main pass's codes; Legconv adds its calvings numbered in the same way
// (reading the calving table once), and writes a dam's own data with her
// last calving date and lactation in one statement of the fields it sets,
// without reading her record; both find source columns and animal codes
// without an upper-case copy a look-up. Every converted row is as before.
// What is left, by profile: about 60 % of each converter is the adds the
// floor makes too, and the storage's own work on each add (binding each
// column through the record layout, the undo log's pre-update hook, the
// statement's reset and cleared bindings) is some 13 % of each, which the
// floor's plain inserts do not have; then Legconv's code renumbering (3 %),
// per-dam averages (3 %) and dams' rows (4 %), Rhcon's ZTW60 walk (5 %),
// per-cow averages (4 %) and the working out of its main pass (3 %).
//
// Every case again on a quiet machine once the round's work had landed
// (18 Dec 2026, 08:22-08:39, load 1-5; five repetitions of three runs,
// interleaved at random; medians, seconds wall / CPU; the storage's
// statements kept per file and SQLite's memory statistics off by then):
//   Legconv         4.108 / 3.924   floor 2.278 / 2.178   1.80x / 1.80x
//   Rhcon           4.759 / 4.606   floor 4.263 / 4.149   1.12x / 1.11x
//   Merge           5.801 / 5.495   floor 3.820 / 3.577   1.52x / 1.54x
//   Merge into set  6.534 / 6.111   floor 4.397 / 4.197   1.49x / 1.46x
//   twsys backup    9.512           floor 9.168           1.04x
//   twsys restore   0.563-0.709     floor 0.766           0.74-0.92x
//
// The run before (18 Dec 2026, 02:49-02:59, load 15-18):
//   Legconv        20.353 / 16.066   floor 4.460 / 3.721   4.6x / 4.3x   171,030 rows
//   Rhcon          27.261 / 23.516   floor 7.407 / 5.777   3.7x / 4.1x   214,981 rows
//   Merge          17.084 / 13.573   floor 9.672 / 6.434   1.8x / 2.1x   330,940 rows
//   Merge into set 13.694 / 10.824   floor 7.814 / 6.325   1.8x / 1.7x   330,919 rows
//   twsys backup   11.235            floor 10.990          1.02x
//   twsys restore   1.566            floor 1.073           1.46x
//   Staging 468 ms, floor 564 ms; Tarn Holt animals (5,000) 0.63 s in one
//   transaction, 108 s with a commit a write.
// The merge's read pass and its one read a file for the dam and donor
// numbers, Rhcon's read passes and its matings read once a cow, and
// Legconv's lactations walked in dam order took Merge from 4.7 s to 1.5 s
// on the 5,000-animal herd, and Rhcon on this herd from 30.7 s to 23.5 s of
// CPU (7.2x to 4.1x its floor).
//
// Earlier, on 5,000 animals over 10 seasons with the animal tables alone
// exported and merge floors writing the merged rows as the merge left them,
// one run (18 Dec 2026, 00:37, nice, on the shared 8-core machine at load
// ~8, so wall times are inflated; seconds a run, wall and CPU; the rows the
// floors write):
//   Legconv         1.111 / 0.965   floor 0.410 / 0.336   2.7x / 2.9x   7,364 rows
//   Rhcon           1.784 / 1.733   floor 0.309 / 0.282   5.8x / 6.2x  16,047 rows
//   Merge           3.489 / 3.095   floor 0.607 / 0.474   5.8x / 6.5x  33,101 rows
//   Merge into set  2.764 / 2.463   floor 0.576 / 0.519   4.8x / 4.7x  33,080 rows
//   twsys backup    0.963           floor 0.840           1.15x
//   twsys restore   0.162           floor 0.104           1.57x
//   Staging 122 ms, floor 84 ms; Tarn Holt animals 0.92 s in one
//   transaction, 67 s with a commit a write.
// At load ~2 (00:31, before the second herd) the ratios were Legconv 3.0x,
// Rhcon 4.9x, Merge 4.0x, backup 1.23x, restore 1.25x.
// An earlier run (17 Dec 2026, 23:30, nice, on a shared 8-core machine at load
// ~14, so wall times are inflated; CPU times in brackets):
//   Staging                301 ms (52 ms)    floor 269 ms (29 ms)    1.1x
//   Tarn Holt animals, one transaction  1.2 s (0.83 s)
//   Tarn Holt animals, a commit a write 66 s (13.6 s)    54x slower
// The earlier 95.9 s for one transaction was this bench's own fault: it opened
// the files through the managers without using them, so its transaction
// never began (the logout's "file not open" went unread) and every write
// committed on its own, with four syncs. The conversion window uses its
// files before it logs out, as the bench now does. It also exported the
// herd's 12-character codes into the 8-character IDNOMMER, where they fell
// together into 53 animals.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backup/archive/Generations.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/RunIn.h"
#include "dictionary/Codes.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/ProgramMain.h"
#include "legacy/common/Staging.h"
#include "legacy/legconv/ConversionSteps.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "legacy/rhcon/Rhcon.h"
#include "legacy/rhcon/Ve3Sources.h"
#include "legacy/twsys/Twsys.h"
#include "legacy/vlkmr/Vlkmr.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/storage/Connection.h"
#include "platform/storage/DbaseTable.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"

namespace {

namespace fs = std::filesystem;

// The herd: 50,000 animals over 20 seasons.
const fs::path& herdFolder() {
    return herd::sharedHerd(50000, 20);
}

fs::path scratch(const std::string& name) {
    static const bool cleared = [] {
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() / ("bench-legacy-" + std::to_string(::getpid())));
        });
        return true;
    }();
    (void)cleared;
    const fs::path folder = fs::temp_directory_path() / ("bench-legacy-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Staging(benchmark::State& state) {
    const fs::path set = scratch("set");
    for (const auto& entry : fs::directory_iterator(herdFolder()))
        fs::copy(entry.path(), set / entry.path().filename());
    for (auto _ : state) {
        legacy::Staging staging("Bench");
        std::string problem;
        if (!staging.begin(set, &problem)) state.SkipWithError(problem.c_str());
        staging.discard();
    }
}
BENCHMARK(Staging)->Unit(benchmark::kMillisecond);

void StagingFloor(benchmark::State& state) {
    const fs::path copies = scratch("copies");
    for (auto _ : state) {
        for (const auto& entry : fs::directory_iterator(herdFolder()))
            if (entry.path().extension() == ".tps" &&
                !backup::durableCopy(entry.path(), copies / entry.path().filename()))
                state.SkipWithError("copy failed");
    }
}
BENCHMARK(StagingFloor)->Unit(benchmark::kMillisecond);

std::string yyyymmdd(std::int32_t day) {
    if (day <= 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", rt::year(day), rt::month(day), rt::day(day));
    return text;
}

// What the exports take of a herd, read once through the managers: its
// animals, calvings and calves, cycles and services, and phase weighings.
struct HerdExtract {
    struct Animal {
        std::uint32_t number = 0, sire = 0, lastBredSire = 0;
        std::string code, damCode, registration, colour, generation, maternalSire, maternalDam, bloodTyping;
        std::int32_t born = 0, lastCalving = 0, lastBred = 0, checked = 0, expected = 0;
        std::uint16_t sex = 0, lactation = 0, breedingStatus = 0, birthMass = 0;
    };
    struct Calving {
        std::uint32_t dam = 0, sire = 0;
        std::int32_t date = 0;
        std::uint16_t calves = 0, conceivedBy = 0, cowMass = 0;
        std::string status, ease, remarks;
    };
    struct Calf {
        std::uint32_t calving = 0;
        std::string code;
        std::uint16_t sex = 0, birthMass = 0;
    };
    // A heat or a service (pregnancy checks are left out).
    struct Cycle {
        std::int32_t date = 0, out = 0;
        std::uint32_t sire = 0;
        std::uint16_t type = 0, number = 0, cowMass = 0;
    };
    struct PhaseWeighing {
        std::int32_t date = 0;
        std::uint16_t mass = 0, days = 0, index = 0;
    };
    std::vector<Animal> animals;  // in animal-number order
    std::map<std::uint32_t, const Animal*> byNumber;
    std::map<std::string, const Animal*> byCode;
    std::map<std::uint32_t, Calving> calvings;  // by calving number
    std::vector<Calf> calves;
    std::map<std::string, const Calf*> calfByCode;
    std::map<std::uint32_t, std::vector<Cycle>> cycles;            // by cow, in date order
    std::map<std::uint32_t, std::map<int, PhaseWeighing>> phases;  // by animal and phase (1-4)

    explicit HerdExtract(const fs::path& folder) {
        const fs::path previous = rt::currentFolder();
        rt::setCurrentFolder(folder);
        dict::FileAccessClass& files = dict::Access::ZTC10();
        files.Open();
        files.ClearBuffer();
        files.SetOrder(shared::keyIndex("C10:ANIMALNUMBERKEY"));
        while (files.TryNext() == 0) {
            const dict::ZTC10Record& a = dict::C10();
            animals.push_back({a.ANIMALNUMBER,
                               a.SIRENUMBER,
                               a.LASTBREDSIRENUMBER,
                               a.ANIMALCODE.clipped(),
                               a.DAMCODE.clipped(),
                               a.REGISTRATIONNUMBER.clipped(),
                               a.COLOURCODE.clipped(),
                               a.GENERATION.clipped(),
                               a.MATERNALSIRECODE.clipped(),
                               a.MATERNALDAMCODE.clipped(),
                               a.BLOODTYPINGNUMBER.clipped(),
                               a.DATEOFBIRTH,
                               a.LASTCALVINGDATE,
                               a.LASTBREDDATE,
                               a.CICDATE,
                               a.EXPECTEDCALVINGDATE,
                               a.SEX,
                               a.LACTATIONNUMBER,
                               a.BREEDINGSTATUS,
                               a.BIRTHMASS});
        }
        files.Close();
        // The earlier products' registration numbers have 10 characters:
        // the herd's longer ones would fall together under a unique key, so
        // a registered animal is exported under one made from its number.
        for (Animal& a : animals)
            if (!a.registration.empty()) {
                char text[16];
                std::snprintf(text, sizeof text, "RG%08u", a.number % 100000000);
                a.registration = text;
            }
        for (const Animal& a : animals) {
            byNumber[a.number] = &a;
            byCode[a.code] = &a;
        }
        eachRecord(dict::Access::ZTC15(), [&] {
            const dict::ZTC15Record& c = dict::C15();
            calvings[c.CALVINGNUMBER] = {
                c.ANIMALNUMBER,          c.SIRENUMBER, c.CALVINGDATE,           c.NUMBEROFCALVES,
                c.CONCEIVEDBY,           c.COWMASS,    c.BIRTHSTATUS.clipped(), c.EASEOFCALVING.clipped(),
                c.BIRTHREMARKS.clipped()};
        });
        eachRecord(dict::Access::ZTC16(), [&] {
            const dict::ZTC16Record& c = dict::C16();
            calves.push_back({c.CALVINGNUMBER, c.CALFCODE.clipped(), c.SEX, c.BIRTHMASS});
        });
        for (const Calf& c : calves) calfByCode[c.code] = &c;
        eachRecord(dict::Access::ZTA10(), [&] {
            const dict::ZTA10Record& c = dict::A10();
            if (c.TYPEOFCYCLE == dict::type_of_cycle::pregnancyCheck) return;
            const bool service = dict::type_of_cycle::isService(c.TYPEOFCYCLE);
            cycles[c.ANIMALNUMBER].push_back({service ? c.INSEMINATIONDATE : c.CYCLEDATE, c.BREEDINGOUTDATE,
                                              c.SIRENUMBER, c.TYPEOFCYCLE, c.BREEDINGNUMBER, c.COWMASS});
        });
        for (auto& [cow, list] : cycles)
            std::stable_sort(list.begin(), list.end(),
                             [](const Cycle& a, const Cycle& b) { return a.date < b.date; });
        eachRecord(dict::Access::ZTP10(), [&] {
            const dict::ZTP10Record& p = dict::P10();
            if (p.PHASENUMBER >= 1 && p.PHASENUMBER <= 4)
                phases[p.ANIMALNUMBER][p.PHASENUMBER] = {p.RECORDDATE, p.MASS, p.MASSDAYS, p.PHASEINDEX};
        });
        dict::KillFileManagers();
        rt::setCurrentFolder(previous);
    }
    HerdExtract(const HerdExtract&) = delete;
    HerdExtract& operator=(const HerdExtract&) = delete;

    const Animal* animal(std::uint32_t number) const {
        const auto found = byNumber.find(number);
        return found == byNumber.end() ? nullptr : found->second;
    }
    const Animal* animal(const std::string& code) const {
        const auto found = byCode.find(code);
        return found == byCode.end() ? nullptr : found->second;
    }

  private:
    static void eachRecord(dict::FileAccessClass& file, const std::function<void()>& each) {
        file.Open();
        file.ClearBuffer();
        file.SetOrder(-1);
        while (file.TryNext() == 0) each();
        file.Close();
    }
};

const HerdExtract& herdExtract() {
    static const HerdExtract kept(herdFolder());
    return kept;
}

// A number clipped to what a dBase column of `digits` digits holds.
double fits(double value, int digits) {
    return std::min(value, std::pow(10.0, digits) - 1);
}

int leadingNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

// A herd as the earlier product's export program leaves it: the animal
// table with the phase weighings, and with `everything` the calvings (one
// row a calf, with its own weighings) and the dams with their pedigree,
// their last two heats or services and the pregnancy test.
std::string tarnHoltExport(const HerdExtract& herd, const std::string& name, bool everything) {
    const fs::path exported = scratch(name);
    // The earlier product's codes have 8 characters: the herd's longer
    // codes would fall together, so each animal is exported under one made
    // from its number.
    const auto code = [](const HerdExtract::Animal* a) {
        if (!a) return std::string();
        char text[16];
        std::snprintf(text, sizeof text, "KV%06u", a->number % 1000000);
        return std::string(text);
    };
    const auto phasesOf = [&](legacy::SourceTable& table, std::uint32_t animal) {
        if (const auto found = herd.phases.find(animal); found != herd.phases.end())
            for (const auto& [phase, weighing] : found->second) {
                const legconv::PhaseColumns& columns = legconv::phaseColumns[phase - 1];
                table.setText(columns.date, yyyymmdd(weighing.date));
                table.setNumber(columns.mass, fits(weighing.mass, 3));
                table.setNumber(columns.index, fits(weighing.index, 3));
            }
    };
    auto tables = legconv::tarnHoltSources(exported.string(), true);
    legacy::SourceTable& conb = *tables[legconv::CONB11];
    conb.file().Open();
    for (const HerdExtract::Animal& a : herd.animals) {
        conb.file().ClearBuffer();
        conb.setText("IDNOMMER", code(&a));
        conb.setText("GEBDATUM", yyyymmdd(a.born));
        conb.setNumber("GESLAG", a.sex == 2 ? 6 : 2);
        conb.setText("VAARID", code(herd.animal(a.sire)));
        conb.setText("MOERID", code(herd.animal(a.damCode)));
        conb.setNumber("RAS", 1);
        phasesOf(conb, a.number);
        conb.file().Insert();
    }
    conb.file().Close();
    if (everything) {
        legacy::SourceTable& cone = *tables[legconv::CONE11];
        cone.file().Open();
        for (const HerdExtract::Calf& calf : herd.calves) {
            const auto found = herd.calvings.find(calf.calving);
            const HerdExtract::Animal* animal = herd.animal(calf.code);
            if (found == herd.calvings.end() || !animal) continue;
            const HerdExtract::Calving& c = found->second;
            cone.file().ClearBuffer();
            cone.setText("IDNOMMER", code(animal));
            cone.setText("GEBDATUM", yyyymmdd(c.date));
            cone.setNumber("GESLAG", calf.sex == 2 ? 6 : 2);
            cone.setText("VAARID", code(herd.animal(c.sire)));
            cone.setText("MOERID", code(herd.animal(c.dam)));
            cone.setNumber("KALWERS", fits(c.calves, 1));
            cone.setNumber("BEKOMSTS", fits(c.conceivedBy + 1, 1));  // the earlier product's codes, one up
            cone.setNumber("GEBKMASSA", fits(calf.birthMass, 2));
            cone.setNumber("GEBSTATUS", fits(leadingNumber(c.status), 1));
            cone.setNumber("GEMAKKALW", fits(leadingNumber(c.ease), 1));
            cone.setNumber("ABNORMAL", fits(leadingNumber(c.remarks), 1));
            cone.setNumber("SPNMMASSA", fits(c.cowMass, 3));
            phasesOf(cone, animal->number);
            cone.file().Insert();
        }
        cone.file().Close();
        legacy::SourceTable& conf = *tables[legconv::CONF11];
        conf.file().Open();
        for (const HerdExtract::Animal& a : herd.animals) {
            const auto cycles = herd.cycles.find(a.number);
            if (a.sex != 1 || (a.lactation == 0 && cycles == herd.cycles.end())) continue;
            conf.file().ClearBuffer();
            conf.setText("IDNOMMER", code(&a));
            conf.setText("REGNOMMER", a.registration);
            conf.setText("KLEURKODE", a.colour.substr(0, 1));
            conf.setNumber("GENERASIE", fits(leadingNumber(a.generation), 1));
            conf.setText("MATVAARID", code(herd.animal(a.maternalSire)));
            conf.setText("MATMOERID", code(herd.animal(a.maternalDam)));
            if (cycles != herd.cycles.end()) {
                // Service 2 is the later of the last two.
                const auto& list = cycles->second;
                const std::size_t first = list.size() >= 2 ? list.size() - 2 : 0;
                for (std::size_t i = first; i < list.size(); ++i) {
                    const HerdExtract::Cycle& cycle = list[i];
                    const std::string n = std::to_string(i - first + 1);
                    const bool service = dict::type_of_cycle::isService(cycle.type);
                    conf.setNumber("DEKKING" + n, fits(cycle.number, 2));
                    conf.setNumber("DEKKODE" + n,
                                   service ? fits(cycle.type + 1, 1) : 0);  // one up, as BEKOMSTS
                    conf.setText("DEKDATUM" + n + "1", yyyymmdd(cycle.date));
                    conf.setNumber("DEKMASSA" + n + "1", fits(cycle.cowMass, 3));
                    conf.setText("DEKDATUM" + n + "2", yyyymmdd(cycle.out));
                    conf.setText("DEKVAARID" + n, code(herd.animal(cycle.sire)));
                }
            }
            if (a.breedingStatus == dict::breeding_status::inCalf) {
                conf.setNumber("DRAGTIGTIP", 1);
                conf.setText("DRAGTIGDAT", yyyymmdd(a.checked));
            }
            conf.setNumber("BLOEDTIPE", fits(leadingNumber(a.bloodTyping), 6));
            conf.file().Insert();
        }
        conf.file().Close();
    }
    dict::KillFileManagers();
    return exported.string();
}

// The herd's full export.
const std::string& exportedHerd() {
    static const std::string folder = tarnHoltExport(herdExtract(), "export", true);
    return folder;
}

// The animal table of a herd of 5,000 animals over 10 seasons, for the
// animals step alone: committed write by write it takes a minute already.
const std::string& animalsExport() {
    static const std::string folder = [] {
        const HerdExtract small(herd::sharedHerd(5000, 10));
        return tarnHoltExport(small, "export-5000", false);
    }();
    return folder;
}

void TarnHoltAnimals(benchmark::State& state) {
    const bool oneTransaction = state.range(0) == 1;
    const std::string exported = animalsExport();
    const fs::path previous = rt::currentFolder();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = scratch("converted");
        rt::setCurrentFolder(set);
        auto sources = legconv::tarnHoltSources(exported);
        legacy::Summary summary;
        legconv::TarnHoltConversion conversion(sources, summary);
        std::vector<storage::KeyedFile*> files;
        // Opened as the conversion window opens them: a manager's Open alone
        // leaves the file to its first use, and a transaction over a file not
        // yet open does not begin.
        for (int f : {dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTP10, dict::file::ZTB10,
                      dict::file::ZTG10}) {
            dict::access(f).Open();
            dict::access(f).UseFile();
            files.push_back(dict::access(f).File());
        }
        state.ResumeTiming();
        int rc = oneTransaction ? storage::logout(std::chrono::seconds(1), files) : 0;
        if (rc == 0 && !conversion.convertAnimals()) rc = -1;
        if (rc == 0 && oneTransaction) rc = storage::commit();
        if (rc != 0) {
            storage::rollback();
            const std::string why = rc == -1 ? conversion.stop : std::string(storage::errorText(rc));
            dict::KillFileManagers();
            rt::setCurrentFolder(previous);
            state.SkipWithError(why.c_str());
            break;
        }
        state.PauseTiming();
        dict::KillFileManagers();
        rt::setCurrentFolder(previous);
        state.ResumeTiming();
    }
}
BENCHMARK(TarnHoltAnimals)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

herd::Ratios ratios{{"Legconv", "Legconv floor"},
                    {"Merge", "Merge floor"},
                    {"Merge into set", "Merge into set floor"},
                    {"Rhcon", "Rhcon floor"},
                    {"twsys backup", "twsys backup floor"},
                    {"twsys restore", "twsys restore floor"}};

// A data file of a set opened with plain SQLite, the storage layer's
// collations registered so its indexes stay usable.
std::unique_ptr<storage::Connection> plainOpen(const fs::path& file, bool create = false) {
    int error = 0;
    return storage::Connection::openPrivate(file.string(), error, create);
}

// The statements that make a file's tables and indexes.
std::vector<std::string> schemaOf(storage::Connection& c) {
    std::vector<std::string> schema;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(c.db(),
                       "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name <> 'kovantra_txn'", -1,
                       &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return schema;
}

// The insert of a whole row of the records table.
std::string insertRow(int columns) {
    std::string insert = "INSERT INTO records VALUES (?";
    for (int i = 1; i < columns; ++i) insert += ",?";
    return insert + ")";
}

// The rows of every data file of a set, with each file's tables and
// indexes, kept to be written plainly into a folder: the floor a conversion
// is measured against. Each row is kept packed (a type byte, then 8 bytes
// of a number or the length and bytes of a text), so a herd's rows fit.
class SetRows {
  public:
    explicit SetRows(const fs::path& set) {
        for (const auto& entry : fs::directory_iterator(set)) {
            if (entry.path().extension() != ".tps") continue;
            auto c = plainOpen(entry.path());
            if (!c) continue;
            File file{entry.path().filename().string(), schemaOf(*c), {}, 0};
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(c->db(), "SELECT * FROM records", -1, &rows, nullptr) == SQLITE_OK) {
                file.columns = sqlite3_column_count(rows);
                while (sqlite3_step(rows) == SQLITE_ROW) file.rows.push_back(pack(rows, file.columns));
            }
            sqlite3_finalize(rows);
            files_.push_back(std::move(file));
        }
    }

    std::size_t rows() const {
        std::size_t n = 0;
        for (const auto& file : files_) n += file.rows.size();
        return n;
    }

    // Each file made with its tables and indexes where the folder lacks it,
    // and its rows inserted with one prepared statement, all in one
    // transaction a file.
    bool write(const fs::path& folder) const {
        for (const auto& file : files_) {
            const bool fresh = !fs::exists(folder / file.name);
            auto c = plainOpen(folder / file.name, true);
            if (!c) return false;
            sqlite3_exec(c->db(), "BEGIN", nullptr, nullptr, nullptr);
            if (fresh)
                for (const auto& sql : file.schema)
                    sqlite3_exec(c->db(), sql.c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt* s = file.columns ? c->statement(insertRow(file.columns)) : nullptr;
            for (const auto& row : file.rows) {
                bind(s, row, file.columns);
                if (sqlite3_step(s) != SQLITE_DONE) return false;
                sqlite3_reset(s);
            }
            if (sqlite3_exec(c->db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        }
        return true;
    }

  private:
    static std::string pack(sqlite3_stmt* row, int columns) {
        std::string packed;
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(row, i);
            packed += static_cast<char>(type);
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                char bytes[8];
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 value = sqlite3_column_int64(row, i);
                    std::memcpy(bytes, &value, 8);
                } else {
                    const double value = sqlite3_column_double(row, i);
                    std::memcpy(bytes, &value, 8);
                }
                packed.append(bytes, 8);
            } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(row, i))
                                                       : sqlite3_column_blob(row, i);
                const auto length = static_cast<std::uint32_t>(sqlite3_column_bytes(row, i));
                packed.append(reinterpret_cast<const char*>(&length), 4);
                packed.append(static_cast<const char*>(data), length);
            }
        }
        return packed;
    }
    static void bind(sqlite3_stmt* s, const std::string& packed, int columns) {
        const char* at = packed.data();
        for (int i = 1; i <= columns; ++i) {
            const int type = *at++;
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                if (type == SQLITE_INTEGER) {
                    sqlite3_int64 value = 0;
                    std::memcpy(&value, at, 8);
                    sqlite3_bind_int64(s, i, value);
                } else {
                    double value = 0;
                    std::memcpy(&value, at, 8);
                    sqlite3_bind_double(s, i, value);
                }
                at += 8;
            } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                std::uint32_t length = 0;
                std::memcpy(&length, at, 4);
                at += 4;
                if (type == SQLITE_TEXT)
                    sqlite3_bind_text(s, i, at, static_cast<int>(length), SQLITE_STATIC);
                else
                    sqlite3_bind_blob(s, i, at, static_cast<int>(length), SQLITE_STATIC);
                at += length;
            } else {
                sqlite3_bind_null(s, i);
            }
        }
    }

    struct File {
        std::string name;
        std::vector<std::string> schema;
        std::vector<std::string> rows;
        int columns;
    };
    std::vector<File> files_;
};

// The Tarn Holt conversion as the conversion window runs it on an empty set:
// the staging copy, every step in its own transaction, then the replace.
// Empty when it went through, else why not.
std::string convertTarnHolt(const fs::path& set, const std::string& exported) {
    namespace file = dict::file;
    static const int related[] = {
        file::ZTA10, file::ZTB10, file::ZTB16, file::ZTB17, file::ZTC10, file::ZTC10S, file::ZTC11,
        file::ZTC13, file::ZTC15, file::ZTC16, file::ZTC40, file::ZTC41, file::ZTC50,  file::ZTC51,
        file::ZTH10, file::ZTP10, file::ZTP60, file::ZTT10, file::ZTT11, file::ZTV10,  file::ZTL10};
    static const int accessed[] = {file::ZTG10, file::ZTB12, file::ZTP11,
                                   file::ZTV15, file::ZTV20, file::ZTC90};
    legacy::Staging staging("Legconv");
    std::string problem;
    if (!staging.begin(set, &problem)) return problem;
    rt::setThreadFolder(staging.folder());
    auto sources = legconv::tarnHoltSources(exported);
    legacy::Summary summary;
    legconv::TarnHoltConversion conversion(sources, summary);
    for (int f : related) dict::relate(f).Open();
    for (int f : accessed) dict::access(f).UseFile();
    auto enlisted = [&] {
        std::vector<storage::KeyedFile*> files;
        for (int f : related)
            if (f != file::ZTC10S && dict::access(f).File()) files.push_back(dict::access(f).File());
        for (int f : accessed)
            if (dict::access(f).File()) files.push_back(dict::access(f).File());
        return files;
    };
    auto step = [&](auto&& run) {
        if (const int rc = storage::logout(std::chrono::seconds(1), enlisted())) {
            conversion.stop = std::string(storage::errorText(rc));
            return false;
        }
        if (!run()) {
            storage::rollback();
            return false;
        }
        if (const int rc = storage::commit()) {
            storage::rollback();
            conversion.stop = std::string(storage::errorText(rc));
            return false;
        }
        return true;
    };
    const bool going = step([&] { return conversion.convertHerds(); }) &&
                       step([&] { return conversion.convertAnimals(); }) &&
                       step([&] { return conversion.convertCalvings(); }) &&
                       step([&] { return conversion.convertCodeTable(4); }) &&
                       step([&] { return conversion.convertCodeTable(5); }) &&
                       step([&] { return conversion.convertCodeTable(6); }) && step([&] {
                           conversion.damAverages();
                           return true;
                       }) &&
                       step([&] { return conversion.convertCodeTable(8); }) &&
                       step([&] { return conversion.convertCodeTable(9); }) &&
                       step([&] { return conversion.convertEvents(); }) &&
                       step([&] { return conversion.convertCodeTable(11); }) &&
                       step([&] { return conversion.convertCodeTable(12); }) &&
                       step([&] { return conversion.convertCodeTable(13); }) &&
                       step([&] { return conversion.convertClassifications(); }) &&
                       step([&] { return conversion.renumberCodes(); });
    for (int f : accessed) dict::access(f).Close();
    for (int f : related) dict::relate(f).Close();
    dict::KillFileManagers();
    rt::clearThreadFolder();
    if (!going) return conversion.stop.empty() ? "the conversion stopped" : conversion.stop;
    if (!staging.commit({}, &problem)) return problem;
    return {};
}

void Legconv(benchmark::State& state) {
    const std::string exported = exportedHerd();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = scratch("legconv");
        state.ResumeTiming();
        herd::Timed timed("Legconv");
        const std::string why = convertTarnHolt(set, exported);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(Legconv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rows the conversion writes, computed beforehand by one conversion.
const SetRows& tarnHoltRows() {
    static const SetRows rows{[] {
        const fs::path set = scratch("legconv-rows");
        convertTarnHolt(set, exportedHerd());
        return set;
    }()};
    return rows;
}

// A conversion's floor: the exported tables read with DbaseTable and the
// rows one real conversion wrote inserted into a fresh set.
void conversionFloor(benchmark::State& state, const std::string& label, const std::string& folder,
                     const SetRows& rows, const std::vector<std::unique_ptr<legacy::SourceTable>>& sources) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = scratch(folder);
        state.ResumeTiming();
        herd::Timed timed(label);
        for (const auto& source : sources) {
            storage::DbaseTable table(source->declaration());
            if (table.open() != 0) continue;  // the export holds the animal table only
            table.set();
            while (table.next() == 0) {
            }
            table.close();
        }
        if (!rows.write(set)) state.SkipWithError("insert failed");
    }
    state.counters["rows"] = static_cast<double>(rows.rows());
}

void LegconvFloor(benchmark::State& state) {
    const SetRows& rows = tarnHoltRows();
    conversionFloor(state, "Legconv floor", "legconv-floor", rows, legconv::tarnHoltSources(exportedHerd()));
}
BENCHMARK(LegconvFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The herd merged into an empty set as "&Start" of Merge Data Sets runs it:
// the staging copy of the set, the FROM set's copies, the merge window's
// portions on its timer until it closes, then the replace.
std::string mergeHerd(classlib::HeadlessHost& host, const fs::path& set) {
    vlkmr::MergeRun& run = vlkmr::mergeRun();
    run.fromFolder = herdFolder();
    run.merged = false;
    std::string problem;
    if (!run.staging.begin(set, &problem) ||
        !vlkmr::copyFromSet(herdFolder(), run.staging.folder(), problem)) {
        run.staging.discard();
        return problem;
    }
    host.start([&run] {
        rt::setThreadFolder(run.staging.folder());
        vlkmr::MergeData();
        rt::clearThreadFolder();
        run.staging.discard();
    });
    while (host.openCount() > 0) host.advance(std::chrono::milliseconds(20));
    dict::KillFileManagers();
    return run.merged ? std::string() : "the merge did not end";
}

// The message boxes of the whole run, answered with their default button
// unless a case scripts them.
rt::ScriptedMessageHost& messages() {
    static rt::ScriptedMessageHost* kept = [] {
        auto* host = new rt::ScriptedMessageHost();  // outlives every window
        rt::setMessageHost(host);
        return host;
    }();
    return *kept;
}

// The text of the last message box shown since `from`, or `otherwise`.
std::string lastMessage(std::size_t from, const std::string& otherwise) {
    return messages().shown().size() > from ? messages().shown().back().box.text : otherwise;
}

classlib::HeadlessHost& host() {
    static classlib::HeadlessHost* kept =
        new classlib::HeadlessHost();  // the windows' host for the whole run
    return *kept;
}

// A merge case: the herd merged into a fresh copy of the target each run.
void mergeInto(benchmark::State& state, const std::string& label, const std::function<fs::path()>& target) {
    herdFolder();  // generated before the first run is timed
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = target();
        state.ResumeTiming();
        herd::Timed timed(label);
        const std::string why = mergeHerd(host(), set);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}

// The merge's floor: the FROM set's rows read with plain SQLite and
// inserted into the target with prepared statements, one transaction a
// file, under the new numbers given in a C++ loop as the merge gives them:
// code tables by code (a code the target has stays), sires by code under
// numbers after the target's last, animals in code order likewise and
// calvings in turn; sire numbers through the sires, dam and donor numbers
// through the animals (0 when not merged), calves through their calvings.
// Records of animals not merged are left, as the merge leaves them.
class MergeFloor {
  public:
    MergeFloor(fs::path from, fs::path to) : from_(std::move(from)), to_(std::move(to)) {}

    // The rows written.
    std::size_t run() {
        namespace file = dict::file;
        const std::pair<int, std::vector<const char*>> codeTables[] = {
            {file::ZTB10, {"BREEDCODE"}},
            {file::ZTC50, {"COLOURCODE"}},
            {file::ZTC51, {"PATTERNCODE"}},
            {file::ZTH10, {"HERDCODE"}},
            {file::ZTL10, {"LEFTHERDCODE"}},
            {file::ZTG10, {"GROUPCODE"}},
            {file::ZTV10, {"AILMENTCODE"}},
            {file::ZTV11, {"TREATMENTCODE"}},
            {file::ZTV12, {"AILMENTCODE", "TREATMENTCODE"}},
            {file::ZTU10, {"USERMARK"}}};
        for (const auto& [f, columns] : codeTables) copyCodes(f, columns);
        copySires();
        numberAnimals();
        copy(file::ZTC10, {{"ANIMALNUMBER", &animals_},
                           {"SIRENUMBER", &sires_},
                           {"LASTBREDSIRENUMBER", &sires_},
                           {"DONATORNUMBER", &animals_}});
        copy(file::ZTA10,
             {{"ANIMALNUMBER", &animals_}, {"SIRENUMBER", &sires_}, {"DONATORNUMBER", &animals_}});
        copy(file::ZTP10, {{"ANIMALNUMBER", &animals_}, {"SIRENUMBER", &sires_}, {"DAMNUMBER", &animals_}});
        for (int f : {file::ZTC11, file::ZTC13, file::ZTV20}) copy(f, {{"ANIMALNUMBER", &animals_}});
        std::uint32_t lastCalving = last(file::ZTC15, "CALVINGNUMBER");
        copy(file::ZTC15,
             {{"ANIMALNUMBER", &animals_}, {"SIRENUMBER", &sires_}, {"DONATORNUMBER", &animals_}},
             {"CALVINGNUMBER", &calvings_, &lastCalving});
        copy(file::ZTC16, {{"CALVINGNUMBER", &calvings_}});
        return rows_;
    }

  private:
    using Numbers = std::map<std::uint32_t, std::uint32_t>;
    // A column given its new number through `numbers`; the first of a
    // copy's columns names the record's owner, whose record is left when
    // the owner was not merged.
    struct Translated {
        const char* column;
        const Numbers* numbers;
    };
    // A column numbered afresh after `*last`, each old number kept in `numbers`.
    struct Renumbered {
        const char* column;
        Numbers* numbers;
        std::uint32_t* last;
    };

    static std::string fileName(int f) {
        return std::string(dict::fileAt(f).declaration->physicalName) + ".tps";
    }
    static std::string upper(std::string text) {
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    static constexpr const char* kRows = "SELECT * FROM records";
    // The position of a column in the FROM file's rows.
    int column(int f, const char* name) {
        sqlite3_stmt* s = from(f)->statement(kRows);
        for (int i = 0; i < sqlite3_column_count(s); ++i)
            if (std::strcmp(sqlite3_column_name(s, i), name) == 0) return i;
        return -1;
    }

    storage::Connection* from(int f) {
        auto& c = fromFiles_[f];
        if (!c && fs::exists(from_ / fileName(f))) c = plainOpen(from_ / fileName(f));
        return c.get();
    }
    // The target file, made with the FROM file's tables and indexes where missing.
    storage::Connection* to(int f) {
        auto& c = toFiles_[f];
        if (c) return c.get();
        const bool fresh = !fs::exists(to_ / fileName(f));
        c = plainOpen(to_ / fileName(f), true);
        if (c && fresh)
            if (storage::Connection* source = from(f))
                for (const auto& sql : schemaOf(*source))
                    sqlite3_exec(c->db(), sql.c_str(), nullptr, nullptr, nullptr);
        return c.get();
    }
    std::uint32_t last(int f, const char* column) {
        if (!fs::exists(to_ / fileName(f))) return 0;
        sqlite3_stmt* s = to(f)->statement("SELECT max(\"" + std::string(column) + "\") FROM records");
        const std::uint32_t highest =
            s && sqlite3_step(s) == SQLITE_ROW ? static_cast<std::uint32_t>(sqlite3_column_int64(s, 0)) : 0;
        if (s) sqlite3_reset(s);
        return highest;
    }

    // Every row of the FROM file passed to `each` with the insert of the
    // target's, in one transaction of the target's.
    void eachRow(int f, const std::function<void(sqlite3_stmt* row, sqlite3_stmt* insert)>& each) {
        storage::Connection* source = from(f);
        if (!source) return;
        storage::Connection* target = to(f);
        sqlite3_stmt* rows = source->statement(kRows);
        sqlite3_exec(target->db(), "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = target->statement(insertRow(sqlite3_column_count(rows)));
        while (sqlite3_step(rows) == SQLITE_ROW) each(rows, insert);
        sqlite3_reset(rows);
        sqlite3_exec(target->db(), "COMMIT", nullptr, nullptr, nullptr);
    }
    // Inserts the row as it is but for a new row id (and what `bind` binds after).
    void insert(sqlite3_stmt* row, sqlite3_stmt* insert, const std::function<void()>& bind = {}) {
        for (int i = 1; i < sqlite3_column_count(row); ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, i));
        sqlite3_bind_null(insert, 1);
        if (bind) bind();
        if (sqlite3_step(insert) == SQLITE_DONE) ++rows_;
        sqlite3_reset(insert);
    }

    void copyCodes(int f, const std::vector<const char*>& columns) {
        if (!from(f)) return;
        std::set<std::string> present;
        std::string select = "SELECT ";
        for (std::size_t i = 0; i < columns.size(); ++i)
            select += (i ? ",\"" : "\"") + std::string(columns[i]) + "\"";
        if (sqlite3_stmt* s = to(f)->statement(select + " FROM records")) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                std::string code;
                for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                    code += upper(reinterpret_cast<const char*>(sqlite3_column_text(s, i))) + '\x1f';
                present.insert(code);
            }
            sqlite3_reset(s);
        }
        std::vector<int> at;
        for (const char* c : columns) at.push_back(column(f, c));
        eachRow(f, [&](sqlite3_stmt* row, sqlite3_stmt* add) {
            std::string code;
            for (int i : at)
                code += upper(reinterpret_cast<const char*>(sqlite3_column_text(row, i))) + '\x1f';
            if (present.insert(code).second) insert(row, add);
        });
    }

    void copySires() {
        namespace file = dict::file;
        if (!from(file::ZTS10)) return;
        std::map<std::string, std::uint32_t> present;
        if (sqlite3_stmt* s = to(file::ZTS10)->statement("SELECT SIRECODE, SIRENUMBER FROM records")) {
            while (sqlite3_step(s) == SQLITE_ROW)
                present[upper(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)))] =
                    static_cast<std::uint32_t>(sqlite3_column_int64(s, 1));
            sqlite3_reset(s);
        }
        std::uint32_t lastSire = last(file::ZTS10, "SIRENUMBER");
        const int code = column(file::ZTS10, "SIRECODE"), number = column(file::ZTS10, "SIRENUMBER");
        eachRow(file::ZTS10, [&](sqlite3_stmt* row, sqlite3_stmt* add) {
            const std::string sire = upper(reinterpret_cast<const char*>(sqlite3_column_text(row, code)));
            const auto was = static_cast<std::uint32_t>(sqlite3_column_int64(row, number));
            if (!sire.empty())
                if (const auto found = present.find(sire); found != present.end()) {
                    sires_[was] = found->second;
                    return;
                }
            const std::uint32_t now = ++lastSire;
            insert(row, add, [&] { sqlite3_bind_int64(add, number + 1, now); });
            sires_[was] = now;
        });
    }

    // The animals' new numbers, in animal-code order after the target's last.
    void numberAnimals() {
        storage::Connection* source = from(dict::file::ZTC10);
        if (!source) return;
        std::uint32_t lastAnimal = last(dict::file::ZTC10, "ANIMALNUMBER");
        sqlite3_stmt* s =
            source->statement("SELECT ANIMALNUMBER FROM records ORDER BY ANIMALCODE COLLATE KVNOCASE");
        while (s && sqlite3_step(s) == SQLITE_ROW)
            animals_[static_cast<std::uint32_t>(sqlite3_column_int64(s, 0))] = ++lastAnimal;
        if (s) sqlite3_reset(s);
    }

    void copy(int f, const std::vector<Translated>& translated) {
        copy(f, translated, {nullptr, nullptr, nullptr});
    }
    void copy(int f, const std::vector<Translated>& translated, const Renumbered& renumbered) {
        if (!from(f)) return;
        std::vector<int> at;
        for (const Translated& t : translated) at.push_back(column(f, t.column));
        const int numbered = renumbered.column ? column(f, renumbered.column) : -1;
        std::vector<std::pair<int, std::uint32_t>> values;
        eachRow(f, [&](sqlite3_stmt* row, sqlite3_stmt* add) {
            values.clear();
            for (std::size_t i = 0; i < translated.size(); ++i) {
                const auto was = static_cast<std::uint32_t>(sqlite3_column_int64(row, at[i]));
                const auto found = translated[i].numbers->find(was);
                if (i == 0 && found == translated[i].numbers->end()) return;  // its owner was not merged
                values.emplace_back(at[i],
                                    was == 0 || found == translated[i].numbers->end() ? 0 : found->second);
            }
            if (numbered >= 0) {
                const auto was = static_cast<std::uint32_t>(sqlite3_column_int64(row, numbered));
                values.emplace_back(numbered, (*renumbered.numbers)[was] = ++*renumbered.last);
            }
            insert(row, add, [&] {
                for (const auto& [i, value] : values) sqlite3_bind_int64(add, i + 1, value);
            });
        });
    }

    fs::path from_, to_;
    std::map<int, std::unique_ptr<storage::Connection>> fromFiles_, toFiles_;
    Numbers sires_, animals_, calvings_;
    std::size_t rows_ = 0;
};

// A merge case's floor: the herd merged plainly into a fresh copy of the target each run.
void mergeFloorInto(benchmark::State& state, const std::string& label,
                    const std::function<fs::path()>& target) {
    std::size_t rows = 0;
    herdFolder();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = target();
        state.ResumeTiming();
        herd::Timed timed(label);
        rows = MergeFloor(herdFolder(), set).run();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void Merge(benchmark::State& state) {
    mergeInto(state, "Merge", [] { return scratch("merged"); });
}
BENCHMARK(Merge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void MergeFloor(benchmark::State& state) {
    mergeFloorInto(state, "Merge floor", [] { return scratch("merge-floor"); });
}
BENCHMARK(MergeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A second herd of the same size, as the set merged into: twenty seasons
// ending in 1980, so that its animals' codes (which carry their birth
// years) do not clash with the first herd's and every animal is merged.
const fs::path& secondHerd() {
    static const fs::path folder = [] {
        const fs::path path = scratch("second-herd");
        herd::generateHerd(path, herd::HerdOptions{50000, 20, 2, 1980});
        return path;
    }();
    return folder;
}

// A fresh copy of the second herd.
fs::path secondSet(const std::string& name) {
    const fs::path set = scratch(name);
    for (const auto& entry : fs::directory_iterator(secondHerd()))
        if (entry.path().extension() != ".tps-lock") fs::copy(entry.path(), set / entry.path().filename());
    return set;
}

void MergeIntoSet(benchmark::State& state) {
    mergeInto(state, "Merge into set", [] { return secondSet("merged-into"); });
}
BENCHMARK(MergeIntoSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void MergeIntoSetFloor(benchmark::State& state) {
    mergeFloorInto(state, "Merge into set floor", [] { return secondSet("merge-into-floor"); });
}
BENCHMARK(MergeIntoSetFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// twsys on a copy of the herd: the data set, its program folder, drive B as
// a folder and kvzip as the zip program, messages answered by a script.
struct TwsysSet {
    fs::path data = scratch("twsys-set"), program = scratch("twsys-program"), drive = scratch("twsys-drive");
    rt::ScriptedMessageHost& messages = ::messages();
    TwsysSet() {
        for (const auto& entry : fs::directory_iterator(herdFolder()))
            if (entry.path().extension() != ".tps-lock")
                fs::copy(entry.path(), data / entry.path().filename());
        legacy::programState().dataFolder = data.string();
        legacy::programState().programFolder = program.string();
        rt::setDriveFolder('B', drive.string());
        twsys::kvzipProgram() = KVZIP_PROGRAM;
    }
    // What went wrong, from the messages shown since `from`; empty when nothing.
    std::string error(std::size_t from) const {
        for (std::size_t i = from; i < messages.shown().size(); ++i) {
            const auto& box = messages.shown()[i].box;
            if (box.icon == rt::Icon::Exclamation || box.icon == rt::Icon::Hand) return box.text;
        }
        return {};
    }
    // The files a backup takes, by name.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().extension() == ".tps" || entry.path().extension() == ".ini")
                names.push_back(entry.path().filename().string());
        return names;
    }
};

TwsysSet& twsysSet() {
    static TwsysSet* kept = new TwsysSet();
    return *kept;
}

// "Make a Backup" to drive B.
std::string twsysBackup() {
    TwsysSet& set = twsysSet();
    const std::size_t from = set.messages.shown().size();
    host().start(twsys::MakeBackups);
    classlib::Window& w = host().window("Make a Backup");
    host().type(w, "?Drive", "B");
    host().press(w, "?Backup");
    if (host().isOpen("Make a Backup")) host().close(w);
    return set.error(from);
}

void TwsysBackup(benchmark::State& state) {
    for (auto _ : state) {
        herd::Timed timed("twsys backup");
        const std::string why = twsysBackup();
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(TwsysBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// twsys writes the generation and the drive's archive: zip writes both too.
void TwsysBackupFloor(benchmark::State& state) {
    TwsysSet& set = twsysSet();
    const fs::path folder = scratch("zip-floor");
    for (auto _ : state) {
        herd::Timed timed("twsys backup floor");
        for (const char* name : {"generation.zip", "drive.zip"}) {
            fs::remove(folder / name);
            std::vector<std::string> words{"zip", "-q", (folder / name).string()};
            for (const auto& file : set.files()) words.push_back(file);
            if (herd::runIn(set.data, words) != 0) state.SkipWithError("zip failed");
        }
    }
}
BENCHMARK(TwsysBackupFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The first generation restored through "Restore a Backup", answered Yes.
std::string twsysRestore() {
    TwsysSet& set = twsysSet();
    const std::size_t from = set.messages.shown().size();
    host().start(twsys::RestoreBackups);
    classlib::Window& w = host().window("Restore a Backup");
    host().pick(w, "?List", 1);
    set.messages.answer(std::size_t{1});
    host().press(w, "?Restore");
    if (host().isOpen("Restore a Backup")) host().close(w);
    return set.error(from);
}

void TwsysRestore(benchmark::State& state) {
    TwsysSet& set = twsysSet();
    if (!fs::exists(rt::findWithoutCase(set.data / "TwSys01.Zip"))) twsysBackup();
    for (auto _ : state) {
        std::string why;
        {
            herd::Timed timed("twsys restore");
            why = twsysRestore();
        }
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
        state.PauseTiming();
        // The replaced files are kept aside: their folder shows the restore happened.
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(set.data))
            if (entry.path().filename().string().rfind("Before-restore-", 0) == 0) {
                fs::remove_all(entry.path());
                kept = true;
            }
        if (!kept) {
            state.SkipWithError("nothing was restored");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(TwsysRestore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void TwsysRestoreFloor(benchmark::State& state) {
    TwsysSet& set = twsysSet();
    if (!fs::exists(rt::findWithoutCase(set.data / "TwSys01.Zip"))) twsysBackup();
    const fs::path archive = rt::findWithoutCase(set.data / "TwSys01.Zip");
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path fresh = scratch("unzipped");
        state.ResumeTiming();
        herd::Timed timed("twsys restore floor");
        if (herd::runIn(fresh, {"unzip", "-q", "-o", archive.string(), "-d", fresh.string()}) != 0)
            state.SkipWithError("unzip failed");
    }
}
BENCHMARK(TwsysRestoreFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The herd as the Ve3 tables: every animal in the animal table under its
// own code (Ve3 codes have 12 characters, as the herd's), with its phase
// weighings, a calf with the codes of the calving that bore it, a cow with
// her last calving, last service and pregnancy; and every service in the
// matings table, the last with the cow's expected calving.
const std::string& ve3Animals() {
    static const std::string folder = [] {
        const HerdExtract& herd = herdExtract();
        const fs::path exported = scratch("ve3");
        const auto code = [](const HerdExtract::Animal* a) { return a ? a->code : std::string(); };
        auto tables = rhcon::ve3Sources(exported.string(), true);
        legacy::SourceTable& data = *tables[rhcon::DATA];
        data.file().Open();
        for (const HerdExtract::Animal& a : herd.animals) {
            data.file().ClearBuffer();
            data.setText("IDNR", a.code);
            data.setText("IDVAAR", code(herd.animal(a.sire)));
            data.setText("IDMOER", a.damCode);
            data.setText("GESLAG", std::to_string(a.sex));
            data.setNumber("GEBDATUM", a.born);
            data.setNumber("GEBMASSA", fits(a.birthMass, 2));
            data.setText("REKNR", a.registration);
            data.setText("GENERASIE", a.generation.substr(0, 2));
            data.setText("BLOEDNR", a.bloodTyping.substr(0, 10));
            if (const auto calf = herd.calfByCode.find(a.code); calf != herd.calfByCode.end())
                if (const auto c = herd.calvings.find(calf->second->calving); c != herd.calvings.end()) {
                    data.setText("GEBSTAT", c->second.status.substr(0, 1));
                    data.setText("KALFSTAT", c->second.remarks.substr(0, 2));
                    data.setText("KALFGEM", c->second.ease.substr(0, 2));
                }
            if (a.sex == 1) {
                data.setNumber("LKALFDATUM", a.lastCalving);
                data.setNumber("KALFAANTAL", fits(a.lactation, 3));
                data.setNumber("DEKDAT", a.lastBred);
                data.setText("BULID", code(herd.animal(a.lastBredSire)));
            }
            static const char* const ages[] = {"100", "205", "365", "540"};
            if (const auto found = herd.phases.find(a.number); found != herd.phases.end())
                for (const auto& [phase, weighing] : found->second) {
                    const std::string age = ages[phase - 1];
                    data.setNumber("DAT" + age, weighing.date);
                    data.setNumber("MAS" + age, weighing.mass);
                    data.setNumber("OUD" + age, weighing.days);
                }
            data.file().Insert();
        }
        data.file().Close();
        legacy::SourceTable& dekk = *tables[rhcon::DEKK];
        dekk.file().Open();
        for (const auto& [number, cycles] : herd.cycles) {
            const HerdExtract::Animal* cow = herd.animal(number);
            if (!cow) continue;
            for (const HerdExtract::Cycle& cycle : cycles) {
                if (!dict::type_of_cycle::isService(cycle.type)) continue;
                dekk.file().ClearBuffer();
                dekk.setText("IDMOER", cow->code);
                dekk.setText("IDVAAR", code(herd.animal(cycle.sire)));
                dekk.setNumber("DATUMIN", cycle.date);
                dekk.setNumber("DATUMUIT", cycle.out);
                if (cycle.date == cow->lastBred) {
                    dekk.setNumber("VERWAGT", cow->expected);
                    if (cow->breedingStatus == dict::breeding_status::inCalf) dekk.setText("DRAGTIG", "Y");
                }
                dekk.file().Insert();
            }
        }
        dekk.file().Close();
        dict::KillFileManagers();
        return exported.string();
    }();
    return folder;
}

// The Ve3 conversion through its window on an empty set: the staging copy
// as it opens, every pass on "&Start", the replace, then "OK".
std::string convertVe3(const fs::path& set) {
    legacy::programState().dataFolder = set.string();
    rhcon::fzFolder() = ve3Animals();
    const std::size_t from = messages().shown().size();
    host().start(rhcon::ConvertData);
    classlib::Window& w = host().window("Convert Ve3 data to Kovantra");
    host().press(w, "?Start");
    // A conversion that stops closes its window.
    const bool open = host().isOpen("Convert Ve3 data to Kovantra");
    const bool done = open && host().visible(w, "?OK");
    if (done)
        host().press(w, "?OK");
    else if (open)
        host().close(w);
    dict::KillFileManagers();
    return done ? std::string() : lastMessage(from, "the conversion did not end");
}

void Rhcon(benchmark::State& state) {
    ve3Animals();
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = scratch("rhcon");
        state.ResumeTiming();
        herd::Timed timed("Rhcon");
        const std::string why = convertVe3(set);
        if (!why.empty()) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(Rhcon)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rows the Ve3 conversion writes, computed beforehand by one conversion.
const SetRows& ve3Rows() {
    static const SetRows rows{[] {
        const fs::path set = scratch("rhcon-rows");
        convertVe3(set);
        return set;
    }()};
    return rows;
}

void RhconFloor(benchmark::State& state) {
    const SetRows& rows = ve3Rows();
    conversionFloor(state, "Rhcon floor", "rhcon-floor", rows, rhcon::ve3Sources(ve3Animals()));
}
BENCHMARK(RhconFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
