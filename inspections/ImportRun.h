// What the imports share: the run over the lines of an import file inside
// one transaction over the files the import writes, the closing summary, the
// history step, and the import window of the three imports that let the
// user choose their file.
//
// Guarantees:
// - A file that cannot be opened imports nothing and is said so; it takes no
//   history name and nothing is deleted.
// - Every write of a run is inside one transaction over the import's target
//   files: the first write that fails (or a transaction that cannot start, or
//   a commit that fails) rolls the whole run back and is reported, and the
//   file keeps its name.
// - A line longer than the longest line an import reads is a bad line; its
//   rest is never read into memory.
// - The history name is formed from the file name alone, in the file's own
//   folder, and put in place (replacing an older history file) in one step,
//   only after the run committed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inspections/ImportLines.h"

namespace vlk07 {

// What a run did, for the closing summary.
struct ImportSummary {
    long lines = 0;
    long added = 0;
    long replaced = 0;
    long unchanged = 0;  // lines that changed nothing (an earlier date, no matching record ...)
    long bad = 0;
    long unknown = 0;
    std::vector<std::string> badLines;        // the first 20: "line n: reason" in the language of the run
    std::vector<std::string> unknownAnimals;  // the first 20

    void badLine(long number, const imports::Refusal& refusal);
    void unknownAnimal(const std::string& who);
    // The summary in the language (2 = Afrikaans).
    std::string text(int language) const;
};

// What one import does with its lines.
class ImportWork {
  public:
    virtual ~ImportWork() = default;
    // The data files (dict::file indexes) the run writes, all in its one transaction.
    virtual std::vector<int> targets() const = 0;
    // One line of the file (1-based number); a storage error code when a write failed.
    virtual int line(std::string_view text, long number, ImportSummary& summary) = 0;
};

enum class ImportOutcome { NotOpened, Failed, Done };

// The file an import reads: a name without a folder is taken in the data
// set's folder, never in a process-wide current folder; a drive letter goes
// through the program's drive mapping.
std::string importPath(const std::string& typed);

// The animal whose national ID (10 digits) is `id`, in the ZTC10 buffer;
// false (the buffer cleared) when none has it.
bool fetchAnimalByNationalId(const std::string& id);

// Reads every line of `path` through `work` inside one transaction; failures
// are reported here. `progress` hears the percentage read.
ImportOutcome runImport(const std::string& path, ImportWork& work, ImportSummary& summary,
                        const std::function<void(int)>& progress = {});

// The read file under its history name; false when it could not be renamed (it keeps its name).
bool keepAsHistory(const std::string& path);

// Shows the closing summary.
void showImportSummary(const ImportSummary& summary);

// The import window of ReadIntergis, ReadIntergisIndex and ReadBreedPlan:
// the file dialog opens with the window; Update runs the import, gives the
// file its history name, shows the summary and closes the window.
struct ImportWindowDesign {
    const char* procedure;
    const char* title;
    const char* pattern;  // of the dialog's one filter
    bool styled;
};
void runImportWindow(const ImportWindowDesign& design, ImportWork& work);

}  // namespace vlk07
