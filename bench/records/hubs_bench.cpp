// The first page of the records hubs' lists at 1k, 10k and 100k animals,
// through the headless host as a user pages them, each beside a floor: plain
// SQLite reading the same rows from the same files in the same run.
//
// - Cycles, Calvings, MassRecordings: a switch to a tab of the cow list (the
//   code, name and birth-group orders with their filters, read anew), which
//   also fills the lists of the first cow (her cycles of the lactation shown
//   and her bull choices; her calvings and the calves of the first; her
//   weighings and phase records). Floor: the cow page as one statement, then
//   the first cow's rows and the codes they show, statement by statement.
// - Each hub opened (its files, its first tab's page and the first cow's
//   lists). Floor: the first tab's page and the first cow's rows as above.
// - OffCowEfficiency: the window opened to its first page (its files opened
//   too). Floor: the page as one statement.
//
// The numbers are in records_bench.cpp's header.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/RecallDeparted.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/SharedCodeSeeds.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "records/Vlk05.h"

namespace {

using namespace dict;

rt::ScriptedMessageHost said;

int yearsFor(std::uint32_t animals) {
    return animals <= 1000 ? 5 : animals <= 10000 ? 10 : 20;
}

// A herd per size with the program folder's shared codes beside it (the
// phases the mass hub joins), read by the windows and the floor alike. With
// `departedShare` the copy has departed animals recalled until that share of
// its animals is departed (the generated herd leaves 61-88 % departed).
struct HubHerd {
    std::unique_ptr<herd::HerdCopies> copies;
    std::unique_ptr<herd::SqliteFloor> floor;
};

HubHerd& hubHerd(std::uint32_t animals, int departedPercent = 0) {
    static std::map<std::pair<std::uint32_t, int>, HubHerd> herds;
    HubHerd& h = herds[{animals, departedPercent}];
    if (!h.copies) {
        const std::string name =
            "hubs-" + std::to_string(animals) + (departedPercent ? "-" + std::to_string(departedPercent) : "");
        h.copies = std::make_unique<herd::HerdCopies>(
            name, herd::sharedHerd(animals, yearsFor(animals)), said, [departedPercent] {
                dict::seedProgramFolder(rt::currentFolder());
                for (int f : {file::ZTA11, file::ZTM10, file::ZTP10, file::ZTB12}) access(f).UseFile();
                if (departedPercent) herd::recallDeparted(departedPercent / 100.0);
            });
        h.floor = std::make_unique<herd::SqliteFloor>(h.copies->managed);
    }
    rt::setCurrentFolder(h.copies->managed);
    herd::nameProgramFiles();
    names::W50 = (h.copies->managed / "ZtW50").string();
    return h;
}

using herd::SqliteFloor;

std::int64_t number(sqlite3_stmt* s, int column) {
    return sqlite3_column_int64(s, column);
}

// ---- the hubs' cow lists ----------------------------------------------------------------

enum Hub { CyclesHub, CalvingsHub, MassHub };

struct HubWindow {
    void (*procedure)();
    const char* title;
    const char* list;
};
constexpr HubWindow kHubs[] = {{vlk05::Cycles, "Animal Cycles", "?LIST"},
                               {vlk05::Calvings, "Animal Calvings", "?LIST"},
                               {vlk05::MassRecordings, "Animal Mass Recordings", "?Browse:1"}};

// The tab's cows in the floor's words: the filter (with the optional key's
// own rule where the order has one) and the order.
std::string cowPageSql(Hub hub, int tab, int rows) {
    static const char* const kWhere[3][3] = {
        // code, name, birth group
        {"HISTORYANIMALCODE <> '' AND SEX = 1", "SEX = 1 AND BREEDINGSTATUS <> 9",
         "(GROUPCODE <> '' OR HISTORYANIMALCODE <> '') AND GROUPCODE <> '' AND SEX = 1 AND BREEDINGSTATUS <> 9"},
        {"HISTORYANIMALCODE <> '' AND SEX = 1", "SEX = 1 AND HISTORYANIMALCODE <> ''",
         "(GROUPCODE <> '' OR HISTORYANIMALCODE <> '') AND GROUPCODE <> '' AND SEX = 1"},
        {"HISTORYANIMALCODE <> ''", "1", "(GROUPCODE <> '' OR HISTORYANIMALCODE <> '')"}};
    static const char* const kOrder[3] = {"HISTORYANIMALCODE COLLATE KVNOCASE", "NAME COLLATE KVNOCASE",
                                          "GROUPCODE COLLATE KVNOCASE, HISTORYANIMALCODE COLLATE KVNOCASE"};
    const int column = tab == 2 ? 1 : tab == 4 ? 2 : 0;
    return std::string("SELECT ANIMALNUMBER, ANIMALCODE, NAME, LACTATIONNUMBER FROM records WHERE ") +
           kWhere[hub][column] + " ORDER BY " + kOrder[column] + ", rid LIMIT " + std::to_string(rows);
}

// The lists of the first cow, read as the hub reads them: each row, then
// the code or description it shows from another file.
void firstCowRows(SqliteFloor& f, Hub hub, std::int64_t cow, std::int64_t lactation, int& rows) {
    auto* code = f.sql(file::ZTC10, "SELECT ANIMALCODE FROM records WHERE ANIMALNUMBER = ?1 AND ANIMALNUMBER <> 0");
    auto lookUp = [&](std::int64_t animal) {
        if (animal != 0) SqliteFloor::rows(code, [&](sqlite3_stmt*) { ++rows; }, animal);
    };
    if (hub == CyclesHub) {
        auto* cycles = f.sql(file::ZTA10,
                             "SELECT SIRENUMBER, CYCLEDATE, TYPEOFCYCLE, CICRESULT FROM records WHERE ANIMALNUMBER = "
                             "?1 AND LACTNUMBER = ?2 ORDER BY ANIMALNUMBER, LACTNUMBER, CYCLEDATE, rid");
        SqliteFloor::rows(
            cycles,
            [&](sqlite3_stmt* s) {
                lookUp(number(s, 0));
                ++rows;
            },
            cow, lactation);
        auto* choices = f.sql(file::ZTA11,
                              "SELECT SIRENUMBER, PLANNEDDATE FROM records WHERE ANIMALNUMBER = ?1 "
                              "ORDER BY ANIMALNUMBER, CHOICESEQUENCE, rid");
        SqliteFloor::rows(
            choices,
            [&](sqlite3_stmt* s) {
                lookUp(number(s, 0));
                ++rows;
            },
            cow);
    } else if (hub == CalvingsHub) {
        auto* calvings = f.sql(file::ZTC15,
                               "SELECT CALVINGNUMBER, SIRENUMBER, DONATORNUMBER, CALVINGDATE FROM records WHERE "
                               "ANIMALNUMBER = ?1 ORDER BY ANIMALNUMBER, LACTNUMBER, rid");
        std::int64_t first = -1;
        SqliteFloor::rows(
            calvings,
            [&](sqlite3_stmt* s) {
                if (first < 0) first = number(s, 0);
                lookUp(number(s, 1));
                lookUp(number(s, 2));
                ++rows;
            },
            cow);
        auto* calves = f.sql(file::ZTC16,
                             "SELECT CALFCODE, SEX, BIRTHMASS FROM records WHERE CALVINGNUMBER = ?1 "
                             "ORDER BY CALVINGNUMBER, CALFCODE COLLATE KVNOCASE, rid");
        if (first >= 0) SqliteFloor::rows(calves, [&](sqlite3_stmt*) { ++rows; }, first);
    } else {
        auto* weighings = f.sql(file::ZTM10,
                                "SELECT RECORDDATE, MASS, AVEDAILYGAIN FROM records WHERE ANIMALNUMBER = ?1 "
                                "ORDER BY ANIMALNUMBER, RECORDDATE, rid");
        SqliteFloor::rows(weighings, [&](sqlite3_stmt*) { ++rows; }, cow);
        auto* phases = f.sql(file::ZTP10,
                             "SELECT PHASENUMBER, RECORDDATE, MASS FROM records WHERE ANIMALNUMBER = ?1 "
                             "ORDER BY ANIMALNUMBER, PHASENUMBER, rid");
        auto* phase = f.sql("ZkS40", "SELECT DESCRIPTION FROM records WHERE PHASENUMBER = ?1");
        SqliteFloor::rows(
            phases,
            [&](sqlite3_stmt* s) {
                SqliteFloor::rows(phase, [&](sqlite3_stmt*) {}, number(s, 0));
                ++rows;
            },
            cow);
    }
}

// The hub open on the herd; switches from another tab to `tab`.
void BM_HubFirstPage(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const Hub hub = static_cast<Hub>(state.range(1));
    const int tab = static_cast<int>(state.range(2));
    hubHerd(animals, static_cast<int>(state.range(3)));
    classlib::HeadlessHost host;
    host.start(kHubs[hub].procedure);
    classlib::Window& w = host.window(kHubs[hub].title);
    for (auto _ : state) {
        state.PauseTiming();
        host.tab(w, "?CurrentTab", tab == 1 ? 2 : 1);
        state.ResumeTiming();
        host.tab(w, "?CurrentTab", tab);
    }
    state.counters["rows"] = static_cast<double>(host.rows(w, kHubs[hub].list).size());
    host.close(w);
    KillFileManagers();
}

void BM_HubFirstPage_Floor(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const Hub hub = static_cast<Hub>(state.range(1));
    SqliteFloor& f = *hubHerd(animals, static_cast<int>(state.range(3))).floor;
    auto* cows = f.sql(file::ZTC10, cowPageSql(hub, static_cast<int>(state.range(2)), 12));
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        std::int64_t first = 0, lactation = 0;
        SqliteFloor::rows(cows, [&](sqlite3_stmt* s) {
            if (rows++ == 0) {
                first = number(s, 0);
                lactation = number(s, 3);
            }
        });
        if (rows > 0) firstCowRows(f, hub, first, lactation, rows);
    }
    state.counters["rows"] = rows;
}

// Each size as generated (departed 0: the generator's share left as it is)
// and with 30 % of the animals departed, as the register's lists are measured.
void hubArgs(benchmark::internal::Benchmark* b) {
    for (long departed : {0L, 30L})
        for (long animals : {1000L, 10000L, 100000L})
            for (long hub : {CyclesHub, CalvingsHub, MassHub})
                for (long tab : {1L, 2L, 4L}) b->Args({animals, hub, tab, departed});
    b->ArgNames({"animals", "hub", "tab", "departed"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_HubFirstPage)->Apply(hubArgs)->Iterations(10);
BENCHMARK(BM_HubFirstPage_Floor)->Apply(hubArgs);

// The hub opened (its files, its first tab's page and the first cow's
// lists) and closed outside the measured time. Floor: the first page of the
// first tab with the first cow's rows (BM_HubFirstPage_Floor, tab 1).
void BM_HubOpen(benchmark::State& state) {
    const auto animals = static_cast<std::uint32_t>(state.range(0));
    const Hub hub = static_cast<Hub>(state.range(1));
    hubHerd(animals);
    classlib::HeadlessHost host;
    std::size_t rows = 0;
    for (auto _ : state) {
        host.start(kHubs[hub].procedure);
        classlib::Window& w = host.window(kHubs[hub].title);
        state.PauseTiming();
        rows = host.rows(w, kHubs[hub].list).size();
        host.close(w);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    KillFileManagers();
}
BENCHMARK(BM_HubOpen)
    ->ArgsProduct({{1000, 10000, 100000}, {CyclesHub, CalvingsHub, MassHub}})
    ->ArgNames({"animals", "hub"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// ---- OffCowEfficiency ------------------------------------------------------------------

void BM_OffCowEfficiencyOpen(benchmark::State& state) {
    hubHerd(static_cast<std::uint32_t>(state.range(0)));
    classlib::HeadlessHost host;
    std::size_t rows = 0;
    for (auto _ : state) {
        host.start(vlk05::OffCowEfficiency);
        classlib::Window& w = host.window("Edit Cow Efficiency Index");
        state.PauseTiming();
        rows = host.rows(w, "?Browse:1").size();
        host.press(w, "?Cancel");
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    KillFileManagers();
}

void BM_OffCowEfficiencyOpen_Floor(benchmark::State& state) {
    SqliteFloor& f = *hubHerd(static_cast<std::uint32_t>(state.range(0))).floor;
    auto* page = f.sql(file::ZTC10,
                       "SELECT ANIMALCODE, NAME, EFFICIENCYINDEX, REPRODUCTIONINDEX FROM records WHERE "
                       "ANIMALCODE <> '' AND BREEDINGSTATUS < 9 AND SEX = 1 ORDER BY ANIMALCODE COLLATE KVNOCASE "
                       "LIMIT 12");
    for (auto _ : state) {
        int rows = 0;
        SqliteFloor::rows(page, [&](sqlite3_stmt*) { ++rows; });
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_OffCowEfficiencyOpen)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("animals")->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffCowEfficiencyOpen_Floor)->Arg(1000)->Arg(10000)->Arg(100000)->ArgName("animals")->Unit(benchmark::kMillisecond);

}  // namespace
