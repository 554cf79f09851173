// The corrections a data set of a release below 3.0 needs once, after its
// files are at the current layout:
// 1. the types of cycle of the breeding records (ZTA10) renumbered by rule R;
// 2. the conceived-by codes of calvings (ZTC15) and animals (ZTC10) by rule R;
// 3. every animal's registration number rebuilt from its breed, sex, herd
//    mark, year letter and sequence number; the old number goes into the
//    MRID number when that is blank or "0".
// Rule R: 2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4; 0, 1 and above 5 stay (so the old
// codes 1 and 2 share code 1 afterwards).
//
// All three run in one storage transaction together with "corrections" =
// "done" in the upgrade record, so a run killed halfway leaves the set as it
// was and the next run makes them again. An animal whose new number would
// duplicate another's on a unique key, or whose sequence number does not fit
// four digits, keeps its old numbers and is listed in the upgrade record; an
// animal whose MRID number is filled keeps it, and its old registration number
// is listed there, so it is not lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace upgrade {

// Rule R on one code.
std::uint16_t renumberCode(std::uint16_t code);

// The registration number of correction 3: breed part (3, blanks kept), sex
// letter, herd mark (4, blanks kept), year part, the sequence number as four
// digits ("    " for 0), cut to 15. Nothing when the sequence number needs
// more than four digits.
struct RegistrationParts {
    std::string officialBreedCode, gradeBreedCode;  // blank when the breed is not known
    int registrationClass = 0;
    int sex = 0;
    std::string herdMark, yearLetter;
    long sequenceNumber = 0;
};
bool buildRegistrationNumber(const RegistrationParts& parts, std::string& number);

// Runs the three corrections over the calling thread's open ZTA10, ZTC15,
// ZTC10 and ZTB10 and records them done in the upgrade record of `folder`.
// True when all committed; false with `reason` when nothing was changed.
bool runCorrections(const std::filesystem::path& folder, std::string& reason);

}  // namespace upgrade
