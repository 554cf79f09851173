// The handheld recorder's read-back rows (see RecorderRows.h).
#include "worktools/RecorderRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "worktools/RecorderValues.h"

namespace vlk06::recorder {

namespace {

// Passed to whole() as the upper limit, so the casts to std::uint16_t below cannot wrap a larger
// number round to a small one.
constexpr std::uint32_t kLargestWord = 65535;

// A value kept within a single-precision field (a non-number is 0).
float single(double value) {
    // Infinity gives 0 as well, not the largest float; std::clamp would let a NaN through, so this
    // test comes first.
    if (!std::isfinite(value)) return 0;
    constexpr double largest = std::numeric_limits<float>::max();
    // Clamped while still a double, because converting a double beyond float's range is undefined:
    // 1e39 becomes about 3.4e38.
    return static_cast<float>(std::clamp(value, -largest, largest));
}

// N is both the cut and the width of the result; the readers' static_asserts compare that width
// with the herd field's.
template <std::size_t N>
rt::FixedString<N> field(const ColumnText& column, std::string_view label) {
    return rt::FixedString<N>(fieldText(column(label), N));
}

}  // namespace

AnimalRow animalRow(const ColumnText& column) {
    AnimalRow row;
    row.GROUPCODE = field<3>(column, "PZI:BIRTHGROUPCODE");
    row.LASTCALVINGDATE = dayNumber(column("PZI:CALFDATE"));
    row.BOLUSNUMBER = field<20>(column, "PZI:TAG");
    return row;
}

WeighingRow weighingRow(const ColumnText& column) {
    WeighingRow row;
    row.RECORDDATE = dayNumber(column("PZWT:WEIGHTDATE"));
    row.MASS = static_cast<std::uint16_t>(whole(column("PZWT:WEIGHT"), kLargestWord));
    row.CONDITIONSCORE = single(value(column("PZWT:WEIGHTCONDITION")).toDouble());
    row.REARSTATUS = field<2>(column, "PZWT:REARSTATUSCODE");
    row.FEEDSTATUS = field<2>(column, "PZWT:FEEDINGSTATUSCODE");
    row.UNRELIABLE = field<2>(column, "PZWT:UNRELIABLE");
    return row;
}

HeatRow heatRow(const ColumnText& column, bool afrikaans) {
    HeatRow row;
    row.LACTNUMBER = static_cast<std::uint16_t>(whole(column("PZH:HEATLACNR"), kLargestWord));
    row.BREEDINGNUMBER = static_cast<std::uint16_t>(whole(column("PZH:HEATNR"), kLargestWord));
    row.CYCLEDATE = dayNumber(column("PZH:HEATDATE"));
    row.INSEMINATIONDATE = dayNumber(column("PZH:AIDATE"));
    row.INSEMINATORCODE = field<4>(column, "PZH:AIPERSON");
    row.TYPEOFCYCLE = static_cast<std::uint16_t>(whole(column("PZH:TYPEOFCYCLE"), kLargestWord));
    // Needs the decoded TYPEOFCYCLE, so that field must be set first.
    row.CICRESULT = checkResult(row.TYPEOFCYCLE, column("PZH:PCCONFIRM"), afrikaans);
    const std::string checked = column("PZH:PCDATE");
    // A PCDATE of blanks counts as no check: CICDATE stays 0 and, with checked false, the heat
    // reader leaves the cow's own date alone.
    row.checked = !rt::clip(checked).empty();
    row.CICDATE = row.checked ? dayNumber(checked) : 0;
    return row;
}

EventRow eventRow(const ColumnText& column) {
    EventRow row;
    row.VETERINARYDATE = dayNumber(column("PZV:EVENTDATE"));
    row.AILMENTCODE = field<3>(column, "PZV:AILMENT");
    row.TREATMENTCODE = field<3>(column, "PZV:TREATMENT");
    row.QTY = single(value(column("PZV:QTY")).toDouble());
    row.CLASSCODE = field<2>(column, "PZV:CLASS");
    row.REMARKS = field<50>(column, "PZV:NOTE");
    return row;
}

// Multiplied as doubles, so a product too large for a float is clamped by single() instead of
// turning into infinity. A quantity of 2.5 at 12.40 costs 31.
float eventCost(float quantity, double unitCost) {
    return single(static_cast<double>(quantity) * unitCost);
}

}  // namespace vlk06::recorder
