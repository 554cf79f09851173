// The manifest every backup archive carries as its entry
// "Kovantra-backup.txt": INI text (Windows-1252, CR LF) naming the tool, the
// release, the moment, the folder the run worked in, and every entry with
// the folder it came from (the data set or the program folder), its size and
// its CRC-32. A restore extracts exactly the entries the manifest marks as
// data-set files; the manifest itself matches no restore mask.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backup {

inline constexpr const char* kManifestName = "Kovantra-backup.txt";

struct ManifestFile {
    std::string name;  // as the entry is named (UTF-8)
    bool program = false;  // from the program folder, not the data set
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

struct Manifest {
    std::string tool = "kvzip";
    std::string release = "4.0e";
    std::string date;  // yyyy-mm-dd
    std::string time;  // hh:mm:ss
    std::string folder;
    std::vector<ManifestFile> files;
};

std::string writeManifest(const Manifest& manifest);

// The manifest, or nothing with the number of the line that could not be read
// in `badLine` (0 when a required part is missing).
std::optional<Manifest> parseManifest(std::string_view text, int& badLine);

}  // namespace backup
