// The library VLK02 (code tables and per-animal history views): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk02 {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// Told of each INIT and KILL as it does its own work ("VLK02", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The exported procedures. Each takes its request from GlobalRequest and
// leaves its answer in GlobalResponse; pickers hand the choice back in the
// record buffer of their file on the caller's thread.
void Colours();
void Countries();
void IDMethods();
void IndexGroups();
void Patterns();
void EyeCodes();
void QueryOperators();
void QueryQualifiers();
void SelectHornStatus();
void SelectAnimalClass();
void SelectBirthGroups();
void VeterinaryClasses();
void PhaseClasses();
void PerformanceTestCentres();
void EditTestCentres();
void Traits();
// The score codes of the trait in the ZTT10 buffer.
void TraitsDetail();
void Ailments();
void EditAilments();
void Treatments();
void EditTreatments();
// The couplings of the ailment in the ZTV10 buffer / the treatment in the ZTV11 buffer.
void EditAilmentCoupling();
void EditTreatmentAilments();
// The marking pickers of those forms (keypad plus marks a row in the file).
void SelectTreatments();
void SelectAilments();
void Paddocks();
void EditPaddocks();
// The stocking periods and the present animals of the paddock in the ZTP60 buffer.
void PaddockPopulated();
void EditPaddockPopulated();
void ViewPaddockAnimals();
// The cycles of the animal in the caller's ZTC10 buffer, one lactation at a time.
void ViewOneCycles();
// The history windows of the animal in the caller's ZTC10 buffer: calvings
// with the calves' performance, progeny with corrected masses (and the cow's
// two averages written), veterinary treatments with their cost, and the
// linear-trait classifications.
void ViewOneCalvings();
void ViewOneProgeny();
void ViewOneVeterinary();
void AnimalTraits();
// The performance-phase form of a ZTP10 record of the animal in the caller's ZTC10 buffer.
void EditAnimalPerformance();
// Every animal with its performance-phase records.
void PerformanceTesting();

}  // namespace vlk02
