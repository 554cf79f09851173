// PrintPerformanceTestingReport: "Weigh List - Phases A & B", the scheme's
// weigh list of the birth group's animals the set-up left in ZTW50, in herd,
// breed and animal order, each herd and breed under its own head: the test
// type of the phase, the breed, the year of birth of the first animal and
// the test dates, one day before the earliest weigh date of the rows to one
// day after the latest.
#include <algorithm>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/ReportValues.h"
#include "official/Vlk3b.h"
#include "official/WeighList.h"
#include "platform/runtime/Date.h"

namespace vlk3b {

namespace {

using report::Value;

// The scheme's test type of a performance phase.
std::string testType(std::uint16_t phase) {
    switch (phase) {
        case 1:
            return "A11";
        case 2:
            return "A21";
        case 3:
            return "B11";
        case 4:
            return "B21";
        default:
            return {};
    }
}

struct TestDates {
    std::int32_t start = 0, end = 0;
};

// The earliest and latest weigh dates of the work rows, a day outside each.
TestDates testDates() {
    dict::FileAccessClass& rows = dict::Access::ZTW50();
    rows.Open();
    std::int32_t first = 0, last = 0;
    rows.ClearBuffer();
    rows.SetOrder(-1);
    while (rows.TryNext() == 0) {
        const std::int32_t weighed = dict::W50().LASTCALVINGDATE;
        if (weighed == 0) continue;
        first = first == 0 ? weighed : std::min(first, weighed);
        last = std::max(last, weighed);
    }
    rows.Close();
    if (first == 0) return {};
    return {first - 1, last + 1};
}

}  // namespace

void PrintPerformanceTestingReport() {
    const TestDates dates = testDates();
    std::int64_t year = 0;
    bool first = true;
    const auto& w = dict::W50();
    const WeighListDesign design{
        .procedure = "PrintPerformanceTestingReport",
        .title = "Weigh List - Phases A & B",
        .order = {"W50:HERDCODE", "W50:BREEDCODE", "W50:ANIMALCODE"},
        .headBlock =
            [&](report::Band& head) {
                head.box({0, 800, 10500, 600});
                struct Item {
                    const char* label;
                    std::int32_t x, y, width;
                    std::string picture;
                    std::function<Value()> value;
                };
                const Item items[] = {
                    {"1.Doc", 100, 1030, 700, "@s4", [] { return Value{std::string("WLZT")}; }},
                    {"2.Participant no.", 900, 1030, 1500, "@s20",
                     [] { return text(dict::H10().BREEDERNUMBER.view()); }},
                    {"Test type", 2600, 1030, 800, "@s3", [&w] { return Value{testType(w.PHASENUMBER)}; }},
                    {"Breed", 3500, 1030, 600, "@s3",
                     [] { return text(dict::B10().OFFICIALBREEDCODE.view()); }},
                    {"Year", 4200, 1030, 600, "@n4", [&year] { return whole(year); }},
                    {"Test no.", 4900, 1030, 700, "@n2", [&w] { return whole(w.PHASENUMBER); }},
                    {"4.Start date", 5800, 830, 1100, "@d6", [&dates] { return whole(dates.start); }},
                    {"5.End date", 7000, 830, 1100, "@d6", [&dates] { return whole(dates.end); }},
                    {"6.Observer ID", 8200, 830, 1500, "@s20",
                     [] { return text(dict::H10().BREEDERNUMBER.view()); }},
                };
                head.string("3.Test code", {2600, 830, 2900, 180});
                for (const Item& item : items) {
                    head.string(item.label, {item.x, item.y, item.width, 180});
                    head.field(std::string("?HEAD:") + item.label, {item.x, 1200, item.width, 180},
                               item.picture, item.value);
                }
            },
        .columns = {{"7", {"Animal no."}, 0, 1100, "@s14", [&w] { return text(w.ANIMALCODE.view()); }},
                    {"8", {"Comp#"}, 1150, 1100, "@s14", [&w] { return text(w.REGISTRATIONNUMBER.view()); }},
                    {"9", {"Birth Date"}, 2300, 800, "@d6", [] { return whole(dict::C10().DATEOFBIRTH); }},
                    {"10", {"Anim Mass"}, 3150, 600, "@n4", [&w] { return whole(w.MASS); }},
                    {"11", {"Dam Mass"}, 3800, 600, "@n4", [&w] { return whole(w.DAMMASS); }},
                    {"12", {"Weighed"}, 4450, 800, "@d6", [&w] { return whole(w.LASTCALVINGDATE); }},
                    {"13",
                     {"Rec.Group Code", "Sex"},
                     5300,
                     1000,
                     "@s1",
                     [] { return Value{std::string(dict::C10().SEX == 1 ? "F" : "M")}; }},
                    {"14", {"Rear St."}, 6350, 600, "@s2", [&w] { return text(w.ADD1.view()); }},
                    {"15", {"Feed St."}, 7000, 700, "@s6", [&w] { return text(w.CLIENTCODE.view()); }},
                    {"16", {"Dam", "Feed St."}, 7750, 700, "@s4", [&w] { return text(w.STAFFCODE.view()); }},
                    {"17", {"Reason", "for Unrl"}, 8500, 800, "@s2", [&w] { return text(w.ADD2.view()); }}},
        .takeRow =
            [&] {
                // The test year: the year of birth of the list's first animal.
                if (!first) return;
                first = false;
                const std::int32_t born = dict::C10().DATEOFBIRTH;
                year = born == 0 ? 0 : std::stoi(rt::yyyymmdd(born).substr(0, 4));
            },
    };
    runWeighList(design);
}

}  // namespace vlk3b
