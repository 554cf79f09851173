// libFuzzer target over what a backup program reads from outside: the first
// byte chooses what the rest is taken as.
//   0: an archive, through -test and -ext into a scratch staging folder: no
//      crash, hang or unbounded memory, nothing written outside the staging
//      folder, and either every entry extracted or nothing left behind;
//   1: a manifest: parsed, or refused with its line number;
//   2: a "Tworx.Ini" as archives carry it: read without a crash;
//   3: a replace journal beside two staged files: a journal that fails its
//      check is removed and nothing is renamed.
// Named .cc so the unit-test program leaves it out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backup/archive/Archive.h"
#include "backup/archive/Manifest.h"
#include "platform/storage/ReplaceFiles.h"
#include "platform/runtime/IniFile.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("kv-backup-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path;
    }();
    return folder;
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::size_t entriesIn(const fs::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        (void)entry;
        ++count;
    }
    return count;
}

void archive(const std::string& bytes) {
    const fs::path root = scratch() / "archive";
    fs::remove_all(root);
    const fs::path staging = root / "staging";
    fs::create_directories(staging);
    write(root / "input.zip", bytes);
    backup::testArchive(root / "input.zip");
    const backup::Outcome outcome = backup::extractArchive(root / "input.zip", staging, {}, {}, 1u << 24);
    // Nothing beside the archive and the staging folder.
    if (entriesIn(root) != 2 + entriesIn(staging)) std::abort();
    if (!outcome.ok() && entriesIn(staging) != 0) std::abort();
    for (const auto& entry : fs::directory_iterator(staging))
        if (!entry.is_regular_file() || entry.is_symlink()) std::abort();
}

void manifest(const std::string& bytes) {
    int badLine = -1;
    const auto parsed = backup::parseManifest(bytes, badLine);
    if (!parsed && badLine < 0) std::abort();
    if (parsed) {
        int again = -1;
        if (!backup::parseManifest(backup::writeManifest(*parsed), again)) std::abort();
    }
}

void ini(const std::string& bytes) {
    const fs::path file = scratch() / "Tworx.Ini";
    write(file, bytes);
    rt::getIni("SPECS", "Version", "1", file.string());
    rt::getIni("Specs", "Path", "", file.string());
}

void journal(const std::string& bytes) {
    const fs::path root = scratch() / "journal";
    fs::remove_all(root);
    fs::create_directories(root / "staging");
    write(root / "ZtA10.tps", "old");
    write(root / "staging" / "ZtA10.tps", "new");
    write(root / "0123456789abcdef.tpr", bytes);
    storage::recoverReplacements(root);
    // Whatever it held, the journal is settled: rolled forward or removed. A
    // journal nobody wrote for these files cannot name the staged file's
    // identity, so that file is never renamed.
    if (fs::exists(root / "0123456789abcdef.tpr")) std::abort();
    if (!fs::exists(root / "staging" / "ZtA10.tps")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: archive(bytes); break;
        case 1: manifest(bytes); break;
        case 2: ini(bytes); break;
        default: journal(bytes); break;
    }
    return 0;
}
