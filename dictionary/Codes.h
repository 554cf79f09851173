// Codes whose meaning the program itself fixes: the values it writes into and
// tests in the records. The descriptions users see come from the shared code
// files; these are the numbers and letters behind them.
#pragma once

#include <cstdint>
#include <string_view>

namespace dict {

// C10:SEX, C16:SEX, CS03:SEX
namespace sex {
inline constexpr std::uint16_t female = 1;  // heifers and cows ("F" in exports and registration numbers)
inline constexpr std::uint16_t male = 2;    // bull ("M")
inline constexpr std::uint16_t ox = 3;
}  // namespace sex

// C10:CONCEIVEDBY, C15:CONCEIVEDBY, CS02:CONCEIVEDBY
namespace conceived_by {
inline constexpr std::uint16_t naturalMating = 1;
inline constexpr std::uint16_t artificialInsemination = 2;
inline constexpr std::uint16_t embryoTransfer = 3;  // the calving's donor cow is the calf's genetic dam
}  // namespace conceived_by

// C10:REGCLASS, CS05:REGCLASS. Classes 1 and 2 carry registration data.
namespace reg_class {
inline constexpr std::uint16_t stud = 1;  // SP
inline constexpr std::uint16_t appendix = 2;
inline constexpr std::uint16_t grade = 3;
constexpr bool isRegistered(std::uint16_t regClass) { return regClass == stud || regClass == appendix; }
}  // namespace reg_class

// C10:BREEDINGSTATUS, CS13:BREEDINGSTATUS
namespace breeding_status {
inline constexpr std::uint16_t open = 0;        // not confirmed in calf
inline constexpr std::uint16_t inCalf = 1;      // confirmed in calf
inline constexpr std::uint16_t historical = 9;  // left the herd; also every non-herd animal
// An animal is in history exactly when its status is above 8.
constexpr bool isInHistory(std::uint16_t status) { return status > 8; }
}  // namespace breeding_status

// C10:ANIMALCLASS, CS70:ANIMALCLASS
namespace animal_class {
inline constexpr std::uint16_t notClassed = 0;
inline constexpr std::uint16_t breedingCow = 1;
inline constexpr std::uint16_t breedingBull = 2;
inline constexpr std::uint16_t ox = 3;
inline constexpr std::uint16_t heifer = 4;
inline constexpr std::uint16_t bullCalf = 5;
inline constexpr std::uint16_t recipient = 100;
inline constexpr std::uint16_t nonHerd = 101;
inline constexpr std::uint16_t historicalHeifer = 1000;
inline constexpr std::uint16_t historicalCow = 1001;
inline constexpr std::uint16_t historicalBullCalf = 1010;
inline constexpr std::uint16_t historicalBreedingBull = 1011;
inline constexpr std::uint16_t historicalOx = 1012;
// Herd lists and reports leave out classes above 100.
constexpr bool belongsToHerd(std::uint16_t animalClass) { return animalClass <= recipient; }
}  // namespace animal_class

// A10:TYPEOFCYCLE, C10:TYPEOFCYCLE, G11:TYPEOFCYCLE, CS10:TYPEOFCYCLE
namespace type_of_cycle {
inline constexpr std::uint16_t heat = 0;              // heat observed without service
inline constexpr std::uint16_t naturalOwnBull = 1;    // natural service with an own bull
inline constexpr std::uint16_t naturalOtherBull = 2;  // natural service with another bull
inline constexpr std::uint16_t insemination = 3;      // artificial insemination
inline constexpr std::uint16_t embryo = 4;            // embryo transfer (donor in A10:DONATORNUMBER)
inline constexpr std::uint16_t flushing = 5;          // flushing of embryos from the cow
inline constexpr std::uint16_t pregnancyCheck = 99;   // result in A10:CICRESULT
// The calving-season results count types 1 to 5 as services.
constexpr bool isService(std::uint16_t type) { return type >= naturalOwnBull && type <= flushing; }
}  // namespace type_of_cycle

// A10:CICRESULT on a pregnancy-check record.
namespace pregnancy_result {
inline constexpr char inCalf = 'Y';           // written when the user works in English
inline constexpr char inCalfAfrikaans = 'J';  // written when the user works in Afrikaans
inline constexpr char notInCalf = 'N';
// The re-posting of cycles accepts either in-calf letter.
constexpr bool isInCalf(char result) { return result == inCalf || result == inCalfAfrikaans; }
// The letter written for "in calf" in a language (2 is Afrikaans).
constexpr char inCalfLetter(int languageNo) { return languageNo == 2 ? inCalfAfrikaans : inCalf; }
}  // namespace pregnancy_result

// V13:HAPPENINGSTYPE, CS06:HAPPENINGSTYPE
namespace happening_type {
inline constexpr std::uint16_t byAge = 1;                // days after birth
inline constexpr std::uint16_t afterLastCalving = 2;     // days after the last calving
inline constexpr std::uint16_t afterLastService = 3;     // days after the last service
inline constexpr std::uint16_t byMonth = 4;              // month of the year
}  // namespace happening_type

// Codes the calving forms write into C15 (birth remark, birth status by the
// number of calves, ease of calving of a new calving).
namespace calving_code {
inline constexpr std::string_view newBirthRemark = "1";
inline constexpr std::string_view newEaseOfCalving = "09";
// Birth status "1", "2" or "3" by the number of calves.
constexpr std::string_view birthStatus(int calves) { return calves <= 1 ? "1" : calves == 2 ? "2" : "3"; }
}  // namespace calving_code

// CS17:CODE, the first character of C10:HORNCODES1; blank is unknown.
namespace horn_status {
inline constexpr char horned = 'H';
inline constexpr char dehorned = 'D';
inline constexpr char scurs = 'S';
inline constexpr char polled = 'P';
}  // namespace horn_status

// CS80:INDEXCODE of the Simdex cow index.
inline constexpr std::string_view simdexIndexCode = "SIMD";

// A30: the six reproduction reasons of the attention list. Their attention
// codes (a blank, an underscore, two digits) sort before every happening code.
struct AttentionReason {
    std::string_view attentionCode;
    std::string_view english;
    std::string_view afrikaans;
};
namespace attention {
inline constexpr AttentionReason cycling21{" _01", "21 Days Cycling", "21 Dae Siklus"};
inline constexpr AttentionReason cycling42{" _02", "42 Days Cycling", "42 Dae Siklus"};
inline constexpr AttentionReason notCycling{" _03", "Not Cycling", "Nie in Siklus"};
inline constexpr AttentionReason notBred{" _04", "Not Bred", "Nie Gedek"};
inline constexpr AttentionReason notInCalf{" _05", "Not in Calf", "Nie Dragtig"};
inline constexpr AttentionReason pregnancyCheck{" _06", "Preg Check", "Dragtig Toets"};
inline constexpr AttentionReason all[] = {cycling21, cycling42, notCycling, notBred, notInCalf, pregnancyCheck};
// The animal code of a month-action row.
inline constexpr std::string_view monthActionEnglish = "Month action";
inline constexpr std::string_view monthActionAfrikaans = "Maand Aksie";
// The reason's text in a language (2 is Afrikaans).
constexpr std::string_view text(const AttentionReason& reason, int languageNo) {
    return languageNo == 2 ? reason.afrikaans : reason.english;
}
}  // namespace attention

// The three fixed wet/dry rows of the handheld recorder's WIA table.
struct WiaCode {
    std::string_view code;
    std::string_view english;
    std::string_view afrikaans;
};
inline constexpr WiaCode wiaCodes[] = {{"0", "Wet", "Nat"}, {"1", "Dry", "Droog"}, {"9", "Not in herd", "Uitkudde"}};

}  // namespace dict
