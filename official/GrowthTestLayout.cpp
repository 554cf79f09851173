// The shared parts of the growth-test reports (see GrowthTestLayout.h).
#include "official/GrowthTestLayout.h"

#include <cstdint>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "shared/ListLayout.h"
#include "shared/RecordFetch.h"
#include "shared/StraightWrite.h"

namespace vlk3b {

using report::Value;

// Lays out the page header and test-group block of the growth-test reports and loads the test
// centre the block names. The value functions read the frame and the thread's ZTP50 and ZKS50
// buffers when they are called, not when the layout is built. A caller therefore fills ZTP50 first
// and then runs fetchTestCentre, before the block prints.
void addGrowthTestPageHeader(report::Report& report, const shared::ReportFrame* const& frame, const char* title) {
    report.body = {500, 1450, 7000, 8550};
    report::Band& header = report.pageHeader({500, 500, 7000, 900});
    shared::addTitleLines(header, title, frame, {7000, 260, 350, 200, "?String1"});
    header.string("as at .:", {4300, 600, 900, 200}, "?String2");
    // Captures the caller's pointer variable by reference, so the frame may be set after this
    // call, but that variable must outlive the report.
    header.field("?LOC:TODAY", {5300, 600, 1200, 200}, "@d17", [&frame] { return Value{frame->today}; });
    header.line({0, 880, 7000, 0}, "?Line1");
    report.pageFooter({500, 10100, 7000, 100}).line({0, 50, 7000, 0}, "?Line2");
}

// Five lines of 210 take 1050; the rule sits 40 below them and the result is 1130, whatever `top`
// is.
std::int32_t addTestGroupBlock(report::Band& band, std::int32_t top) {
    struct Item {
        const char* prompt;
        const char* name;
        const char* picture;
        Value (*value)();
    };
    static const Item left[] = {
        {"Test Group .:", "?P50:TESTGROUP", "@s12", [] { return Value{dict::P50().TESTGROUP.clipped()}; }},
        {"Test Centre .:", "?CS50:TESTCENTRE", "@s8", [] { return Value{dict::CS50().TESTCENTRE.clipped()}; }},
        {"Year .:", "?P50:TESTYEAR", "@P<<<#P", [] { return Value{std::int64_t{dict::P50().TESTYEAR}}; }},
        {"Test period .:", "?P50:TESTLGTH", "@n6", [] { return Value{std::int64_t{dict::P50().TESTLGTH}}; }},
        {"Average Age .:", "?P50:AVGAGE", "@n6", [] { return Value{std::int64_t{dict::P50().AVGAGE}}; }},
    };
    static const Item right[] = {
        {"Adapt date .:", "?P50:ADPDATE", "@d17", [] { return Value{std::int64_t{dict::P50().ADPDATE}}; }},
        {"Start date .:", "?P50:STRDATE", "@d17", [] { return Value{std::int64_t{dict::P50().STRDATE}}; }},
        {"Terminate date .:", "?P50:TERDATE", "@d17", [] { return Value{std::int64_t{dict::P50().TERDATE}}; }},
        {"Animals .:", "?P50:CONTEMP", "@n6", [] { return Value{std::int64_t{dict::P50().CONTEMP}}; }},
        {"ADG .:", "?P50:AVGADG", "@n-7", [] { return Value{std::int64_t{dict::P50().AVGADG}}; }},
    };
    constexpr std::int32_t kLine = 210;
    std::int32_t y = top;
    // Both tables are read with one index bounded by `left`, so they must stay equally long.
    for (std::size_t i = 0; i < std::size(left); ++i, y += kLine) {
        band.string(left[i].prompt, {0, y, 1400, 200});
        band.field(left[i].name, {1450, y, 1500, 200}, left[i].picture, left[i].value);
        band.string(right[i].prompt, {3500, y, 1500, 200});
        band.field(right[i].name, {5050, y, 1500, 200}, right[i].picture, right[i].value);
    }
    band.line({0, y + 40, 7000, 0});
    return y + 80 - top;
}

void fetchTestCentre() {
    dict::FileAccessClass& centres = dict::Access::ZKS50();
    // Clearing comes first, as it would otherwise wipe the centre number copied from the group.
    centres.ClearBuffer();
    dict::CS50().TCNUMB = dict::P50().TCNUMB;
    shared::fetchBy(centres, "CS50:TCNUMBKEY");
}

}  // namespace vlk3b
