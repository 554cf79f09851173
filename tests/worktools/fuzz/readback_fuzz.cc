// libFuzzer target: any bytes taken as one row of each table the handheld
// recorder gives back (columns separated by byte 0x1F, the first byte
// choosing the language) must decode without a crash or undefined behaviour,
// and every decoded value must lie within its herd field: dates 0 or a real
// day of the two-digit-year window, finite single-precision numbers, results
// of a pregnancy check only for a check. Named .cc so the unit-test program
// leaves it out.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Date.h"
#include "worktools/RecorderRows.h"
#include "worktools/RecorderValues.h"

namespace {

using namespace vlk06::recorder;

// The columns each table's row is read from, in the order the bytes fill them.
constexpr std::string_view kColumns[][10] = {
    {"PZI:BIRTHGROUPCODE", "PZI:CALFDATE", "PZI:TAG"},
    {"PZWT:WEIGHTDATE", "PZWT:WEIGHT", "PZWT:WEIGHTCONDITION", "PZWT:REARSTATUSCODE", "PZWT:FEEDINGSTATUSCODE",
     "PZWT:UNRELIABLE", "PZWT:MARKED"},
    {"PZH:HEATLACNR", "PZH:HEATNR", "PZH:HEATDATE", "PZH:AIDATE", "PZH:AIPERSON", "PZH:TYPEOFCYCLE", "PZH:PCCONFIRM",
     "PZH:PCDATE", "PZH:MARKED"},
    {"PZV:EVENTDATE", "PZV:AILMENT", "PZV:TREATMENT", "PZV:QTY", "PZV:CLASS", "PZV:NOTE", "PZV:MARKED"},
};

void require(bool condition) {
    if (!condition) std::abort();
}

void requireDate(std::int32_t day) {
    static const std::int32_t first = rt::dayNumber(1900, 1, 1), last = rt::dayNumber(2099, 12, 31);
    require(day == 0 || (day >= first && day <= last));
}

void requireNumber(float value) {
    require(std::isfinite(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool afrikaans = !bytes.empty() && (bytes.front() & 1);
    if (!bytes.empty()) bytes.remove_prefix(1);
    std::vector<std::string_view> texts;
    for (std::size_t at = 0; at <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\x1F', at), bytes.size());
        texts.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& columns : kColumns) {
        const ColumnText column = [&](std::string_view label) {
            for (std::size_t i = 0; i < std::size(columns) && i < texts.size(); ++i)
                if (columns[i] == label) return std::string(texts[i]);
            return std::string();
        };
        for (std::string_view label : columns)
            if (!label.empty()) (void)isRecording(column(label));

        const AnimalRow animal = animalRow(column);
        requireDate(animal.LASTCALVINGDATE);

        const WeighingRow weighing = weighingRow(column);
        requireDate(weighing.RECORDDATE);
        requireNumber(weighing.CONDITIONSCORE);

        const HeatRow heat = heatRow(column, afrikaans);
        requireDate(heat.CYCLEDATE);
        requireDate(heat.INSEMINATIONDATE);
        requireDate(heat.CICDATE);
        require(heat.checked || heat.CICDATE == 0);
        const std::string_view result = heat.CICRESULT.clippedView();
        if (heat.TYPEOFCYCLE == 99)
            require(result == "N" || result == (afrikaans ? "J" : "Y"));
        else
            require(result.empty());

        const EventRow event = eventRow(column);
        requireDate(event.VETERINARYDATE);
        requireNumber(event.QTY);
        for (double unitCost : {0.0, 2.5, 1e30, -1e30, 1e300})
            requireNumber(eventCost(event.QTY, unitCost));
    }
    return 0;
}
