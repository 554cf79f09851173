// FCAGE: an age in whole years of 365 days and months of 30.4 days, as lists
// and cards print it. A date before the birth shows no age, and from 100 years
// on the years stand alone rather than being cut off into a wrong "100:0".
#include <cstdio>

#include "shared/HerdCalculations.h"

namespace shared {

std::string FCAGE(std::int32_t birthDate, std::int32_t date) {
    if (birthDate == 0) return "0    ";
    if (date == 0 || date < birthDate) return "     ";
    const std::int64_t days = static_cast<std::int64_t>(date) - birthDate;
    const std::int64_t years = days / 365;
    const auto months = static_cast<std::int64_t>(static_cast<double>(days - years * 365) / 30.4);
    char text[32];
    if (years >= 100)
        std::snprintf(text, sizeof text, "%-5lld", static_cast<long long>(years));
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(years),
                      static_cast<long long>(months));
    return std::string(text).substr(0, 5);
}

}  // namespace shared
