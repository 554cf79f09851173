// The library VLK04 (animal register): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <string>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk04 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// Told of each INIT and KILL as it does its own work ("VLK04", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The exported procedures. Each takes its request from GlobalRequest and
// leaves its answer in GlobalResponse; per-animal windows and forms work on
// the ZTC10 record buffer of the caller's thread.
void Animals();
void EditAnimals();
void RegClasses();
void HerdStaff();
void LeftHerdReasons();
void UserSpecs();
void AnimalNotes();
void Groups();
void Clients();
void EditClients();
void UserMarks();
void EditUserMarks();

// The register's further windows.
void QuickIntake();
void UpdateCalvingSeasonResults();
void BreedingGroups();
void EditBreedingGroups();
void HistoricalAnimals();
void EditHistoricalAnimal();
void NonHerdAnimals();
void EditNotHerdAnimals();
void ViewUserMarkedAnimals();
void AddUserMarks();
void BullMeasurements();
void EditBullMeasurements();
void ClientsAnimals();
void Happenings();
void EditHerdsHappenings();
void SelectHappeningsType();
void ViewOneGeneral();
void AnimalGraphs();
void AnimalPhotos();
void EditPhotos();
void AnimalPerformance();
void EditAnimalPhaseC();
// The animals-sold report of one client (code, name for the heading).
void PrintAnimalsSold(std::string clientCode, std::string clientName);

}  // namespace vlk04
