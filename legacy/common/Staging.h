// Working on a copy of a data set. A conversion or merge never writes the
// set's own files: it takes every data file of the set deny-all for the whole
// run, copies them durably into a fresh staging folder inside the data
// folder, and works there (the working thread's folder is the staging
// folder). Only when the run is complete do the staged files replace the
// set's in one step (storage::replaceFiles), the replaced ones kept in
// "Before-<program>-<yyyymmdd-hhmmss>".
//
// Guarantees:
// - While a staging is held nobody else opens a data file of the set; a file
//   another program or station has open refuses the start ("The data set is
//   in use (file ...)") and nothing is copied.
// - A stop, a discard, a window closed early or a kill leaves the set exactly
//   as it was: the staging folder is removed (one a killed run left behind is
//   removed by the next start) and the set's files were never opened for
//   writing. A kill during the replace is rolled forward by the next start.
// - The program's own scratch files are never carried into the set.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "legacy/common/Summary.h"

namespace storage {
class ShareLock;
}

namespace legacy {

class Staging {
public:
    // program: the name kept folders carry ("Legconv").
    explicit Staging(std::string program);
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;
    ~Staging();  // discards a staging not committed

    // Locks the set's data files and copies them into a new staging folder.
    // False, with the message to show, when the set holds a file of an older
    // layout (the upgrade component's "HoldsOlderLayout" says so), a file is
    // in use or cannot be copied; nothing is held then.
    bool begin(const std::filesystem::path& dataFolder, std::string* problem);
    bool active() const { return !folder_.empty(); }
    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& dataFolder() const { return data_; }

    // Puts every staged data file (the copies and the files the run made) in
    // place in one step, except the scratch files named (any letter case,
    // with or without ".tps"). The caller has closed its files. False, with
    // the reason, when nothing was replaced; the staging is discarded either
    // way.
    bool commit(const std::vector<std::string>& scratch, std::string* problem);
    // The folder holding the replaced files, once committed.
    const std::filesystem::path& kept() const { return kept_; }

    void discard();

private:
    void release();

    std::string program_;
    std::filesystem::path data_, folder_, kept_;
    std::vector<std::unique_ptr<storage::ShareLock>> locks_;
};

// The end of a conversion whose steps have all ended (the caller has closed
// its files and left the staging folder): the staged files replace the set's,
// scratch files left out; the summary names the kept folder, is appended to
// "<program>.log" in the data folder and shown after `doneText`. False, said,
// when nothing was replaced (the set is then as it was).
bool putConversionInPlace(Staging& staging, Summary& summary, const std::vector<std::string>& scratch,
                          const std::string& program, const std::string& caption, const std::string& doneText);

// The "Unable to ..." stop of a checked write that failed: the message is
// shown, the staging discarded and the program ends with exit code 2.
void stopProgram(Staging& staging, const std::string& message);

}  // namespace legacy
