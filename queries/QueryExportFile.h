// The comma-separated file a query result is exported to: a heading line, then
// one line per data row of the result in its sort order, every heading and
// value between double quotes with a quote inside doubled, so a spreadsheet
// reads back exactly what the result holds. Lines end in CR LF; text stays
// Windows-1252 as the records hold it; a line is never cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vlk06 {

// One line of the file, without its line end: "a","b""c",""
std::string csvLine(const std::vector<std::string>& values);

// A result value as the file holds it: a date column's day number as
// yyyymmdd (no date or no number: empty), any other value without trailing blanks.
std::string exportValue(std::string_view stored, bool date);

// Whether `name` may name the export file: 1 to 8 characters, no folder
// separator, drive colon or control character, not "." or "..".
bool plainExportName(std::string_view name);

}  // namespace vlk06
