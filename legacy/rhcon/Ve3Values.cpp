// How single values of the Ve3 tables become values of a data set.
#include "legacy/rhcon/Ve3Values.h"

#include <cmath>
#include <limits>

#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"

namespace rhcon {

namespace {

// Each converter checks its value in the wide type first and narrows it only once it is known to
// fit; otherwise it calls this and returns 0. The flag is only ever set, never cleared, so one
// bool can gather several conversions, and the caller must start it as false.
void flag(bool* bad) {
    if (bad) *bad = true;
}

}  // namespace

std::uint16_t registrationClass(std::string_view generation) {
    // The match is exact, so "f2" or a code with a trailing blank gets 3.
    for (std::string_view code : {"F2", "F4", "Sp", "SP"})
        if (generation == code) return 1;
    return 3;
}

std::uint32_t wholeNumber(double value, std::uint32_t largest, bool* bad) {
    // Compared before the cast: a double outside the field's range has no
    // whole-number value to cast to.
    if (!std::isfinite(value) || value <= -1.0 || value >= static_cast<double>(largest) + 1.0) {
        // The limits allow for the dropped fraction: with largest 65535, 65535.9 gives 65535 and
        // -0.5 gives 0, both unflagged, while 65536 is flagged.
        flag(bad);
        return 0;
    }
    return value < 0 ? 0 : static_cast<std::uint32_t>(value);
}

std::uint32_t wholeNumber(std::string_view text, std::uint32_t largest, bool* bad) {
    return wholeNumber(rt::takenAsNumber(text).toDouble(), largest, bad);
}

float shortReal(double value, bool* bad) {
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        flag(bad);
        return 0;
    }
    return static_cast<float>(value);
}

std::int32_t dayNumber(double value, bool* bad) {
    // The years 1 to 9999 are the calendar's; a D column cannot say more.
    static const double last = static_cast<double>(rt::dayNumber(9999, 12, 31));
    // Stricter than wholeNumber below zero: -0.5 is flagged here, while 0 passes as a valid value.
    if (!std::isfinite(value) || value < 0 || value > last) {
        flag(bad);
        return 0;
    }
    return static_cast<std::int32_t>(value);
}

double dailyGain(double value, bool* bad) {
    if (!std::isfinite(value) || value >= 100 || value <= -100) {
        flag(bad);
        return 0;
    }
    return value;
}

std::uint32_t animalCodeNumber(std::int32_t dateOfBirth, std::uint32_t sequence, bool* bad) {
    // Summed in 64 bits so an overflow shows instead of wrapping: year 4294 fits up to sequence
    // 967295. A day number of 0 or less counts as year 0, leaving the sequence alone.
    const std::uint64_t number =
        static_cast<std::uint64_t>(dateOfBirth > 0 ? rt::year(dateOfBirth) : 0) * 1000000u +
        sequence % 1000000u;
    if (number > std::numeric_limits<std::uint32_t>::max()) {
        flag(bad);
        return 0;
    }
    return static_cast<std::uint32_t>(number);
}

std::string mridText(std::string_view registrationNumber) {
    const long mrid = rt::takenAsNumber<long>(registrationNumber);
    return mrid ? std::to_string(mrid) : std::string();
}

std::optional<std::uint16_t> animalClass(std::uint16_t sex, bool departed) {
    // Departed codes follow no common offset from the herd codes: 2 becomes 1011 but 3 becomes
    // 1010.
    switch (sex) {
        case 1:
            return departed ? 1001 : 1;
        case 2:
            return departed ? 1011 : 2;
        case 3:
            return departed ? 1010 : 3;
        default:
            return std::nullopt;
    }
}

}  // namespace rhcon
