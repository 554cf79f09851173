// The herd lists over the generated herd (50,000 animals, 20 seasons), each as
// a user runs it on the headless host, beside its floor in the same run on an
// identical copy:
// - the birth-group list of every group (the set-up window's fill of the work
//   file and PrintBirthGroups onto page files; the preview only counts the
//   pages) against plain SQLite reading the same rows in the same order: the
//   animals by group and code, each one's performance-phase records and its
//   birth calving;
// - the attention list rebuilt with every reproduction reason and the
//   happenings against plain SQLite reading the animals and their treatments
//   and inserting the same number of rows into a twin of the list, in one
//   transaction;
// - the national scheme's weigh list of the latest season's birth group
//   (every weighing of its calves) against plain SQLite reading the group's
//   weighings and the same lines written with stdio.
//
// Measured on 17 December 2026 on the 8-core machine, quiet, seconds a run
// (wall, CPU about the same):
//
//   birth-group lists, 106 pages   2.01   floor 2.26   ratio 0.89
//   attention rebuild              0.242  floor 0.129  ratio 1.9
//   Intergis weigh list, 7,508 lines 0.282 floor 0.052 ratio 5.4
//
// The attention floor inserts 5,276 rows where the system's list holds 2,311
// (the floor's reasons are a rough stand-in), so its ratio flatters neither.
//
//   build/bench/herdlists/bench_herdlists
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "shared/Globals.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kLastYear = 2025;  // the generator's last season

rt::ScriptedMessageHost scripted;

struct Herd {
    herd::HerdCopies copies{"herdlists", herd::sharedHerd(kAnimals, kYears), scripted, [] {
        names::W50 = (rt::currentFolder() / "ZtW50").string();
        herd::nameProgramFiles();
        shared::GLO().PROGRAMDIR = rt::currentFolder().string();
        shared::GLO().DATADIR = rt::currentFolder().string();
        Access::ZTW50().UseFile();  // the work file exists before anything is measured
    }};
    std::size_t pages = 0;
};

Herd& herd() {
    static Herd h;
    return h;
}

int countPages(const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions&) {
    herd().pages = queue.size();
    return 0;
}

// The latest season's birth group, as the generator names it.
std::string latestGroup() {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", (kLastYear - 1) % 1000);
    return text;
}

// Runs a window to its end and returns the seconds it took.
template <class Steps>
double timed(void (*procedure)(), const char* title, Steps&& steps) {
    const auto start = std::chrono::steady_clock::now();
    classlib::HeadlessHost host;
    host.start(procedure);
    classlib::Window& w = host.window(title);
    steps(host, w);
    while (host.isOpen("Progress...") || host.isOpen(title)) host.advance(std::chrono::milliseconds(100));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BirthGroups(benchmark::State& state) {
    Herd& h = herd();
    classlib::registerProcedure<report::PremiereSignature>("Premiere", countPages);
    for (auto _ : state)
        state.SetIterationTime(timed(vlk3a::PrnBirthGroups, "Print Birth Groups / Calving Seasons",
                                     [](classlib::HeadlessHost& host, classlib::Window& w) {
                                         host.press(w, "?PRINT");  // the whole range, as proposed
                                     }));
    classlib::unregisterProcedure("Premiere");
    state.counters["pages"] = static_cast<double>(h.pages);
}
BENCHMARK(BM_BirthGroups)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BirthGroups_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\" FROM records "
                          "ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* phases = f.sql(file::ZTP10, "SELECT \"PHASENUMBER\", \"CORRECTEDMASS\" FROM records WHERE \"ANIMALNUMBER\" = ?1");
    auto* calf = f.sql(file::ZTC16, "SELECT \"CALVINGNUMBER\" FROM records WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
    auto* calving = f.sql(file::ZTC15,
                          "SELECT \"LACTNUMBER\", \"COWMASS\" FROM records WHERE \"CALVINGNUMBER\" = ?1");
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        std::int64_t mass = 0;
        herd::SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            ++rows;
            herd::SqliteFloor::rows(phases, [&](sqlite3_stmt* p) { mass += sqlite3_column_int64(p, 1); },
                                    static_cast<std::int64_t>(sqlite3_column_int64(s, 0)));
            std::int64_t calvingNumber = 0;
            herd::SqliteFloor::rows(calf, [&](sqlite3_stmt* c) { calvingNumber = sqlite3_column_int64(c, 0); },
                                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))));
            herd::SqliteFloor::rows(calving, [&](sqlite3_stmt* c) { mass += sqlite3_column_int64(c, 1); },
                                    calvingNumber);
        });
        benchmark::DoNotOptimize(mass);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_BirthGroups_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_AttentionRebuild(benchmark::State& state) {
    herd();
    for (auto _ : state)
        state.SetIterationTime(timed(vlk3a::PrnAttentionList, "Attention List",
                                     [](classlib::HeadlessHost& host, classlib::Window& w) {
                                         for (const char* box : {"?LOC:CYCLE21", "?LOC:CYCLE42", "?LOC:NOTCYCLING",
                                                                 "?LOC:NOTBRED", "?LOC:NOTINCALF", "?LOC:PREGCHECK",
                                                                 "?LOC:PRINTHAPPENINGS"})
                                             host.press(w, box);
                                         host.press(w, "?Update");
                                         host.press(w, "?Close");
                                     }));
    state.counters["rows"] = static_cast<double>(Access::ZTA30().Records());
}
BENCHMARK(BM_AttentionRebuild)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AttentionRebuild_Floor(benchmark::State& state) {
    Herd& h = herd();
    h.copies.floorTakes(file::ZTA30);  // the list's file is made by its first rebuild
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"SEX\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", "
                          "\"LASTBREDDATE\", \"LASTCALVINGDATE\" FROM records");
    auto* treatments = f.sql(file::ZTV20, "SELECT \"AILMENTCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1");
    auto* clear = f.sql(file::ZTA30, "DELETE FROM records");
    auto* add = f.sql(file::ZTA30,
                      "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"ATTENTIONREASON\", \"HAPPENINGSCODE\", "
                      "\"ATTENTIONCODE\") VALUES (?1, ?2, ?3, ?4, ?5)");
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        f.exec(file::ZTA30, "BEGIN");
        herd::SqliteFloor::run(clear);
        herd::SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int64(s, 3) == 9 || sqlite3_column_int64(s, 4) > 100) return;
            const std::int64_t number = sqlite3_column_int64(s, 0);
            const std::string code(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            int treated = 0;
            herd::SqliteFloor::rows(treatments, [&](sqlite3_stmt*) { ++treated; }, number);
            // One row an animal that needs attention (a female, or any treated one).
            if (sqlite3_column_int64(s, 2) != 1 && treated == 0) return;
            herd::SqliteFloor::run(add, number, code, std::string("Not Cycling"), std::string(),
                                   std::string(" _03"));
            ++rows;
        });
        f.exec(file::ZTA30, "COMMIT");
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_AttentionRebuild_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_IntergisWeighList(benchmark::State& state) {
    herd();
    const std::string group = latestGroup();
    for (auto _ : state)
        state.SetIterationTime(timed(vlk3a::WriteIntergisWeights, "Write Intergis Weights",
                                     [&group](classlib::HeadlessHost& host, classlib::Window& w) {
                                         host.type(w, "?LOC:GROUPCODE", group);
                                         host.type(w, "?LOC:WEIGHDATE", rt::format(rt::dayNumber(1990, 1, 1), "@d17"));
                                         host.type(w, "?LOC:TOWEIGHDATE",
                                                   rt::format(rt::dayNumber(kLastYear + 1, 12, 31), "@d17"));
                                         host.press(w, "?OK");
                                     }));
}
BENCHMARK(BM_IntergisWeighList)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IntergisWeighList_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves = f.sql(file::ZTC10,
                         "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"MRIDNUMBER\", \"DATEOFBIRTH\" FROM records "
                         "WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE");
    auto* weighings = f.sql(file::ZTM10,
                            "SELECT \"RECORDDATE\", \"MASS\", \"PHASENUMBER\" FROM records WHERE \"ANIMALNUMBER\" = ?1 "
                            "ORDER BY \"RECORDDATE\"");
    const std::string path = (h.copies.root / "weighlist.floor").string();
    std::size_t lines = 0;
    for (auto _ : state) {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        lines = 0;
        herd::SqliteFloor::rows(calves, [&](sqlite3_stmt* s) {
            const std::int64_t number = sqlite3_column_int64(s, 0);
            const char* code = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            const char* id = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            herd::SqliteFloor::rows(weighings, [&](sqlite3_stmt* m) {
                std::fprintf(out, "%-14.14s%-10.10s%08lld%04lld%02lld\r\n", code, id,
                             static_cast<long long>(sqlite3_column_int64(m, 0)),
                             static_cast<long long>(sqlite3_column_int64(m, 1)),
                             static_cast<long long>(sqlite3_column_int64(m, 2)));
                ++lines;
            }, number);
        }, latestGroup());
        std::fclose(out);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_IntergisWeighList_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
