// One row of a table the handheld recorder gives back, decoded into the herd
// fields it sets. The rows come from outside the program: any texts are
// accepted, and every decoded value lies within its herd field (texts cut to
// the field's width, numbers within the field's range). What needs the herd
// files (finding the animal, the bull, the treatment's unit cost) and the
// writes stay with the readers; this depends on the runtime alone, so the
// fuzz target builds it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/FixedString.h"

namespace vlk06::recorder {

// The text of the row's column `label` ("PZH:HEATDATE") as it came, without
// trailing blanks ("" for NULL).
using ColumnText = std::function<std::string(std::string_view label)>;

// PZ_id: the animal's birth group, the last calving the recorder knows and its tag.
struct AnimalRow {
    rt::FixedString<3> GROUPCODE;
    std::int32_t LASTCALVINGDATE = 0;
    rt::FixedString<20> BOLUSNUMBER;
};
AnimalRow animalRow(const ColumnText& column);

// PZ_Weights: a mass record's values.
struct WeighingRow {
    std::int32_t RECORDDATE = 0;
    std::uint16_t MASS = 0;
    float CONDITIONSCORE = 0;
    rt::FixedString<2> REARSTATUS;
    rt::FixedString<2> FEEDSTATUS;
    rt::FixedString<2> UNRELIABLE;
};
WeighingRow weighingRow(const ColumnText& column);

// PZ_heat: a cycle record's values, and the pregnancy-check date for the cow
// when the row has one.
struct HeatRow {
    std::uint16_t LACTNUMBER = 0;
    std::uint16_t BREEDINGNUMBER = 0;
    std::int32_t CYCLEDATE = 0;
    std::int32_t INSEMINATIONDATE = 0;
    rt::FixedString<4> INSEMINATORCODE;
    std::uint16_t TYPEOFCYCLE = 0;
    rt::FixedString<1> CICRESULT;
    bool checked = false;  // a pregnancy-check date came: CICDATE goes to the cow
    std::int32_t CICDATE = 0;
};
HeatRow heatRow(const ColumnText& column, bool afrikaans);

// PZ_Event: a veterinary record's values (its cost needs the treatment's unit cost).
struct EventRow {
    std::int32_t VETERINARYDATE = 0;
    rt::FixedString<3> AILMENTCODE;
    rt::FixedString<3> TREATMENTCODE;
    float QTY = 0;
    rt::FixedString<2> CLASSCODE;
    rt::FixedString<50> REMARKS;
};
EventRow eventRow(const ColumnText& column);
// The event's cost: quantity times the treatment's unit cost, kept within a
// single-precision field.
float eventCost(float quantity, double unitCost);

}  // namespace vlk06::recorder
