// What the animal list works out besides its rows: the head counts and the
// class and sex menus, kept apart so they can be checked case by case.
#pragma once

#include <string>
#include <vector>

namespace vlk04 {

struct HeadCountAnimal {
    long status = 0;     // C10:BREEDINGSTATUS
    long sex = 0;        // C10:SEX
    long lactation = 0;  // C10:LACTATIONNUMBER
    long birth = 0;      // C10:DATEOFBIRTH, a day number
};

struct HeadCounts {
    long cows = 0, heifers = 0, sires = 0, bullCalves = 0;
    bool operator==(const HeadCounts&) const = default;
};

// `counts` with the animal added where it counts (departed animals, status 9
// or more, nowhere).
HeadCounts countHeads(const HeadCountAnimal& animal, long today, HeadCounts counts);

// The Females and Males menus in the language (2 Afrikaans).
std::string femalesMenu(int language);
std::string malesMenu(int language);
// What item `item` of menu "Females" or "Males" chooses: a class (positive),
// a sex (negative), 0 for nothing.
int popupChoice(const char* menu, int item);

// The Performance menu and the Other menu (one for a female, one for any
// other animal) in the language (2 Afrikaans).
std::string performanceMenu(int language);
std::string otherMenu(int language, bool female);
// `menu` with a "~" before each item whose flag in `enabled` (by item number,
// separators not counted) is false, so it shows greyed and cannot be chosen.
std::string disableItems(const std::string& menu, const std::vector<bool>& enabled);

}  // namespace vlk04
