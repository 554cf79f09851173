// The library VLKS1 (breed, herd and parent lookups): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlks1 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// Told of each INIT and KILL as it does its own work ("VLKS1", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The exported procedures. Each takes its request from GlobalRequest and
// leaves its answer in GlobalResponse; pickers hand the choice back in the
// record buffer of their file on the caller's thread.
void Breeds();
void EditBreeds();
void BreedTypes();
void BreedCorrectionFactors();
void EditCorrectionFactors();
void BreedGenerations();
void SelectZtB16L();
void BreedRejections();
void EditBreedInspectionReasons();
void Herds();
void EditHerds();
void SelectAllSires();
void SelectBreedingSires();
void SelectMaternalDam();
void SelectMaternalSire();
void SelectSires();
// Declared without a window: says it is not defined and answers cancelled.
void SelectAllFemales();

}  // namespace vlks1
