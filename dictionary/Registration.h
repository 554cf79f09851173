// How the table browser lists each data file and its fields: the label,
// prefix, description and driver text it shows (which differ from the
// managers' for a few files) and each field's name in the letter case of its
// record layout ("BreedingGroup"). Generated from the schema with the rest of
// the dictionary. The layout-case names are kept apart from the field
// declarations because storage turns a declared name into the column name.
#pragma once

#include <span>
#include <string_view>

#include "dictionary/Dictionary.h"

namespace dict {

struct FileRegistration {
    std::string_view label;        // "ZtG11", "ZtP10Dam"
    std::string_view prefix;       // "G11", "B16a"
    std::string_view description;  // "The Breeding Groups"
    std::string_view driver;       // "TOPSPEED", "ASCII", "ODBC"
    std::span<const std::string_view> fieldNames;  // parallel to the declaration's fields
};

const FileRegistration& registration(const FileInfo& file);

}  // namespace dict
