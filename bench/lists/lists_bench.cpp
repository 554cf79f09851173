// The list of animals over the generated herd (50,000 animals, 20 seasons):
// ListC10 on the headless host with its defaults (the whole file by code),
// Print: the walk by code with each animal's sire's code (fetched once a
// sire), the rows written into the thread's work file in one transaction,
// and PrintC10 reading them back through its process onto page files (about
// 930 pages); the preview only counts the pages. The floor, in the same run
// on an identical copy: plain SQLite reading the animals in code order with
// their sires' codes (one look-up an animal), inserting the rows into the
// work file's table in one transaction and reading them back in insertion
// order. Pages are counted beside the time, as pages a second.
//
// BM_ListC10_Reads times the reads alone, beside the same floor, and prints
// their ratio when the program ends ("reads"): ListC10 from Print until its
// report has opened on its first row (the work file emptied, the walk by
// code, the sires' codes, the appends and their commit), and the
// work file's rows read through the report's process as PrintC10 reads them,
// with no page made. The pages are made in between, untimed.
//
// Measured on 18 December 2026 on the 8-core machine shared with other
// builds (nice 10), three runs of two (seconds a run, the median first):
//
//   before (sire fetched per animal, the window's opening reading every animal), load 11-13, one run:
//   ListC10 + PrintC10, 926 pages   wall 4.83 s  CPU 4.82 s  192 pages/s
//   reads                           wall 3.28 s  CPU 3.27 s
//   floor, 50,000 rows              wall 1.27 s  CPU 1.16 s  reads ratio 2.6, CPU 2.8
//
//   now (each sire's code fetched once a print), load 12-15:
//   ListC10 + PrintC10, 926 pages   wall 4.06 s (3.65-4.88)  CPU 3.94 s  228 pages/s (190-254)
//   reads                           wall 2.51 s (1.90-3.21)  CPU 2.48 s (1.89-3.17)
//   floor, 50,000 rows              wall 1.63 s (1.56-1.92)  CPU 1.31 s (1.30-1.55)
//                                   reads ratio 1.6 (1.0-2.0), CPU 1.9 (1.45-2.05)
//
//   reads with the report's view read-only (its rows not read again by position to place the file),
//   same day, 05:47-05:48 UTC, a quieter machine (load 10, then 3-5), three runs of two:
//   reads                           wall 1.51 s (1.47-1.51)  CPU 1.51 s (1.47-1.51)
//   floor, 50,000 rows              wall 0.92 s (0.92-0.94)  CPU 0.88 s (0.875-0.89)
//                                   reads ratio 1.61 (1.60-1.63), CPU 1.69 (1.68-1.71)
//   the bench rebuilt with that view placing the file on each row, right after, load 3-4, two runs:
//   reads 2.08-2.22 s against 1.02-1.05 s, ratio 1.97-2.18, CPU 2.20-2.39
//
// Of the reads, most is now ListC10's fill (the inserts into the work file,
// each binding every column and kept for the transaction's undo, then the
// walk); the report's process now reads each row once. The page layout and
// the page files are about a twentieth of the whole case; the
// rest of the whole case beside the reads is ListC10's emptying of the work
// file at the end (a delete that keeps the undo of every row it deletes).
//
// On 17 December, under a load of 18 to 20, a run of the whole case: 25.7 s
// (CPU 8.28 s, 36 pages/s) against a floor of 5.44 s (CPU 1.71 s), ratio 4.7.
//
//   build/bench/lists/bench_lists
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/Ratios.h"
#include "bench/herd/ReportBench.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lists/Vlk03.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/report/ReportManager.h"
#include "platform/report/preview/Premiere.h"
#include "platform/report/progress/ViewProcess.h"
#include "platform/storage/ReadPass.h"
#include "platform/runtime/Date.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;

rt::ScriptedMessageHost scripted;

struct Herd {
    herd::HerdCopies copies{"lists", herd::sharedHerd(kAnimals, kYears), scripted, [] {
        herd::prepareReportCopy();
        shared::SORTBYNUMBER() = 0;
    }};
};

Herd& herd() {
    static Herd h;
    return h;
}

void BM_ListC10(benchmark::State& state) {
    herd();
    herd::PageCounter pages;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        classlib::HeadlessHost host;
        host.start([] { vlk03::ListC10(); });
        classlib::Window& w = host.window("Print List of Animals");
        host.press(w, "?PRINT");
        while (host.isOpen("Progress...")) host.advance(std::chrono::milliseconds(100));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    pages.count(state, seconds);
}
BENCHMARK(BM_ListC10)->Iterations(2)->Unit(benchmark::kMillisecond);

// PrintC10's reading of the work file's rows as its process reads them (the
// view over ZTW50 in the order that gives the rows as written, a portion at a
// time in a read pass), driven by the report manager with a process that
// prints no band: the page output switched off.
std::uint64_t readRowsAsPrintC10Does() {
    classlib::RelationManagerView view(dict::Relate::ZTW50(), {shared::fieldIndex("W50:ANIMALNUMBER")});
    view.setOrder({{0, false}});
    view.setReadOnly(true);
    report::ViewProcess process(view);
    report::Report nothingPrinted;
    report::ReportManager manager;
    manager.Init(process, nothingPrinted, nullptr);
    manager.recordsPerPortion = 5000;
    if (manager.Open() == report::LevelBenign) {
        bool more = true;
        while (more) {
            storage::ReadPass pass;
            more = manager.TakeTimer();
        }
    }
    manager.Kill();
    return process.RowsRead();
}

// The reads alone: ListC10 through its window from Print until PrintC10's
// report has opened on its first row (the work file emptied, the walk by
// code, the sire fetch per animal, the appends and their commit, the layout
// and the first read), then, while the report's rows are still in the work
// file (its preview is called), those rows read again as PrintC10's process
// reads them with no page made. The pages themselves are made in between,
// untimed; ListC10's emptying of the work file at the end is untimed too, as
// the floor's emptying of its table before it fills it is timed.
void BM_ListC10_Reads(benchmark::State& state) {
    herd();
    std::uint64_t rows = 0;
    classlib::registerProcedure<report::PremiereSignature>(
        "Premiere", [&rows](const report::PageQueue&, report::Report*, report::PremierePreviewerOptions&) {
            herd::Timed timed("reads");
            rows = readRowsAsPrintC10Does();
            return 0;
        });
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk03::ListC10(); });
        classlib::Window& w = host.window("Print List of Animals");
        {
            herd::Timed timed("reads");
            host.press(w, "?PRINT");
        }
        while (host.isOpen("Progress...")) host.advance(std::chrono::milliseconds(100));
    }
    classlib::unregisterProcedure("Premiere");
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListC10_Reads)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_ListC10_Floor(benchmark::State& state) {
    Herd& h = herd();
    herd::SqliteFloor f(h.copies.floor);
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALCODE\", \"NAME\", \"DATEOFBIRTH\", \"SIRENUMBER\", \"DAMCODE\", "
                          "\"HERDCODE\", \"BREEDCODE\", \"SEX\", \"BREEDINGSTATUS\", \"HISTORYANIMALCODE\", "
                          "\"ANIMALCLASS\" FROM records ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    // The animal-number key is optional (a partial index over numbers not 0): the look-up names that
    // condition so SQLite can use the index instead of scanning the file for every animal.
    auto* sire = f.sql(file::ZTC10, "SELECT \"ANIMALCODE\" FROM records WHERE \"ANIMALNUMBER\" = ?1 AND \"ANIMALNUMBER\" <> 0");
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add = f.sql("ZtW50_T1",
                      "INSERT INTO records (\"ANIMALCODE\", \"NAME\", \"BIRTHDATE\", \"SIRECODE\", \"DAMCODE\", "
                      "\"HERDCODE\", \"BREEDCODE\", \"SEX\", \"GROUPCODE\") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    auto* back = f.sql("ZtW50_T1", "SELECT \"ANIMALCODE\", \"NAME\", \"SIRECODE\" FROM records ORDER BY rid");
    const auto text = [](sqlite3_stmt* s, int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
    std::size_t rows = 0;
    for (auto _ : state) {
        herd::Timed timed("floor");
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        herd::SqliteFloor::run(clear);
        herd::SqliteFloor::rows(animals, [&](sqlite3_stmt* s) {
            if (sqlite3_column_int64(s, 10) == 101) return;
            std::string sireCode;
            herd::SqliteFloor::rows(sire, [&](sqlite3_stmt* r) { sireCode = text(r, 0); },
                                    static_cast<std::int64_t>(sqlite3_column_int64(s, 3)));
            const bool departed = sqlite3_column_int64(s, 8) == 9 || text(s, 9).empty();
            herd::SqliteFloor::run(add, text(s, 0), text(s, 1), static_cast<std::int64_t>(sqlite3_column_int64(s, 2)),
                                   sireCode, text(s, 4), text(s, 5), text(s, 6),
                                   static_cast<std::int64_t>(sqlite3_column_int64(s, 7)),
                                   std::string(departed ? "**" : ""));
        });
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        rows = 0;
        herd::SqliteFloor::rows(back, [&](sqlite3_stmt* s) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
            ++rows;
        });
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListC10_Floor)->Iterations(2)->Unit(benchmark::kMillisecond);

// The reads' two timed parts make one run.
herd::Ratios printRatiosAtExit{herd::Ratios::Pair{"reads", "floor", 2}};

}  // namespace
