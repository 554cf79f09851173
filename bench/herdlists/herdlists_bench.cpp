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
// - those pages on to one PDF (the preview's writer reading the page files)
//   against Qt painting the same page items from memory into one PDF;
// - the national scheme's weigh list of a birth group of 5,000 animals with
//   four weighings each (the group and its weighings are added to the
//   generated herd before it is copied) against plain SQLite reading what
//   the lines carry (the group's animals by code, each one's herd and breed,
//   its weighings of the period and the phase record of each weighing's
//   date) and the same lines written with stdio.
//
// Measured on 18 December 2026 on the 8-core machine shared with other
// builds, run with nice -n 10, seconds a run (wall; CPU ratios beside), on
// the herd with its breeding groups, user marks, varied masses, feeding
// statuses and breeding values (load about 4; beside, the ratios at load 10,
// and at load 21 before the last two were added):
//
//   birth-group lists, 105 pages     3.282  floor 2.160  ratio 1.52 (CPU 1.52)   1.51  1.24
//   those pages to PDF               0.507  floor 0.474  ratio 1.07 (CPU 1.07)   1.12  1.19
//   attention rebuild                0.236  floor 0.132  ratio 1.79 (CPU 1.79)   1.97  1.87
//   weigh list, 5,000 x 4 = 20,000   0.470  floor 0.500  ratio 0.94 (CPU 0.92)   0.90  0.90
//
// Before (17 December, load about 15): birth groups 1.55, attention 2.06, the
// weigh list 2.20 before its walk ran in a read pass (0.92 after).
//
// The attention floor inserts 5,276 rows where the system's list holds 2,311
// (the floor's reasons are a rough stand-in), so its ratio flatters neither.
// The weigh list reads each herd and breed once a run and an animal's phase
// records once (they were read again for every animal and every weighing:
// 5.4 times its lighter floor before); its floor reads them per animal and
// per weighing, as plain statements would.
//
//   build/bench/herdlists/bench_herdlists
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/PdfFloor.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/ReportBench.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "herdlists/HerdLists.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/PageFile.h"
#include "platform/report/output/PageRenderer.h"
#include "platform/report/output/PdfWriter.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;

constexpr const char* kWeighGroup = "W5K";
constexpr int kWeighAnimals = 5000;
constexpr int kWeighYear = 2030;  // after every generated weighing, so the period holds only the added four

rt::ScriptedMessageHost scripted;

herd::Ratios ratios{{"birth groups", "birth groups floor"},
                    {"pages to pdf", "pages to pdf floor"},
                    {"attention", "attention floor"},
                    {"weigh list", "weigh list floor"}};

std::int32_t weighDay(int weighing) {
    return static_cast<std::int32_t>(rt::dayNumber(kWeighYear, 2 + 3 * weighing, 1));
}

// The weigh list's birth group: the first 5,000 animals the list takes (in
// the herd, not dead) moved into a group of their own, each weighed four
// times in the weigh year, in one transaction.
void addWeighGroup() {
    FileAccessClass& groups = Access::ZTG10();
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& weighings = Access::ZTM10();
    for (FileAccessClass* file : {&groups, &animals, &weighings}) {
        file->Open();
        file->UseFile();
    }
    storage::KeyedFile* const files[] = {groups.File(), animals.File(), weighings.File()};
    storage::logout(std::chrono::seconds(5), files);
    groups.ClearBuffer();
    G10().GROUPCODE = kWeighGroup;
    G10().GROUPDESCRIPTION = "Weigh-list bench group";
    groups.Insert();
    animals.SetOrder(-1);
    animals.ClearBuffer();
    for (int n = 0; n < kWeighAnimals && animals.TryNext() == 0;) {
        if (C10().BREEDINGSTATUS == 9 || C10().ANIMALCLASS > 100 || C10().FATALMARK != 0) continue;
        C10().GROUPCODE = kWeighGroup;
        animals.Update();
        for (int w = 0; w < 4; ++w) {
            weighings.ClearBuffer();
            M10().ANIMALNUMBER = C10().ANIMALNUMBER;
            M10().RECORDDATE = weighDay(w);
            M10().MASS = static_cast<std::uint16_t>(180 + 60 * w);
            weighings.Insert();
        }
        ++n;
    }
    storage::commit();
    for (FileAccessClass* file : {&weighings, &animals, &groups}) file->Close();
}

struct Herd {
    herd::HerdCopies copies{"herdlists", herd::sharedHerd(kAnimals, kYears), scripted, [] {
        herd::prepareReportCopy();
        addWeighGroup();
    }};
    std::vector<report::Page> kept;  // the pages of the last birth-group run, for the PDF floor
};

Herd& herd() {
    static Herd h;
    return h;
}

// The preview's part as a PDF: the page files on to one PDF, timed; the
// pages are also kept in memory for the floor.
int pagesToPdf(const report::PageQueue& queue, report::Report*, report::PremierePreviewerOptions&) {
    Herd& h = herd();
    {
        herd::Timed timed("pages to pdf");
        report::writePdf(queue, (h.copies.root / "birthgroups.pdf").string());
    }
    h.kept.clear();
    for (const std::string& file : queue)
        if (auto page = report::readPageFile(rt::clip(file))) h.kept.push_back(std::move(*page));
    return 0;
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
    herd();
    herd::PageCounter pages;
    for (auto _ : state) {
        herd::Timed run("birth groups");
        state.SetIterationTime(timed(vlk3a::PrnBirthGroups, "Print Birth Groups / Calving Seasons",
                                     [](classlib::HeadlessHost& host, classlib::Window& w) {
                                         host.press(w, "?PRINT");  // the whole range, as proposed
                                     }));
    }
    state.counters["pages"] = static_cast<double>(pages.pages());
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
        herd::Timed timed("birth groups floor");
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

// The birth-group list run once more, its pages written on to one PDF (only
// the writing is timed, inside the preview's place).
void BM_BirthGroupsPdf(benchmark::State& state) {
    Herd& h = herd();
    classlib::registerProcedure<report::PremiereSignature>("Premiere", pagesToPdf);
    for (auto _ : state)
        timed(vlk3a::PrnBirthGroups, "Print Birth Groups / Calving Seasons",
              [](classlib::HeadlessHost& host, classlib::Window& w) { host.press(w, "?PRINT"); });
    classlib::unregisterProcedure("Premiere");
    state.counters["pages"] = static_cast<double>(h.kept.size());
}
BENCHMARK(BM_BirthGroupsPdf)->Iterations(2)->Unit(benchmark::kMillisecond);

// Floor: the same page items painted from memory into one PDF in memory.
void BM_BirthGroupsPdf_Floor(benchmark::State& state) {
    report::ensureGuiApplication();
    const std::vector<report::Page>& all = herd().kept;
    for (auto _ : state) {
        herd::Timed timed("pages to pdf floor");
        benchmark::DoNotOptimize(herd::paintPdf(all));
    }
    state.counters["pages"] = static_cast<double>(all.size());
}
BENCHMARK(BM_BirthGroupsPdf_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_AttentionRebuild(benchmark::State& state) {
    herd();
    for (auto _ : state) {
        herd::Timed run("attention");
        state.SetIterationTime(timed(vlk3a::PrnAttentionList, "Attention List",
                                     [](classlib::HeadlessHost& host, classlib::Window& w) {
                                         for (const char* box : {"?LOC:CYCLE21", "?LOC:CYCLE42", "?LOC:NOTCYCLING",
                                                                 "?LOC:NOTBRED", "?LOC:NOTINCALF", "?LOC:PREGCHECK",
                                                                 "?LOC:PRINTHAPPENINGS"})
                                             host.press(w, box);
                                         host.press(w, "?Update");
                                         host.press(w, "?Close");
                                     }));
    }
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
        herd::Timed timed("attention floor");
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
    for (auto _ : state) {
        herd::Timed run("weigh list");
        state.SetIterationTime(timed(vlk3a::WriteIntergisWeights, "Write Intergis Weights",
                                     [](classlib::HeadlessHost& host, classlib::Window& w) {
                                         host.type(w, "?LOC:GROUPCODE", kWeighGroup);
                                         host.type(w, "?LOC:WEIGHDATE", rt::format(weighDay(0), "@d17"));
                                         host.type(w, "?LOC:TOWEIGHDATE", rt::format(weighDay(3), "@d17"));
                                         host.press(w, "?OK");
                                     }));
    }
}
BENCHMARK(BM_IntergisWeighList)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IntergisWeighList_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves = f.sql(file::ZTC10,
                         "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"MRIDNUMBER\", \"DATEOFBIRTH\", \"HERDCODE\", "
                         "\"BREEDCODE\", \"SEX\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", \"FATALMARK\" FROM records "
                         "WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, rid");
    auto* herdRow = f.sql(file::ZTH10,
                          "SELECT \"BREEDERNUMBER\", \"WEIGHLISTBUNDLENR\" FROM records "
                          "WHERE \"HERDCODE\" = ?1 COLLATE KVNOCASE");
    auto* breed = f.sql(file::ZTB10,
                        "SELECT \"OFFICIALBREEDCODE\" FROM records WHERE \"BREEDCODE\" = ?1 COLLATE KVNOCASE");
    auto* weighings = f.sql(file::ZTM10,
                            "SELECT \"RECORDDATE\", \"MASS\", \"DAMMASS\", \"REARSTATUS\", \"FEEDSTATUS\" "
                            "FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"RECORDDATE\" BETWEEN ?2 AND ?3 "
                            "ORDER BY \"RECORDDATE\"");
    auto* phase = f.sql(file::ZTP10,
                        "SELECT \"PHASENUMBER\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"RECORDDATE\" = ?2");
    const auto text = [](sqlite3_stmt* s, int column) {
        const unsigned char* value = sqlite3_column_text(s, column);
        return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    const std::string path = (h.copies.root / "weighlist.floor").string();
    std::size_t lines = 0;
    for (auto _ : state) {
        herd::Timed timed("weigh list floor");
        std::FILE* out = std::fopen(path.c_str(), "wb");
        lines = 0;
        herd::SqliteFloor::rows(calves, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int64(s, 7) == 9 || sqlite3_column_int64(s, 8) > 100 || sqlite3_column_int64(s, 9) != 0)
                return;
            const std::int64_t number = sqlite3_column_int64(s, 0);
            std::string breeder, official;
            std::int64_t bundle = 0;
            herd::SqliteFloor::rows(herdRow, [&](sqlite3_stmt* r) {
                breeder = text(r, 0);
                bundle = sqlite3_column_int64(r, 1) % 99 + 1;
            }, text(s, 4));
            herd::SqliteFloor::rows(breed, [&](sqlite3_stmt* r) { official = text(r, 0); }, text(s, 5));
            herd::SqliteFloor::rows(weighings, [&](sqlite3_stmt* m) {
                const std::int64_t date = sqlite3_column_int64(m, 0);
                std::int64_t phaseNumber = 0;
                herd::SqliteFloor::rows(phase, [&](sqlite3_stmt* p) { phaseNumber = sqlite3_column_int64(p, 0); },
                                        number, date);
                std::fprintf(out, "%-10.10s%-3.3s%02lld%02lld%-3.3s%-10.10s%-10.10s%08lld%03lld%04lld%08lld%c%-2.2s%-2.2s\r\n",
                             breeder.c_str(), official.c_str(), static_cast<long long>(bundle),
                             static_cast<long long>(phaseNumber), official.c_str(), text(s, 1).c_str(),
                             text(s, 2).c_str(), static_cast<long long>(sqlite3_column_int64(s, 3)),
                             static_cast<long long>(sqlite3_column_int64(m, 1)),
                             static_cast<long long>(sqlite3_column_int64(m, 2)), static_cast<long long>(date),
                             sqlite3_column_int64(s, 6) == 1 ? 'F' : 'M', text(m, 3).c_str(), text(m, 4).c_str());
                ++lines;
            }, number, static_cast<std::int64_t>(weighDay(0)), static_cast<std::int64_t>(weighDay(3)));
        }, std::string(kWeighGroup));
        std::fclose(out);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_IntergisWeighList_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
