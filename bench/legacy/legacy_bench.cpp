// The older utility programs on the generated herd (5,000 animals over 10
// years), each beside a floor doing the same work plainly.
//
// - Staging: the deny-all locks on every data file of the set and the
//   durable copy into a staging folder, discarded again. Floor: the durable
//   copies alone (copy_file_range and fsync, file by file).
// - Tarn Holt animals: the herd's animals exported as the animal table and
//   converted (animals, sires, departures, phase weighings) into an empty
//   set, once in one storage transaction as the conversion window runs a
//   step, once with every write committed on its own (the floor the
//   transaction is measured against).
// - Legconv: the same export, with the animals' phase weighings, converted
//   as the conversion window runs it: the staging copy of an empty set,
//   every step in its own transaction, then the replace. Floor: the export's tables read with DbaseTable and
//   the rows the conversion writes (taken beforehand from one conversion)
//   inserted with plain SQLite prepared statements into files made with the
//   same tables and indexes, one transaction a file.
// - Rhcon: the herd's animals with their phase weighings exported as the
//   Ve3 animal table (DATA only) and converted through the conversion
//   window on a headless host: the staging as it opens, every pass on
//   "&Start", the replace. Floor: as Legconv's.
// - Merge: the herd merged into an empty set through the merge window on a
//   headless host: the staging, the FROM copies, the window's portions, the
//   replace. Floor: every row of the herd's files read, and the merged rows
//   (new numbers and all, taken from one merge) written as Legconv's floor.
// - Merge into set: the same into a copy of a second herd of the same size
//   (seasons ending in 2000, so no animal code clashes). Floor: the herd's
//   rows read and the rows the merge adds written into a copy of it.
// - twsys backup and restore through its windows with kvzip: the tested
//   generation and the tested archive on drive B, then the first generation
//   restored. Floors: "zip -q" writing both archives, "unzip -q -o" of the
//   generation into a fresh folder. Their CPU ratios mean nothing: the zip
//   programs' own time is not counted on either side.
// Run by hand: build/bench/legacy/bench_legacy. The ratios (wall, then CPU)
// are printed at the end, three runs each.
//
// One run (18 Dec 2026, 00:37, nice, on the shared 8-core machine at load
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "backup/archive/Generations.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/RunIn.h"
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

namespace {

namespace fs = std::filesystem;

const fs::path& herdFolder() {
    return herd::sharedHerd(5000, 10);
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

// The phase weighings of the herd in the current folder, by animal and phase (1-4).
struct PhaseWeighing {
    std::int32_t date = 0;
    std::uint16_t mass = 0, days = 0, index = 0;
};
std::map<std::uint32_t, std::map<int, PhaseWeighing>> phaseWeighings() {
    std::map<std::uint32_t, std::map<int, PhaseWeighing>> phases;
    dict::FileAccessClass& weighings = dict::Access::ZTP10();
    weighings.Open();
    weighings.ClearBuffer();
    weighings.SetOrder(-1);
    while (weighings.TryNext() == 0) {
        const dict::ZTP10Record& p = dict::P10();
        if (p.PHASENUMBER >= 1 && p.PHASENUMBER <= 4)
            phases[p.ANIMALNUMBER][p.PHASENUMBER] = {p.RECORDDATE, p.MASS, p.MASSDAYS, p.PHASEINDEX};
    }
    weighings.Close();
    return phases;
}

// The herd's animals as the Tarn Holt animal table, with their phase weighings.
const std::string& exportedAnimals() {
    static const std::string folder = [] {
        const fs::path exported = scratch("export");
        const fs::path previous = rt::currentFolder();
        rt::setCurrentFolder(herdFolder());
        // The earlier product's codes have 8 characters: the herd's longer
        // codes would fall together, so each animal is exported under one
        // made from its number.
        std::map<std::uint32_t, std::string> codes;
        std::map<std::string, std::string> byCode;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.Open();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            char code[16];
            std::snprintf(code, sizeof code, "KV%06u", dict::C10().ANIMALNUMBER % 1000000);
            codes[dict::C10().ANIMALNUMBER] = code;
            byCode[dict::C10().ANIMALCODE.clipped()] = code;
        }
        const auto phases = phaseWeighings();
        auto tables = legconv::tarnHoltSources(exported.string(), true);
        legacy::SourceTable& conb = *tables[legconv::CONB11];
        conb.file().Open();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            const dict::ZTC10Record& a = dict::C10();
            conb.file().ClearBuffer();
            conb.setText("IDNOMMER", codes[a.ANIMALNUMBER]);
            conb.setText("GEBDATUM", yyyymmdd(a.DATEOFBIRTH));
            conb.setNumber("GESLAG", a.SEX == 2 ? 6 : 2);
            if (codes.count(a.SIRENUMBER)) conb.setText("VAARID", codes[a.SIRENUMBER]);
            if (byCode.count(a.DAMCODE.clipped())) conb.setText("MOERID", byCode[a.DAMCODE.clipped()]);
            conb.setNumber("RAS", 1);
            if (const auto found = phases.find(a.ANIMALNUMBER); found != phases.end())
                for (const auto& [phase, weighing] : found->second) {
                    const legconv::PhaseColumns& columns = legconv::phaseColumns[phase - 1];
                    conb.setText(columns.date, yyyymmdd(weighing.date));
                    conb.setNumber(columns.mass, weighing.mass);
                    conb.setNumber(columns.index, weighing.index);
                }
            conb.file().Insert();
        }
        conb.file().Close();
        animals.Close();
        dict::KillFileManagers();
        rt::setCurrentFolder(previous);
        return exported.string();
    }();
    return folder;
}

void TarnHoltAnimals(benchmark::State& state) {
    const bool oneTransaction = state.range(0) == 1;
    const std::string exported = exportedAnimals();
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

// The rows of every data file of a set, with each file's tables and
// indexes, kept to be written plainly into a folder: the floor a conversion
// or merge is measured against. With `before`, the set as it was, only the
// rows added since are kept (new rows take numbers above the old ones).
class SetRows {
  public:
    explicit SetRows(const fs::path& set, const fs::path& before = {}) {
        for (const auto& entry : fs::directory_iterator(set)) {
            if (entry.path().extension() != ".tps") continue;
            int error = 0;
            auto c = storage::Connection::openPrivate(entry.path().string(), error);
            if (!c) continue;
            File file{entry.path().filename().string(), {}, {}, 0};
            sqlite3_stmt* schema = nullptr;
            sqlite3_prepare_v2(
                c->db(), "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name <> 'kovantra_txn'", -1,
                &schema, nullptr);
            while (sqlite3_step(schema) == SQLITE_ROW)
                file.schema.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0)));
            sqlite3_finalize(schema);
            const sqlite3_int64 highest = before.empty() ? 0 : highestRow(before / entry.path().filename());
            sqlite3_stmt* rows = nullptr;
            if (sqlite3_prepare_v2(c->db(), "SELECT * FROM records WHERE rid > ?", -1, &rows, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_int64(rows, 1, highest);
                file.columns = sqlite3_column_count(rows);
                while (sqlite3_step(rows) == SQLITE_ROW) {
                    std::vector<sqlite3_value*> row;
                    for (int i = 0; i < file.columns; ++i)
                        row.push_back(sqlite3_value_dup(sqlite3_column_value(rows, i)));
                    file.rows.push_back(std::move(row));
                }
            }
            sqlite3_finalize(rows);
            files_.push_back(std::move(file));
        }
    }
    SetRows(const SetRows&) = delete;
    SetRows& operator=(const SetRows&) = delete;
    ~SetRows() {
        for (auto& file : files_)
            for (auto& row : file.rows)
                for (sqlite3_value* value : row) sqlite3_value_free(value);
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
            int error = 0;
            auto c = storage::Connection::openPrivate((folder / file.name).string(), error, true);
            if (!c) return false;
            sqlite3_exec(c->db(), "BEGIN", nullptr, nullptr, nullptr);
            if (fresh)
                for (const auto& sql : file.schema)
                    sqlite3_exec(c->db(), sql.c_str(), nullptr, nullptr, nullptr);
            std::string insert = "INSERT INTO records VALUES (?";
            for (int i = 1; i < file.columns; ++i) insert += ",?";
            insert += ")";
            sqlite3_stmt* s = file.columns ? c->statement(insert) : nullptr;
            for (const auto& row : file.rows) {
                for (int i = 0; i < file.columns; ++i)
                    sqlite3_bind_value(s, i + 1, row[static_cast<std::size_t>(i)]);
                if (sqlite3_step(s) != SQLITE_DONE) return false;
                sqlite3_reset(s);
            }
            if (sqlite3_exec(c->db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        }
        return true;
    }

  private:
    static sqlite3_int64 highestRow(const fs::path& file) {
        if (!fs::exists(file)) return 0;
        int error = 0;
        auto c = storage::Connection::openPrivate(file.string(), error);
        sqlite3_stmt* s = nullptr;
        sqlite3_int64 highest = 0;
        if (c && sqlite3_prepare_v2(c->db(), "SELECT max(rid) FROM records", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            highest = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return highest;
    }

    struct File {
        std::string name;
        std::vector<std::string> schema;
        std::vector<std::vector<sqlite3_value*>> rows;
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
    const std::string exported = exportedAnimals();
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
        convertTarnHolt(set, exportedAnimals());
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
    conversionFloor(state, "Legconv floor", "legconv-floor", rows,
                    legconv::tarnHoltSources(exportedAnimals()));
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

classlib::HeadlessHost& host() {
    static classlib::HeadlessHost* kept =
        new classlib::HeadlessHost();  // the windows' host for the whole run
    return *kept;
}

// A merge case: the herd merged into a fresh copy of the target each run.
void mergeInto(benchmark::State& state, const std::string& label, const std::function<fs::path()>& target) {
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

// Its floor: the herd's rows read and the merge's rows written into a fresh
// copy of the target.
void mergeFloorInto(benchmark::State& state, const std::string& label, const SetRows& rows,
                    const std::function<fs::path()>& target);

void Merge(benchmark::State& state) {
    mergeInto(state, "Merge", [] { return scratch("merged"); });
}
BENCHMARK(Merge)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rows the merge writes, new numbers and all, computed beforehand by one merge.
const SetRows& mergedRows() {
    static const SetRows rows{[] {
        const fs::path set = scratch("merged-rows");
        mergeHerd(host(), set);
        return set;
    }()};
    return rows;
}

// Every row of every data file of the set, read in file order.
void readRows(const fs::path& set) {
    for (const auto& entry : fs::directory_iterator(set)) {
        if (entry.path().extension() != ".tps") continue;
        int error = 0;
        auto c = storage::Connection::openPrivate(entry.path().string(), error);
        sqlite3_stmt* rows = nullptr;
        if (c && sqlite3_prepare_v2(c->db(), "SELECT * FROM records", -1, &rows, nullptr) == SQLITE_OK)
            while (sqlite3_step(rows) == SQLITE_ROW) {
            }
        sqlite3_finalize(rows);
    }
}

void mergeFloorInto(benchmark::State& state, const std::string& label, const SetRows& rows,
                    const std::function<fs::path()>& target) {
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path set = target();
        state.ResumeTiming();
        herd::Timed timed(label);
        readRows(herdFolder());
        if (!rows.write(set)) state.SkipWithError("insert failed");
    }
    state.counters["rows"] = static_cast<double>(rows.rows());
}

void MergeFloor(benchmark::State& state) {
    mergeFloorInto(state, "Merge floor", mergedRows(), [] { return scratch("merge-floor"); });
}
BENCHMARK(MergeFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A second herd of the same size, as the set merged into: ten seasons
// ending in 2000, so that its animals' codes (which carry their birth
// years) do not clash with the first herd's and every animal is merged.
const fs::path& secondHerd() {
    static const fs::path folder = [] {
        const fs::path path = scratch("second-herd");
        herd::generateHerd(path, herd::HerdOptions{5000, 10, 2, 2000});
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

// The rows the merge adds to the second herd, taken from one merge.
const SetRows& rowsMergedIntoSet() {
    static const SetRows rows{[] {
                                  const fs::path set = secondSet("merged-into-rows");
                                  mergeHerd(host(), set);
                                  return set;
                              }(),
                              secondHerd()};
    return rows;
}

void MergeIntoSetFloor(benchmark::State& state) {
    mergeFloorInto(state, "Merge into set floor", rowsMergedIntoSet(),
                   [] { return secondSet("merge-into-floor"); });
}
BENCHMARK(MergeIntoSetFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// twsys on a copy of the herd: the data set, its program folder, drive B as
// a folder and kvzip as the zip program, messages answered by a script.
struct TwsysSet {
    fs::path data = scratch("twsys-set"), program = scratch("twsys-program"), drive = scratch("twsys-drive");
    rt::ScriptedMessageHost messages;
    TwsysSet() {
        for (const auto& entry : fs::directory_iterator(herdFolder()))
            if (entry.path().extension() != ".tps-lock")
                fs::copy(entry.path(), data / entry.path().filename());
        legacy::programState().dataFolder = data.string();
        legacy::programState().programFolder = program.string();
        rt::setDriveFolder('B', drive.string());
        twsys::kvzipProgram() = KVZIP_PROGRAM;
        rt::setMessageHost(&messages);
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

// The herd's animals as the Ve3 animal table, under their own codes (Ve3
// codes have 12 characters, as the herd's), with their phase weighings.
const std::string& ve3Animals() {
    static const std::string folder = [] {
        const fs::path exported = scratch("ve3");
        const fs::path previous = rt::currentFolder();
        rt::setCurrentFolder(herdFolder());
        std::map<std::uint32_t, std::string> codes;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        animals.Open();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) codes[dict::C10().ANIMALNUMBER] = dict::C10().ANIMALCODE.clipped();
        const auto phases = phaseWeighings();
        auto tables = rhcon::ve3Sources(exported.string(), true);
        legacy::SourceTable& data = *tables[rhcon::DATA];
        data.file().Open();
        animals.ClearBuffer();
        animals.SetOrder(-1);
        while (animals.TryNext() == 0) {
            const dict::ZTC10Record& a = dict::C10();
            data.file().ClearBuffer();
            data.setText("IDNR", a.ANIMALCODE.clipped());
            if (codes.count(a.SIRENUMBER)) data.setText("IDVAAR", codes[a.SIRENUMBER]);
            data.setText("IDMOER", a.DAMCODE.clipped());
            data.setText("GESLAG", std::to_string(a.SEX));
            data.setNumber("GEBDATUM", a.DATEOFBIRTH);
            static const char* const ages[] = {"100", "205", "365", "540"};
            if (const auto found = phases.find(a.ANIMALNUMBER); found != phases.end())
                for (const auto& [phase, weighing] : found->second) {
                    const std::string age = ages[phase - 1];
                    data.setNumber("DAT" + age, weighing.date);
                    data.setNumber("MAS" + age, weighing.mass);
                    data.setNumber("OUD" + age, weighing.days);
                }
            data.file().Insert();
        }
        data.file().Close();
        animals.Close();
        dict::KillFileManagers();
        rt::setCurrentFolder(previous);
        return exported.string();
    }();
    return folder;
}

// The Ve3 conversion through its window on an empty set: the staging copy
// as it opens, every pass on "&Start", the replace, then "OK".
std::string convertVe3(const fs::path& set) {
    legacy::programState().dataFolder = set.string();
    rhcon::fzFolder() = ve3Animals();
    host().start(rhcon::ConvertData);
    classlib::Window& w = host().window("Convert Ve3 data to Kovantra");
    host().press(w, "?Start");
    const bool done = host().visible(w, "?OK");
    if (done)
        host().press(w, "?OK");
    else if (host().isOpen("Convert Ve3 data to Kovantra"))
        host().close(w);
    dict::KillFileManagers();
    return done ? std::string() : "the conversion did not end";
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
