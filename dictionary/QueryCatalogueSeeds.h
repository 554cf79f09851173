// The query dictionary the program ships: the groups of queryable fields
// (ZTQ00), the fields a breeder selects and lists by, under names in English
// and Afrikaans (ZTQ01), the twenty result fields (ZTQ02), the comparison
// signs (ZTQ03) and the words that join condition lines (ZTQ04). Each file
// has an English copy ("ZtQ00") and an Afrikaans one ("ZtQ00a") in the
// program folder; both copies hold the same field names and phases row for
// row, so a format saved under one language runs under the other.
//
// Seeding writes a copy when it is missing or holds no record; a copy with
// records (a user's own maintenance) is never touched.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dict {

struct QueryGroupSeed {
    std::uint16_t number;
    std::string_view english;
    std::string_view afrikaans;
};

struct QueryFieldSeed {
    std::uint16_t group;  // QueryGroupSeed::number
    std::string_view english;
    std::string_view afrikaans;
    std::string_view name;     // the field's label, as run-time expressions know it
    std::string_view picture;  // how a value shows and is typed
    char type;                 // 'C' text, 'N' number, 'D' a day number shown as a date
    std::uint16_t length;      // characters shown
    std::uint8_t phase;        // performance phase of a phase file's field, else 0
};

std::span<const QueryGroupSeed> queryGroupSeeds();
std::span<const QueryFieldSeed> queryFieldSeeds();
// The comparison signs and joining words of one language (2: Afrikaans).
std::vector<std::string_view> queryOperatorSeeds(int languageNo);
std::vector<std::string_view> queryQualifierSeeds(int languageNo);

// Writes each of the ten catalogue files of `programFolder` that is missing
// or empty; returns the names written.
std::vector<std::string> seedQueryCatalogue(const std::filesystem::path& programFolder);

}  // namespace dict
