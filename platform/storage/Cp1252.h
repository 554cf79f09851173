// Windows-1252 <-> UTF-8 for the storage boundary, and the upper-case table
// the no-case collation compares by. Records hold Windows-1252 bytes; files
// hold UTF-8 text so that any SQLite tool shows it correctly.
#pragma once

#include <string>
#include <string_view>

namespace storage {

std::string cp1252ToUtf8(std::string_view text);
// UTF-8 text back to Windows-1252; characters the code page lacks become '?'.
std::string utf8ToCp1252(std::string_view text);
unsigned char upperCp1252(unsigned char c);

}  // namespace storage
