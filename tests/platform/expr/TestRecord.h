// A small animal-like record with one field of each type, declared as the
// dictionary declares data files, for binding in the expression tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/FixedString.h"
#include "platform/storage/Declaration.h"

namespace expr::test {

#pragma pack(push, 1)
struct AnimalRecord {
    std::uint32_t animalNumber = 0;
    std::uint8_t sex = 0;
    std::uint8_t breedingStatus = 0;
    std::uint16_t animalClass = 0;
    rt::FixedString<20> name;
    rt::FixedString<1> markRecord;
    rt::FixedString<2> groupCode;
    std::int32_t expectedCalvingDate = 0;
    // Seven digits, two of them after the point, with the sign, fit in 4 bytes; the size, digits
    // and places in the field table must agree with these template arguments.
    rt::PackedDecimal<7, 2> mass;
    double ratio = 0;
    float weight = 0;
    std::int16_t balance = 0;
    rt::CString<10> note;
    rt::PString<6> code;
    std::int32_t lineCodes[3] = {0, 0, 0};
};
#pragma pack(pop)

using storage::FieldType;
// Offsets come from offsetof and follow the struct when its members move, but sizes, digits and
// dimensions are written by hand and must be changed together with the member. LINECODES gives the
// size of the whole array, 3 elements of 4 bytes = 12, and leaves its unused dimensions at 0.
inline constexpr storage::FieldDeclaration kAnimalFields[] = {
    {.label = "T10:ANIMALNUMBER",
     .type = FieldType::ULong,
     .offset = offsetof(AnimalRecord, animalNumber),
     .size = 4},
    {.label = "T10:SEX", .type = FieldType::Byte, .offset = offsetof(AnimalRecord, sex), .size = 1},
    {.label = "T10:BREEDINGSTATUS",
     .type = FieldType::Byte,
     .offset = offsetof(AnimalRecord, breedingStatus),
     .size = 1},
    {.label = "T10:ANIMALCLASS",
     .type = FieldType::UShort,
     .offset = offsetof(AnimalRecord, animalClass),
     .size = 2},
    {.label = "T10:NAME", .type = FieldType::String, .offset = offsetof(AnimalRecord, name), .size = 20},
    {.label = "T10:MARKRECORD",
     .type = FieldType::String,
     .offset = offsetof(AnimalRecord, markRecord),
     .size = 1},
    {.label = "T10:GROUPCODE",
     .type = FieldType::String,
     .offset = offsetof(AnimalRecord, groupCode),
     .size = 2},
    {.label = "T10:EXPECTEDCALVINGDATE",
     .type = FieldType::Date,
     .offset = offsetof(AnimalRecord, expectedCalvingDate),
     .size = 4},
    {.label = "T10:MASS",
     .type = FieldType::Decimal,
     .offset = offsetof(AnimalRecord, mass),
     .size = 4,
     .digits = 7,
     .places = 2},
    {.label = "T10:RATIO", .type = FieldType::Real, .offset = offsetof(AnimalRecord, ratio), .size = 8},
    {.label = "T10:WEIGHT", .type = FieldType::SReal, .offset = offsetof(AnimalRecord, weight), .size = 4},
    {.label = "T10:BALANCE", .type = FieldType::Short, .offset = offsetof(AnimalRecord, balance), .size = 2},
    {.label = "T10:NOTE", .type = FieldType::CString, .offset = offsetof(AnimalRecord, note), .size = 10},
    {.label = "T10:CODE", .type = FieldType::PString, .offset = offsetof(AnimalRecord, code), .size = 6},
    {.label = "T10:LINECODES",
     .type = FieldType::Long,
     .offset = offsetof(AnimalRecord, lineCodes),
     .size = 12,
     .dims = {3, 0, 0, 0}},
};

// The prefix repeats the part before the colon in the labels above. The record length is taken
// from the struct, so it grows with it, while a new member stays unknown to expressions until it
// has an entry in the table.
inline constexpr storage::FileDeclaration kAnimalFile = {
    .label = "ZTT10", .prefix = "T10", .recordLength = sizeof(AnimalRecord), .fields = kAnimalFields};

}  // namespace expr::test
