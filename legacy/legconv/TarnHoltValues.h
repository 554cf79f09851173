// How single values of the Tarn Holt tables become values of a data set. A
// value that cannot be taken as it stands gives 0 (or blank) and says so, so
// the conversion can list it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace legconv {

// A number that becomes a code: its digits, left-aligned ("3"); the fraction,
// which the tables' whole-number columns never hold, is dropped.
std::string codeOf(double number);

// The day number of a yyyymmdd date column; blank is 0. A text that is not a
// real date is also 0, and `bad` is set.
std::int32_t tarnHoltDate(std::string_view text, bool* bad = nullptr);

// The text and number parts of an animal code: the leading letters (up to 4
// kept) and the numeric value of the rest from the first character that is
// not a letter ("KR123" gives KR and 123, "1234" blank and 1234, an all-letter
// code the number 0; a rest that is no number gives 0).
struct CodeParts {
    std::string text;
    std::uint32_t number = 0;
};
CodeParts splitAnimalCode(std::string_view code);

// Sex and class of an animal by its Tarn Holt sex-and-class code.
struct SexAndClass {
    std::uint16_t sex = 0;
    std::optional<std::uint16_t> inHerdClass, leftHerdClass;  // nothing: the class stays as it is
    bool bull = false;                                       // counted as a bull
    bool departedWhenLeft = true;                            // gets a departed record when it left the herd
};
SexAndClass sexAndClass(int code);
// A calf's sex by the same code.
std::uint16_t calfSex(int code);

// The ten trait scores of the two-digit score column, trait t at characters
// 2t-1 and 2t. A pair that is not a number scores 0; `bad` gets its trait.
std::array<std::uint16_t, 10> traitScores(std::string_view column, std::array<bool, 10>* bad = nullptr);

// The new system's code of a service type or conceived-by code of the earlier
// product: 2 to 5 become 1 to 4; 0, 1 and above 5 stay.
int renumbered(int code);
// The codes renumbered() changes, and no others.
constexpr int kFirstRenumbered = 2, kLastRenumbered = 5;

// Whether the performance-testing mark says the animal takes part ("Y", "J" or "YJ").
bool takesPartInPerformanceTesting(std::string_view mark);

}  // namespace legconv
