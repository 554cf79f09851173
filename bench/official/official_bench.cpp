// The official reports over the generated herd (50,000 animals, 20 seasons):
// - the Intergis birth export of one breed's calves of every season through
//   the birth-notification window on the headless host (Fill, Select All,
//   Write Intergis, Print: calf-book numbers, the work rows and the file in
//   one pass; every calf record asks for a notification);
// - a Simmentaler grid of 2,000 calves from the work file onto page files;
// - the weighings list of 5,000 tagged animals over the whole period.
// The preview only counts the pages; pages are counted beside the time.
//
//   build/bench/official/bench_official
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/herd/HerdCopies.h"
#include "bench/herd/HerdGenerator.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/Vlk3b.h"
#include "platform/classlib/HeadlessHost.h"
#include "platform/classlib/Procedures.h"
#include "platform/report/preview/Premiere.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"
#include "shared/Globals.h"
#include "shared/WorkFileClearing.h"

namespace {

using namespace dict;
constexpr std::uint32_t kAnimals = 50000;
constexpr int kYears = 20;
constexpr int kLastYear = 2025;  // the generator's last season
constexpr int kGridCalves = 2000;
constexpr int kTagged = 5000;

rt::ScriptedMessageHost scripted;

// Every calf record asks for a birth notification; the first animals are tagged.
void prepare() {
    names::W50 = (rt::currentFolder() / "ZtW50").string();
    herd::nameProgramFiles();
    shared::GLO().PROGRAMDIR = rt::currentFolder().string();
    shared::GLO().DATADIR = rt::currentFolder().string();
    Access::ZTW50().UseFile();
    FileAccessClass& calves = Access::ZTC16();
    calves.Open();
    calves.SetOrder(-1);
    calves.ClearBuffer();
    while (calves.TryNext() == 0) {
        C16().PRINTBIRTHNOTIFICATION = 1;
        calves.TryUpdate();
    }
    calves.Close();
    FileAccessClass& animals = Access::ZTC10();
    animals.Open();
    animals.SetOrder(-1);
    animals.ClearBuffer();
    for (int n = 0; n < kTagged && animals.TryNext() == 0; ++n) {
        C10().MARKRECORD = "1";
        animals.TryUpdate();
    }
    animals.Close();
}

struct Herd {
    herd::HerdCopies copies{"official", herd::sharedHerd(kAnimals, kYears), scripted, prepare};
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
        classlib::HeadlessHost host;
        host.start([] { vlk3b::PrnBirthNotifications(); });
        classlib::Window& w = host.window("Set up Birth Notifications");
        host.type(w, "?LOC:BREEDCODE", "SIM");
        host.type(w, "?LOC:STARTDATE", rt::format(firstDay(), "@d17"));
        host.type(w, "?LOC:TODATE", rt::format(lastDay(), "@d17"));
        host.press(w, "?FILLLIST");
        host.press(w, "?SELECTALL");
        host.press(w, "?LOC:INTERGIS");
        host.press(w, "?PRINT");
        host.settle();
    }
}
BENCHMARK(BM_IntergisBirthExport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The work rows of the first calves (animals with a dam), as the set-up leaves them.
void writeGridRows() {
    FileAccessClass& rows = Access::ZTW50();
    rows.Open();
    shared::clearWorkFile(rows);
    FileAccessClass& animals = Access::ZTC10();
    animals.Open();
    animals.SetOrder(-1);
    animals.ClearBuffer();
    for (int n = 0; n < kGridCalves && animals.TryNext() == 0;) {
        if (C10().DAMCODE.clipped().empty()) continue;
        rows.ClearBuffer();
        W50().ANIMALNUMBER = C10().ANIMALNUMBER;
        W50().HERDCODE = C10().HERDCODE.view();
        W50().BREEDCODE = C10().BREEDCODE.view();
        W50().ANIMALCODE = C10().ANIMALCODE.view();
        W50().FORREGISTRATION = "1";
        rows.TryInsert();
        ++n;
    }
    animals.Close();
    rows.Close();
}

void BM_SimmentalerGrid2000(benchmark::State& state) {
    Herd& h = herd();
    classlib::registerProcedure<report::PremiereSignature>("Premiere", countPages);
    double seconds = 0;
    for (auto _ : state) {
        classlib::HeadlessHost host;
        const auto start = std::chrono::steady_clock::now();
        host.start([] {
            writeGridRows();
            vlk3b::PrintSimmentalerBN();
        });
        waitForReport(host);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    classlib::unregisterProcedure("Premiere");
    state.counters["pages"] = static_cast<double>(h.pages);
    state.counters["pages/s"] = seconds > 0 ? static_cast<double>(h.pages * state.iterations()) / seconds : 0;
}
BENCHMARK(BM_SimmentalerGrid2000)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PrintAnimalWeights(benchmark::State& state) {
    Herd& h = herd();
    classlib::registerProcedure<report::PremiereSignature>("Premiere", countPages);
    for (auto _ : state) {
        classlib::HeadlessHost host;
        host.start([] { vlk3b::PrintAnimalWeights(firstDay(), lastDay()); });
        waitForReport(host);
    }
    classlib::unregisterProcedure("Premiere");
    state.counters["pages"] = static_cast<double>(h.pages);
}
BENCHMARK(BM_PrintAnimalWeights)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
