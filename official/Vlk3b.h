// The library VLK3B (official and history reports): its start-up and shut-down, which the
// main program and the libraries that use it call, and the procedures it exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk3b {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// The growth-test reports of the test group in the caller's ZTP50 buffer:
// its weighings per animal (from the work rows the caller left in ZTW50),
// per test day, and the results summary with its sire analysis.
void PrintPhaseCDAnimal();
void PrintPhaseCDDate();
void PrintPhaseDSummary();

// The history lists of tagged or chosen animals: the set-up windows the
// menu starts and the reports they call (dates are day numbers, both
// included).
void PrnCowsToCalf();
void PrintCowsToCalf(std::int32_t fromDate, std::int32_t toDate);
void PrintCowsToCalfDate(std::int32_t fromDate, std::int32_t toDate);
void PrnAnimalNotes();
void PrnAnimalWeights();
void PrintAnimalNotes(std::int32_t fromDate, std::int32_t toDate);
void PrintAnimalWeights(std::int32_t fromDate, std::int32_t toDate);
void PrnLeftHerdAnimals();
// The veterinary report's set-up window (its tag lists of animals, ailments
// and treatments); the report itself is the window's own (VeterinaryTags.h).
void PrnAnimalVeterinary();
void PrintLeftHerdAnimalsPerClient();
void PrintLeftHerdAnimalsPerReason();

// The performance-testing weigh lists of a birth group: the set-up window
// and the scheme's list over the rows it leaves in ZTW50, and the older list
// over the same rows (nothing calls it).
void PrnPerformancePhases();
void PrintPerformanceTestingReport();
void OldPrintPerformanceTestingReport();

// Inspection form B (its set-up window and the form with its title) and the
// mating lists (the list window and the society's form over its rows).
void PrnInspectionFormB();
void PrintInspectionFormB(std::string title);
void MatingLists();
void PrintMatingList();

// The birth notifications' set-up window (the society forms and the
// schemes' birth files of the tagged calves of a breed).
void PrnBirthNotifications();
// The society forms of the rows it leaves in ZTW50: the standard page form
// (one calf a page) and the multi-animal form (five calves a page).
void PrintStandardBN();
void PrintStandardMulti();
// The societies' grids, ten calves a page (eleven on the newer Simmentaler
// form); the Simmentaler, Simbra F1 and Simbra forms are on no form number.
void PrintBonsmaraBN();
void PrintNguniBN();
void PrintBrahmanBN();
void PrintNewSimmentalerBN();
void PrintZimHerdBook();
void PrintSimmentalerBN();
void PrintSimbraF1BN();
void PrintSimbraBN();

// The next calf-book number of the breed in the thread's ZTB10 buffer (its
// prefix, a blank and the number); blank when none could be issued.
std::string FCGETCALFBOOKNUMBER();

// Told of each INIT and KILL as it does its own work ("VLK3B", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

}  // namespace vlk3b
