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
// Run by hand: build/bench/legacy/bench_legacy.
//
// One run (17 Dec 2026, 23:30, nice, on a shared 8-core machine at load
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

#include <cstdio>
#include <filesystem>
#include <map>

#include "backup/archive/Generations.h"
#include "bench/herd/HerdGenerator.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "legacy/common/Staging.h"
#include "legacy/legconv/TarnHoltConversion.h"
#include "legacy/legconv/TarnHoltSources.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"

namespace {

namespace fs = std::filesystem;

const fs::path& herdFolder() {
    return herd::sharedHerd(5000, 10);
}

fs::path scratch(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("bench-legacy-" + std::to_string(::getpid())) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Staging(benchmark::State& state) {
    const fs::path set = scratch("set");
    for (const auto& entry : fs::directory_iterator(herdFolder())) fs::copy(entry.path(), set / entry.path().filename());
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
            if (entry.path().extension() == ".tps" && !backup::durableCopy(entry.path(), copies / entry.path().filename()))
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

// The herd's animals as the Tarn Holt animal table.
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
        for (int f : {dict::file::ZTC10, dict::file::ZTC90, dict::file::ZTP10, dict::file::ZTB10, dict::file::ZTG10}) {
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

}  // namespace
