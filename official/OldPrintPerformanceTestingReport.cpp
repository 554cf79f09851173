// OldPrintPerformanceTestingReport: "Performance Testing Calf Masses
// Report", the older weigh list over the same work rows, in the order of the
// sire code (breed, year letter, sequence), each herd and breed under the
// member's number, the breed, the phase chosen and the official test area.
// Exported; nothing in the system calls it.
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "official/WeighList.h"

namespace vlk3b {

namespace {
using report::Value;

// The calf's sequence in plain digits followed by its code suffix.
Value sequenceText() {
    // This is a reference to the shared calf record, so the text follows whichever calf is loaded
    // when the column is printed.
    const dict::ZTC10Record& calf = dict::C10();
    // Sequence 42 with suffix "A" gives "42A"; with a blank suffix the clipping leaves plain "42".
    // The number gets no leading zeros.
    return Value{std::to_string(calf.SEQUENCENUMBER) + calf.CODESUFFIX.clipped()};
}
}  // namespace

// The report is described as data and printed by runWeighList. The value functions below run while
// rows are printing, not while the design is built, so they must read record buffers and not
// values worked out beforehand.
void OldPrintPerformanceTestingReport() {
    // The column functions hold on to these two records by reference and see the row loaded at the
    // time they are called.
    const auto& w = dict::W50();
    const auto& c = dict::C10();
    // The members are named initializers and must stay in the order in which WeighListDesign
    // declares them, or the code does not compile.
    const WeighListDesign design{
        .procedure = "OldPrintPerformanceTestingReport",
        .title = "Performance Testing Calf Masses Report",
        .order = {"W50:SIRECODE"},
        .headBlock =
            [](report::Band& head) {
                // One entry of the head block: the number and label go on the upper line, and the
                // value, shown through its picture, goes beneath the label.
                struct Item {
                    const char *number, *label;
                    std::int32_t x;
                    std::string picture;
                    std::function<Value()> value;
                };
                // An entry takes up 1950 from its x: 250 for the number, then 1700 for the value.
                // The entry at 2600 therefore ends at 4550, just short of the next at 4600, so
                // moving or widening one means checking its neighbour.
                const Item items[] = {
                    {"1", "Member / Lid #", 0, "@s20", [] { return text(dict::H10().BREEDERNUMBER.view()); }},
                    {"3", "Breed / Ras", 2600, "@s3",
                     [] { return text(dict::B10().OFFICIALBREEDCODE.view()); }},
                    {"12", "Phase / Fase", 4600, "@s25",
                     [] { return text(dict::CS40().DESCRIPTION.view()); }},
                    {"15", "Reg / Streek", 7600, "@s4",
                     [] { return text(dict::H10().OFFICIALTESTAREA.view()); }},
                };
                for (const Item& item : items) {
                    head.string(item.number, {item.x, 900, 250, 180});
                    head.string(item.label, {item.x + 250, 900, 1300, 180});
                    // The control name is made from the label, for example "?HEAD:Breed / Ras", so
                    // two entries with the same label would share a name.
                    head.field(std::string("?HEAD:") + item.label, {item.x + 250, 1100, 1700, 180},
                               item.picture, item.value);
                }
                // The last entry ends at 9550, which leaves this fixed text at 9900 clear of it.
                head.string("708", {9900, 900, 500, 180});
            },
        .columns =
            {{"4", {""}, 0, 250, "@s1", [] { return Value{std::string("1")}; }},
             {"17 - 26", {"Yr"}, 300, 500, "@s4", [&c] { return text(c.YEARLETTER.view()); }},
             {"27", {"Seq #"}, 850, 600, "@s6", sequenceText},
             {"28-30", {"Birth Date"}, 1500, 1000, "@d17", [&c] { return whole(c.DATEOFBIRTH); }},
             {"31", {"B-M"}, 2550, 450, "@n3", [&c] { return whole(c.BIRTHMASS); }},
             {"32-34", {"Comp#"}, 3050, 1000, "@s12", [&w] { return text(w.REGISTRATIONNUMBER.view()); }},
             {"35-37", {"Sex"}, 4100, 400, "@n1", [&c] { return whole(c.SEX); }},
             {"38", {"Mass"}, 4550, 550, "@n4", [&w] { return whole(w.MASS); }},
             {"39-44", {"Supp"}, 5150, 600, "@s6", [&w] { return text(w.CLIENTCODE.view()); }},
             {"45-46", {"B-M"}, 5800, 450, "@n3", [&w] { return whole(w.BIRTHMASS); }},
             {"", {"Mass"}, 6300, 550, "@n4", [&w] { return whole(w.DAMMASS); }},
             {"", {"Supp"}, 6900, 600, "@s4", [&w] { return text(w.STAFFCODE.view()); }},
             {"", {"Weighed"}, 7550, 1000, "@d11", [&w] { return whole(w.LASTCALVINGDATE); }},
             {"", {"Remarks", "Code"}, 8600, 800, "@s2", [&w] { return text(w.INDEXGROUP.view()); }}},
    };
    runWeighList(design);
}

}  // namespace vlk3b
