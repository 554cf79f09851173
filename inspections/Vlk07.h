// The library VLK07 (inspections, classifications and imports): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk07 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// Told of each INIT and KILL as it does its own work ("VLK07", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The exported procedures. Each takes its request from GlobalRequest and
// leaves its answer in GlobalResponse; the code tables serve as pickers with
// the choice in their file's record buffer on the caller's thread.
void MaintBirthRemarks();
void MaintBirthStatus();
void MaintConceivedBy();
void MaintEaseOfCalving();
void MaintSexes();
void MaintTypeOfCycles();
void MaintRearStatus();
void MaintFeedStatus();
void MaintUnreliableCodes();
// The Simdex cow index: its calculation and its list.
void Simdex();
void AnimalSimdex();
// The imports of the national scheme's and BreedPlan's files.
void ReadIntergis();
void ReadIntergisIndex();
void ReadBreedPlan();
// The weighings of the scale's transfer file.
void ReadLMIWeights();
// The inspections, their animals and their forms; a birth group entered at
// once; results taken on without an inspection.
void AnimalInspections();
void EditAnimalInspections();
void EditInspectionAnimals();
void InspectAddBirthGroup();
void EditInspectionsResults();
void TakeOnInspections();
// The society's inspection form of the inspection in the ZTB21 buffer, with
// the copies its preview prints.
void PrintInspectionBonsmara(std::int16_t copies = 1);
// Linear classifications taken on with their trait scores.
void TakeOnClassifications();
// The cancellation codes, their selection and the society's form.
void AnimalCancellations();
void PrintCancelAnimals();
void PrintCancellationForm(std::string heading);
// The list of data sets; the arguments are taken and not read.
void PrintDataSets(std::string, std::string, std::int32_t, std::int32_t, std::uint8_t);

}  // namespace vlk07
