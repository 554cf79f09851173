// The data files' managers over the generated herd (10,000 animals over ten
// years, with their calvings and calves, cycles, masses, phase records,
// treatments, notes and classifications), each benchmark beside a floor:
// plain SQLite statements doing the same reads and writes on an identical
// copy of the files. The floors of the animal delete and the number change
// are all or nothing over their files as the managers' transactions are
// (bench/herd/FloorJournal.h: the rows written kept in a synced journal, the
// files committed, the journal's removal synced).
//
//   build-<name>/bench/managers/bench_managers
//
// Numbers of one run on a quiet machine (Release, 8 cores, load 0.5; wall,
// then CPU, per operation):
//
//   case                                   managers          floor             ratio (wall)
//   prime and insert an animal             3.2 ms / 1.6 ms   8.2 ms / 6.3 ms   0.39
//   change a number, cascading             6.4 ms / 3.6 ms   10.3 ms / 7.9 ms  0.62  (target <= 1.5)
//   delete an animal with its children     19.0 ms / 7.8 ms  20.1 ms / 9.9 ms  0.95  (target <= 1.5)
//   read every animal in code order (10k)  41.1 ms           39.0 ms           1.05
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/herd/FloorJournal.h"
#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 10000;

std::string code(std::uint32_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "A%05u", n);
    return text;
}

rt::ScriptedMessageHost scripted;

// The generated herd, copied twice: once for the managers, once for the floor.
struct Herd {
    herd::HerdCopies copies{"managers", herd::sharedHerd(kAnimals, 10), scripted, [] {
        // Every file the rules touch exists, so neither side creates one while measured.
        Relate::ZTC10().SetOpenRelated();
        Relate::ZTC10().Open();
        for (const auto& rel : relations())
            if (rel.parent == file::ZTC10 && !fileAt(rel.child).declaration->physicalName.empty())
                access(rel.child).UseFile();
        Relate::ZTC10().Close();
    }};
    const std::filesystem::path& managed = copies.managed;
    const std::filesystem::path& floor = copies.floor;
};

Herd& herd() {
    static Herd h;
    return h;
}

using Floor = herd::SqliteFloor;

// Plain SQLite on the floor's copy.
Floor& floorDb() {
    static Floor f(herd().floor);
    return f;
}

// ---- prime and insert an animal ---------------------------------------------------------

void BM_PrimeInsertAnimal(benchmark::State& state) {
    herd();
    rt::setCurrentFolder(herd().managed);
    Relate::ZTC10().Open();
    static std::uint32_t n = 0;  // repetitions go on with fresh records
    for (auto _ : state) {
        Access::ZTC10().PrimeRecord();
        C10().ANIMALCODE = "N" + code(++n);
        if (Access::ZTC10().Insert()) state.SkipWithError("insert failed");
    }
    Relate::ZTC10().Close();
}
BENCHMARK(BM_PrimeInsertAnimal)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_PrimeInsertAnimal_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* last =
        f.sql(file::ZTC10, "SELECT \"ANIMALNUMBER\" FROM records ORDER BY \"ANIMALNUMBER\" DESC LIMIT 1");
    // A record as a primed buffer holds it: the new number, every other column
    // empty (so no unique key of another animal is copied), blobs as they are.
    std::string columns, values;
    {
        auto* info = f.sql(file::ZTC10, "SELECT name FROM pragma_table_info('records') WHERE name <> 'rid'");
        while (sqlite3_step(info) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
            const std::string quoted = "\"" + name + "\"";
            columns += (columns.empty() ? "" : ", ") + quoted;
            values += (values.empty() ? "" : ", ") + (name == "ANIMALNUMBER"
                                                          ? std::string("?1")
                                                          : "CASE typeof(" + quoted +
                                                                ") WHEN 'text' THEN '' WHEN 'integer' "
                                                                "THEN 0 WHEN 'real' THEN 0.0 ELSE " +
                                                                quoted + " END");
        }
        sqlite3_reset(info);
    }
    auto* reserve = f.sql(file::ZTC10, "INSERT INTO records (" + columns + ") SELECT " + values +
                                           " FROM records WHERE rid = (SELECT min(rid) FROM records)");
    auto* complete = f.sql(file::ZTC10, "UPDATE records SET \"ANIMALCODE\" = ?1 WHERE rid = ?2");
    static std::uint32_t n = 0;  // repetitions go on with fresh records
    for (auto _ : state) {
        sqlite3_step(last);
        const auto next = sqlite3_column_int64(last, 0) + 1;
        sqlite3_reset(last);
        // Reserve the number at once (one commit), then complete the record (another).
        sqlite3_bind_int64(reserve, 1, next);
        if (sqlite3_step(reserve) != SQLITE_DONE) state.SkipWithError("reserve failed");
        sqlite3_reset(reserve);
        const auto rid = sqlite3_last_insert_rowid(f.db(file::ZTC10).db());
        const std::string text = "N" + code(++n);
        sqlite3_bind_text(complete, 1, text.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(complete, 2, rid);
        Floor::run(complete);
    }
}
BENCHMARK(BM_PrimeInsertAnimal_Floor)->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- change an animal's number: it cascades into its phase records --------------------------

std::vector<int> cascadeChildren(bool forDelete) {
    std::vector<int> out;
    for (const auto& rel : relations())
        if (rel.parent == file::ZTC10 && (forDelete ? rel.onDelete : rel.onUpdate) == RelationMode::Cascade)
            out.push_back(rel.child);
    return out;
}

void BM_UpdateAnimalNumberCascades(benchmark::State& state) {
    herd();
    rt::setCurrentFolder(herd().managed);
    Relate::ZTC10().SetOpenRelated();
    Relate::ZTC10().Open();
    static std::uint32_t n = 5000;
    for (auto _ : state) {
        C10().ANIMALNUMBER = ++n;
        Access::ZTC10().Fetch(0);
        Relate::ZTC10().Save();
        C10().ANIMALNUMBER = n + 100000;
        if (Relate::ZTC10().Update()) state.SkipWithError("update failed");
    }
    Relate::ZTC10().Close();
}
BENCHMARK(BM_UpdateAnimalNumberCascades)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_UpdateAnimalNumberCascades_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    // Each file's rows of the animal: kept as the undo, then renumbered.
    struct Renumber {
        int file;
        sqlite3_stmt* old;
        sqlite3_stmt* update;
    };
    std::vector<Renumber> files;
    std::vector<int> order = cascadeChildren(false);
    order.push_back(file::ZTC10);  // the children first, as the rules write them
    for (int c : order)
        files.push_back({c, f.sql(c, "SELECT * FROM records WHERE \"ANIMALNUMBER\" = ?1"),
                         f.sql(c, "UPDATE records SET \"ANIMALNUMBER\" = ?1 WHERE \"ANIMALNUMBER\" = ?2")});
    herd::FloorJournal journal(herd().floor / "floor-cascade.journal");
    static std::uint32_t n = 5000;
    for (auto _ : state) {
        ++n;
        for (const Renumber& r : files) {
            journal.enlist(f.db(r.file).db());
            sqlite3_bind_int64(r.old, 1, n);
            journal.keepRows(r.old);
            sqlite3_bind_int64(r.update, 1, n + 100000);
            sqlite3_bind_int64(r.update, 2, n);
            Floor::run(r.update);
        }
        if (!journal.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_UpdateAnimalNumberCascades_Floor)->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- delete an animal with its calvings, calves, cycles, masses and phase records -----------

void BM_DeleteAnimalWithChildren(benchmark::State& state) {
    herd();
    rt::setCurrentFolder(herd().managed);
    Relate::ZTC10().SetOpenRelated();
    Relate::ZTC10().Open();
    static std::uint32_t n = 0;  // repetitions go on with fresh records
    for (auto _ : state) {
        C10().ANIMALNUMBER = ++n;
        Access::ZTC10().Fetch(0);
        if (Relate::ZTC10().Delete(false)) state.SkipWithError("delete failed");
    }
    Relate::ZTC10().Close();
}
BENCHMARK(BM_DeleteAnimalWithChildren)->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_DeleteAnimalWithChildren_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    herd::FloorJournal journal(herd().floor / "floor-delete.journal");
    static std::uint32_t n = 0;  // repetitions go on with fresh records
    for (auto _ : state) {
        ++n;
        sqlite3_value* number = nullptr;
        {
            sqlite3_stmt* s = f.sql(file::ZTC10, "SELECT ?1");
            sqlite3_bind_int64(s, 1, n);
            sqlite3_step(s);
            number = sqlite3_value_dup(sqlite3_column_value(s, 0));
            sqlite3_reset(s);
        }
        herd::deleteCascading(f, journal, file::ZTC10, {{"\"ANIMALNUMBER\"", number}});
        sqlite3_value_free(number);
        if (!journal.commit()) state.SkipWithError("commit failed");
    }
}
BENCHMARK(BM_DeleteAnimalWithChildren_Floor)->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- read every animal in code order ---------------------------------------------------------

void BM_ReadAllAnimalsInCodeOrder(benchmark::State& state) {
    herd();
    rt::setCurrentFolder(herd().managed);
    Access::ZTC10().Open();
    long rows = 0;
    for (auto _ : state) {
        Access::ZTC10().SetOrder(1);  // ANIMALCODEKEY
        while (Access::ZTC10().TryNext() == 0) ++rows;
    }
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
    Access::ZTC10().Close();
}
BENCHMARK(BM_ReadAllAnimalsInCodeOrder)->Unit(benchmark::kMillisecond);

void BM_ReadAllAnimalsInCodeOrder_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* all = f.sql(
        file::ZTC10,
        "SELECT * FROM records WHERE \"ANIMALCODE\" <> '' ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    long rows = 0;
    for (auto _ : state) {
        while (sqlite3_step(all) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(all); ++c)
                benchmark::DoNotOptimize(sqlite3_column_blob(all, c));
        }
        sqlite3_reset(all);
    }
    state.counters["rows"] =
        benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadAllAnimalsInCodeOrder_Floor)->Unit(benchmark::kMillisecond);

}  // namespace
