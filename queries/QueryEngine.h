// The query engine: one column format (ZTQ10 with its ZTQ11 columns) over one
// selection (ZTQ15 with its ZTQ16 lines) walked over the animals and their
// related records, the passing rows written to the thread's result file
// ZTQMAIN. The five runners differ only in data: the files they join beneath
// the animal and the pieces of their row keys (one result row per key).
//
// What a run guarantees:
// - No text of a format or selection reaches SQL: the selection's lines and
//   the columns' field names are run-time expressions, evaluated against the
//   record buffers only; a column that cannot be evaluated gives an empty cell.
// - A filter that cannot be evaluated (a selection without lines included)
//   shows one message for the run, and no row passes.
// - Every row key begins with the animal's number, so an animal's result rows
//   are settled when the walk leaves the animal: the phase columns of a row
//   are filled from every view row of its key, whether or not that view row
//   passed the filter. Each portion of animals is written in a transaction of
//   its own; a write that fails stops the run, undoes the portion, empties
//   ZTQMAIN and says so, so a run is never left with part of its rows.
// - A joined file that no column, no selection line and no row-key piece
//   names, and that has no named file beneath it, is not walked: its records
//   could only repeat view rows equal in every named value.
// - An animal whose own fields fail the selection is not walked either: the
//   part of the selection that names the animal's fields alone (and holds
//   whenever the whole selection holds) filters the animals before their
//   related records are looked up; nor is an animal none of whose records of
//   a file joined by its number (its treatments) passes the selection's part
//   on that file: one read of the file names the animals to walk. Each view
//   row is still tested whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vlk06 {

// A file joined beneath the animal (or beneath another joined file): its
// label, the key it is read by and the parent's field matched with the key's
// first component (its prefix names the parent).
struct QueryJoin {
    std::string_view file;
    std::string_view key;
    std::string_view link;
};

// A piece of a row key: a field by its label; a text piece at its declared
// width with its trailing blanks, a number as its plain digits.
struct RowKeyPiece {
    std::string_view field;
};

struct QueryRunnerDesign {
    std::string_view procedure;  // QueryMainDataFiles
    std::string_view title;      // "Query Main Data Files"
    std::vector<QueryJoin> joins;
    std::vector<RowKeyPiece> rowKey;
};

enum class QueryRunnerKind { Main, Calving, Breeding, Veterinary, Big };
const QueryRunnerDesign& queryRunnerDesign(QueryRunnerKind kind);

// The runner a run needs, from the field names of the format's columns and of
// the selection's lines: calving, breeding or veterinary markers each name a
// group (the planned sire's alias counts as breeding); none: the main runner;
// two or more: the big file set.
QueryRunnerKind chooseQueryRunner(const std::vector<std::string>& fieldNames);

// Runs the runner's window (QueryMainDataFiles ...) on the calling thread.
void runQuery(QueryRunnerKind kind);

// One run, driven by its window: start once, then portions until done, then finish.
class QueryRun {
  public:
    explicit QueryRun(const QueryRunnerDesign& design);
    ~QueryRun();
    QueryRun(const QueryRun&) = delete;
    QueryRun& operator=(const QueryRun&) = delete;

    // Reads the format's columns and the selection's lines from the thread's
    // ZTQ10/ZTQ15 buffers, empties ZTQMAIN and opens the view. The files must be open.
    void start();
    // Walks the next `animals` animals; false once the walk is done (or stopped).
    bool portion(int animals);
    // Writes the totals rows when a column asks for them.
    void finish();
    // The percentage of the progress bar.
    int percent() const;
    // Whether a write failed (the result is then empty).
    bool failed() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The files a runner opens through their relation managers: the query files
// and the files of the big file set's view.
std::vector<int> queryRunnerFiles();

}  // namespace vlk06
