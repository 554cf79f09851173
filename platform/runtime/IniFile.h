// INI files as the system reads and writes them (GETINI / PUTINI).
//
// Guarantees:
// - Sections and keys match without regard to case; names and values are
//   trimmed of blanks at both ends when read.
// - The file name is resolved at every call (rt::resolvePath): a relative
//   name goes to the calling thread's current folder at that moment, and an
//   existing file is found without regard to case.
// - Writing creates the file and the section when missing, replaces the
//   first matching key in place and keeps every other line and comment as it
//   was. The file is replaced in one step (a new file renamed over the old),
//   so a crash never leaves half a settings file.
// - Lines may end in CR LF or LF; a file keeps its own line ends, a new one
//   gets CR LF.
// - A value is written on one line: line breaks in it become blanks. A section
//   or key name that could not be read back as written is refused.
#pragma once

#include <string>
#include <string_view>

namespace rt {

// The value of `key` in `section` of `file`, or `defaultValue` when the file,
// the section or the key is missing. A key present with nothing after "="
// gives "".
std::string getIni(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view file);

// Sets `key` in `section` of `file`; false when the file cannot be written or
// a name is unusable (the thread's error status then says why).
bool putIni(std::string_view section, std::string_view key, std::string_view value, std::string_view file);

}  // namespace rt
