// Checking a data file for damage. SQLite keeps no checksums of its pages, so
// a damaged page can give wrong values without an error; SQLite's integrity
// check reads every page and every index entry (with this driver's
// collations, which a plain SQLite tool lacks) and finds such damage. The
// check only reports: nothing is repaired.
#pragma once

#include <filesystem>
#include <string>

namespace storage {

class Connection;

// Checks the whole data file. Returns 0, or 36 (damaged), 47 (not a
// database), 2, 5 or 90 with `problem` naming the file and what was found.
int checkIntegrity(const std::filesystem::path& file, std::string& problem);
// The same over an open connection; `quick` leaves out the comparison of
// index entries with their rows.
int checkIntegrity(Connection& connection, bool quick, std::string& problem);

}  // namespace storage
