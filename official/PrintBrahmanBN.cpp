// PrintBrahmanBN: the Brahman society's birth-notification grid (form 6),
// ten calves a page in herd, breed and code order: the date of birth split
// into year, month and day, the parents' names, registration and identity
// numbers, and the calf's and the dam's masses. The society's wording prints
// as it stands; only its name follows the language.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "official/GridForm.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Picture.h"

namespace vlk3b {

namespace {
using report::Value;

// A part of the row's date of birth ("yyyymmdd" cut), blank for no date.
Value birthPart(std::size_t from, std::size_t count) {
    // The date is a day number in the work row, with 0 standing for no date; that case is caught
    // before any conversion.
    const std::int32_t born = dict::W50().BIRTHDATE;
    // For 15 March 2024 the text is "20240315": (0, 4) gives "2024", (4, 2) gives "03" and (6, 2)
    // gives "15". A start beyond 8 would make substr throw.
    return Value{born == 0 ? std::string() : rt::yyyymmdd(born).substr(from, count)};
}
}  // namespace

// Columns are matched to the printed form by position, so their order here is the order on paper.
// Those with nothing but "none", such as "Tp" and "Sub", keep their place and heading without a
// value and must not be dropped as empty.
void PrintBrahmanBN() {
    // Kept from the first call on, so the functions capture nothing and read the current records.
    // Where the first value is "none" and a second follows, the text goes to the second position:
    // this puts the three date parts level with each other, and the parents' identity numbers
    // level with the registration numbers beside them. The dam's identity comes from the calf's
    // own record, her name and registration number from the dam's record.
    static const GridFormDesign design{
        .procedure = "PrintBrahmanBN",
        .key = "W50:KEYHERDANIMALCODE",
        .society = "Brahman Cattle Breeders Society of South Africa",
        .societyAfrikaans = "Brahman Beestelersgenootskap van Suid Afrika",
        .title = "Birth Notification / Geboortekennisgewing",
        .header = {{"1. Member No. .:", 0, 1500, "@s20", [](const GridHerd& h) { return Value{h.memberNo}; }},
                   {"Breed Code .:", 3000, 700, "@s6",
                    [](const GridHerd&) { return text(dict::B10().OFFICIALBREEDCODE.view()); }},
                   {"2. Prefix .:", 5500, 2500, "@s25", [](const GridHerd& h) { return Value{h.herdPrefix}; }}},
        .columns = {{{"Name of Animal"}, "5", 1150, "@s20", [] { return text(dict::W50().NAME.view()); }},
                    {{"Date of birth", "JY"}, "6", 350, "@s4", none, "@s4", [] { return birthPart(0, 4); }},
                    {{"Geboortedatum", "MM"}, "", 250, "@s2", none, "@s2", [] { return birthPart(4, 2); }},
                    {{"", "DD"}, "", 250, "@s2", none, "@s2", [] { return birthPart(6, 2); }},
                    {{"Sex"}, "7", 250, "@n1", [] { return whole(dict::C10().SEX); }},
                    {{"Sing", "Twin"}, "8", 300, "@n1", [] { return whole(singleOrTwin()); }},
                    {{"Twin", "with"}, "9", 300, "@n1b", [] { return whole(dict::W50().TWINWITHSEX); }},
                    {{"Not", "for", "Reg"}, "10", 300, "@n1b", [] { return whole(notForRegistration()); }},
                    {{"Con", "by"}, "11", 300, "@n1", [] { return whole(dict::C10().CONCEIVEDBY); }},
                    {{"Tp"}, "12", 250, "@s2", none},
                    {{"HDM"}, "13", 350, "@s4", [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); }},
                    {{"Sub"}, "14", 250, "@s2", none},
                    {{"Year"}, "15", 350, "@s4", [] { return text(dict::C10().YEARLETTER.view()); }},
                    {{"No."}, "16", 450, "@s6", [] { return Value{calfSequence()}; }},
                    {{"Vader / Sire", "15 Name", "16 Reg no."}, "", 1350, "@s25", [] { return text(dict::C10S().NAME.view()); },
                     "@s16", [] { return text(dict::C10S().MRIDNUMBER.view()); }},
                    {{"", "", "17 ID"}, "", 800, "@s2", none, "@s14", [] { return Value{parentIdentification(true)}; }},
                    {{"Dam / Moeder", "18 Name", "19 Reg no."}, "", 1350, "@s25", [] { return text(dict::C10A().NAME.view()); },
                     "@s16", [] { return text(dict::C10A().MRIDNUMBER.view()); }},
                    {{"", "", "20 ID"}, "", 800, "@s2", none, "@s14", [] { return text(dict::C10().DAMCODE.view()); }},
                    {{"Obs", "at", "birth"}, "21", 300, "@s2", [] { return text(dict::C15().BIRTHREMARKS.view()); }},
                    {{"Calv", "proc"}, "22", 300, "@s2", [] { return text(dict::C15().EASEOFCALVING.view()); }},
                    {{"Aft", "bir"}, "23", 300, "@s2", none},
                    {{"Mass", "Calf"}, "24", 350, "@n4", [] { return whole(dict::C10().BIRTHMASS); }},
                    {{"", "Dam"}, "25", 350, "@n4", [] { return whole(dict::C15().COWMASS); }}},
    };
    // The work key named in the design sets the order of the calves, so a different order is a
    // change to the design and not to this call.
    runGridForm(design);
}

}  // namespace vlk3b
