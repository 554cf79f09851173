// The library VLK06 (herd work tools and queries): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk06 {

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
// INIT.

// The animals leaving the herd listed with their reasons, buyers and prices;
// WriteDelete books every animal listed in the thread's ZTW50 as departed in
// one transaction (GlobalResponse completed, or cancelled when it failed and
// so changed nothing).
void DeleteAnimals();
void WriteDelete();

// Removes the records that belong to no animal or no calving.
void CheckIntegrity();

// Brings the data set's animal data to the single-number model after its
// data version changed (GlobalResponse completed only when all of it was done).
void BuildHistoricalNumber();

// The central growth-test groups of phases C and D with their Completed and
// Print actions; the form of one group (request in GlobalRequest, the group in
// the ZTP50 buffer).
void BrowsePhaseCD();
void EditPhaseTestGroups();
// The bulls taken on into the group in the ZTP50 buffer, with their start masses.
void TakeOnPhaseCDAnimals();
// The weigh days of the group in the ZTP50 buffer with their weighings; the
// form of one day (request in GlobalRequest, the day in the ZTP51 buffer).
void PhaseCDMassRecordings();
void EditPhaseCDGroupWeighings();

// The breeding groups with their cows and statistics; the group of the cow
// in the ZTC10 buffer changed; every cow of the group in the ZTG11 buffer
// moved in and out.
void ReGroup();
void EditAnimalGroup();
void ReGroupAll();

// The herd's animals beside the four-generation pedigree of the highlighted one.
void Generations();

// Told of each INIT and KILL as it does its own work ("VLK06", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

// The procedures the library exports, each registered under its name at
// INIT; those with arguments as typed entries of these signatures.

// The "Warning" question before a cow is bred back to a close relative:
// `message` (cut to 60) above "Do you want to continue ?"; YES sets `answer`
// to 1, NO to 0, and any other close leaves it as the caller set it.
void Continue(std::string_view message, std::uint8_t& answer);
using ContinueSignature = void(std::string_view, std::uint8_t&);

// Raw record lists.
void CycleRecords();
void EditCycleRecords();
void CalvingRecords();
void EditCalvingRecords();

// Veterinary treatments.
void AnimalVeterinary();
void EditAnimalVeterinary();
void EditGroupVeterinary();

// Sales catalogues.
void BrowseAuctions();
void EditAuctions();
void BrowseAuctionAnimals();
void AddAuctionAnimals();

// Own indexes.
void CalculateIndexes();
void CalvingSeasonResults();

// Sires compared by their calves of the calvings in a date range: averages of
// birth mass, corrected mass and index per sire, dam's lactation and phase,
// in the thread's work file.
void SireEvaluations();

// The sales catalogue of the auction in the thread's ZTA40 buffer.
void PrintAuctions();

// The handheld recorder transfer's writers, each replacing one table of the
// recorder's data source "Tarvello" (see RecorderStep.h): the animals, the
// code tables, the events and heats of the last year, the latest weighings.
void WritePZid();
void WritePZAilments();
void WritePZBGCodes();
void WritePZBreedCodes();
void WritePZColorCodes();
void WritePZEClass();
void WritePZEvent();
void WritePZEyeCodes();
void WritePZHeat();
void WritePZHerdCodes();
void WritePZHornCodes();
void WritePZEocCodes();
void WritePZPattenCodes();
void WritePZPersList();
void WritePZStatusCodes();
void WritePZTreatment();
void WritePZWeights();
void WritePZWIACodes();
void WritePZRearStatusCodes();
void WritePZFeedingStatusCodes();
void WritePZUnreliableCodes();
// Its readers, taking back what the recorder added or changed.
void ReadPZid();
void ReadPZWeights();
void ReadPZHeat();
void ReadPZEvents();
// The animals whose last calving date on the recorder differs from the herd's.
void PrintWarnings();
// The whole round trip: the writers, the recorder's download, the readers,
// the warnings when a calving date differs, and a summary.
void Tarvello();

}  // namespace vlk06
