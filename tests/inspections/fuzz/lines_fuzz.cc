// libFuzzer target: any bytes taken as one line of each import file (the
// split and quoted value, a national-scheme value line and index line, a
// BreedPlan run line and data line, a scale line) must parse without a
// crash or undefined behaviour into either a refusal or a record whose every
// value lies within the field it is stored in: IDs of 10 digits, breeding
// values within 99999.99 at 2 places, dates 0 or a real day, phases 0-4,
// texts of their column widths. Named .cc so the unit-test program leaves it out.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "inspections/ImportLines.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Decimal.h"

namespace {

using namespace vlk07::imports;

void require(bool condition) {
    if (!condition) std::abort();
}

void requireDate(rt::DayNumber day) { require(day == 0 || (day > 0 && day <= rt::kLastDay)); }

void requireId(const std::string& id) {
    require(id.size() == 10);
    for (char c : id) require(c >= '0' && c <= '9');
}

void checkSplit(std::string_view line) {
    for (std::size_t width : {kSchemeEntryWidth, kScaleEntryWidth})
        for (const std::string& entry : splitFields(line, width)) {
            require(entry.size() <= width);
            require(quotedValue(entry).size() < width + 1);
        }
}

void checkValues(std::string_view line) {
    const IntergisValuesLine parsed = parseIntergisValues(line);
    if (parsed.empty || parsed.heading || parsed.refusal.reason != BadReason::None) return;
    requireId(parsed.id);
    require(parsed.animalCode.size() <= 14);
    requireDate(parsed.date);
    const rt::Decimal limit = rt::Decimal::fromText("99999.99");
    for (const rt::Decimal& value : parsed.values) {
        require(value.scale() <= 2);
        require(value.abs() <= limit);
    }
}

void checkIndex(std::string_view line) {
    const IntergisIndexLine parsed = parseIntergisIndex(line);
    if (parsed.empty || parsed.refusal.reason != BadReason::None) return;
    requireId(parsed.id);
    require(parsed.phase <= 4);
}

void checkBreedPlan(std::string_view line) {
    const BreedPlanRun run = parseBreedPlanRun(line);
    requireDate(run.date);
    const BreedPlanLine data = parseBreedPlanLine(line);
    require(data.identity.size() == 19);
    require(data.animalCode.size() <= 14);
    require(data.text.size() == kBreedPlanTextWidth);
}

void checkScale(std::string_view line) {
    const ScaleLine parsed = parseScaleLine(line);
    if (parsed.empty || parsed.refusal.reason != BadReason::None) return;
    requireDate(parsed.date);
    require(parsed.animalCode.size() <= 14);
    require(std::isfinite(parsed.shoulderHeight) && std::isfinite(parsed.conditionScore));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    checkSplit(line);
    checkValues(line);
    checkIndex(line);
    checkBreedPlan(line);
    checkScale(line);
    return 0;
}
