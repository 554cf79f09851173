// PrintBonsmaraBN: the Bonsmara society's birth-notification grid (form 4),
// ten calves a page in the order of the set-up's sort field, with the
// calf-book numbers of calf, sire and dam, the insemination date and the
// multi-sire flag. The society's wording prints as it stands; only its name
// follows the language.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "official/GridForm.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"

namespace vlk3b {

namespace {
using report::Value;
}  // namespace

// The form is a table of headings, pictures and value functions that runGridForm fills in. Columns
// with a second picture and function print two values for a calf: under Sire and Dam the identity
// number comes first and the calf-book number second.
void PrintBonsmaraBN() {
    // The design is built on the first call and kept for later ones, so its functions capture
    // nothing and fetch the records afresh when called; a captured local would be gone by the
    // second call. Pictures ending in "b" leave a zero blank: a multi-sire value of 5 becomes 1
    // and prints "1", while 0 prints nothing. Sex uses plain "@n1", so a zero there does show.
    static const GridFormDesign design{
        .procedure = "PrintBonsmaraBN",
        .key = "W50:KEYSORTFIELD",
        .society = "Bonsmara Cattle Breeders Society of South Africa",
        .societyAfrikaans = "Bonsmara Beestelersgenootskap van Suid Afrika",
        .title = "Birth Notification / Geboortekennisgewing",
        .header = {{"1. Document Code .:", 0, 700, "@s6", [](const GridHerd&) { return Value{std::string("2321")}; }},
                   {"2. Member No. .:", 3000, 1500, "@s20", [](const GridHerd& h) { return Value{h.memberNo}; }},
                   {"3. Breed Code .:", 6500, 700, "@s6",
                    [](const GridHerd&) { return text(dict::B10().OFFICIALBREEDCODE.view()); }}},
        .columns =
            {{{"Calfbook", "Number"}, "", 900, "@s12", [] { return text(dict::C10().CALFBOOKNUMBER.view()); }},
             {{"Date of", "birth"}, "7", 750, "@d10", [] { return whole(dict::C10().DATEOFBIRTH); }},
             {{"Sex"}, "8", 300, "@n1", [] { return whole(dict::C10().SEX); }},
             {{"Sing", "Twn"}, "9", 350, "@n1", [] { return whole(singleOrTwin()); }},
             {{"Twin", "with"}, "10", 350, "@n1b", [] { return whole(dict::W50().TWINWITHSEX); }},
             {{"Not", "Reg"}, "12", 350, "@n1b", [] { return whole(notForRegistration()); }},
             {{"Multi", "Sire"}, "13", 350, "@n1b", [] { return whole(dict::C10S().MULTISIREBULL != 0 ? 1 : 0); }},
             {{"Begot", "by"}, "14", 350, "@n1", [] { return whole(dict::C10().CONCEIVEDBY); }},
             {{"HDM"}, "16", 450, "@s4", [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); }},
             {{"Yr"}, "17", 450, "@s4", [] { return text(dict::C10().YEARLETTER.view()); }},
             {{"Seq"}, "18", 550, "@s6", [] { return Value{calfSequence()}; }},
             {{"Sire", "22-ID Number", "Calf Book No."}, "", 1200, "@s14", [] { return Value{parentIdentification(true)}; },
              "@s12", [] { return text(dict::C10S().CALFBOOKNUMBER.view()); }},
             {{"Dam", "26-ID Number", "Calf Book No."}, "", 1200, "@s14", [] { return text(dict::C10().DAMCODE.view()); },
              "@s12", [] { return text(dict::C10A().CALFBOOKNUMBER.view()); }},
             {{"Insem", "date"}, "27", 750, "@d10b", [] { return whole(dict::C15().INSEMINATIONDATE); }},
             {{"Birth", "weight"}, "28.6", 500, "@n4", [] { return whole(dict::C10().BIRTHMASS); }},
             {{"Observ", "at", "birth"}, "28a", 500, "@s2", [] { return text(dict::C15().BIRTHREMARKS.view()); }},
             {{"Ease", "of", "calving"}, "28b", 500, "@s2", [] { return text(dict::C15().EASEOFCALVING.view()); }}},
    };
    // The herd's values, such as the member number, are not part of the kept design but reach its
    // header functions as an argument, so a later call can print another herd.
    runGridForm(design);
}

}  // namespace vlk3b
