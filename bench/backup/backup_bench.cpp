// Backup and restore of the generated herd (50,000 animals over 20 years)
// beside the system's zip and unzip doing the same work.
//
// - Backup: the archive engine's snapshot, archive and test of generation 01,
//   then the byte copy and test of the target archive. Floor: "zip -q" of
//   the same files at its default level (6, as ours).
// - Restore: unpack into a fresh staging folder with every entry checked,
//   then the one-step replace of the data set's files. Floor: "unzip -q -o"
//   of the same archive into a fresh folder.
// Run by hand: build/bench/backup/bench_backup (wall-clock times; the ratio
// is printed by Google Benchmark's counters as the two rows side by side).
//
// A run under nice on the shared 8-core machine (17 Dec 2026, 23:42, load
// about 12), three iterations each: backup 8.04 s against zip's 5.38 s
// (1.49x), restore 1.56 s against unzip's 1.24 s (1.26x); the archive holds
// 39.6 MB. (An earlier run at load 16: 1.25x and 1.15x.)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "backup/archive/Archive.h"
#include "backup/archive/Generations.h"
#include "bench/herd/HerdGenerator.h"
#include "bench/herd/RunIn.h"
#include "platform/storage/ReplaceFiles.h"

namespace {

namespace fs = std::filesystem;

const fs::path& herdFolder() {
    static const fs::path folder = [] {
        const fs::path path =
            fs::temp_directory_path() / ("bench-backup-" + std::to_string(::getpid())) / "herd";
        herd::HerdOptions options;
        options.animals = 50000;
        options.years = 20;
        herd::generateHerd(path, options);
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() / ("bench-backup-" + std::to_string(::getpid())));
        });
        return path;
    }();
    return folder;
}

using herd::runIn;

std::vector<std::string> herdFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(herdFolder()))
        if (entry.path().extension() == ".tps" || entry.path().extension() == ".ini")
            names.push_back(entry.path().filename().string());
    return names;
}

void Backup(benchmark::State& state) {
    const fs::path folder = herdFolder();
    const fs::path target = folder.parent_path() / "target";
    fs::create_directories(target);
    for (auto _ : state) {
        const fs::path fresh = backup::newGenerationFile(folder, "VLK");
        fs::remove(fresh);
        if (!backup::addFiles(fresh, folder, {"*.tps", "*.ini"}).ok() || !backup::testArchive(fresh).ok() ||
            !backup::durableCopy(fresh, backup::newTargetArchive(target, "VLK")) ||
            !backup::testArchive(backup::newTargetArchive(target, "VLK")).ok())
            state.SkipWithError("backup failed");
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(backup::newGenerationFile(folder, "VLK")));
}

void BackupFloor(benchmark::State& state) {
    const fs::path folder = herdFolder();
    const fs::path archive = folder.parent_path() / "floor.zip";
    for (auto _ : state) {
        fs::remove(archive);
        std::vector<std::string> words{"zip", "-q", archive.string()};
        for (const auto& name : herdFiles()) words.push_back(name);
        if (runIn(folder, words) != 0) state.SkipWithError("zip failed");
    }
}

void Restore(benchmark::State& state) {
    const fs::path folder = herdFolder();
    const fs::path archive = backup::newGenerationFile(folder, "VLK");
    if (!fs::exists(archive)) backup::addFiles(archive, folder, {"*.tps", "*.ini"});
    const fs::path set = folder.parent_path() / "restored";
    fs::create_directories(set);
    for (auto _ : state) {
        const fs::path staging = set / ".restore";
        fs::remove_all(staging);
        fs::create_directories(staging);
        if (!backup::extractArchive(archive, staging, {"zt*.tps", "db*.tps", "cb*.tps", "*.ini"}).ok()) {
            state.SkipWithError("extract failed");
            break;
        }
        std::vector<storage::StagedFile> files;
        for (const auto& entry : fs::directory_iterator(staging))
            files.push_back({entry.path(), set / entry.path().filename()});
        const fs::path kept = set / "Before-restore";
        if (storage::replaceFiles(set, files, kept) != 0) state.SkipWithError("replace failed");
        state.PauseTiming();
        fs::remove_all(kept);
        fs::remove_all(staging);
        state.ResumeTiming();
    }
}

void RestoreFloor(benchmark::State& state) {
    const fs::path folder = herdFolder();
    const fs::path archive = backup::newGenerationFile(folder, "VLK");
    if (!fs::exists(archive)) backup::addFiles(archive, folder, {"*.tps", "*.ini"});
    const fs::path fresh = folder.parent_path() / "unzipped";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(fresh);
        fs::create_directories(fresh);
        state.ResumeTiming();
        if (runIn(fresh, {"unzip", "-q", "-o", archive.string(), "-d", fresh.string(), "-x",
                          "Kovantra-backup.txt"}) != 0)
            state.SkipWithError("unzip failed");
    }
}

}  // namespace

BENCHMARK(Backup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BackupFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Restore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RestoreFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
