// The official reports over the generated herd (50,000 animals, 20 seasons):
// - the Intergis birth export of one breed's calves of every season through
//   the birth-notification window on the headless host (Fill, Select All,
//   Write Intergis, Print: calf-book numbers, the work rows and the file in
//   one pass; every calf record asks for a notification);
// - a Simmentaler grid of 2,000 calves from the work file onto page files;
// - the weighings list of 5,000 tagged animals over the whole period.
// The preview only counts the pages; pages are counted beside the time.
// Each case has its floor in the same run, on an identical copy of the herd:
// plain SQLite reading the same rows in the same order (and, for the export,
// writing the same work rows, numbers and lines with stdio, in one
// transaction). The ratios are printed when the program ends.
//
// 17 December 2026, 8-core machine shared with other builds (load 20-25),
// nice -n 10, seconds a run (wall; CPU ratio beside):
//
//   birth export, 1,565 calves numbered   1.54  floor 0.356  ratio 4.3 (6.4)
//     (the numbers went in one transaction each before: 102 s)
//   Simmentaler grid, 2,000 calves, 201 pages  0.91  floor 0.142  6.4 (5.6)
//   weights of 5,000 tagged animals, 685 pages 5.04  floor 0.269  18.7 (22)
//     (8.14 before the animal file handed over only the tagged animals and
//     each row was loaded from the read that found it; the floor lays out
//     no page)
//
//   build/bench/official/bench_official
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/ReportBench.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/storage/Transaction.h"
#include "shared/StraightWrite.h"
#include "shared/WorkFileClearing.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kLastYear = 2025;  // the generator's last season
constexpr int kGridCalves = 2000;
constexpr int kTagged = 5000;

rt::ScriptedMessageHost scripted;

herd::Ratios ratios{
    {"birth export", "birth export floor"}, {"grid 2000", "grid 2000 floor"}, {"weights", "weights floor"}};

const char* text(sqlite3_stmt* s, int column) {
    const unsigned char* value = sqlite3_column_text(s, column);
    return value ? reinterpret_cast<const char*>(value) : "";
}

// Every calf record asks for a birth notification; the first animals are
// tagged (in one transaction: a write each would wait on the disk each).
void prepare() {
    herd::prepareReportCopy();
    FileAccessClass& calves = Access::ZTC16();
    FileAccessClass& animals = Access::ZTC10();
    FileAccessClass& breeds = Access::ZTB10();
    calves.Open();
    animals.Open();
    breeds.Open();
    calves.UseFile();
    animals.UseFile();
    breeds.UseFile();
    storage::KeyedFile* const files[] = {calves.File(), animals.File(), breeds.File()};
    storage::logout(std::chrono::seconds(5), files);
    // The exported breed has a calf book with room for every calf.
    breeds.ClearBuffer();
    B10().BREEDCODE = "SIM";
    if (breeds.TryFetch(shared::keyIndex("B10:BREEDCODEKEY")) == 0) {
        B10().CURRENTCALFBOOKPREFIX = "SM";
        B10().CURRENTSTARTINGNUMBER = 1;
        B10().CURRENTENDINGNUMBER = 60000;
        B10().LASTUSEDNUMBER = 0;
        breeds.TryUpdate();
    }
    calves.SetOrder(-1);
    calves.ClearBuffer();
    while (calves.TryNext() == 0) {
        C16().PRINTBIRTHNOTIFICATION = 1;
        calves.TryUpdate();
    }
    animals.SetOrder(-1);
    animals.ClearBuffer();
    for (int n = 0; n < kTagged && animals.TryNext() == 0; ++n) {
        C10().MARKRECORD = "1";
        animals.TryUpdate();
    }
    storage::commit();
    breeds.Close();
    animals.Close();
    calves.Close();
}

struct Herd {
    herd::HerdCopies copies{"official", herd::sharedHerd(kAnimals, kYears), scripted, prepare};
};

Herd& herd() {
    static Herd h;
    return h;
}

std::int32_t firstDay() {
    return static_cast<std::int32_t>(rt::dayNumber(kLastYear - kYears + 1, 1, 1));
}
std::int32_t lastDay() {
    return static_cast<std::int32_t>(rt::dayNumber(kLastYear, 12, 31));
}

void waitForReport(classlib::HeadlessHost& host) {
    while (host.isOpen("Progress...")) host.advance(std::chrono::milliseconds(100));
}

void BM_IntergisBirthExport(benchmark::State& state) {
    herd();
    for (auto _ : state) {
        herd::Timed timed("birth export");
        classlib::HeadlessHost host;
        host.start([] { vlk3b::PrnBirthNotifications(); });
        classlib::Window& w = host.window("Set up Birth Notifications");
        host.type(w, "?LOC:BREEDCODE", "SIM");
        // The form-type picker opens by itself once the breed is taken; a file export needs no form.
        host.press(host.window("Select a Birth Notification"), "?Close");
        host.type(w, "?LOC:STARTDATE", rt::format(firstDay(), "@d17"));
        host.type(w, "?LOC:TODATE", rt::format(lastDay(), "@d17"));
        host.press(w, "?FILLLIST");
        host.press(w, "?SELECTALL");
        host.press(w, "?LOC:INTERGIS");
        host.press(w, "?PRINT");
        host.settle();
    }
    // The lines of the file the run put in place, and what it said.
    std::size_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(herd().copies.managed))
        if (entry.path().filename().string().rfind("Anim", 0) == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            for (std::string line; std::getline(in, line);) ++lines;
        }
    state.counters["lines"] = static_cast<double>(lines);
    for (const auto& shown : scripted.shown()) std::fprintf(stderr, "%s\n", shown.box.text.c_str());
}
BENCHMARK(BM_IntergisBirthExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same calves read by breed and code, each one's calf record, calving,
// herd, dam and sire, a work row written and tagged, the calf numbered and
// its line written with stdio, in one transaction on each file.
void BM_IntergisBirthExport_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"DAMCODE\", \"SIRENUMBER\", "
              "\"DATEOFBIRTH\", \"SEX\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", \"CALFBOOKNUMBER\" "
              "FROM records WHERE \"BREEDCODE\" = ?1 COLLATE KVNOCASE AND \"DATEOFBIRTH\" BETWEEN ?2 AND ?3 "
              "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE");
    auto* calf = f.sql(file::ZTC16,
                       "SELECT \"CALVINGNUMBER\", \"PRINTBIRTHNOTIFICATION\" FROM records "
                       "WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
    auto* calving = f.sql(file::ZTC15, "SELECT \"COWMASS\" FROM records WHERE \"CALVINGNUMBER\" = ?1");
    auto* herdRow =
        f.sql(file::ZTH10, "SELECT \"BREEDERNUMBER\" FROM records WHERE \"HERDCODE\" = ?1 COLLATE KVNOCASE");
    // The code and number keys are optional (partial indexes over codes not blank and numbers not 0): the
    // look-ups name that condition so SQLite uses the index instead of scanning the file for every calf.
    auto* dam = f.sql(file::ZTC10,
                      "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE "
                      "AND \"ANIMALCODE\" <> ''");
    auto* sire =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add =
        f.sql("ZtW50_T1",
              "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"HERDCODE\", \"BIRTHDATE\", \"SEX\", "
              "\"SIRECODE\", \"DAMCODE\", \"BREDNUMBER\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)");
    auto* tag = f.sql("ZtW50_T1", "UPDATE records SET \"BREDNUMBER\" = 1");
    auto* number = f.sql(file::ZTC10,
                         "UPDATE records SET \"CALFBOOKNUMBER\" = ?1 "
                         "WHERE \"ANIMALNUMBER\" = ?2 AND \"ANIMALNUMBER\" <> 0");
    auto* lastUsed = f.sql(file::ZTB10,
                           "SELECT \"CURRENTCALFBOOKPREFIX\", \"LASTUSEDNUMBER\" FROM records "
                           "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    auto* counter = f.sql(file::ZTB10,
                          "UPDATE records SET \"LASTUSEDNUMBER\" = ?1 "
                          "WHERE \"BREEDCODE\" = 'SIM' COLLATE KVNOCASE");
    const std::string path = (h.copies.root / "births.floor").string();
    std::size_t lines = 0;
    for (auto _ : state) {
        herd::Timed timed("birth export floor");
        lines = 0;
        std::string prefix;
        long next = 0;
        f.exec(file::ZTB10, "BEGIN");
        herd::SqliteFloor::rows(lastUsed, [&](sqlite3_stmt* b) {
            prefix = text(b, 0);
            next = static_cast<long>(sqlite3_column_int64(b, 1));
        });
        f.exec(file::ZTC10, "BEGIN");
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        herd::SqliteFloor::rows(
            calves,
            [&](sqlite3_stmt* s) {
                if (sqlite3_column_int64(s, 7) == 9 || sqlite3_column_int64(s, 8) > 100) return;
                std::int64_t calvingNumber = 0, asked = 0;
                herd::SqliteFloor::rows(
                    calf,
                    [&](sqlite3_stmt* c) {
                        calvingNumber = sqlite3_column_int64(c, 0);
                        asked = sqlite3_column_int64(c, 1);
                    },
                    std::string(text(s, 1)));
                if (asked == 0) return;
                std::int64_t mass = 0;
                herd::SqliteFloor::rows(
                    calving, [&](sqlite3_stmt* c) { mass = sqlite3_column_int64(c, 0); }, calvingNumber);
                std::string breeder, damCode, sireCode;
                herd::SqliteFloor::rows(
                    herdRow, [&](sqlite3_stmt* c) { breeder = text(c, 0); }, std::string(text(s, 2)));
                herd::SqliteFloor::rows(
                    dam, [&](sqlite3_stmt* c) { damCode = text(c, 0); }, std::string(text(s, 3)));
                herd::SqliteFloor::rows(
                    sire, [&](sqlite3_stmt* c) { sireCode = text(c, 0); }, sqlite3_column_int64(s, 4));
                herd::SqliteFloor::run(add, sqlite3_column_int64(s, 0), std::string(text(s, 1)),
                                       std::string(text(s, 2)), sqlite3_column_int64(s, 5),
                                       sqlite3_column_int64(s, 6), sireCode, damCode);
                std::string book = text(s, 9);
                if (book.empty()) {
                    book = prefix + " " + std::to_string(++next);
                    herd::SqliteFloor::run(number, book, sqlite3_column_int64(s, 0));
                }
                std::fprintf(out, "%-7.7s%-14.14s%-14.14s%-14.14s%08lld%1lld%04lld%-12.12s\r\n",
                             breeder.c_str(), text(s, 1), damCode.c_str(), sireCode.c_str(),
                             static_cast<long long>(sqlite3_column_int64(s, 5)),
                             static_cast<long long>(sqlite3_column_int64(s, 6)), static_cast<long long>(mass),
                             book.c_str());
                ++lines;
            },
            std::string("SIM"), static_cast<std::int64_t>(firstDay()), static_cast<std::int64_t>(lastDay()));
        herd::SqliteFloor::run(tag);
        std::fclose(out);
        herd::SqliteFloor::run(counter, static_cast<std::int64_t>(next));
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        f.exec(file::ZTC10, "COMMIT");
        f.exec(file::ZTB10, "COMMIT");
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_IntergisBirthExport_Floor)->Iterations(1)->Unit(benchmark::kMillisecond);

// The work rows of the first calves (animals with a dam), as the set-up leaves them.
void writeGridRows() {
    FileAccessClass& rows = Access::ZTW50();
    rows.Open();
    shared::clearWorkFile(rows);
    FileAccessClass& animals = Access::ZTC10();
    animals.Open();
    animals.SetOrder(-1);
    animals.ClearBuffer();
    // In one transaction, as the set-up window writes them (a commit each would wait on the disk each).
    shared::inWorkFileTransaction([&] {
        for (int n = 0; n < kGridCalves && animals.TryNext() == 0;) {
            if (C10().DAMCODE.clipped().empty()) continue;
            rows.ClearBuffer();
            W50().ANIMALNUMBER = C10().ANIMALNUMBER;
            W50().HERDCODE = C10().HERDCODE.view();
            W50().BREEDCODE = C10().BREEDCODE.view();
            W50().ANIMALCODE = C10().ANIMALCODE.view();
            W50().FORREGISTRATION = "1";
            if (rows.TryInsert() != 0) return false;
            ++n;
        }
        return true;
    });
    animals.Close();
    rows.Close();
}

void BM_SimmentalerGrid2000(benchmark::State& state) {
    herd();
    herd::PageCounter pages;
    double seconds = 0;
    for (auto _ : state) {
        herd::Timed timed("grid 2000");
        classlib::HeadlessHost host;
        const auto start = std::chrono::steady_clock::now();
        host.start([] {
            writeGridRows();
            vlk3b::PrintSimmentalerBN();
        });
        waitForReport(host);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    pages.count(state, seconds);
}
BENCHMARK(BM_SimmentalerGrid2000)->Iterations(2)->Unit(benchmark::kMillisecond);

// The first 2,000 animals with a dam in file order, and what each grid row
// shows of them: the calf, its dam by code and sire by number, its calf
// record and the calving.
void BM_SimmentalerGrid2000_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* calves =
        f.sql(file::ZTC10,
              "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"DAMCODE\", \"SIRENUMBER\", \"DATEOFBIRTH\", "
              "\"NAME\", \"REGISTRATIONNUMBER\" FROM records WHERE \"DAMCODE\" <> '' ORDER BY rid LIMIT ?1");
    // On the partial indexes of the code and number keys, as in the export's floor.
    auto* dam = f.sql(file::ZTC10,
                      "SELECT \"NAME\", \"REGISTRATIONNUMBER\" FROM records "
                      "WHERE \"ANIMALCODE\" = ?1 COLLATE KVNOCASE AND \"ANIMALCODE\" <> ''");
    auto* sire = f.sql(file::ZTC10,
                       "SELECT \"NAME\", \"REGISTRATIONNUMBER\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND "
                       "\"ANIMALNUMBER\" <> 0");
    auto* calf =
        f.sql(file::ZTC16, "SELECT \"CALVINGNUMBER\" FROM records WHERE \"CALFCODE\" = ?1 COLLATE KVNOCASE");
    auto* calving = f.sql(file::ZTC15, "SELECT \"COWMASS\" FROM records WHERE \"CALVINGNUMBER\" = ?1");
    std::size_t rows = 0;
    for (auto _ : state) {
        herd::Timed timed("grid 2000 floor");
        rows = 0;
        std::size_t seen = 0;
        herd::SqliteFloor::rows(
            calves,
            [&](sqlite3_stmt* s) {
                ++rows;
                herd::SqliteFloor::rows(
                    dam, [&](sqlite3_stmt* d) { seen += std::strlen(text(d, 0)); }, std::string(text(s, 2)));
                herd::SqliteFloor::rows(
                    sire, [&](sqlite3_stmt* d) { seen += std::strlen(text(d, 0)); },
                    sqlite3_column_int64(s, 3));
                std::int64_t calvingNumber = 0;
                herd::SqliteFloor::rows(
                    calf, [&](sqlite3_stmt* c) { calvingNumber = sqlite3_column_int64(c, 0); },
                    std::string(text(s, 1)));
                herd::SqliteFloor::rows(
                    calving, [&](sqlite3_stmt* c) { seen += sqlite3_column_int64(c, 0) != 0; },
                    calvingNumber);
            },
            static_cast<std::int64_t>(kGridCalves));
        benchmark::DoNotOptimize(seen);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SimmentalerGrid2000_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PrintAnimalWeights(benchmark::State& state) {
    herd();
    herd::PageCounter pages;
    double seconds = 0;
    for (auto _ : state) {
        herd::Timed timed("weights");
        const auto start = std::chrono::steady_clock::now();
        classlib::HeadlessHost host;
        host.start([] { vlk3b::PrintAnimalWeights(firstDay(), lastDay()); });
        waitForReport(host);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    pages.count(state, seconds);
}
BENCHMARK(BM_PrintAnimalWeights)->Iterations(2)->Unit(benchmark::kMillisecond);

// The tagged animals in number order, each one's weighings of the period by date.
void BM_PrintAnimalWeights_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"NAME\" FROM records "
                          "WHERE \"MARKRECORD\" = '1' ORDER BY \"ANIMALNUMBER\"");
    auto* weighings =
        f.sql(file::ZTM10,
              "SELECT \"RECORDDATE\", \"MASS\", \"AVEDAILYGAIN\", \"AVEDAYAGE\" FROM records "
              "WHERE \"ANIMALNUMBER\" = ?1 AND \"RECORDDATE\" BETWEEN ?2 AND ?3 ORDER BY \"RECORDDATE\"");
    std::size_t lines = 0;
    for (auto _ : state) {
        herd::Timed timed("weights floor");
        lines = 0;
        double sum = 0;
        herd::SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            herd::SqliteFloor::rows(
                weighings,
                [&](sqlite3_stmt* m) {
                    sum += sqlite3_column_double(m, 2) + static_cast<double>(sqlite3_column_int64(m, 1));
                    ++lines;
                },
                sqlite3_column_int64(s, 0), static_cast<std::int64_t>(firstDay()),
                static_cast<std::int64_t>(lastDay()));
        });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_PrintAnimalWeights_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
