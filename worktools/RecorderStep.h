// The steps of the handheld recorder transfer: each is a small window titled
// after the step with one progress bar, which does its work as it opens and
// closes itself; the user does nothing in it.
//
// A writer replaces a recorder table's rows inside one transaction of the
// step's connection to the data source: the table is emptied and refilled,
// and committed once at the end. A row the data source refuses is counted
// and the step goes on with the next; when the table cannot be opened,
// emptied or committed the transaction is rolled back, so the recorder's
// table keeps its previous rows and is never left half filled. The herd's
// files are only read. What each writer did is kept for the transfer's summary.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/WindowManager.h"

namespace dict {
class FileAccessClass;
}

namespace vlk06 {

// What a step did with its recorder table during the current transfer.
struct TableOutcome {
    std::string table;         // the recorder table's name ("PZ_id")
    long written = 0;          // rows added
    long failed = 0;           // rows the data source refused
    std::vector<std::string> refused;  // what those rows held, as the user knows them
    std::string error;         // why the table kept its previous rows (empty: written)
    // Read back.
    long taken = 0;                     // rows taken into the herd
    std::vector<std::string> skipped;   // codes of rows that found no animal, or several
    long writeFailures = 0;             // herd records that could not be written
    bool reader = false;
    bool unreachable = false;  // the table could not be opened: the source is gone
};
// The outcomes of the steps of the current transfer, in the order they ran.
std::vector<TableOutcome>& transferOutcomes();

// Why the recorder table `table` (a dictionary index) could not be opened:
// the data source's own message, else the driver's error text.
std::string openFailure(int table);

class RecorderStep : public classlib::WindowManager {
  public:
    RecorderStep(std::string procedure, std::string title);

    classlib::Level Init() override;
    // The herd files the step reads or writes, opened with the window.
    void OpenFiles() override;
    void CloseFiles() override;

  protected:
    // The step's work, done as the window opens.
    virtual void Work() = 0;
    // The herd files (dictionary indexes) OpenFiles opens.
    void useFiles(std::vector<int> files) { files_ = std::move(files); }
    // The progress: `total` rows expected; advance() after each row handled.
    void setTotal(long total);
    void advance();

  private:
    std::vector<int> files_;
    int progress_ = 0;
    int percent_ = 0;
    long total_ = 0;
    long counter_ = 0;
};

class RecorderWriter : public RecorderStep {
  protected:
    // `table`: the dictionary's index of the recorder table the step fills.
    RecorderWriter(std::string procedure, std::string title, int table);

    // Adds the rows: fill the table's record buffer (put), then add().
    virtual void Fill() = 0;
    dict::FileAccessClass& table() const;
    // Clears the table's record buffer.
    void clearRow();
    // Sets column `label` ("PZE:AILMENTCODE") of the row to `value` without
    // its trailing blanks, cut to the column's size.
    void put(std::string_view label, std::string_view value);
    // Adds the row; false when the data source refused it (counted, and
    // named in the summary by `name`).
    bool add(std::string_view name = {});
    // Counts a row that is not sent, named in the summary by `name`.
    void refuse(std::string_view name);

  private:
    void Work() final;
    int table_;
    TableOutcome outcome_;
};

// A reader takes the rows of a recorder table into the herd, the whole table
// in its own order; the recording tables only the rows the recorder added
// (Marked anything but "0"). Every value from the recorder is outside input:
// it is cut to the herd field it goes to and codes are looked up, never
// pasted into anything.
class RecorderReader : public RecorderStep {
  protected:
    // `markedColumn`: the table's Marked column ("PZWT:MARKED"), empty when
    // every row is taken.
    RecorderReader(std::string procedure, std::string title, int table, std::string markedColumn);

    // Takes one row (in the table's record buffer) into the herd.
    virtual void Take() = 0;
    // The herd files the reader writes: the rows are taken inside one
    // transaction over them, committed when every row was read. A row each in
    // its own commit would sync the files once per row, and a day's weighings
    // would keep the user waiting minutes.
    void writesFiles(std::initializer_list<int> files) { written_.assign(files); }
    // The row's column `label` as it came, without trailing blanks.
    std::string column(std::string_view label) const;
    // The same, as the row decoders ask for it.
    std::function<std::string(std::string_view)> columns() const {
        return [this](std::string_view label) { return column(label); };
    }
    // Loads into the ZTC10 buffer the animal the row's 7-character code
    // column names: the animal of exactly that code, else the one animal
    // whose code starts with it. False (and the row listed as skipped) when
    // none or several answer.
    bool findAnimal(std::string_view codeColumn);
    // Counts a herd record that could not be written.
    void writeFailed() { ++outcome_.writeFailures; }

  private:
    void Work() final;
    bool begin();
    void end(bool completed);
    int table_;
    std::string marked_;
    std::vector<int> written_;
    TableOutcome outcome_;
};

}  // namespace vlk06
