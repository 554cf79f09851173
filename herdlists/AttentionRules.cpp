// The attention list's rules (see AttentionRules.h).
#include "herdlists/AttentionRules.h"

#include "shared/Globals.h"

namespace vlk3a {

namespace {

// Days from `date` to today; signed.
std::int64_t since(std::int32_t date, std::int32_t today) { return static_cast<std::int64_t>(today) - date; }

}  // namespace

std::vector<int> attentionReasons(const dict::ZTC10Record& animal, const AttentionSettings& settings,
                                  const AttentionChoice& choice, std::int32_t today) {
    std::vector<int> reasons;
    if (animal.SEX != 1) return reasons;
    // A date of 0 makes the difference today's whole day number, which passes any lower bound; the
    // upper bounds, calvedBefore and the date comparisons keep out animals never bred or never
    // calved.
    const std::int64_t bred = since(animal.LASTBREDDATE, today);
    const std::int64_t calved = since(animal.LASTCALVINGDATE, today);
    const bool open = animal.BREEDINGSTATUS == 0;
    const bool calvedBefore = animal.LACTATIONNUMBER > 0;
    // Both bounds are exclusive: 16 to 24 days here, 36 to 44 in the next rule.
    if (choice.cycle21 && bred > 15 && bred < 25 && open) reasons.push_back(1);
    if (choice.cycle42 && bred > 35 && bred < 45 && open) reasons.push_back(2);
    // The warning starts early: with a setting of 60 the reason holds from day 56 after calving. A
    // breeding date after the last calving ends it.
    if (choice.notCycling && calved > settings.warnNotCycling - 5 && calvedBefore &&
        animal.LASTBREDDATE <= animal.LASTCALVINGDATE)
        reasons.push_back(3);
    if (choice.notBred && calved > settings.warnNotBred - 5 && calvedBefore && animal.TYPEOFCYCLE == 0)
        reasons.push_back(4);
    // As reason 4, but with its own warning period and only for an open animal, so both can be
    // listed together.
    if (choice.notInCalf && open && calved > settings.warnNotInCalf - 5 && calvedBefore && animal.TYPEOFCYCLE == 0)
        reasons.push_back(5);
    // No five days are taken off here: with 35 days set, day 36 is the first to qualify.
    if (choice.pregCheck && bred > settings.daysToFirstCic && animal.LASTBREDDATE > animal.LASTCALVINGDATE && open)
        reasons.push_back(6);
    return reasons;
}

std::string attentionCode(int reason) {
    return " _0" + std::to_string(reason) + " ";
}

std::string attentionReasonText(int reason) {
    static const char* const texts[][2] = {{"21 Days Cycling", "21 Dae Siklus"}, {"42 Days Cycling", "42 Dae Siklus"},
                                           {"Not Cycling", "Nie in Siklus"},     {"Not Bred", "Nie Gedek"},
                                           {"Not in Calf", "Nie Dragtig"},       {"Preg Check", "Dragtig Toets"}};
    // A number outside the table gives an empty text instead of reading past its six rows.
    if (reason < 1 || reason > 6) return {};
    return texts[reason - 1][shared::GLO().LANGUAGENO == 2 ? 1 : 0];
}

bool happeningApplies(const dict::ZTV13Record& happening, const dict::ZTC10Record& animal, std::int32_t today,
                      bool treatedForIt) {
    std::int64_t days = 0;
    int after = 0, most = 0;
    switch (happening.HAPPENINGSTYPE) {
        case 1:
            days = since(animal.DATEOFBIRTH, today);
            after = happening.DAYSAFTERBIRTH;
            most = happening.MAXIMUMDAYSBIRTH;
            break;
        case 2:
            days = since(animal.LASTCALVINGDATE, today);
            after = happening.DAYSAFTERCALVING;
            most = happening.MAXIMUMDAYSCALVING;
            break;
        case 3:
            days = since(animal.LASTBREDDATE, today);
            after = happening.DAYSAFTERBREEDING;
            most = happening.MAXIMUMDAYSBREEDING;
            break;
        default:
            return false;
    }
    // Both ends are exclusive: 30 days after with a maximum of 60 applies from day 26 to day 59.
    if (!(after - 5 < days && days < most)) return false;
    // For a happening that is not compulsory, neither sex nor treatment is looked at.
    if (happening.ISCOMPULSORY == 0) return true;
    if (happening.COMPULSORYSEX != 3 && happening.COMPULSORYSEX != animal.SEX) return false;
    return !treatedForIt;
}

}  // namespace vlk3a
