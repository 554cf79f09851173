// Rules of the system files: the data-set list (JWS90), whose deleted data
// sets stay in the file with the mark "DELE" in S90:POSTCODE, and the export
// line file (JWA90), which the recording exports write and then put in place
// of the file the user named.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include "dictionary/Records.h"

namespace dict {

inline constexpr std::string_view deletedDataSetMark = "DELE";

// A data set marked deleted keeps its number and folder but is left out of
// the data-set list.
bool isDeletedDataSet(const JWS90Record& dataSet);
void markDataSetDeleted(JWS90Record& dataSet);

// The calling thread's export line file (its own copy of JWA90) on disk.
std::filesystem::path exportLinesFile();

// Puts the written export file in place of `target` (rt::replaceFile): an
// existing target is replaced only once the new file is complete, so a failure
// leaves either the old file or the new one, never neither. Returns the error, if any.
std::error_code putExportInPlace(const std::filesystem::path& written, const std::filesystem::path& target);

}  // namespace dict
