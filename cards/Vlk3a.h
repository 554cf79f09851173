// The library VLK3A (animal cards, pedigrees, herd lists and recording exports): its start-up and shut-down, which the
// main program and the libraries that use it call.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {
class ErrorClass;
class IniClass;
}  // namespace rt

namespace vlk3a {

// Runs once per process: adopts the program's error and settings objects,
// then starts the libraries this one uses. Later calls do nothing.
void INIT(rt::ErrorClass* errors, rt::IniClass* settings);
// Runs once per process, chaining like INIT.
void KILL();

// The error and settings objects in use: the library's own (settings in its
// INI file in the program folder) until INIT adopts the caller's.
rt::ErrorClass* errorObject();
rt::IniClass* settingsObject();

// The card set-up windows and the cards.
void PrnAnimalCard();
void PrintAnimalCards();
void PrnCowCard();
void PrintCowCards(std::uint8_t withValues);
void PrintIntergisCowCards();
void PrintBpKoeiCowCards(std::uint8_t run);
void PrintBreedPlanCowCards(std::uint8_t run);
// The sectioned cow card: calvings, performance, veterinary, breeding, traits (each 0 off).
void PrintCowCardsNew(std::uint8_t calvings, std::uint8_t performance, std::uint8_t veterinary,
                      std::uint8_t breeding, std::uint8_t traits);
void PrnBullCard();
void LoadBulls();
void PrintBullCards();
void PrintIntergisBullCards();
void PrintBreedPlanBullCards(std::uint8_t run);
// The five-generation pedigree report and its set-up window.
void PrnGenerations();
void PrintGenerations();

// Told of each INIT and KILL as it does its own work ("VLK3A", "INIT").
using StepObserver = void (*)(std::string_view library, std::string_view step);
void setStepObserver(StepObserver observer);

}  // namespace vlk3a
