// The passes of the Ve3 conversion, as the conversion window runs them on
// the thread's folder (the staged copy of the data set): the code tables,
// the main pass (animals, phase masses, departures, calvings and their
// renumbering), weighings, matings, treatments and the per-cow averages.
// Values that cannot be taken as they stand are listed in the summary.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "legacy/common/AnimalCodes.h"
#include "legacy/common/SourceTable.h"
#include "legacy/common/Summary.h"
#include "legacy/rhcon/Ve3Sources.h"
#include "platform/storage/DbaseTable.h"

namespace storage {
class KeyedFile;
}

namespace rhcon {

// The window's thirteen rows.
enum Row {
    CalvingSeasons = 1, Breeds, Treatments, Diseases, Sires, MainFiles, Weighings, Matings, StockTables,
    LeftHerdReasons, Happenings, UserMarks, VeterinaryData, RowCount = VeterinaryData
};

// The code-table passes, in the order the conversion runs them.
enum CodePass { GroupsPass, BreedsPass, HerdPass, TreatmentsPass, DiseasesPass, StockPass, LeftHerdPass,
                UserMarksPass, HappeningsPass };

struct TargetUse {
    int file;      // dict::file index
    bool emptied;  // the conversion empties it first; else it adds to it
};
// The data files the conversion writes, as the question before it starts lists them.
const std::vector<TargetUse>& conversionTargets();

class Ve3Conversion {
  public:
    Ve3Conversion(std::vector<std::unique_ptr<legacy::SourceTable>>& sources, legacy::Summary& summary)
        : sources(sources), summary(summary) {}

    std::vector<std::unique_ptr<legacy::SourceTable>>& sources;  // indexed by Ve3Table
    legacy::Summary& summary;
    std::array<long, RowCount + 1> counts{};  // by Row
    // Told after each source record of a pass: its row and the percent read.
    std::function<void(int row, long percent)> progress;
    std::string progressText;  // the main pass's last step, for its error message
    std::string error;         // the main pass's "Transaction Error - " message

    // The row a code pass counts in (0: none).
    static int rowOf(CodePass pass);
    void codeTablePass(CodePass pass);
    // The main pass, inside the caller's transaction over its files; false
    // after a failed write, with `error` set. `calvingDates` is the work
    // file of the calving renumbering.
    bool mainPass(storage::KeyedFile& calvingDates);
    void weighings();
    void matings();
    void treatments();
    // The per-cow averages of every female.
    void cowAverages();

  private:
    // A table read once into memory: the passes that read it again take its
    // records from here, in the same order and with the same findings.
    struct HeldTable {
        bool opened = false;
        long total = 0;  // the records its header counts
        std::vector<std::vector<unsigned char>> records;
        std::vector<unsigned char> atEnd;  // the buffer as the reading left it
        std::vector<storage::DbaseDiagnostic> diagnostics;
        bool dbase = false;
    };
    void hold(Ve3Table table);
    void release(Ve3Table table) { held_.erase(table); }
    // Reads every record of a table in file order with its row's progress
    // (from memory when it is held), then lists what the reader found.
    void eachRecord(Ve3Table table, int row, const std::function<void(std::uint32_t record)>& each);
    void planParents();
    bool loopA();
    bool loopB();
    bool fillAnimal(legacy::SourceTable& data, std::uint32_t record, bool departed);
    void finishAnimal(legacy::SourceTable& data, std::uint32_t record, bool departed);
    bool addPhases(legacy::SourceTable& data, std::uint32_t record);
    bool addDeparture(legacy::SourceTable& data, std::uint32_t record);
    bool addCalving(legacy::SourceTable& data);
    bool renumberCalvings(storage::KeyedFile& calvingDates);
    bool fail(const std::string& errorText);
    std::uint32_t newAnimal(const std::string& code, std::uint16_t sex);
    std::uint32_t numberOfCode(const std::string& code);  // 0 when none
    // A column of the table's current record into a field that holds whole
    // numbers 0 to `largest` (a REAL, or a number written as text), a day
    // number or a single-precision number: a value that does not fit is
    // stored as 0 and listed with its record.
    std::uint32_t whole(Ve3Table table, std::uint32_t record, const char* column, std::uint32_t largest);
    std::uint32_t wholeOfText(Ve3Table table, std::uint32_t record, const char* column, std::uint32_t largest);
    std::int32_t day(Ve3Table table, std::uint32_t record, const char* column);
    float shortReal(Ve3Table table, std::uint32_t record, const char* column);

    // What the code passes leave for the main pass.
    std::string herdBreed_;      // WAAR:RASKOD of the first farm-settings record
    std::string herdYearLetter_, herdSequence_;  // its JAARLE and VOLGID
    std::string breedWritten_;   // the herd's breed as the breeds pass wrote it; blank when none
    std::string prefixMark_;     // WAAR:KUDKKL of the last farm-settings record
    std::string herdCode_;       // "1" when the farm settings held a record
    std::uint32_t nextAnimal_ = 1, nextCalving_ = 1;
    legacy::AnimalCodes codes_;  // the animal file's numbers by code, kept as animals are numbered
    bool animalsNumbered_ = false;  // the main pass has ended: codes_ is the whole animal file's
    // A parent whose one record of its own loop B would write over the one
    // loop A adds is added whole by loop A (see planParents).
    bool wholeParents_ = false;
    legacy::AnimalCodes planned_;  // every number the main pass will give, by code
    // By number: the loop B record that gives it, and a parent's one record
    // of its own (0: several).
    std::unordered_map<std::uint32_t, std::uint32_t> numberedAt_, ownRecord_;
    // The parents loop A added whole: the code and sex their bare record had.
    std::unordered_map<std::uint32_t, std::pair<std::string, std::uint16_t>> addedWhole_;
    // Each cow's calvings' lactation number and period by date, as the
    // renumbering gives them, written as the calvings are added when the
    // calving file held nothing before (see planParents).
    std::unordered_map<std::uint32_t, std::map<std::int32_t, std::pair<std::uint16_t, std::uint16_t>>>
        calvingNumbers_;
    std::uint32_t asOf_ = 0;  // not 0: codes are looked up as loop B finds them at that record
    bool quiet_ = false;      // values are not listed (loop B fills the same record again, listing them)
    std::unordered_map<std::uint32_t, std::uint16_t> sexOf_;  // each animal's sex as the main pass wrote it
    // Each cow's latest mating: its date and expected calving day.
    std::map<std::string, std::pair<std::int32_t, std::int32_t>> latestMating_;
    bool failed_ = false;
    std::map<int, HeldTable> held_;  // by Ve3Table
};

}  // namespace rhcon
