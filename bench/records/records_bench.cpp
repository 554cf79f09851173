// The records library's herd-wide runs over the generated herd of 50,000
// animals and 20 seasons, through the headless host as a user starts them,
// each beside a floor: plain SQLite statements doing the same reads and
// writes on an identical copy of the files.
// - StockRegister's update: every animal against six classes (the calvings
//   and departures read in one pass each), the counts written to the work list;
// - AutoUpdateGroups: every animal with a code put into the group of its
//   birth date (a second run finds every animal in its group);
// - ChangeBirthGroups: the largest birth group moved to another code and back;
// - WeighGroups: the weigh groups of the largest birth group (about 2,500
//   animals) worked out for a phase and filled into the work list;
// - PopulatePaddocks: a group shift of 2,000 animals from one paddock to
//   another and back, with the stocking periods kept.
//
// Measured on 17 December 2026 on the shared 8-core machine under load (CPU
// time per run, the system's code / its floor): StockRegister update 443 / 66 ms
// (6.7x); AutoUpdateGroups 293 / 52 ms (5.6x); ChangeBirthGroups of 2,533
// animals 284 / 55 ms (5.2x); WeighGroups fill of 2,285 rows 3,000 / 72 ms
// (42x: the fill is the one to look into first); paddock group shift of 2,000
// animals 376 / 69 ms (5.4x). The 2x target is not met; the difference is
// per-record work through the file managers.
//
//   build/bench/records/bench_records
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/SqliteFloor.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/storage/Connection.h"
#include "records/Vlk05.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kShifted = 2000;  // the animals of the paddock group shift

rt::ScriptedMessageHost scripted;

struct StockClass {
    const char* name;
    int type, sex, status;
};
constexpr StockClass kClasses[] = {{"Bulls", 2, 2, 0},   {"Cows in calf", 1, 1, 1}, {"Cows", 1, 1, 0},
                                   {"Heifers", 3, 1, 0}, {"Open heifers", 3, 1, 2}, {"Other", 4, 1, 0}};

// The generated herd with the stock-register classes, a phase and a paddock
// of 2,000 animals, copied twice: once for the windows, once for the floor.
struct Herd {
    std::string largestGroup, largestLiveGroup;  // by all its animals; by those still in the herd
    int liveInGroup = 0;
    herd::HerdCopies copies{"records", herd::sharedHerd(kAnimals, kYears), scripted, [this] {
        names::W50 = (rt::currentFolder() / "ZtW50").string();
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
        // The first 2,000 live animals in one paddock.
        for (const char* paddock : {"PA", "PB"}) {
            Access::ZTP60().Open();
            Access::ZTP60().ClearBuffer();
            P60().PADDOCKCODE = paddock;
            Access::ZTP60().Insert();
            Access::ZTP60().Close();
        }
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        for (int moved = 0; moved < kShifted && Access::ZTC10().TryNext() == 0;) {
            if (C10().BREEDINGSTATUS == 9 || C10().HISTORYANIMALCODE.blank()) continue;
            C10().PADDOCKCODE = "PA";
            Access::ZTC10().Update();
            ++moved;
        }
        Access::ZTC10().Close();
        Access::ZTP61().UseFile();
        // The group with the most animals.
        std::map<std::string, int> members, live;
        Access::ZTC10().Open();
        Access::ZTC10().ClearBuffer();
        Access::ZTC10().SetOrder(-1);
        while (Access::ZTC10().TryNext() == 0) {
            ++members[C10().GROUPCODE.clipped()];
            if (C10().BREEDINGSTATUS != 9 && C10().ANIMALCLASS < 100) ++live[C10().GROUPCODE.clipped()];
        }
        Access::ZTC10().Close();
        members.erase("");
        live.erase("");
        for (const auto& [group, count] : members)
            if (largestGroup.empty() || count > members[largestGroup]) largestGroup = group;
        for (const auto& [group, count] : live)
            if (largestLiveGroup.empty() || count > live[largestLiveGroup]) largestLiveGroup = group;
        liveInGroup = live[largestLiveGroup];
        Access::ZTW50().UseFile();  // the work file exists before anything is measured
    }};
    const std::filesystem::path& managed = copies.managed;
    const std::filesystem::path& floor = copies.floor;
};

Herd& herd() {
    static Herd h;
    return h;
}

using Floor = herd::SqliteFloor;

std::int64_t number(sqlite3_stmt* s, int column) {
    return sqlite3_column_int64(s, column);
}
std::string text(sqlite3_stmt* s, int column) {
    return reinterpret_cast<const char*>(sqlite3_column_text(s, column));
}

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
        Floor::rows(classes, [&](sqlite3_stmt* s) {
            table.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3)});
        });
        std::unordered_map<std::int64_t, std::vector<std::int64_t>> calved;
        Floor::rows(calvings, [&](sqlite3_stmt* s) { calved[number(s, 0)].push_back(number(s, 1)); });
        std::unordered_map<std::int64_t, std::int64_t> left;
        Floor::rows(departures, [&](sqlite3_stmt* s) { left.emplace(number(s, 0), number(s, 1)); });
        Floor::rows(animals, [&](sqlite3_stmt* s) {
            const std::int64_t animal = number(s, 0), sex = number(s, 1);
            if (number(s, 2) > asAt || number(s, 4) >= 100) return;
            if (number(s, 3) == 9) {
                const auto gone = left.find(animal);
                if (gone == left.end() || gone->second <= asAt) return;
            }
            bool cow = false;
            const bool pregnant = number(s, 5) != 0;
            if (const auto dates = calved.find(animal); sex == 1 && dates != calved.end())
                for (const std::int64_t date : dates->second) cow |= date <= asAt;
            for (Class& c : table) {
                if (c.sex != sex) continue;
                const bool in = c.type == 1 ? cow : c.type == 3 ? !cow : true;
                if (in && (c.status == 0 || (c.status == 1) == pregnant)) ++c.count;
            }
        });
        f.exec(file::ZTR10, "BEGIN");
        for (const Class& c : table) Floor::run(write, c.number, c.count);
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
        Floor::rows(groups, [&](sqlite3_stmt* s) { table.push_back({number(s, 0), number(s, 1), text(s, 2)}); });
        f.exec(file::ZTC10, "BEGIN");
        Floor::rows(animals, [&](sqlite3_stmt* s) {
            const std::int64_t birth = number(s, 1);
            for (const Group& g : table) {
                if (g.end < birth) continue;
                if (g.start <= birth && g.code != text(s, 2)) Floor::run(write, number(s, 0), g.code);
                break;
            }
        });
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
        Floor::rows(members, [&](sqlite3_stmt* s) { rids.push_back(number(s, 0)); }, from);
        for (std::int64_t rid : rids) Floor::run(write, rid, to);
        f.exec(file::ZTC10, "COMMIT");
        there = !there;
        state.counters["animals"] = static_cast<double>(rids.size());
    }
}
BENCHMARK(BM_ChangeBirthGroups_Floor)->Iterations(4)->Unit(benchmark::kMillisecond);

// ---- weigh groups --------------------------------------------------------------------

void BM_WeighGroupsFill(benchmark::State& state) {
    const std::string group = herd().largestLiveGroup;
    // The phase picker of the code tables, as the window calls it: a weaning phase.
    classlib::registerProcedure("PhaseClasses", [] {
        classlib::GlobalRequest() = 0;
        CS40().PHASENUMBER = 1;
        CS40().YOUNGESTDAYSAGE = 80;
        CS40().OLDESTDAYSAGE = 300;
        CS40().MEASUREDAYS = 205;
        classlib::GlobalResponse() = classlib::RequestCompleted;
    });
    classlib::HeadlessHost host;
    host.start([] { vlk05::WeighGroups(); });
    classlib::Window& w = host.window("Calculate Performance Testing Weigh Dates");
    host.type(w, "?LOC:GROUPCODE", group);
    for (auto _ : state) host.press(w, "?LOOKUPPTPHASE");
    state.counters["rows"] = herd().liveInGroup;
    state.counters["groups"] = std::stod(host.screen(w, "?LOC:GROUPS"));
    host.press(w, "?Close");
    classlib::unregisterProcedure("PhaseClasses");
}
BENCHMARK(BM_WeighGroupsFill)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WeighGroupsFill_Floor(benchmark::State& state) {
    const std::string group = herd().largestLiveGroup;
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT \"ANIMALNUMBER\", \"ANIMALCODE\", \"DATEOFBIRTH\", \"BREEDINGSTATUS\", "
                          "\"ANIMALCLASS\" FROM records WHERE \"GROUPCODE\" = ?1 COLLATE KVNOCASE "
                          "ORDER BY \"GROUPCODE\" COLLATE KVNOCASE, \"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    // The work list: the copy of the work file the set-up's thread made (one per thread).
    auto* clear = f.sql("ZtW50_T1", "DELETE FROM records");
    auto* add = f.sql("ZtW50_T1",
                      "INSERT INTO records (\"ANIMALNUMBER\", \"ANIMALCODE\", \"BIRTHDATE\", \"WEIGHGROUP\", "
                      "\"BREEDINGDATE\", \"BREDNUMBER\", \"BREEDINGOUTDATE\", \"EXPECTEDCALVINGDATE\") "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    const std::int64_t youngest = 80, oldest = 300, standard = 205, length = oldest - youngest;
    std::size_t rows = 0;
    for (auto _ : state) {
        struct Animal {
            std::int64_t number;
            std::string code;
            std::int64_t birth, group = 0;
        };
        std::vector<Animal> animals;
        Floor::rows(
            members,
            [&](sqlite3_stmt* s) {
                if (number(s, 3) != 9 && number(s, 4) < 100) animals.push_back({number(s, 0), text(s, 1), number(s, 2)});
            },
            group);
        std::int64_t earliest = INT64_MAX, latest = INT64_MIN;
        for (const Animal& a : animals) {
            earliest = std::min(earliest, a.birth + youngest);
            latest = std::max(latest, a.birth + oldest);
        }
        const std::int64_t count = animals.empty() ? 0 : std::abs(latest - earliest) / length;
        std::vector<std::array<std::int64_t, 4>> spans;  // start, end, earliest oldest, date
        for (std::int64_t k = 0, start = earliest; k < count; ++k, start += length + 1)
            spans.push_back({start, start + length, latest + 200, 0});
        for (Animal& a : animals)
            for (std::size_t k = 0; k < spans.size(); ++k)
                if (spans[k][0] - 1 <= a.birth + youngest && a.birth + youngest <= spans[k][1]) {
                    a.group = static_cast<std::int64_t>(k) + 1;
                    spans[k][2] = std::min(spans[k][2], a.birth + oldest);
                    break;
                }
        for (std::size_t k = 0; k < spans.size(); ++k) {
            std::int64_t young = 999, old = 1;
            for (const Animal& a : animals)
                if (a.group == static_cast<std::int64_t>(k) + 1) {
                    young = std::min(young, spans[k][2] - a.birth);
                    old = std::max(old, spans[k][2] - a.birth);
                }
            const std::int64_t shift = young + (old - young) / 2 - standard;
            spans[k][3] = young - shift > youngest ? spans[k][2] - shift : spans[k][2];
        }
        sqlite3_exec(f.db("ZtW50_T1").db(), "BEGIN", nullptr, nullptr, nullptr);
        Floor::run(clear);
        for (const Animal& a : animals) {
            const std::int64_t date = a.group ? spans[a.group - 1][3] : 0;
            Floor::run(add, a.number, a.code, a.birth, a.group, date, a.group ? date - a.birth : 0,
                       a.group ? spans[a.group - 1][0] : 0, a.group ? spans[a.group - 1][1] : 0);
        }
        sqlite3_exec(f.db("ZtW50_T1").db(), "COMMIT", nullptr, nullptr, nullptr);
        rows = animals.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_WeighGroupsFill_Floor)->Iterations(5)->Unit(benchmark::kMillisecond);

// ---- paddock group shift ------------------------------------------------------------------

void BM_PaddockGroupShift(benchmark::State& state) {
    herd();
    classlib::HeadlessHost host;
    host.start([] { vlk05::PopulatePaddocks(); });
    classlib::Window& w = host.window("Populate Paddocks");
    std::int32_t day = rt::today();
    bool there = false;
    for (auto _ : state) {
        host.type(w, "?LOC:OLDPADDOCKCODE", there ? "PB" : "PA");
        host.type(w, "?LOC:NEWPADDOCKCODE", there ? "PA" : "PB");
        host.type(w, "?LOC:SHIFTDATE", rt::format(++day, "@d17"));
        host.press(w, "?Update");
        there = !there;
    }
    host.press(w, "?Close");
}
BENCHMARK(BM_PaddockGroupShift)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_PaddockGroupShift_Floor(benchmark::State& state) {
    herd();
    Floor& f = floorDb();
    auto* members = f.sql(file::ZTC10,
                          "SELECT rid, \"LASTMASS\", \"BIRTHMASS\", \"BREEDINGSTATUS\" FROM records "
                          "WHERE \"PADDOCKCODE\" = ?1 COLLATE KVNOCASE ORDER BY \"PADDOCKCODE\" COLLATE KVNOCASE, "
                          "\"HISTORYANIMALCODE\" COLLATE KVNOCASE, rid");
    auto* move = f.sql(file::ZTC10, "UPDATE records SET \"PADDOCKCODE\" = ?2 WHERE rid = ?1");
    auto* latest = f.sql(file::ZTP61,
                         "SELECT rid FROM records WHERE \"PADDOCKCODE\" = ?1 COLLATE KVNOCASE AND \"DATEIN\" <= ?2 "
                         "ORDER BY \"PADDOCKCODE\" COLLATE KVNOCASE DESC, \"DATEIN\" DESC, rid DESC LIMIT 1");
    auto* close = f.sql(file::ZTP61,
                        "UPDATE records SET \"DATEOUT\" = ?2, \"ANIMALSOUT\" = \"ANIMALSOUT\" + ?3, "
                        "\"MASSOUT\" = \"MASSOUT\" + ?4 WHERE rid = ?1");
    auto* open = f.sql(file::ZTP61,
                       "INSERT INTO records (\"PADDOCKCODE\", \"DATEIN\", \"NUMBEROFANIMALS\", \"MASSIN\") "
                       "VALUES (?1, ?2, ?3, ?4)");
    std::int64_t day = rt::today();
    bool there = false;
    for (auto _ : state) {
        const char* from = there ? "PB" : "PA";
        const char* to = there ? "PA" : "PB";
        ++day;
        // One all-or-nothing change over two files: both begun, both committed.
        f.exec(file::ZTC10, "BEGIN");
        f.exec(file::ZTP61, "BEGIN");
        std::vector<std::array<std::int64_t, 4>> animals;  // rid, last mass, birth mass, status
        Floor::rows(
            members,
            [&](sqlite3_stmt* s) { animals.push_back({number(s, 0), number(s, 1), number(s, 2), number(s, 3)}); },
            from);
        std::int64_t out = 0, massOut = 0, in = 0, massIn = 0;
        for (const auto& a : animals) {
            Floor::run(move, a[0], to);
            ++out;
            massOut += a[1];
            if (a[3] != 9) {
                ++in;
                massIn += a[1] != 0 ? a[1] : a[2];
            }
        }
        std::int64_t stay = 0;
        Floor::rows(latest, [&](sqlite3_stmt* s) { stay = number(s, 0); }, from, day);
        if (stay != 0) Floor::run(close, stay, day, out, massOut);
        Floor::run(open, to, day, in, massIn);
        f.exec(file::ZTP61, "COMMIT");
        f.exec(file::ZTC10, "COMMIT");
        there = !there;
        state.counters["animals"] = static_cast<double>(animals.size());
    }
}
BENCHMARK(BM_PaddockGroupShift_Floor)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
