// How single values of the Ve3 tables become values of a data set. A value
// that cannot be taken as it stands gives 0 (or blank) and says so, so the
// conversion can list it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rhcon {

// Registration class 1 only for a generation that is one of the listed
// two-character codes ("F2", "F4", "Sp", "SP", letter case as given); else 3.
std::uint16_t registrationClass(std::string_view generation);

// A REAL column into a whole-number field holding 0 to `largest`: the
// fraction dropped toward zero. A value below 0 or above `largest` (a mass of
// 70,000 in a 16-bit field) gives 0, and `bad` is set.
std::uint32_t wholeNumber(double value, std::uint32_t largest, bool* bad = nullptr);

// A number read from text ("VOLGNO", "GESLAG") into the same kind of field.
std::uint32_t wholeNumber(std::string_view text, std::uint32_t largest, bool* bad = nullptr);

// A REAL column into a single-precision field (a dose, a cost); a value
// beyond what the field holds gives 0 and sets `bad`.
float shortReal(double value, bool* bad = nullptr);

// A DATE column's day number; one outside the calendar's range gives 0 and
// sets `bad`.
std::int32_t dayNumber(double value, bool* bad = nullptr);

// A daily gain into its DECIMAL(5,3) field: 100 and more either way does not
// fit and gives 0, with `bad` set.
double dailyGain(double value, bool* bad = nullptr);

// The animal code number: the four-digit birth year, then the sequence
// number in six digits (2003 and 12 give 2003000012). A birth year past
// what the field holds gives 0 and sets `bad`.
std::uint32_t animalCodeNumber(std::int32_t dateOfBirth, std::uint32_t sequence, bool* bad = nullptr);

// The MRID number kept as text: the number the registration number reads
// as, blank for 0.
std::string mridText(std::string_view registrationNumber);

// The animal class of a sex (1 cow, 2 bull, 3 ox), in the herd or departed;
// nothing for another sex (the class stays as it is).
std::optional<std::uint16_t> animalClass(std::uint16_t sex, bool departed);

}  // namespace rhcon
