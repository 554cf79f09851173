// The code files behind the animal form's fields (see EditAnimalsLookups.h).
#include "register/EditAnimalsLookups.h"

#include "codetables/Vlk02.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "lookups/Vlks1.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Pickers.h"

namespace vlk04::animalform {

// Pairs each checked form field with the code file that holds its valid codes. An entry gives the
// form field, the file, the key to look up by, the code-file and form fields that make up that
// key, and then the same pairs with the form field first. The two pair lists must stay mirror
// images: a field added to a key has to go into both.
const std::vector<CodeCheck>& codeChecks() {
    // Breed type, generation and rejection code have two-part keys led by the breed code, so the
    // same generation value can be found under one breed and missing under another. The breed
    // code's own entry stands ahead of all three.
    static const std::vector<CodeCheck> checks = {
        {"C10:HERDCODE",
         dict::file::ZTH10,
         "HERDCODEKEY",
         {{"H10:HERDCODE", "C10:HERDCODE"}},
         {{"C10:HERDCODE", "H10:HERDCODE"}}},
        {"C10:BREEDCODE",
         dict::file::ZTB10,
         "BREEDCODEKEY",
         {{"B10:BREEDCODE", "C10:BREEDCODE"}},
         {{"C10:BREEDCODE", "B10:BREEDCODE"}}},
        {"C10:BREEDTYPE",
         dict::file::ZTB15,
         "KEYBREEDCODETYPE",
         {{"B15:BREEDCODE", "C10:BREEDCODE"}, {"B15:BREEDTYPE", "C10:BREEDTYPE"}},
         {{"C10:BREEDCODE", "B15:BREEDCODE"}, {"C10:BREEDTYPE", "B15:BREEDTYPE"}}},
        {"C10:SEX", dict::file::ZKS03, "SEXKEY", {{"CS03:SEX", "C10:SEX"}}, {{"C10:SEX", "CS03:SEX"}}},
        {"C10:CONCEIVEDBY",
         dict::file::ZKS02,
         "CONCEIVEDBYKEY",
         {{"CS02:CONCEIVEDBY", "C10:CONCEIVEDBY"}},
         {{"C10:CONCEIVEDBY", "CS02:CONCEIVEDBY"}}},
        {"C10:REGCLASS",
         dict::file::ZKS05,
         "REGCLASSKEY",
         {{"CS05:REGCLASS", "C10:REGCLASS"}},
         {{"C10:REGCLASS", "CS05:REGCLASS"}}},
        {"C10:ANIMALCLASS",
         dict::file::ZKS70,
         "KEYANIMALCLASS",
         {{"CS70:ANIMALCLASS", "C10:ANIMALCLASS"}},
         {{"C10:ANIMALCLASS", "CS70:ANIMALCLASS"}}},
        {"C10:GROUPCODE",
         dict::file::ZTG10,
         "GROUPCODEKEY",
         {{"G10:GROUPCODE", "C10:GROUPCODE"}},
         {{"C10:GROUPCODE", "G10:GROUPCODE"}}},
        {"C10:PADDOCKCODE",
         dict::file::ZTP60,
         "KEYPADDOCKCODE",
         {{"P60:PADDOCKCODE", "C10:PADDOCKCODE"}},
         {{"C10:PADDOCKCODE", "P60:PADDOCKCODE"}}},
        {"C10:GENERATION",
         dict::file::ZTB16,
         "KEYBREEDAPPENDIX",
         {{"B16:BREEDCODE", "C10:BREEDCODE"}, {"B16:GENERATION", "C10:GENERATION"}},
         {{"C10:BREEDCODE", "B16:BREEDCODE"}, {"C10:GENERATION", "B16:GENERATION"}}},
        {"C10:IDMETHOD",
         dict::file::ZKS21,
         "KEYIDMETHOD",
         {{"CS21:IDMETHOD", "C10:IDMETHOD"}},
         {{"C10:IDMETHOD", "CS21:IDMETHOD"}}},
        {"C10:REJECTIONCODE",
         dict::file::ZTB17,
         "KEYBREEDCODEREASON",
         {{"B17:BREEDCODE", "C10:BREEDCODE"}, {"B17:REJECTIONCODE", "C10:REJECTIONCODE"}},
         {{"C10:BREEDCODE", "B17:BREEDCODE"}, {"C10:REJECTIONCODE", "B17:REJECTIONCODE"}}},
        {"C10:COUNTRYCODE",
         dict::file::ZTC20,
         "COUNTRYCODEKEY",
         {{"C20:COUNTRYCODE", "C10:COUNTRYCODE"}},
         {{"C10:COUNTRYCODE", "C20:COUNTRYCODE"}}},
    };
    return checks;
}

// Runs parallel to codeChecks(): both have 13 entries in the same order, so position 0 is the herd
// in each and position 12 the country. Nothing ties the two lists together but position, so
// insert, remove or move entries in both at once.
const std::vector<std::function<void()>>& numberedPickers() {
    // A picker takes no arguments and returns nothing, so whatever the user chooses has to reach
    // the form by some route other than the call itself.
    static const std::vector<std::function<void()>> pickers = {
        vlks1::Herds,
        vlks1::Breeds,
        vlks1::BreedTypes,
        shared::SelectSex,
        shared::ConceivedBy,
        RegClasses,
        vlk02::SelectAnimalClass,
        Groups,
        shared::SelectPaddocks,
        vlks1::BreedGenerations,
        vlk02::IDMethods,
        vlks1::BreedRejections,
        vlk02::Countries,
    };
    return pickers;
}

// Covers the 13 files of codeChecks() plus six more: pattern, colour, breeding group, index group
// and the two user marks. Order differs from that list, so an index from one must not be used in
// the other.
const std::vector<Description>& descriptions() {
    // A file appears once here because readDescriptions() leaves one record per file in its
    // buffer; a second entry for the same file would overwrite the first. The two user marks can
    // be shown together because they go through separate entries, ZTU10 for USERMARKCODE1 and
    // ZTU10A for USERMARKCODE2.
    static const std::vector<Description> shown = {
        {dict::file::ZTP60, "KEYPADDOCKCODE", {{"P60:PADDOCKCODE", "C10:PADDOCKCODE"}}, "P60:DESCRIPTION"},
        {dict::file::ZTB16,
         "KEYBREEDAPPENDIX",
         {{"B16:BREEDCODE", "C10:BREEDCODE"}, {"B16:GENERATION", "C10:GENERATION"}},
         "B16:DESCRIPTION"},
        {dict::file::ZTB17,
         "KEYBREEDCODEREASON",
         {{"B17:BREEDCODE", "C10:BREEDCODE"}, {"B17:REJECTIONCODE", "C10:REJECTIONCODE"}},
         "B17:REJECTIONREASON"},
        {dict::file::ZTC20, "COUNTRYCODEKEY", {{"C20:COUNTRYCODE", "C10:COUNTRYCODE"}}, "C20:COUNTRYNAME"},
        {dict::file::ZKS70, "KEYANIMALCLASS", {{"CS70:ANIMALCLASS", "C10:ANIMALCLASS"}}, "CS70:DESCRIPTION"},
        {dict::file::ZTB15,
         "KEYBREEDCODETYPE",
         {{"B15:BREEDCODE", "C10:BREEDCODE"}, {"B15:BREEDTYPE", "C10:BREEDTYPE"}},
         "B15:DESCRIPTION"},
        {dict::file::ZKS21, "KEYIDMETHOD", {{"CS21:IDMETHOD", "C10:IDMETHOD"}}, "CS21:DESCRIPTION"},
        {dict::file::ZTC51, "PATTERNCODEKEY", {{"C51:PATTERNCODE", "C10:PATTERNCODE"}}, "C51:DESCRIPTION"},
        {dict::file::ZTC50, "COLOURCODEKEY", {{"C50:COLOURCODE", "C10:COLOURCODE"}}, "C50:DESCRIPTION"},
        {dict::file::ZTG11,
         "BREEDINGGROUPKEY",
         {{"G11:BREEDINGGROUP", "C10:BREEDINGGROUP"}},
         "G11:DESCRIPTION"},
        {dict::file::ZKS41, "INDEXGROUPKEY", {{"CS41:INDEXGROUP", "C10:INDEXGROUP"}}, "CS41:DESCRIPTION"},
        {dict::file::ZTU10A, "USERMARKKEY", {{"U10A:USERMARK", "C10:USERMARKCODE2"}}, "U10A:DESCRIPTION"},
        {dict::file::ZTU10, "USERMARKKEY", {{"U10:USERMARK", "C10:USERMARKCODE1"}}, "U10:DESCRIPTION"},
        {dict::file::ZKS05, "REGCLASSKEY", {{"CS05:REGCLASS", "C10:REGCLASS"}}, "CS05:DESCRIPTION"},
        {dict::file::ZTG10, "GROUPCODEKEY", {{"G10:GROUPCODE", "C10:GROUPCODE"}}, "G10:GROUPDESCRIPTION"},
        {dict::file::ZKS02, "CONCEIVEDBYKEY", {{"CS02:CONCEIVEDBY", "C10:CONCEIVEDBY"}}, "CS02:DESCRIPTION"},
        {dict::file::ZKS03, "SEXKEY", {{"CS03:SEX", "C10:SEX"}}, "CS03:DESCRIPTION"},
        {dict::file::ZTB10, "BREEDCODEKEY", {{"B10:BREEDCODE", "C10:BREEDCODE"}}, "B10:BREEDDESCRIPTION"},
        {dict::file::ZTH10, "HERDCODEKEY", {{"H10:HERDCODE", "C10:HERDCODE"}}, "H10:DESCRIPTION"},
    };
    return shown;
}

// Leaves each listed file's buffer holding either the record that matches the form's current codes
// or nothing. Key values come from C10 fields and go into the code files' own fields, so one entry
// does not feed the next.
void readDescriptions() {
    for (const Description& d : descriptions()) {
        dict::FileAccessClass& file = dict::access(d.file);
        // Clearing first keeps fields of the previously shown animal's record from lingering
        // beside the new key values.
        file.ClearBuffer();
        bool given = false;
        for (const auto& [codeField, formField] : d.keyFields) {
            const std::string value = fieldText(formField);
            // One filled part is enough: breed code 5 with an empty generation still counts as
            // given and goes on to the lookup. The test compares text, so "0" counts as blank but
            // "00" does not.
            given |= !value.empty() && value != "0";
            setFieldText(codeField, value);
        }
        // With no code given the lookup is skipped altogether. Clearing again, here or after a
        // failed fetch, also removes the key values just moved in, so an unknown code leaves a
        // blank description rather than a half-filled record.
        if (!given || !fetchBy(d.file, d.key)) file.ClearBuffer();
    }
}

}  // namespace vlk04::animalform
