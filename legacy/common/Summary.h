// What a conversion or merge tells at its end and leaves in "<program>.log"
// in the data folder: one line per step with its counts, one line per value
// it could not take as it stood (table, record, column, the text, what was
// stored instead), and the folder holding the files it replaced. Bad values
// of the foreign tables are listed here, never silently invented.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/DbaseTable.h"

namespace legacy {

class Summary {
public:
    void step(std::string line) { steps_.push_back(std::move(line)); }
    void warn(std::string line) { warnings_.push_back(std::move(line)); }
    void listed(std::string_view table, std::uint32_t record, std::string_view column, std::string_view text,
                std::string_view stored);
    // The reader's own findings in a table: bad numbers and dates (stored
    // as 0), skipped records and a table shorter than its header.
    void listed(std::string_view table, const std::vector<storage::DbaseDiagnostic>& found);
    void keptFolder(std::string folder) { kept_ = std::move(folder); }

    const std::vector<std::string>& values() const { return values_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    // The whole text, lines ended by CR LF.
    std::string text() const;
    // Appends the text, with the user, date and time of the run, to
    // "<program>.log" in folder; false when it cannot be written.
    bool writeLog(std::string_view folder, std::string_view program) const;

private:
    std::vector<std::string> steps_, warnings_, values_;
    std::string kept_;
};

}  // namespace legacy
