// The library VLK05 (breeding, calving and weighing records): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <cstdint>
#include <string_view>

#include "records/PhaseRecord.h"

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk05 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// The procedures the library exports, each registered under its name at
// INIT; those with arguments as typed entries of these signatures. They take
// the animal they work on from the thread's ZTC10 buffer.

// Breeding and calving records.
// The breeding hub; EditCycles enters (request 1) or changes (2) a cycle
// record of the cow in the ZTC10 buffer in `lactation`.
void Cycles();
void EditCycles(std::uint8_t request, std::uint16_t lactation);
void EditBullChoices();
void GroupBreeding();
// Pregnancy checks of a queue of cows, the first the one in the ZTC10 buffer.
void CertifyCalf(std::uint16_t lactation);
void NominatedBreed();
// The live herd's expected inter-calving bands and calving pattern.
void CyclesGraphs();
// The calving hub; EditCalvings enters (request 1) a calving of the cow in
// the ZTC10 buffer or changes (2) the one in the ZTC15 buffer.
void Calvings();
void EditCalvings(std::uint8_t request);
// The calf row in the ZTC16 buffer of the calving in ZTC15 and the cow in ZTC10.
void EditCalfRecords();

// Weighings, phase records and breeding values.
// The weighing hub; its form, a new weighing (request 1) of the animal in
// the ZTC10 buffer or a change of the one in the ZTM10 buffer.
void MassRecordings();
void EditMass(std::uint8_t request);
// One weighing day of a birth group or a paddock, on the caller's thread.
void EditAutoMass();
// The official phase indexes of a birth group keyed in.
void PerformanceIndexes();
void EditBlup(std::uint8_t);
void EditBreedplanGroup(std::uint8_t);
void EditBreedplanInterim(std::uint8_t);
void OffCowEfficiency();

// Stock register, paddocks, birth groups, diary and family tree.
// DIARY opens the month calendar at today; DiaryCalendar opens it at `date`
// (today when it is no date the program holds) and returns the date
// selected when it closes, 0 when it closed because the program shuts down.
void DIARY();
std::int32_t DiaryCalendar(std::int32_t& date);
// The important dates: their list, their form (request in GlobalRequest) and
// the month picker, which fills the month table on first use.
void BrowseImportantDates();
void EditImportantDates();
void BrowseMonth();
// The diary notes dated first to last (day numbers), printed to the preview.
void PrintDates(std::int32_t first, std::int32_t last);
// The animal in the ZTC10 buffer and three generations of its ancestors.
void ViewFamilyTree();
// The stock-register classes: their list and form (request in GlobalRequest).
void SetUpStockReg();
void EditStockRegister();
// The herd counted class by class as at a date, with the classes' values.
void StockRegister();
// The weigh groups and weigh dates of a birth group for a performance-testing
// phase; their print, of the work list the window left, under the birth
// group's and the phase's descriptions.
void WeighGroups();
void PrintWeighGroups(std::string_view groupDescription, std::string_view phaseDescription);
// Animals shifted between paddocks, singly and as a group, with the
// paddocks' stocking periods kept.
void PopulatePaddocks();
// Every animal put into the birth group of its birth date; every animal of
// one birth group moved to another.
void AutoUpdateGroups();
void ChangeBirthGroups();

// Told of each INIT and KILL as it does its own work ("VLK05", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

}  // namespace vlk05
