// The library VLK03 (general list reports): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk03 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// The data files the library's reports use (their managers report through
// the library's error object once INIT has run).
std::span<const std::string_view> libraryFiles();

// The code-table lists: every record of the table in the order of its code.
void PrintBreeds();
void PrintCountries();
void PrintHerds();
void PrintColours();
void PrintPatterns();
void PrintLeftHerdReasons();
void PrintPhaseClasses();
void PrintBirthGroups();
void PrintAilments();
void PrintTreatments();
void PrintHappenings();
void PrintVetClasses();
void PrintUserMarks();
void PrintStaff();
void PrintClients();

// The window "Print List of Animals" and its report over the work rows it
// leaves (the range's first and last code, for the heading line).
void ListC10();
void PrintC10(std::string fromAnimal, std::string toAnimal);

// The paddocks with their stocking periods and the mass gained in each.
void PrintPaddocks();
// The window "Print Paddock Animals", its list of the animals now in each
// paddock of a range (over the work rows it leaves) and the summary of the
// range's stocking periods (the range's first and last paddock code).
void PrnPaddockAnimals();
void PrintPaddockAnimals();
void PrintPaddockSummary(std::string fromPaddock, std::string toPaddock);

// Told of each INIT and KILL as it does its own work ("VLK03", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

}  // namespace vlk03
