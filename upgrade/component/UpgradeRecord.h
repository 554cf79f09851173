// The upgrade record "Upg.tps" of a data folder: one of our keyed files with
// three tables.
// - "Upg\!State": named values; "corrections" = "pending", "done" or
//   "notneeded", taken the first time the set is surveyed, and "version", the
//   data version then.
// - "Upg\!Files": per converted file its label, structure version, layout
//   signature and the day and time it was converted.
// - "Upg\!Log": one line per event (converted file and its record count, a
//   dropped value, an animal listed by the corrections, the kept folder, a
//   refusal), with the day, time and the system user.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/KeyedFile.h"

namespace upgrade {

inline constexpr const char* kPending = "pending";
inline constexpr const char* kDone = "done";
inline constexpr const char* kNotNeeded = "notneeded";

// One table of the upgrade record "<folder>/Upg.tps", open for writing.
class UpgradeTable {
  public:
    enum Which { State, Files, Log };
    UpgradeTable(const std::filesystem::path& folder, Which which);
    UpgradeTable(const UpgradeTable&) = delete;
    UpgradeTable& operator=(const UpgradeTable&) = delete;

    // Opens the table (made by createUpgradeRecord); 0 or the storage error.
    int open();
    storage::KeyedFile& file() { return *file_; }

    // State: the value under `name`, nothing when none is recorded.
    std::optional<std::string> value(const std::string& name);
    int setValue(const std::string& name, const std::string& value);
    // Files: a converted file.
    int addFile(const std::string& label, int version, const std::string& signature);
    // Log: one line.
    int addLine(const std::string& line);

  private:
    std::string name_;
    storage::FileDeclaration declaration_;
    std::unique_ptr<storage::KeyedFile> file_;
};

// Makes the record's tables that are missing, before any is opened; 0 or the
// storage error.
int createUpgradeRecord(const std::filesystem::path& folder);

// The recorded decision on the corrections, nothing when none is recorded
// (or the record cannot be read).
std::optional<std::string> recordedCorrections(const std::filesystem::path& folder);

// A short, stable digest of a layout signature, as the record keeps it.
std::string signatureDigest(const std::string& signature);

}  // namespace upgrade
