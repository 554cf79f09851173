// PrintNguniBN: the Nguni society's birth-notification grid (form 5), ten
// calves a page in herd, breed and code order: the dam's identity, the
// calf's colour and echo type, its electronic and blood-laboratory numbers,
// the dam's and the calf's masses and the date they were weighed. The
// society's wording prints as it stands; only its name follows the language.
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "official/GridForm.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"

namespace vlk3b {

namespace {
using report::Value;

// The dam's identity without her code suffix.
std::string damId() {
    const dict::ZTC10Record& dam = dict::C10A();
    return dam.HERDDESIGNATIONMARK.clipped() + " " + dam.YEARLETTER.clipped() + " " + std::to_string(dam.SEQUENCENUMBER);
}
// The calf's birth-mass date, else the dam's last weighing's, else none.
std::int64_t weighDate() {
    if (dict::C10().BIRTHMASSDATE != 0) return dict::C10().BIRTHMASSDATE;
    return dict::C10A().LASTMASSDATE;
}
}  // namespace

void PrintNguniBN() {
    static const GridFormDesign design{
        .procedure = "PrintNguniBN",
        .key = "W50:KEYHERDANIMALCODE",
        .society = "NGUNI Cattle Breeders Society",
        .societyAfrikaans = "NGUNI Beestelersgenootskap",
        .title = "Birth Notification / Geboortekennisgewing",
        .header = {{"Member Name .:", 0, 2500, "@s40", [](const GridHerd& h) { return Value{h.breederName}; }},
                   {"Address .:", 3500, 3500, "@s64", [](const GridHerd& h) { return Value{h.add1}; }},
                   {"Member No. .:", 8000, 1500, "@s20", [](const GridHerd& h) { return Value{h.memberNo}; }}},
        .columns = {{{"Dam ID"}, "", 750, "@s12", [] { return Value{damId()}; }},
                    {{"F", "Rg"}, "", 200, "@s1",
                     [] { return Value{std::string(notForRegistration() == 0 ? "Y" : "N")}; }},
                    {{"Si", "Tw"}, "", 200, "@s1", [] { return Value{std::to_string(singleOrTwin())}; }},
                    {{"Date of", "birth"}, "", 600, "@d17", [] { return whole(dict::C10().DATEOFBIRTH); }},
                    {{"HDM"}, "", 300, "@s4", [] { return text(dict::C10().HERDDESIGNATIONMARK.view()); }},
                    {{"Year"}, "", 300, "@s4", [] { return text(dict::C10().YEARLETTER.view()); }},
                    {{"Seq"}, "", 450, "@s6", [] { return Value{calfSequence()}; }},
                    {{"Br", "Gr"}, "", 200, "@s2", [] { return text(dict::C10().GROUPCODE.view().substr(0, 2)); }},
                    {{"Br", "St"}, "", 200, "@s2", [] { return text(dict::C15().BIRTHSTATUS.view()); }},
                    {{"Dy", "cd"}, "", 200, "@s2", none},
                    {{"Im", "cd"}, "", 200, "@s2", [] { return Value{std::to_string(dict::C10().CONCEIVEDBY)}; }},
                    {{"Ge", "nd"}, "", 200, "@n1", [] { return whole(dict::C10().SEX); }},
                    {{"ID", "mt"}, "", 200, "@s2", [] { return text(dict::C10().IDMETHOD.view()); }},
                    {{"Colour"}, "", 800, "@s15", [] { return text(dict::C50().DESCRIPTION.view()); }},
                    {{"Ec"}, "", 200, "@s2", [] { return text(dict::C10().BREEDTYPE.view().substr(0, 2)); }},
                    {{"Progeny Name"}, "", 1050, "@s20", [] { return text(dict::W50().NAME.view()); }},
                    {{"Electronic No"}, "", 850, "@s15", [] { return text(dict::C10().BOLUSNUMBER.view()); }},
                    {{"Blood Lab"}, "", 900, "@s15", [] { return text(dict::C10().BLOODTYPINGNUMBER.view()); }},
                    {{"Sire ID"}, "", 750, "@s12", [] { return Value{parentIdentification(true)}; }},
                    {{"Dam", "mass"}, "", 350, "@n4", [] { return whole(dict::C10A().LASTMASS); }},
                    {{"Prog", "mass"}, "", 300, "@n3", [] { return whole(dict::C10().BIRTHMASS); }},
                    {{"Weigh", "date"}, "", 600, "@d17b", [] { return whole(weighDate()); }},
                    {{"Pro", "dte"}, "", 350, "@s2", none},
                    {{"Bat", "dte"}, "", 350, "@s2", none}},
        .declarationWithSociety = false,
        .footerHeight = 729,
    };
    runGridForm(design);
}

}  // namespace vlk3b
