// The herd lists and recording exports of VLK3A: the set-up windows the
// frame's Reports menu starts, the reports they call (with the parameters
// they pass), the birth-group list that doubles as the birth-group picker,
// and the weighing exports for the national evaluation schemes.
#pragma once

#include <cstdint>
#include <string>

namespace vlk3a {

// The birth groups (calving seasons), kept in place; with GlobalRequest 4 the
// birth-group picker of this library and of the breeding records.
void SelectGroups();

// The calvings list: its set-up window, the report over the rows it leaves
// in the work file (the range is the set-up's; the report prints the rows),
// and its breed picker.
void PrnAnimalCalvings();
void PrintAnimalCalvings(std::string fromCow, std::string toCow);
void Select3aBreed();

// The birth-group list: its set-up window and the report over its rows, with
// or without sub-totals per index group. Not the code-table list of the birth
// groups of the general lists, which the frame's menu names by the same name.
void PrnBirthGroups();
void PrintBirthGroups(std::string fromGroup, std::string toGroup, std::uint8_t indexGroupSubTotals);

// The herd's average inter-calving period: its set-up window and the report
// over its rows (the argument is not read).
void PrnHerdAveICP();
void PrintHerdAveICP(std::uint8_t unused);

// The certified-in-calf and not-certified-in-calf lists: their set-up
// windows and the reports over their rows, in the order `sort` chooses
// (0 the expected or last calving date, 1 the last bull, 2 the animal code).
void PrnCicReport();
void PrnNotCicReport();
void PrintCicReport(std::uint8_t sort);
void PrintNotCicReport(std::uint8_t sort);

// The breeding-group list: its set-up window, the report over its rows and
// the breeding-group picker.
void ListG11();
void PrintG11(std::string fromGroup, std::string toGroup);
void SelectBreedingGroups();

// The weighing forms: their set-up window and the three forms over its rows,
// dated by the weigh date.
void PrnWeighForms();
void PrintGroupWeighForm(std::int32_t weighDate);
void PrintAgeGroupWeighForm(std::int32_t weighDate);
void PrintDamGroupWeighForm(std::int32_t weighDate);

// The classification list (set-up window and report) and the traits list.
void PrnAnimalTraits();
void PrintAnimalTraits();
void PrintTraits();

// The breeding-value tag list and the three lists of the tagged animals' values.
void PrnBlupReport();
void PrintBlupReport();
void PrintBreedPlanGroupReport();
void PrintBreedPlanInterimReport();

// The frame's smallest report, the ailments list; nothing opens it.
void PrintMaster();

// The user-mark list: its set-up window and the report over its rows.
void PrnUserMarks();
void PrintUserMarkDetail();

// The stock register as counted by the breeding records' window: one row
// per class in the thread's work file, printed with `registerDate` in the
// heading. PrnStockRegister is its set-up window that nothing opens.
void PrintStockRegister(std::int32_t registerDate);
void PrnStockRegister();

// The attention list: kept and rebuilt in its window, printed by its report.
void PrnAttentionList();
void PrintAttentionList();

// The weighings of a birth group between two dates as the national schemes'
// weight files: the Intergis weigh list "WLZT" and the BreedPlan "BPW" file,
// each followed by the breeder number.
void WriteIntergisWeights();
void WriteBreedPlanWeights();

}  // namespace vlk3a
