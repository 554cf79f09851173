// The records library's herd-wide runs over the generated herd of 50,000
// animals and 20 seasons, through the headless host as a user starts them,
// each beside a floor: plain SQLite statements doing the same reads and
// writes on an identical copy of the files.
// - StockRegister's update: every animal against six classes (the calvings
//   and departures read in one pass each), the counts written to the work list;
// - AutoUpdateGroups: every animal with a code put into the group of its
//   birth date (a second run finds every animal in its group);
// - ChangeBirthGroups: the largest birth group moved to another code and back.
//
//   build/bench/records/bench_records
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"
#include "records/Vlk05.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;

rt::ScriptedMessageHost scripted;

struct StockClass {
    const char* name;
    int type, sex, status;
};
constexpr StockClass kClasses[] = {{"Bulls", 2, 2, 0},   {"Cows in calf", 1, 1, 1}, {"Cows", 1, 1, 0},
                                   {"Heifers", 3, 1, 0}, {"Open heifers", 3, 1, 2}, {"Other", 4, 1, 0}};

// The generated herd with the stock-register classes, copied twice: once for
// the windows, once for the floor.
struct Herd {
    std::filesystem::path root, managed, floor;
    std::string largestGroup;
    Herd() {
        rt::setProgramEndHandler([](int code) {
            for (const auto& shown : scripted.shown())
                std::fprintf(stderr, "%s: %s\n", shown.box.caption.c_str(), shown.box.text.c_str());
            std::exit(code);
        });
        rt::setMessageHost(&scripted);
        root = std::filesystem::temp_directory_path() / ("kovantra-records-bench-" + std::to_string(::getpid()));
        managed = root / "managed";
        floor = root / "floor";
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        std::filesystem::copy(herd::sharedHerd(kAnimals, kYears), managed);
        rt::setCurrentFolder(managed);
        names::W50 = (managed / "ZtW50").string();
        Access::ZTR10().Open();
        for (const StockClass& c : kClasses) {
            Access::ZTR10().ClearBuffer();
            R10().DESCRIPTION = c.name;
            R10().ANIMALTYPE = static_cast<std::uint8_t>(c.type);
            R10().SEX = static_cast<std::uint8_t>(c.sex);
            R10().PREGNANCYSTATUS = static_cast<std::uint8_t>(c.status);
            R10().TAXVALUE = 100;
            R10().LSU = 1;
            Access::ZTR10().Insert();
        }
        Access::ZTR10().Close();
        // The group with the most animals.
        std::map<std::string, int> members;
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        while (Access::ZTC10().TryNext() == 0) ++members[C10().GROUPCODE.clipped()];
        Access::ZTC10().Close();
        members.erase("");
        for (const auto& [group, count] : members)
            if (largestGroup.empty() || count > members[largestGroup]) largestGroup = group;
        Access::ZTW50().UseFile();  // the work file exists before anything is measured
        KillFileManagers();
        std::filesystem::copy(managed, floor);
        rt::setCurrentFolder(managed);
    }
    ~Herd() { std::filesystem::remove_all(root); }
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

// ---- the stock register ---------------------------------------------------------------

void BM_StockRegisterUpdate(benchmark::State& state) {
    herd();
    classlib::HeadlessHost host;
    host.start([] { vlk05::StockRegister(); });
    classlib::Window& w = host.window("Calculate the Stock Register");
    for (auto _ : state) host.press(w, "?Update");
    host.press(w, "?Close");
}
BENCHMARK(BM_StockRegisterUpdate)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StockRegisterUpdate_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    const std::int64_t asAt = rt::today();
    auto* classes = f.sql(file::ZTR10,
                          "SELECT \"REGISTERNUMBER\", \"ANIMALTYPE\", \"SEX\", \"PREGNANCYSTATUS\" FROM records "
                          "ORDER BY \"REGISTERNUMBER\"");
    auto* animals = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"SEX\", \"DATEOFBIRTH\", \"BREEDINGSTATUS\", \"ANIMALCLASS\", "
                          "\"EXPECTEDCALVINGDATE\" FROM records ORDER BY \"ANIMALNUMBER\"");
    auto* departures = f.sql(file::ZTC90, "SELECT \"ANIMALNUMBER\", \"LEFTHERDDATE\" FROM records");
    auto* calvings = f.sql(file::ZTC15, "SELECT \"ANIMALNUMBER\", \"CALVINGDATE\" FROM records");
    f.exec(file::ZTR10, "CREATE TEMP TABLE IF NOT EXISTS w (n INTEGER, c INTEGER)");
    auto* write = f.sql(file::ZTR10, "UPDATE w SET c = ?2 WHERE n = ?1");
    for (auto _ : state) {
        struct Class {
            std::int64_t number, type, sex, status, count = 0;
        };
        std::vector<Class> table;
        while (sqlite3_step(classes) == SQLITE_ROW)
            table.push_back({sqlite3_column_int64(classes, 0), sqlite3_column_int64(classes, 1),
                             sqlite3_column_int64(classes, 2), sqlite3_column_int64(classes, 3)});
        sqlite3_reset(classes);
        std::unordered_map<std::int64_t, std::vector<std::int64_t>> calved;
        while (sqlite3_step(calvings) == SQLITE_ROW)
            calved[sqlite3_column_int64(calvings, 0)].push_back(sqlite3_column_int64(calvings, 1));
        sqlite3_reset(calvings);
        std::unordered_map<std::int64_t, std::int64_t> left;
        while (sqlite3_step(departures) == SQLITE_ROW)
            left.emplace(sqlite3_column_int64(departures, 0), sqlite3_column_int64(departures, 1));
        sqlite3_reset(departures);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            const std::int64_t number = sqlite3_column_int64(animals, 0), sex = sqlite3_column_int64(animals, 1);
            if (sqlite3_column_int64(animals, 2) > asAt || sqlite3_column_int64(animals, 4) >= 100) continue;
            if (sqlite3_column_int64(animals, 3) == 9) {
                const auto gone = left.find(number);
                if (gone == left.end() || gone->second <= asAt) continue;
            }
            bool cow = false;
            const bool pregnant = sqlite3_column_int64(animals, 5) != 0;
            if (const auto dates = calved.find(number); sex == 1 && dates != calved.end())
                for (const std::int64_t date : dates->second) cow |= date <= asAt;
            for (Class& c : table) {
                if (c.sex != sex) continue;
                const bool in = c.type == 1 ? cow : c.type == 3 ? !cow : true;
                if (in && (c.status == 0 || (c.status == 1) == pregnant)) ++c.count;
            }
        }
        sqlite3_reset(animals);
        f.exec(file::ZTR10, "BEGIN");
        for (const Class& c : table) {
            sqlite3_bind_int64(write, 1, c.number);
            sqlite3_bind_int64(write, 2, c.count);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        f.exec(file::ZTR10, "COMMIT");
    }
}
BENCHMARK(BM_StockRegisterUpdate_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- birth groups -----------------------------------------------------------------------

void BM_AutoUpdateGroups(benchmark::State& state) {
    herd();
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk05::AutoUpdateGroups(); });
        host.press(host.window("Auto Update Birth Groups"), "?Go");
    }
}
BENCHMARK(BM_AutoUpdateGroups)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AutoUpdateGroups_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* groups = f.sql(file::ZTG10,
                         "SELECT \"STARTINGDATE\", \"ENDINGDATE\", \"GROUPCODE\" FROM records "
                         "WHERE \"ENDINGDATE\" <> 0 ORDER BY \"ENDINGDATE\", rid");
    auto* animals = f.sql(file::ZTC10,
                          "SELECT rid, \"DATEOFBIRTH\", \"GROUPCODE\" FROM records WHERE \"ANIMALCODE\" <> '' "
                          "ORDER BY \"ANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* write = f.sql(file::ZTC10, "UPDATE records SET \"GROUPCODE\" = ?2 WHERE rid = ?1");
    for (auto _ : state) {
        struct Group {
            std::int64_t start, end;
            std::string code;
        };
        std::vector<Group> table;
        while (sqlite3_step(groups) == SQLITE_ROW)
            table.push_back({sqlite3_column_int64(groups, 0), sqlite3_column_int64(groups, 1),
                             reinterpret_cast<const char*>(sqlite3_column_text(groups, 2))});
        sqlite3_reset(groups);
        f.exec(file::ZTC10, "BEGIN");
        while (sqlite3_step(animals) == SQLITE_ROW) {
            const std::int64_t birth = sqlite3_column_int64(animals, 1);
            const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(animals, 2));
            for (const Group& g : table) {
                if (g.end < birth) continue;
                if (g.start <= birth && g.code != code) {
                    sqlite3_bind_int64(write, 1, sqlite3_column_int64(animals, 0));
                    sqlite3_bind_text(write, 2, g.code.c_str(), -1, SQLITE_TRANSIENT);
                    sqlite3_step(write);
                    sqlite3_reset(write);
                }
                break;
            }
        }
        sqlite3_reset(animals);
        f.exec(file::ZTC10, "COMMIT");
    }
}
BENCHMARK(BM_AutoUpdateGroups_Floor)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ChangeBirthGroups(benchmark::State& state) {
    const std::string group = herd().largestGroup;
    bool there = false;
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk05::ChangeBirthGroups(); });
        classlib::Window& w = host.window("Change Birth Groups / Calving Seasons");
        host.type(w, "?LOC:FROMGROUP", there ? "ZZZ" : group);
        host.type(w, "?LOC:TOGROUP", there ? group : "ZZZ");
        host.press(w, "?OK");
        there = !there;
    }
}
BENCHMARK(BM_ChangeBirthGroups)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_ChangeBirthGroups_Floor(benchmark::State& state) {
    const std::string group = herd().largestGroup;
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT rid FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE "
                          "ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* write = f.sql(file::ZTC10, "UPDATE records SET \"GROUPCODE\" = ?2 WHERE rid = ?1");
    bool there = false;
    for (auto _ : state) {
        const std::string from = there ? "ZZZ" : group, to = there ? group : "ZZZ";
        f.exec(file::ZTC10, "BEGIN");
        std::vector<std::int64_t> rids;
        sqlite3_bind_text(members, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(members) == SQLITE_ROW) rids.push_back(sqlite3_column_int64(members, 0));
        sqlite3_reset(members);
        for (std::int64_t rid : rids) {
            sqlite3_bind_int64(write, 1, rid);
            sqlite3_bind_text(write, 2, to.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(write);
            sqlite3_reset(write);
        }
        f.exec(file::ZTC10, "COMMIT");
        there = !there;
        state.counters["animals"] = static_cast<double>(rids.size());
    }
}
BENCHMARK(BM_ChangeBirthGroups_Floor)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
